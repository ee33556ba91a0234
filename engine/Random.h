#pragma once
#include <cstdint>

// ---- The shared Mersenne-Twister ----
// One MT19937 state for the whole program, starting from the standard seed
// 5489. Every draw advances it, whoever draws.

// Reseeds from the monotonic clock in whole milliseconds. The engine calls it
// once, when it is built.
void SeedRandom();
// Reseeds with a fixed value, so a test or a replay sees a known sequence.
void SeedRandom(std::uint32_t seed);
// The next output as a float in [0, 1], both ends included: outputs of
// 2^32 - 128 and above round up to exactly 1.0. Callers that index with it clamp.
float RandomFloat();
// The next 32-bit output, unreduced.
std::uint32_t RandomUInt();
// The mapping RandomFloat applies to one output.
float RandomOutputToFloat(std::uint32_t output);

// ---- The 15-bit runtime-library generator ----
// The scripts and the particle renderer draw from an unseeded 0..32767
// generator, so their sequence is the same on every run. This is that
// generator, shared by all of them, starting from seed 1.
constexpr int RandMax = 32767;
int Rand();
// Puts the 15-bit generator back to a seed (1 is its start state).
void SeedRand(std::uint32_t seed);
