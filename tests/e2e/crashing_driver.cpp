// Found by Mesa's loader in place of its software driver (through
// LIBGL_DRIVERS_PATH): it crashes as it is asked for what it offers, as the
// real one crashes while it sets up the window's context when a memory limit
// leaves it short.
namespace {

int* volatile nowhere = nullptr;

} // namespace

extern "C" const void** __driDriverGetExtensions_swrast()
{
    *nowhere = 1;
    return nullptr;
}
