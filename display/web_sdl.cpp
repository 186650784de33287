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
// numbers are read as BigInts, which keep all 64 bits.
EM_JS(void, FormatErrorText, (char* text, int size, const char* format, void* next), {
    function Bytes(at) {
        var bytes = String();
        while (HEAPU8[at]) bytes += String.fromCharCode(HEAPU8[at++]);
        return bytes;
    }
    function Take(bytes) {
        next = (next + bytes - 1) & -bytes;
        next += bytes;
        return next - bytes;
    }
    // hh is a char, h a short, ll and j 64 bits, the rest (l, z, t, none) 32.
    function Whole(length, signed, base) {
        var wide = /ll|j/.test(length);
        var at = Take(wide ? 8 : 4) >> 2;
        var bits = wide ? 64 : /hh/.test(length) ? 8 : /h/.test(length) ? 16 : 32;
        var word = BigInt(HEAPU32[at]) + (wide ? BigInt(HEAPU32[at + 1]) << BigInt(32) : BigInt(0));
        return (signed ? BigInt.asIntN : BigInt.asUintN)(bits, word).toString(base);
    }
    // Rounded to `decimals` digits after the point, at most 9; %e and %g
    // are written so too.
    function Fixed(value, decimals) {
        var sign = value < 0 ? '-' : String();
        var unit = BigInt(Math.pow(10, decimals));
        value = Math.abs(value) * Math.pow(10, decimals);
        if (value != value) return 'nan';
        if (value >= 9e18) return sign + 'inf'; // beyond what an error text says in digits
        var scaled = BigInt(Math.round(value));
        return sign + scaled / unit + (decimals ? '.' + String(scaled % unit + unit).slice(1) : String());
    }
    function Convert(all, precision, length, type) {
        switch (type) {
        case 's': var string = HEAPU32[Take(4) >> 2]; return string ? Bytes(string) : '(null)';
        case 'c': return String.fromCharCode(HEAPU8[Take(4)]);
        case 'd': case 'i': return Whole(length, true, 10);
        case 'u': return Whole(length, false, 10);
        case 'o': return Whole(length, false, 8);
        case 'x': return Whole(length, false, 16);
        case 'X': return Whole(length, false, 16).toUpperCase();
        case 'p': return '0x' + HEAPU32[Take(4) >> 2].toString(16);
        case 'f': case 'F': case 'e': case 'g':
            return Fixed(HEAPF64[Take(8) >> 3], Math.min(precision ? Number(precision.slice(1)) : 6, 9));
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
