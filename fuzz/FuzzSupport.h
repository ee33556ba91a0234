#pragma once
// What every fuzz target shares: a scratch game folder as the working
// directory (with its own home, so no run reaches the real user folder),
// headless SDL, and the engine brought up the way the game starts.
#include <cstddef>
#include <cstdint>
#include <string>

class Engine;

namespace fuzz
{
// Makes the scratch game once per process and enters it: Data/ holds links
// to the source tree's folders, except empty Levels and Prefabs folders and,
// without sounds, an empty Audio folder. Removed again at exit.
void EnterScratchGame(bool withSounds = true);

// The input as text: the readers take NUL-terminated strings.
std::string Text(const std::uint8_t* data, std::size_t size);

// Replaces the file at path with the input's bytes.
void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size);

// One hidden window and GL context for the process.
void EnsureGLContext();

// The game's start-up: the window from Window.xml, the sixteen services,
// every one initialized (sound on the silent output). Aborts when any part
// fails, since no input could be tried then.
Engine& StartEngine();

// Stops the run with a message when a reader breaks a promise the sanitizers
// cannot see (a refused file that left objects behind).
[[noreturn]] void Fail(const std::string& what);
} // namespace fuzz
