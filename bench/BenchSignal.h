#pragma once

// A repeatable stereo programme signal for the benchmarks: a few partials
// across the spectrum plus a little noise, different on the two sides, about
// -10 dBFS peak, so every band has something to shape.

#include <vector>

namespace velmora::bench
{

class BenchSignal
{
public:
    // One second at the given rate, looped.
    explicit BenchSignal (double sampleRate);

    // Copies the next n frames into left and right and advances the read
    // position (wrapping at the end).
    void read (float* left, float* right, int n);

private:
    std::vector<float> leftSource, rightSource;
    int position = 0;
};

} // namespace velmora::bench
