// SDL2 reads the names of the types a drag source offers (XGetAtomName)
// and compares them without looking for none: an XdndEnter from any client
// naming an atom the server has no name for crashed it in strcmp. While SDL
// answers events, such an atom has the empty name, which matches no type
// SDL2 takes; every other caller gets Xlib's own answer.
#include "platform/linux/linux.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <dlfcn.h>

namespace vantrel {

namespace {

bool answering = false;

} // namespace

void NameUnknownAtomsWhileAnswering(bool answeringEvents)
{
    answering = answeringEvents;
}

} // namespace vantrel

extern "C" char* XGetAtomName(Display* display, Atom atom)
{
    using GetAtomName = char* (*)(Display*, Atom);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym answers no other way
    static const auto xlibs = reinterpret_cast<GetAtomName>(dlsym(RTLD_NEXT, "XGetAtomName"));
    char* name = xlibs ? xlibs(display, atom) : nullptr;
    if (!name && vantrel::answering) {
        // SDL2 frees the name with XFree, which is free.
        // NOLINTNEXTLINE(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
        name = static_cast<char*>(calloc(1, 1));
    }
    return name;
}
