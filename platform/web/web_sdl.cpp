// What the browser's SDL (Emscripten's) lacks of SDL 1.2 or gets wrong,
// defined here in the place of its own.
//
// SDL's error text, which it does not keep: its SDL_SetError does nothing
// and its SDL_GetError always answers "unknown SDL-emscripten error", and
// every diagnostic line would say so. The text is formatted as SDL formats
// it, by SDL's own rules rather than the C library's printf, whose
// floating-point formatting alone would weigh more on the page than the
// rest of the skeleton: the conversions SDL 1.2 documents (%s %c %d %i %u
// %o %x %X %p %f and %%), with C's length modifiers; a width and flags are
// read and left out, a precision is kept for %f. The page's script does
// the formatting: its numbers come with their digits, which WebAssembly
// would carry as code of its own.
#include <SDL.h>

#include <emscripten.h>

#include <array>
#include <cstdarg>

namespace {

std::array<char, 1024> errorText = {};

} // namespace

// The text of format and its arguments into text, a byte for a byte, at
// most size - 1 of them and a NUL. The arguments are C's va_list on
// WebAssembly: one after the other, each aligned to its size (an int, a
// long and a pointer are 4 bytes, a long long and a double 8). Whole
// numbers are read as BigInts, which keep all 64 bits; %f is the script's
// own toFixed, which rounds the double's exact value as C does.
EM_JS(void, FormatErrorText, (char* text, int size, const char* format, void* next), {
    function Bytes(at) {
        var bytes = String();
        while (HEAPU8[at]) bytes += String.fromCharCode(HEAPU8[at++]);
        return bytes;
    }
    // Where the next argument is, counted in its own size.
    function Take(bytes) {
        next = (next + bytes - 1) & -bytes;
        next += bytes;
        return next / bytes - 1;
    }
    function Convert(all, precision, length, type) {
        var base = {d: 10, i: 10, u: 10, o: 8, x: 16, X: 16}[type];
        if (base) {
            // hh is a char, h a short, ll and j 64 bits, the rest (l, z, t, none) 32.
            var bits = {hh: 8, h: 16, ll: 64, j: 64}[length] || 32;
            var word = bits > 32 ? new BigUint64Array(HEAPU8.buffer)[Take(8)] : BigInt(HEAPU32[Take(4)]);
            var digits = (/[di]/.test(type) ? BigInt.asIntN : BigInt.asUintN)(bits, word).toString(base);
            return type == 'X' ? digits.toUpperCase() : digits;
        }
        switch (type) {
        case 's': var string = HEAPU32[Take(4)]; return string ? Bytes(string) : '(null)';
        case 'c': return String.fromCharCode(HEAPU8[Take(4) * 4]);
        case 'p': return '0x' + HEAPU32[Take(4)].toString(16);
        // %e and %g as %f; from 1e21 on as the script writes such numbers.
        case 'f': case 'F': case 'e': case 'g':
            var value = HEAPF64[Take(8)];
            return isFinite(value) ? value.toFixed(Math.min(precision ? Number(precision.slice(1)) : 6, 100))
                                   : String(value).toLowerCase().replace('inity', String());
        case '%': return '%';
        default: return String(); // an unknown conversion takes no argument: nothing to print
        }
    }
    var made = format ? Bytes(format).replace(/%[-+ #0-9]*([.][0-9]*)?([hlzjt]*)([^]?)/g, Convert) : String();
    for (var i = 0; i < made.length && i < size - 1; ++i) HEAPU8[text + i] = made.charCodeAt(i);
    HEAPU8[text + i] = 0;
});

extern "C" void SDL_SetError(const char* fmt, ...)
{
    va_list arguments; // NOLINT(cppcoreguidelines-init-variables): va_start sets it
    va_start(arguments, fmt);
    FormatErrorText(errorText.data(), static_cast<int>(errorText.size()), fmt, arguments);
    va_end(arguments);
}

extern "C" const char* SDL_GetError()
{
    return errorText.data();
}

extern "C" void SDL_ClearError()
{
    errorText[0] = '\0';
}

// WebGL is the browser's: there is no OpenGL library to load.
extern "C" int SDL_GL_LoadLibrary(const char* /*path*/)
{
    return 0;
}
