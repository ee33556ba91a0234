/*
 * Captures the settings files and logs as they stand when an object in the lobby is destroyed. A
 * reader object is written into the play's lobby level, and its OnDestroy copies the files into
 * statics that outlive the scene. Put the reader in before the lobby loads, and ask for the
 * results after the play.
 */
#include "harness/LeftBehind.h"

#include "harness/ScriptedPlay.h"
#include "harness/TestData.h"

#include "platform/FileSystem.h"
#include "scene/GameObject.h"
#include "scene/ScriptableBehaviour.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace left_behind
{
namespace
{
constexpr const char* ReaderName = "TestLeftBehindReader";

std::map<std::string, std::string> files;
std::string log;

class Reader : public ScriptableBehaviour
{
public:
    explicit Reader(GameObject* owner) : ScriptableBehaviour(owner, ReaderName) {}
    // Each run overwrites the last, so the results are those of the latest destruction. A missing
    // debug folder just leaves the log empty.
    void OnDestroy() override
    {
        for (const char* name : {"Inputs.xml", "Sound.xml", "Window.xml"})
            files[name] = ReadFile(UserFolder + name);
        log.clear();
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(DebugFolder, error))
            if (entry.path().extension() == ".log")
                log += ReadFile(entry.path().string());
    }
};
} // namespace

void PutAReaderInTheLobby(ScriptedPlay& play)
{
    RegisterTestBehaviour<Reader>(ReaderName);
    files.clear();
    log.clear();
    const fs::path lobby = fs::path(play.Data().Root()) / "Data/Levels/LobbyMainMenu.xml";
    std::string text = ReadFile(lobby.string());
    const std::string extra = TestData::LevelText("Extra", {ObjectSpec("Reader").Behaviour(ReaderName)});
    // Cuts the object out of a whole generated level, from its first opening tag to its last
    // closing one.
    const std::size_t from = extra.find("<GameObject>");
    const std::size_t to = extra.rfind("</GameObject>") + std::string("</GameObject>").size();
    text.insert(text.rfind("</Level>"), extra.substr(from, to - from) + "\n");
    // One object more in the level's count.
    const std::size_t size = text.find("Size=\"", text.find("<LevelData")) + 6;
    const std::size_t sizeEnd = text.find('"', size);
    text.replace(size, sizeEnd - size, std::to_string(std::stoi(text.substr(size, sizeEnd - size)) + 1));
    std::ofstream(lobby) << text;
}

const std::map<std::string, std::string>& Files() { return files; }

const std::string& Log() { return log; }

// The marker tells a missing file from an empty one, which gives an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        return "(missing)";
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace left_behind
