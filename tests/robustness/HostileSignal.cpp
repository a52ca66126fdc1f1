/*
 * Generates the hostile and sine test signals and measures what comes back. Each sample is
 * computed from its absolute stream position alone, with no state kept between calls, so a caller
 * that advances startSample by n gets the same stream for any block size. checkBlock gathers its
 * findings in a struct the caller keeps, and inputScale supplies the magnitude against which the
 * gathered peak can be judged.
 */
#include "tests/robustness/HostileSignal.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace velmora::robustness
{

namespace
{
// A hash of the sample position: repeatable noise that does not depend on how
// the stream is cut into blocks.
float noiseAt (long long index, std::uint32_t salt)
{
    // The cast keeps the low 32 bits of the product. The salt gives each channel and kind its own
    // sequence; with one salt, left and right would be identical.
    auto x = (std::uint32_t) (index * 2654435761ll) ^ salt;
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return (float) ((double) x / 2147483648.0 - 1.0); // -1..1
}
} // namespace

const std::vector<HostileCase>& hostileCases()
{
    static const std::vector<HostileCase> cases = {
        { HostileKind::NaN, "NaN", false },
        { HostileKind::Infinity, "Infinity", false },
        { HostileKind::Huge, "Huge1e30", true },
        { HostileKind::Denormal, "Denormal", true },
        { HostileKind::FullScaleDc, "FullScaleDc", true },
        { HostileKind::FullScaleSquare, "FullScaleSquare", true },
        { HostileKind::LoudNoise, "LoudNoise", true },
        { HostileKind::MixedNonFinite, "MixedNonFinite", false },
    };
    return cases;
}

void PrintTo (const HostileCase& c, std::ostream* os) { *os << c.name; }

void PrintTo (HostileKind kind, std::ostream* os)
{
    for (const auto& c : hostileCases())
        if (c.kind == kind)
        {
            *os << c.name;
            return;
        }
    *os << "unknown";
}

void fillHostile (HostileKind kind, long long startSample, double sampleRate,
                  float* left, float* right, int n)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (int i = 0; i < n; ++i)
    {
        const long long s = startSample + i;
        float l = 0.0f, r = 0.0f;
        switch (kind)
        {
            case HostileKind::NaN: l = r = nan; break;
            // Odd positions give +inf on the left and -inf on the right, even ones the reverse, so
            // summing the channels yields NaN.
            case HostileKind::Infinity: l = (s & 1) ? inf : -inf; r = -l; break;
            case HostileKind::Huge: l = 1.0e30f * noiseAt (s, 1u); r = 1.0e30f * noiseAt (s, 2u); break;
            case HostileKind::Denormal: l = 1.0e-39f * noiseAt (s, 3u); r = 1.0e-39f * noiseAt (s, 4u); break;
            case HostileKind::FullScaleDc: l = r = 1.0f; break;
            case HostileKind::FullScaleSquare:
                // At 48 kHz a period is 480 samples: positions 0 to 239 give +1, 240 to 479 give
                // -1.
                l = r = (std::fmod ((double) s * 100.0 / sampleRate, 1.0) < 0.5) ? 1.0f : -1.0f;
                break;
            case HostileKind::LoudNoise: l = noiseAt (s, 5u); r = noiseAt (s, 6u); break;
            case HostileKind::MixedNonFinite:
            {
                l = r = 0.25f * (float) std::sin (6.283185307179586 * 1000.0 * (double) s / sampleRate);
                // At 48 kHz the tone repeats every 48 samples, which shares no factor with 97, so
                // the spikes keep landing on different points of the wave.
                const long long phase = s % 97;
                if (phase == 3) l = nan;
                if (phase == 40) r = inf;
                if (phase == 71) { l = -inf; r = 1.0e30f; }
                break;
            }
        }
        left[i] = l;
        right[i] = r;
    }
}

void fillSine (float amplitude, double frequency, long long startSample, double sampleRate,
               float* left, float* right, int n)
{
    for (int i = 0; i < n; ++i)
    {
        const double phase = 6.283185307179586 * frequency * (double) (startSample + i) / sampleRate;
        left[i] = right[i] = amplitude * (float) std::sin (phase);
    }
}

void checkBlock (BlockCheck& check, const float* samples, int n)
{
    for (int i = 0; i < n; ++i)
    {
        const float x = samples[i];
        if (! std::isfinite (x))
        {
            check.allFinite = false;
            check.allZero = false;
            // Non-finite samples stay out of the peak, so the peak describes the finite samples
            // only and must be read together with allFinite.
            continue;
        }
        if (x != 0.0f)
            check.allZero = false;
        check.peak = std::fmax (check.peak, std::fabs (x));
    }
}

float inputScale (HostileKind kind)
{
    switch (kind)
    {
        case HostileKind::Huge:
        // The mixed signal is mostly a quiet tone, but its spike at phase 71 reaches 1e30.
        case HostileKind::MixedNonFinite: return 1.0e30f;
        default: return 1.0f;
    }
}

double rmsToDb (double sumOfSquares, long long count)
{
    // Keeps an empty or silent measurement from dividing by zero or taking the logarithm of zero;
    // it reads as -400 dB.
    if (count <= 0 || sumOfSquares <= 0.0)
        return -400.0;
    return 10.0 * std::log10 (sumOfSquares / (double) count);
}

} // namespace velmora::robustness
