#include "engine/DebugSystem.h"

#include "engine/DebugExcept.h"
#include "engine/Engine.h"

#include <cctype>
#include <iostream>

DebugSystem::DebugSystem() = default;
DebugSystem::~DebugSystem() = default;

std::string DebugSystem::GetName() { return ClassNameFromFunction("DebugSystem::GetName"); }

void DebugSystem::WriteLogLine(const std::string&) {}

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

void DebugSystem::ShowCriticalError(const std::string& text)
{
    std::cerr << "Critical error occured! " << text << std::endl;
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
