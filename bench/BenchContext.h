#pragma once
// One hidden window with a GL context for the whole benchmark binary, on the
// offscreen driver unless the caller chose one.
#include "platform/GLContext.h"
#include "platform/PlatformWindow.h"

#include <cstdlib>
#include <string>

inline bool EnsureBenchContext(const char* title, int width, int height)
{
    static const bool ready = [&] {
        if (std::getenv("SDL_VIDEODRIVER") == nullptr)
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!PlatformWindow::Create(title, width, height, false, true))
            return false;
        std::string error;
        return GLContext::Create(error);
    }();
    return ready;
}
