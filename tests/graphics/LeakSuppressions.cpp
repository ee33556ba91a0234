// The GL driver keeps allocations of its own (dispatch tables, display
// state) for the life of the process; they are not the engine's leaks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libglapi.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n";
}
