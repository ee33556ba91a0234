#include "platform/GLContext.h"

#include "platform/PlatformWindow.h"

#include <GL/glew.h>
#include <SDL.h>

namespace
{
SDL_GLContext context = nullptr;
SDL_Window* contextWindow = nullptr;
bool libraryHeld = false;
}

unsigned GLContext::InitGlew()
{
    glewExperimental = GL_TRUE;
    GLenum result = glewInit();
    // glewInit itself can leave GL_INVALID_ENUM behind on core-style paths.
    while (glGetError() != GL_NO_ERROR)
    {
    }
#ifdef GLEW_ERROR_NO_GLX_DISPLAY
    // On an EGL context (the offscreen driver) GLEW finds no GLX display
    // although it has loaded every entry point.
    if (result == GLEW_ERROR_NO_GLX_DISPLAY)
        result = GLEW_OK;
#endif
    return result;
}

bool GLContext::Create(std::string& error)
{
    SDL_Window* window = PlatformWindow::Handle();
    if (window == nullptr)
    {
        error = "no game window to create the OpenGL context on";
        return false;
    }
    if (context != nullptr && contextWindow == window)
    {
        SDL_GL_MakeCurrent(window, context);
        return true;
    }
    if (context != nullptr)
        Destroy();
    // One more reference on the GL library for the rest of the run, so a
    // window made again (another size, another mode) does not unload and
    // reload the driver.
    if (!libraryHeld && SDL_GL_LoadLibrary(nullptr) == 0)
        libraryHeld = true;
    context = SDL_GL_CreateContext(window);
    if (context == nullptr)
    {
        error = std::string("SDL_GL_CreateContext failed: ") + SDL_GetError();
        return false;
    }
    if (SDL_GL_MakeCurrent(window, context) != 0)
    {
        error = std::string("SDL_GL_MakeCurrent failed: ") + SDL_GetError();
        SDL_GL_DeleteContext(context);
        context = nullptr;
        return false;
    }
    contextWindow = window;
    // The frame cap is the engine's own.
    SDL_GL_SetSwapInterval(0);
    const unsigned glew = InitGlew();
    if (glew != GLEW_OK)
    {
        error = std::string("GLEW could not load the OpenGL entry points: ") +
                reinterpret_cast<const char*>(glewGetErrorString(glew));
        Destroy();
        return false;
    }
    return true;
}

void GLContext::Destroy()
{
    if (context == nullptr)
        return;
    SDL_GL_MakeCurrent(contextWindow, nullptr);
    SDL_GL_DeleteContext(context);
    context = nullptr;
    contextWindow = nullptr;
}

bool GLContext::Exists() { return context != nullptr; }

void GLContext::Swap()
{
    if (context != nullptr && contextWindow != nullptr)
        SDL_GL_SwapWindow(contextWindow);
}

void GLContext::GetDrawableSize(int& width, int& height)
{
    width = 0;
    height = 0;
    SDL_Window* window = PlatformWindow::Handle();
    if (window == nullptr)
        return;
    SDL_GL_GetDrawableSize(window, &width, &height);
    if (width <= 0 || height <= 0)
        SDL_GetWindowSize(window, &width, &height);
}
