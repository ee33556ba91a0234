/*
 * Guards numbers from stored data before they serve as integers. The two range checks share one
 * log format and hand back the caller's fallback, while WholeToInt does the final conversion
 * silently.
 */
#include "scene/StoredNumbers.h"

#include "engine/DebugSystem.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
std::string Shown(double value)
{
    // Nine significant digits are enough to tell any two different floats apart.
    char text[48];
    std::snprintf(text, sizeof(text), "%.9g", value);
    return text;
}

void LogRefusal(const StoredNumberSource& source, const std::string& key, double value, double safe)
{
    DebugSystem::LogAndPrint(std::string(source.reader) + " : " + key + " of " + Shown(value) + " on \"" +
                             source.object + "\" refused, using " + Shown(safe));
}
}

float CheckStoredWhole(float value, float low, float high, float safe, const StoredNumberSource& source,
                       const std::string& key)
{
    if (value >= low && value <= high) // false for NaN
        return value;
    LogRefusal(source, key, value, safe);
    // The fallback is returned as given; it is not itself tested against low and high.
    return safe;
}

int CheckStoredInt(int value, int low, int high, int safe, const StoredNumberSource& source, const std::string& key)
{
    if (value >= low && value <= high)
        return value;
    LogRefusal(source, key, value, safe);
    return safe;
}

int WholeToInt(float value)
{
    // 2147483520 is the largest float below 2^31; -2^31 is exact.
    constexpr float largest = 2147483520.0f;
    constexpr float smallest = -2147483648.0f;
    // NaN fails both comparisons below, so without this test it would reach the cast.
    if (std::isnan(value))
        return 0;
    if (value >= largest)
        return static_cast<int>(largest);
    if (value <= smallest)
        return std::numeric_limits<int>::min();
    // Now strictly between the limits, so the cast just drops the fraction: 2.9 gives 2 and -2.9
    // gives -2.
    return static_cast<int>(value);
}
