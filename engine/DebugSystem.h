#pragma once
#include "engine/System.h"

#include <array>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class GameObject;
class InputProfile;
struct Vector2;

// The ninth engine service: the run's log file, the raising of fatal errors
// and the critical-error box. The logging operations are static and usable
// before the service exists and after it has ended.
class DebugSystem : public System
{
public:
    // A second instance is a fatal error. A new instance starts a new log.
    DebugSystem();
    ~DebugSystem() override;

    // Names the log after the start-up time; the file opens with the first line.
    void Initialize() override;
    void Update() override;
    // Writes the END line if the log is open; either way no line reaches a
    // file for the rest of the run.
    void End() override;
    void ResetSystem() override;
    std::string GetName() override;

    static DebugSystem* Get();

    // Writes "[timestamp] text" to the log, opening it (with the START line)
    // on the first call. Lines written before the user folder is known are
    // kept until the file opens; lines go nowhere once the log has closed, and
    // are dropped while the file cannot be opened.
    static void WriteLogLine(const std::string& text);
    // Logs a recoverable problem and echoes it to standard output.
    static void LogAndPrint(const std::string& text);
    // Logs "Error: " + text and throws it as a DebugExcept padded with blanks
    // to 100 characters.
    [[noreturn]] static void ThrowError(const std::string& text);
    // Shows the critical-error box; once it returns the engine stops. Where no
    // one can answer (HV_HEADLESS or CI set) the text goes to the log and to
    // standard error instead, and counts as confirmed; so does a box that
    // cannot be shown.
    static void ShowCriticalError(const std::string& text);
    // Called with the text of every critical error before the box; null
    // turns it off. A scripted run fails its test with the text.
    static void SetCriticalErrorHook(std::function<void(const std::string&)> hook);
    // How many critical errors this process has shown: a run that showed one
    // ends with a failing exit status.
    static int CriticalErrorCount();

    // The file the log goes to; empty until it is known.
    static std::string GetLogPath();
    // Forgets the log of this process (file, name, kept lines), as at start-up.
    // For tests, which build one run after another in one process.
    static void ResetLog();

    // Timed on-screen prints: records of the "Debug Printer" objects still shown.
    struct TimedPrint
    {
        GameObject* object = nullptr;
        float remaining = 0.0f; // seconds
        // Asked for with -1 seconds: kept until the next level switch. Kept
        // apart from the countdown, which may itself pass through -1.
        bool permanent = false;
        // Counts raw time: a print put up from a menu, which runs while the
        // game is paused, must still go away on time.
        bool rawTime = false;
        // Expires with the print's text component, that is with its object:
        // a print whose object went some other way is dropped, never touched.
        std::weak_ptr<void> alive;
    };
    // Shows text centred at (x, y) (world units, in the UI list on layer 100)
    // for seconds of scaled time (raw time when rawTime is set); -1 keeps it
    // until the next level switch. Needs the object manager and this service;
    // without them nothing shows.
    static void AddTimedPrint(const std::string& text, float x, float y, const std::array<float, 4>& colour,
                              float seconds, float fontSize, bool rawTime = false);
    void ClearTimedPrints();
    std::vector<TimedPrint> timedPrints;
};

// The class part of a qualified method name: "MenuSystem::GetName" -> "MenuSystem".
std::string ClassNameFromFunction(const std::string& qualifiedName);
// "7" -> "07"; texts of two or more characters stay as they are.
std::string PadToTwoDigits(const std::string& text);
std::string ToUpper(const std::string& text);

// ---- Stream printers of the unit tester ----
// "X: <x> | Y: <y>", no newline.
std::ostream& operator<<(std::ostream& out, const Vector2& vector);
// Nine lines, one a control in the order Up, Left, Down, Right, Pause,
// ActionUp, ActionDown, ActionLeft, ActionRight: a 19-character label and the
// name of the bound key.
std::ostream& operator<<(std::ostream& out, const InputProfile& profile);
