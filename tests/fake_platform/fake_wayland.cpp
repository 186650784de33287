// What the program asks about the display connection itself: whether an X
// server answers and which driver SDL runs on.
#include "fake_platform.h"

#include <X11/Xlib.h>

#include <cstring>

namespace {

// Stands for an open connection; never looked into.
char xConnection;

} // namespace

extern "C" {

Display* XOpenDisplay(const char* name)
{
    const bool opens = fake::CurrentScript().xDisplayOpens;
    fake::Record(std::string("XOpenDisplay(") + (name ? name : "NULL") + ") -> " +
                 (opens ? "display" : "NULL"));
    return opens ? reinterpret_cast<Display*>(&xConnection) : nullptr;
}

int XCloseDisplay(Display* display)
{
    fake::Record(display == reinterpret_cast<Display*>(&xConnection) ? "XCloseDisplay(display)"
                                                                      : "XCloseDisplay(another)");
    return 0;
}

// Not recorded: every quit asks it, and it changes nothing.
char* SDL_VideoDriverName(char* name, int length)
{
    const char* driver = fake::CurrentScript().videoDriver;
    if (!driver || length <= 0) {
        return nullptr;
    }
    strncpy(name, driver, static_cast<size_t>(length) - 1);
    name[length - 1] = '\0';
    return name;
}

void* SDL_GL_GetProcAddress(const char* proc)
{
    fake::Record(std::string("SDL_GL_GetProcAddress(\"") + proc + "\") -> NULL");
    return nullptr;
}

} // extern "C"
