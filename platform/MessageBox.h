#pragma once
#include <string>

// The modal error box of the platform, owned by the game window when there is
// one. Returns when the user has confirmed it, or at once when it cannot be
// shown; false in that case.
namespace PlatformMessageBox
{
bool ShowError(const std::string& caption, const std::string& text);
}
