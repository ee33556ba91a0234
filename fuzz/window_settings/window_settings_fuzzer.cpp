// Window.xml in the user folder as the window service reads it before it
// creates the window.
#include "../FuzzSupport.h"

#include "platform/FileSystem.h"
#include "platform/PlatformWindow.h"
#include "platform/WindowSystem.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::EnterScratchGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = FileSystem::UserFilePath("Window.xml");
    fuzz::WriteInput(path, data, size);
    FileSystem::EnsureUserCopy("Window.xml");
    // Both sizes are globals that outlast an input, so they go back to a valid 1280 by 720 first;
    // otherwise a size left by the previous input could be blamed on this one.
    windowWidth = 1280;
    windowHeight = 720;
    // The sizes are judged only when the settings were accepted; 1 and maxWindowSize themselves
    // still pass.
    if (WindowSystem::ReadSettings(path) &&
        (windowWidth <= 0 || windowHeight <= 0 || windowWidth > PlatformWindow::maxWindowSize ||
         windowHeight > PlatformWindow::maxWindowSize))
        fuzz::Fail("a window size the window cannot be made at was taken");
    return 0;
}
