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
// read and left out, a precision is kept for %f.
#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace {

std::array<char, 1024> errorText = {};
size_t errorLength = 0;

void Append(char character)
{
    if (errorLength + 1 < errorText.size()) {
        char* end = errorText.data() + errorLength++;
        end[0] = character;
        end[1] = '\0';
    }
}

void AppendText(const char* text)
{
    for (text = text ? text : "(null)"; *text; ++text) {
        Append(*text);
    }
}

void AppendNumber(unsigned long long value, unsigned base, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::array<char, 24> reversed = {};
    char* end = reversed.data();
    do {
        *end++ = digits[value % base];
        value /= base;
    } while (value != 0);
    while (end != reversed.data()) {
        Append(*--end);
    }
}

void AppendSigned(long long value)
{
    if (value < 0) {
        Append('-');
    }
    AppendNumber(value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value, 10, false);
}

// A fixed-point number with `decimals` digits after the point (at most 9),
// rounded; %e and %g are written so too.
void AppendFixed(double value, int decimals)
{
    if (value != value) {
        AppendText("nan");
        return;
    }
    if (value < 0) {
        Append('-');
        value = -value;
    }
    unsigned long long unit = 1;
    for (int i = 0; i < decimals && i < 9; ++i) {
        unit *= 10;
    }
    if (value * static_cast<double>(unit) >= 9e18) {
        AppendText("inf"); // beyond what an error text says in digits
        return;
    }
    const auto scaled = static_cast<unsigned long long>(std::llround(value * static_cast<double>(unit)));
    AppendNumber(scaled / unit, 10, false);
    if (unit > 1) {
        Append('.');
        for (unsigned long long digit = unit / 10; digit > 0; digit /= 10) {
            Append(static_cast<char>('0' + scaled % unit / digit % 10));
        }
    }
}

// One conversion's length modifier: 'H' for hh, 'L' for ll.
struct Conversion {
    char length = 0;
    int precision = -1;
    char type = 0;
};

// Reads the conversion at format (just past its '%'); returns what follows it.
const char* ReadConversion(const char* format, Conversion& conversion)
{
    while (*format && (*format == '-' || *format == '+' || *format == ' ' || *format == '#' ||
                       (*format >= '0' && *format <= '9'))) {
        ++format;
    }
    if (*format == '.') {
        conversion.precision = 0;
        for (++format; *format >= '0' && *format <= '9'; ++format) {
            conversion.precision = conversion.precision * 10 + (*format - '0');
        }
    }
    while (*format == 'h' || *format == 'l' || *format == 'z' || *format == 'j' || *format == 't') {
        const bool doubled = conversion.length == *format;
        conversion.length = doubled ? (*format == 'l' ? 'L' : 'H') : *format;
        ++format;
    }
    conversion.type = *format;
    return *format ? format + 1 : format;
}

// WebAssembly's size_t, ptrdiff_t and long have an int's 32 bits, and
// intmax_t a long long's: %z, %t and %l read an int, %j a long long.
static_assert(sizeof(size_t) == sizeof(int) && sizeof(ptrdiff_t) == sizeof(int) &&
                  sizeof(long) == sizeof(int) && sizeof(intmax_t) == sizeof(long long),
              "the lengths of WebAssembly's integers");

unsigned long long UnsignedArgument(char length, va_list* arguments)
{
    switch (length) {
    case 'L':
    case 'j': return va_arg(*arguments, unsigned long long);
    case 'H': return static_cast<unsigned char>(va_arg(*arguments, unsigned int));
    case 'h': return static_cast<unsigned short>(va_arg(*arguments, unsigned int));
    default: return va_arg(*arguments, unsigned int);
    }
}

long long SignedArgument(char length, va_list* arguments)
{
    switch (length) {
    case 'L':
    case 'j': return va_arg(*arguments, long long);
    case 'H': return static_cast<signed char>(va_arg(*arguments, int));
    case 'h': return static_cast<short>(va_arg(*arguments, int));
    default: return va_arg(*arguments, int);
    }
}

void AppendConversion(const Conversion& conversion, va_list* arguments)
{
    switch (conversion.type) {
    case 's': AppendText(va_arg(*arguments, const char*)); break;
    case 'c': Append(static_cast<char>(va_arg(*arguments, int))); break;
    case 'd':
    case 'i': AppendSigned(SignedArgument(conversion.length, arguments)); break;
    case 'u': AppendNumber(UnsignedArgument(conversion.length, arguments), 10, false); break;
    case 'o': AppendNumber(UnsignedArgument(conversion.length, arguments), 8, false); break;
    case 'x':
    case 'X':
        AppendNumber(UnsignedArgument(conversion.length, arguments), 16, conversion.type == 'X');
        break;
    case 'p':
        AppendText("0x");
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): %p is the address
        AppendNumber(reinterpret_cast<uintptr_t>(va_arg(*arguments, void*)), 16, false);
        break;
    case 'f':
    case 'F':
    case 'e':
    case 'g':
        AppendFixed(va_arg(*arguments, double), conversion.precision < 0 ? 6 : conversion.precision);
        break;
    case '%': Append('%'); break;
    default: break; // an unknown conversion takes no argument: nothing to print
    }
}

} // namespace

extern "C" void SDL_SetError(const char* fmt, ...)
{
    va_list arguments; // NOLINT(cppcoreguidelines-init-variables): va_start sets it
    va_start(arguments, fmt);
    errorLength = 0;
    errorText[0] = '\0';
    for (const char* at = fmt; at && *at;) {
        if (*at != '%') {
            Append(*at++);
            continue;
        }
        Conversion conversion;
        at = ReadConversion(at + 1, conversion);
        AppendConversion(conversion, &arguments);
    }
    va_end(arguments);
}

extern "C" const char* SDL_GetError()
{
    return errorText.data();
}

extern "C" void SDL_ClearError()
{
    errorLength = 0;
    errorText[0] = '\0';
}

// WebGL is the browser's: there is no OpenGL library to load.
extern "C" int SDL_GL_LoadLibrary(const char* /*path*/)
{
    return 0;
}
