#include "engine/DebugSystem.h"

#include "engine/DebugExcept.h"
#include "engine/Engine.h"
#include "engine/TimeSystem.h"
#include "engine/Vector2.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/TextRenderer.h"
#include "platform/InputProfile.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "scene/ObjectManager.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

namespace
{
DebugSystem* instance = nullptr;

// The log is program-wide: lines can be written before the service exists.
struct LogState
{
    std::string path;
    std::ofstream file;
    bool closedForGood = false;
    // Stamped lines written before the user folder was known (the window is
    // made before the file service exists); they open the file when it can be.
    std::vector<std::string> early;
};

constexpr std::size_t earlyLineLimit = 256;

LogState& Log()
{
    static LogState state;
    return state;
}

const char* const startLine = "-------------------- START OF ENGINE --------------------";
const char* const endLine = "--------------------  END OF ENGINE  --------------------";

// Named after the start of the program: until the first frame the local time
// is the one taken when TimeSystem was built. Lines written before Initialize
// (by the services' constructors) name the file the same way.
// Lines kept from before TimeSystem existed are older than its clock, so the
// oldest of them names the file then: no line may predate its file's name.
void ChooseLogPath()
{
    LogState& log = Log();
    if (!log.path.empty() || DebugFolder.empty())
        return;
    std::string stamp = TimeSystem::GetTimestamp();
    if (!log.early.empty())
    {
        const std::string& first = log.early.front();
        const std::size_t close = first.find(']');
        if (first.size() > 1 && first[0] == '[' && close != std::string::npos)
            stamp = std::min(stamp, first.substr(1, close - 1));
    }
    log.path = DebugFolder + stamp + ".log";
}

// Opens the file with the START line, stamped like the first line it will
// hold, followed by the lines kept from before; false while it cannot be opened.
bool OpenLog(const std::string& stamp)
{
    LogState& log = Log();
    ChooseLogPath();
    if (log.path.empty())
        return false;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(log.path).parent_path(), ignored);
    log.file.open(log.path, std::ios::out | std::ios::trunc);
    if (!log.file.is_open())
    {
        log.file.clear();
        return false;
    }
    const std::string& first = log.early.empty() ? stamp : log.early.front();
    log.file << first.substr(0, first.find(']') + 2) << startLine << '\n';
    for (const std::string& line : log.early)
        log.file << line << '\n';
    log.early.clear();
    log.file.flush();
    return true;
}

bool NobodyCanAnswer()
{
    return std::getenv("HV_HEADLESS") != nullptr || std::getenv("CI") != nullptr;
}
}

DebugSystem::DebugSystem()
{
    if (instance != nullptr)
        ThrowError("Debug engine instantiated multiple times.");
    instance = this;
    // Lines the earlier services wrote while being built stay in this run's
    // file; only a log that an earlier DebugSystem has closed starts afresh.
    LogState& log = Log();
    if (log.closedForGood)
        log.early.clear();
    if (log.closedForGood || !log.file.is_open())
    {
        log.path.clear();
        log.closedForGood = false;
    }
}

DebugSystem::~DebugSystem()
{
    if (instance != this)
        return;
    instance = nullptr;
    LogState& log = Log();
    if (log.file.is_open())
        log.file.close();
    log.early.clear();
    log.closedForGood = true;
}

void DebugSystem::ResetLog()
{
    LogState& log = Log();
    if (log.file.is_open())
        log.file.close();
    log.path.clear();
    log.early.clear();
    log.closedForGood = false;
}

DebugSystem* DebugSystem::Get() { return instance; }

std::string DebugSystem::GetName() { return ClassNameFromFunction("DebugSystem::GetName"); }

void DebugSystem::Initialize()
{
    ChooseLogPath();
    LogState& log = Log();
    if (!log.file.is_open() && !log.early.empty())
        OpenLog("");
}

// ---- Timed prints ----

void DebugSystem::Update()
{
    for (auto it = timedPrints.begin(); it != timedPrints.end();)
    {
        if (it->alive.expired())
        {
            it = timedPrints.erase(it);
            continue;
        }
        if (it->permanent)
        {
            ++it;
            continue;
        }
        // Removed at the first update that finds the time used up, one update
        // after the one that counted past it.
        if (it->remaining < 0.0f)
        {
            if (ObjectManager* objects = ObjectManager::Get())
                objects->Destroy(it->object);
            it = timedPrints.erase(it);
            continue;
        }
        it->remaining -= it->rawTime ? Time::frameTime : Time::scaledFrameTime;
        ++it;
    }
}

void DebugSystem::AddTimedPrint(const std::string& text, float x, float y, const std::array<float, 4>& colour,
                                float seconds, float fontSize, bool rawTime)
{
    ObjectManager* objects = ObjectManager::Get();
    DebugSystem* debug = Get();
    if (objects == nullptr || debug == nullptr)
        return;
    GameObject* object = objects->CreateObject("Debug Printer", {x, y}, nullptr);
    if (object == nullptr)
        return;
    TextRenderer* renderer = object->AddComponent<TextRenderer>();
    renderer->SetText(text);
    renderer->drawMode = TextRenderer::LocalPosition;
    renderer->alignment = 1;
    renderer->SetLayer(100);
    renderer->fontSize = fontSize;
    renderer->textType = TextRenderer::UIText;
    std::copy(colour.begin(), colour.end(), renderer->fontColour);
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        graphics->MoveToUIList(&renderer->entry);
    debug->timedPrints.push_back({object, seconds, seconds == -1.0f, rawTime, renderer->LifeToken()});
}

void DebugSystem::End()
{
    LogState& log = Log();
    if (!log.file.is_open() && !log.early.empty())
        OpenLog("");
    if (log.file.is_open())
    {
        WriteLogLine(endLine);
        log.file.close();
    }
    // Closed for the rest of the run even when nothing was logged: the
    // services ending after this one (the audio report) print to standard
    // output only, and must not open a log that would then lack its END line.
    log.closedForGood = true;
}

void DebugSystem::ResetSystem() { ClearTimedPrints(); }

void DebugSystem::ClearTimedPrints() { timedPrints.clear(); }

std::string DebugSystem::GetLogPath()
{
    ChooseLogPath();
    return Log().path;
}

void DebugSystem::WriteLogLine(const std::string& text)
{
    LogState& log = Log();
    if (log.closedForGood)
        return;
    // Appended in place: GCC 12 at -O3 takes a literal put in front of a
    // temporary string for an overlapping copy (-Wrestrict).
    std::string stamp(1, '[');
    stamp += TimeSystem::GetTimestamp();
    stamp += "] ";
    if (!log.file.is_open() && !OpenLog(stamp))
    {
        if (log.path.empty() && log.early.size() < earlyLineLimit)
            log.early.push_back(stamp + text);
        return;
    }
    log.file << stamp << text << '\n';
    log.file.flush();
}

void DebugSystem::LogAndPrint(const std::string& text)
{
    WriteLogLine(text);
    std::cout << text << std::endl;
}

void DebugSystem::ThrowError(const std::string& text)
{
    std::string message = "Error: " + text;
    WriteLogLine(message);
    if (message.size() < 100)
        message.append(100 - message.size(), ' ');
    throw DebugExcept(message);
}

namespace
{
std::function<void(const std::string&)> criticalErrorHook;
std::atomic<int> criticalErrors{0};
}

int DebugSystem::CriticalErrorCount() { return criticalErrors.load(); }

void DebugSystem::SetCriticalErrorHook(std::function<void(const std::string&)> hook)
{
    criticalErrorHook = std::move(hook);
}

void DebugSystem::ShowCriticalError(const std::string& text)
{
    ++criticalErrors;
    if (criticalErrorHook)
        criticalErrorHook(text);
    const std::string caption = "Critical error occured!";
    if (NobodyCanAnswer())
    {
        WriteLogLine(caption + " " + text);
        std::cerr << caption << " " << text << std::endl;
    }
    else if (!PlatformMessageBox::ShowError(caption, text))
    {
        // No box could be shown (no display at all): the text must still
        // reach someone, the way a headless run reports it.
        WriteLogLine(caption + " " + text);
        std::cerr << caption << " " << text << std::endl;
    }
    // Stop whether or not the box could be shown: a box that fails to appear
    // must not leave the loop raising the same error every frame.
    if (Engine* engine = Engine::Get())
        engine->running = false;
}

std::string ClassNameFromFunction(const std::string& qualifiedName)
{
    const auto colon = qualifiedName.find(':');
    return colon == std::string::npos ? qualifiedName : qualifiedName.substr(0, colon);
}

std::string PadToTwoDigits(const std::string& text)
{
    std::string padded = text;
    while (padded.size() < 2)
        padded.insert(padded.begin(), '0');
    return padded;
}

std::string ToUpper(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::ostream& operator<<(std::ostream& out, const Vector2& vector)
{
    return out << "X: " << vector.x << " | Y: " << vector.y;
}

std::ostream& operator<<(std::ostream& out, const InputProfile& profile)
{
    static const std::pair<const char*, const char*> controls[] = {
        {"Up", "Up key           : "},          {"Left", "Left key         : "},
        {"Down", "Down key         : "},        {"Right", "Right key        : "},
        {"Pause", "Pause key        : "},       {"ActionUp", "ActionUp key     : "},
        {"ActionDown", "ActionDown key   : "},  {"ActionLeft", "ActionLeft key   : "},
        {"ActionRight", "ActionRight key  : "}};
    const KeyMap* keyMap = profile.GetKeyMap();
    for (const auto& [control, label] : controls)
    {
        KeyCode code = KeyCode::NO_CODE;
        if (keyMap != nullptr)
            if (const auto found = keyMap->bindings.find(control); found != keyMap->bindings.end())
                code = found->second;
        out << label << KeyCodeToString(code) << '\n';
    }
    return out;
}
