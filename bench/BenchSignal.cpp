/*
 * Computes one second of stereo sines and noise up front, so that read() only copies samples and
 * adds little to a timed loop.
 */
#include "bench/BenchSignal.h"

#include <cmath>
#include <cstdint>

namespace velmora::bench
{

BenchSignal::BenchSignal (double sampleRate)
{
    // The partials are whole numbers of hertz, so at a whole-number rate each completes its cycles
    // within this second and the loop joins without a phase jump.
    const int length = (int) sampleRate;
    leftSource.resize ((size_t) length);
    rightSource.resize ((size_t) length);

    const double partials[] = { 55.0, 220.0, 880.0, 3100.0, 9000.0 };
    const double twoPi = 6.283185307179586;
    std::uint32_t noise = 0x12345678u;
    for (int i = 0; i < length; ++i)
    {
        double l = 0.0, r = 0.0;
        for (int k = 0; k < 5; ++k)
        {
            const double phase = twoPi * partials[k] * i / sampleRate;
            l += 0.06 * std::sin (phase);
            r += 0.06 * std::sin (phase + 0.3 * (k + 1));
        }
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits give 0 to just under 2; less 1 and scaled, the noise stays within 0.01
        // either way. The right side gets it inverted.
        const double n = ((double) (noise >> 8) / 8388608.0 - 1.0) * 0.01;
        leftSource[(size_t) i] = (float) (l + n);
        rightSource[(size_t) i] = (float) (r - n);
    }
}

void BenchSignal::read (float* left, float* right, int n)
{
    const int length = (int) leftSource.size();
    for (int i = 0; i < n; ++i)
    {
        left[i] = leftSource[(size_t) position];
        right[i] = rightSource[(size_t) position];
        if (++position == length)
            position = 0;
    }
}

} // namespace velmora::bench
