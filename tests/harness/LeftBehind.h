#pragma once
// What the program leaves behind: the settings files in the user folder and
// the debug log, read by an object of the lobby as the lobby's objects go.
// The last reading is at the quit, after the services have written their
// files, so a play that quits from the lobby ends with what the quit left.
#include <map>
#include <string>

class ScriptedPlay;

namespace left_behind
{
// Adds the reader to the play's copy of the shipped lobby and forgets what
// an earlier play read.
void PutAReaderInTheLobby(ScriptedPlay& play);

// "Inputs.xml", "Sound.xml" and "Window.xml" as last read, each "(missing)"
// when it was not there.
const std::map<std::string, std::string>& Files();
// Every debug log in the debug folder, as last read.
const std::string& Log();

// A file's text, or "(missing)".
std::string ReadFile(const std::string& path);
} // namespace left_behind
