#include "engine/Random.h"

#include <chrono>
#include <random>

namespace
{
std::mt19937& SharedTwister()
{
    static std::mt19937 twister(5489u);
    return twister;
}

std::uint32_t randState = 1;
}

void SeedRandom()
{
    // Whole milliseconds of the monotonic clock, reduced in integers: the
    // count can exceed what a float-to-uint32 conversion may hold after seven
    // weeks of uptime.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    SeedRandom(static_cast<std::uint32_t>(static_cast<std::uint64_t>(milliseconds) & 0xFFFFFFFFu));
}

void SeedRandom(std::uint32_t seed) { SharedTwister().seed(seed); }

float RandomOutputToFloat(std::uint32_t output)
{
    return static_cast<float>(output) * 2.3283064e-10f;
}

float RandomFloat() { return RandomOutputToFloat(RandomUInt()); }

std::uint32_t RandomUInt() { return static_cast<std::uint32_t>(SharedTwister()()); }

int Rand()
{
    randState = randState * 214013u + 2531011u;
    return static_cast<int>((randState >> 16) & 0x7FFFu);
}

void SeedRand(std::uint32_t seed) { randState = seed; }
