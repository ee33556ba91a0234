#pragma once
#include "engine/System.h"

#include <string>

// The log file, fatal errors and the critical-error box.
class DebugSystem : public System
{
public:
    DebugSystem();
    ~DebugSystem() override;

    std::string GetName() override;

    // Writes one time-stamped line to the log file.
    static void WriteLogLine(const std::string& text);
    // Logs a recoverable problem and echoes it to standard output.
    static void LogAndPrint(const std::string& text);
    // Logs "Error: " + text and throws it as a DebugExcept padded to 100 characters.
    [[noreturn]] static void ThrowError(const std::string& text);
    // Shows the critical-error box; confirming it stops the engine.
    static void ShowCriticalError(const std::string& text);
};

// The class part of a qualified method name: "MenuSystem::GetName" -> "MenuSystem".
std::string ClassNameFromFunction(const std::string& qualifiedName);
std::string PadToTwoDigits(const std::string& text);
std::string ToUpper(const std::string& text);
