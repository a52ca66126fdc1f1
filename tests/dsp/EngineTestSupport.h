#pragma once

// Signals and measurements shared by the engine tests: sines and noise,
// a windowed single-bin DFT, least-squares removal of a tone, and a small
// rig that runs the engine over whole buffers in chosen host block sizes.

#include "dsp/HarmonicEngine.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <vector>

namespace velmora::dsp::test
{

constexpr double kTestPi = 3.14159265358979323846;

inline std::vector<float> makeSine (double freq, double amplitude, int n, double fs, double phase = 0.0)
{
    std::vector<float> v (static_cast<size_t> (n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t> (i)] = static_cast<float> (amplitude * std::sin (2.0 * kTestPi * freq * i / fs + phase));
    return v;
}

// Deterministic white noise in [-amplitude, amplitude) (xorshift).
inline std::vector<float> makeNoise (int n, float amplitude, uint32_t seed = 12345u)
{
    std::vector<float> v (static_cast<size_t> (n));
    uint32_t s = seed;
    for (auto& x : v)
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        x = amplitude * (static_cast<float> (s >> 8) / 8388608.0f - 1.0f);
    }
    return v;
}

// Amplitude of the component at freq over [start, start + n), Hann window.
inline double toneAmplitude (const std::vector<float>& x, int start, int n, double freq, double fs)
{
    std::complex<double> acc {};
    double windowSum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * kTestPi * (i + 0.5) / n);
        const double phase = 2.0 * kTestPi * freq * (start + i) / fs;
        acc += w * static_cast<double> (x[static_cast<size_t> (start + i)]) * std::polar (1.0, -phase);
        windowSum += w;
    }
    return 2.0 * std::abs (acc) / windowSum;
}

inline double toDb (double ratio)
{
    return 20.0 * std::log10 (ratio);
}

inline double rms (const std::vector<float>& x, int start, int n)
{
    double sum = 0.0;
    for (int i = start; i < start + n; ++i)
        sum += static_cast<double> (x[static_cast<size_t> (i)]) * x[static_cast<size_t> (i)];
    return std::sqrt (sum / n);
}

inline float maxAbs (const std::vector<float>& x, int start, int n)
{
    float m = 0.0f;
    for (int i = start; i < start + n; ++i)
        m = std::max (m, std::abs (x[static_cast<size_t> (i)]));
    return m;
}

inline float maxStep (const std::vector<float>& x, int start, int n)
{
    float m = 0.0f;
    for (int i = std::max (start, 1); i < start + n; ++i)
        m = std::max (m, std::abs (x[static_cast<size_t> (i)] - x[static_cast<size_t> (i - 1)]));
    return m;
}

// Power of what is left after removing DC and a least-squares fit of the
// tone at freq (the window should span whole periods of the tone).
inline double residualPowerAfterTone (const std::vector<float>& x, int start, int n, double freq, double fs)
{
    double mean = 0.0;
    for (int i = 0; i < n; ++i)
        mean += x[static_cast<size_t> (start + i)];
    mean /= n;

    double ss = 0.0, sc = 0.0, cc = 0.0, ys = 0.0, yc = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double ph = 2.0 * kTestPi * freq * (start + i) / fs;
        const double s = std::sin (ph), c = std::cos (ph);
        const double y = x[static_cast<size_t> (start + i)] - mean;
        ss += s * s; sc += s * c; cc += c * c; ys += y * s; yc += y * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det;
    const double b = (yc * ss - ys * sc) / det;

    double power = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double ph = 2.0 * kTestPi * freq * (start + i) / fs;
        const double r = x[static_cast<size_t> (start + i)] - mean - a * std::sin (ph) - b * std::cos (ph);
        power += r * r;
    }
    return power / n;
}

// Parameters with every band at 0 dB (idle) and the given mix.
inline EngineParams flatParams (float mix = 50.0f)
{
    EngineParams p;
    p.mix = mix;
    return p;
}

inline EngineParams singleBand (int band, float freq, float gainDb, int type, float q = 0.71f, float mix = 50.0f)
{
    EngineParams p = flatParams (mix);
    p.bands[band].freqHz = freq;
    p.bands[band].gainDb = gainDb;
    p.bands[band].type = type;
    p.bands[band].q = q;
    return p;
}

// FNV-1a over the bit patterns of floats: a hash of every sample and meter
// reading of a run, for checks that a change of speed changes no bit.
struct SampleHash
{
    std::uint64_t h = 1469598103934665603ull;

    void add (float v)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i)
        {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
};

struct StereoBuffer
{
    std::vector<float> left;
    std::vector<float> right;

    int size() const { return static_cast<int> (left.size()); }
};

inline StereoBuffer stereo (const std::vector<float>& mono)
{
    return { mono, mono };
}

// Runs the engine in place over the whole buffer in host blocks of
// blockSize samples (the last one shorter).
inline void runBlocks (HarmonicEngine& engine, StereoBuffer& buffer, int blockSize)
{
    const int n = buffer.size();
    for (int p = 0; p < n; p += blockSize)
    {
        const int len = std::min (blockSize, n - p);
        engine.process (buffer.left.data() + p, buffer.right.data() + p, len);
    }
}

// A freshly prepared engine with the given parameters (set before prepare,
// so the band smoothers start settled).
struct EngineRig
{
    HarmonicEngine engine;

    explicit EngineRig (const EngineParams& params, double fs = 48000.0)
    {
        engine.setParameters (params);
        engine.prepare (fs, 512);
    }

    StereoBuffer run (StereoBuffer buffer, int blockSize = 256)
    {
        runBlocks (engine, buffer, blockSize);
        return buffer;
    }
};

} // namespace velmora::dsp::test
