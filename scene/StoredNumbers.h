#pragma once
// Stored numbers that the program goes on to use as integers (frame indices,
// rates, counts). A float beyond an int's range, "nan" or "inf" converts with
// undefined behaviour, and an integer near the largest int overflows on its
// next step. Each reader checks such a number where it reads it, within what
// its use allows, and replaces a bad one with its own safe value and one log
// line naming the object and the key, as the other refusals of bad values do.
#include <string>

struct StoredNumberSource
{
    const char* reader;        // "SpriteComponent::Deserialize"
    const std::string& object; // the object the value belongs to
};

// value when it is finite and within [low, high]; otherwise safe, logged as
// "<reader> : <key> of <value> on \"<object>\" refused, using <safe>".
float CheckStoredWhole(float value, float low, float high, float safe, const StoredNumberSource& source,
                       const std::string& key);
int CheckStoredInt(int value, int low, int high, int safe, const StoredNumberSource& source, const std::string& key);

// The int a float already checked (or set by code) stands for, toward zero;
// clamped to an int's range and NaN taken as 0, so never undefined.
int WholeToInt(float value);
