#pragma once
#include <stdexcept>
#include <string>

// Carries a fatal error's text to the main loop.
class DebugExcept : public std::runtime_error
{
public:
    explicit DebugExcept(const std::string& text) : std::runtime_error(text) {}
};
