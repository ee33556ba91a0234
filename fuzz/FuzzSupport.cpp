/*
 * Builds the shared ground that the fuzz targets run on. EnterScratchGame makes a temporary game
 * folder and moves the process into it, so relative paths such as "Data/Levels" resolve there.
 * StartEngine calls it before it creates the window and the services, while EnsureGLContext does
 * not, so a target that needs only a context must enter the folder itself. The folder, the GL
 * context and the engine are each made once and then shared by every later input, and set-up
 * failures reported through Fail abort the process.
 */
#include "FuzzSupport.h"

#include "audio/AudioSystem.h"
#include "engine/Engine.h"
#include "program/Program.h"
#include "platform/GLContext.h"
#include "platform/InputSystem.h"
#include "platform/PlatformWindow.h"
#include "platform/WindowSystem.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

namespace fuzz
{
namespace
{
fs::path scratchRoot;

// Runs from atexit, where an escaping exception would end in std::terminate; the error_code
// overload reports a failed removal without throwing one.
void RemoveScratch()
{
    std::error_code ignored;
    if (!scratchRoot.empty())
        fs::remove_all(scratchRoot, ignored);
}
} // namespace

void EnterScratchGame(bool withSounds)
{
    if (!scratchRoot.empty())
        return;
    // The last argument decides who wins: 0 keeps a driver already set in the environment, 1
    // replaces whatever HV_HEADLESS held.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("HV_HEADLESS", "1", 1);

    // mkdtemp writes the chosen name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/hv_fuzz_XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        Fail("cannot make a scratch folder");
    scratchRoot = pattern;
    std::atexit(RemoveScratch);

    const fs::path source = fs::path(HV_SOURCE_DIR) / "Data";
    const fs::path data = scratchRoot / "Data";
    fs::create_directories(data / "Levels");
    fs::create_directories(data / "Prefabs");
    for (const fs::directory_entry& entry : fs::directory_iterator(source))
    {
        const std::string name = entry.path().filename().string();
        if (name == "Levels" || name == "Prefabs")
            continue;
        if (name == "Audio" && !withSounds)
            fs::create_directories(data / name);
        else
            fs::create_symlink(entry.path(), data / name);
    }
    // The level order and the two levels it must name, so a level service
    // can start; the levels being fuzzed live only in the document cache.
    for (const char* file : {"LevelOrder.xml", "EntryLevel.xml", "ErrorLevel.xml"})
        fs::copy_file(source / "Levels" / file, data / "Levels" / file);

    setenv("HOME", scratchRoot.c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    fs::current_path(scratchRoot);
}

std::string Text(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        Fail("cannot write " + path);
}

void EnsureGLContext()
{
    // The lambda runs on the first call only; later calls just read the stored result.
    static const bool ready = [] {
        if (!PlatformWindow::Create("fuzz", 160, 90, false, true))
            return false;
        std::string error;
        return GLContext::Create(error);
    }();
    if (!ready)
        Fail("no offscreen GL context");
}

Engine& StartEngine()
{
    static Engine* engine = [] {
        EnterScratchGame();
        if (!WindowSystem::CreateMainWindow())
            Fail("the window cannot be created");
        InputSystem::RegisterRawInput();
        AudioSystem::SetOutputMode(MixerOutput::Silent);
        // Kept for the whole process: the services are process-wide.
        auto* created = new Engine();
        AddProgramServices(*created);
        if (!created->Initialize())
            Fail("the services did not initialize");
        return created;
    }();
    return *engine;
}

void Fail(const std::string& what)
{
    std::cerr << "fuzz target: " << what << std::endl;
    std::abort();
}
} // namespace fuzz
