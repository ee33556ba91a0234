// Inputs.xml in the user folder as the input service reads it at start-up.
#include "../FuzzSupport.h"

#include "platform/FileSystem.h"
#include "platform/InputProfile.h"
#include "platform/InputSystem.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::EnterScratchGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FileSystem files;
    fuzz::WriteInput(FileSystem::UserFilePath("Inputs.xml"), data, size);
    // Read from the disk every time, as at a start.
    FileSystem::ClearDocumentCache();
    Input::ResetProfiles();
    InputSystem::ReadInputSettings();
    for (int i = 0; i < 2; ++i)
        for (const auto& [control, code] : Input::GetKeyMap(i).bindings)
            if (static_cast<int>(code) < 0 || static_cast<int>(code) > 255)
                fuzz::Fail("key code " + std::to_string(static_cast<int>(code)) + " outside the key table bound");
    return 0;
}
