// Under the leak checker: the GL driver and the desktop bus library that SDL
// talks to keep allocations of their own (dispatch tables, display state,
// connection caches) for the life of the process; they are not the engine's
// leaks. Every binary links this, so the game and the tests share the list.
// GCC says it builds with the address sanitizer by a macro, clang by a feature test.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HV_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(HV_LEAK_CHECKED)
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libglapi.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libdbus-1.so\n"
           "leak:libX11.so\n";
}
#endif
