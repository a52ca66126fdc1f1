#pragma once

// Hostile input signals for the robustness tests, and small measurements on
// the results. Plain C++ so that the engine tests stay framework-free.

#include <ostream>
#include <string>
#include <vector>

namespace velmora::robustness
{

enum class HostileKind
{
    NaN,             // every sample not-a-number
    Infinity,        // alternating +inf and -inf
    Huge,            // noise at +-1e30
    Denormal,        // noise at about 1e-39 (subnormal floats)
    FullScaleDc,     // constant 1.0
    FullScaleSquare, // +-1 square at 100 Hz
    LoudNoise,       // full-scale noise (followed by silence in the tests)
    MixedNonFinite   // a 1 kHz tone with NaN, inf and 1e30 spikes sprinkled in
};

struct HostileCase
{
    HostileKind kind;
    const char* name;
    bool finiteInput; // every input sample is finite
};

const std::vector<HostileCase>& hostileCases();

// Test names and failure messages show a case by its name.
void PrintTo (const HostileCase& c, std::ostream* os);
void PrintTo (HostileKind kind, std::ostream* os);

// Fills left and right with n samples of the signal, continuing from
// startSample of the stream (so consecutive blocks join up).
void fillHostile (HostileKind kind, long long startSample, double sampleRate,
                  float* left, float* right, int n);

// A sine of the given amplitude and frequency on both channels.
void fillSine (float amplitude, double frequency, long long startSample, double sampleRate,
               float* left, float* right, int n);

struct BlockCheck
{
    bool allFinite = true;
    float peak = 0.0f;
    bool allZero = true; // every sample exactly 0
};

// Accumulates finiteness, peak and exact silence over blocks.
void checkBlock (BlockCheck& check, const float* samples, int n);

// The largest finite input magnitude of a case, at least 1: the outputs are
// bounded relative to it.
float inputScale (HostileKind kind);

double rmsToDb (double sumOfSquares, long long count);

} // namespace velmora::robustness
