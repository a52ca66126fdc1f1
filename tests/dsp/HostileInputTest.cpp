// Hostile input: huge finite samples, non-finite bursts and denormals must
// never leave the engine silent or its meters non-finite afterwards.

#include "dsp/HarmonicEngine.h"
#include "tests/dsp/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace velmora::dsp;
using namespace velmora::dsp::test;

namespace
{
constexpr double kFs = 48000.0;

// Every band boosting with a different character, air on.
EngineParams busyParams (int quality)
{
    using ST = SaturationType;
    // Types and frequencies are paired by index, so band 2 gets Bit at 1500 Hz. The parameters
    // store the type as an int, hence the cast in the loop.
    const ST types[kBandCount] = { ST::Tape, ST::Digital, ST::Bit, ST::Tube, ST::Rectify };
    const float freqs[kBandCount] = { 80.0f, 400.0f, 1500.0f, 5000.0f, 10000.0f };
    EngineParams p;
    p.quality = quality;
    p.driveMode = 2;
    p.mix = 100.0f;
    p.airMid = 0.5f;
    p.airHigh = 0.5f;
    for (int b = 0; b < kBandCount; ++b)
    {
        p.bands[b].gainDb = 12.0f;
        p.bands[b].freqHz = freqs[b];
        p.bands[b].type = static_cast<int> (types[b]);
    }
    p.bands[3].channel = static_cast<int> (ChannelMode::Mid);
    return p;
}

enum class Burst { Huge, Largest, Alternating, NaN, Inf, Denormal };

// The sample index picks the sign, so a burst is the same on each run. Alternating goes negative
// at multiples of three: samples 3, 4, 5 give -1e30, 1e30, 1e30, which leaves a large positive
// mean as well as the jumps.
float burstSample (Burst burst, int i)
{
    switch (burst)
    {
        case Burst::Huge:        return 1.0e25f;
        case Burst::Largest:     return i % 2 == 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
        case Burst::Alternating: return (i % 3 == 0 ? -1.0e30f : 1.0e30f);
        case Burst::NaN:         return std::numeric_limits<float>::quiet_NaN();
        case Burst::Inf:         return i % 2 == 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        // Both magnitudes lie below the smallest normal float (about 1.18e-38), so these are true
        // subnormals.
        case Burst::Denormal:    return i % 2 == 0 ? 1.0e-40f : -1.0e-42f;
    }
    // Reached only for a value outside the enumerators; the switch returns for each named burst.
    return 0.0f;
}

// Uses EXPECT rather than ASSERT, so one bad meter does not hide the others. The streamed number
// is the band.
void expectMetersFinite (const HarmonicEngine& e)
{
    for (int b = 0; b < kBandCount; ++b)
    {
        EXPECT_TRUE (std::isfinite (e.getBandLevel (b))) << b;
        EXPECT_TRUE (std::isfinite (e.getHarmonicsLevel (b))) << b;
        EXPECT_TRUE (std::isfinite (e.getBandThd (b))) << b;
        EXPECT_TRUE (std::isfinite (e.getEvenOddBalance (b))) << b;
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE (std::isfinite (e.getHarmonicRatio (b, k))) << b;
    }
    EXPECT_TRUE (std::isfinite (e.getTotalThd()));
    EXPECT_TRUE (std::isfinite (e.getAirLevel()));
}
} // namespace

TEST (HostileInput, BurstsNeverLeaveTheEngineSilent)
{
    const struct { const char* name; Burst burst; } bursts[] = {
        { "1e25", Burst::Huge }, { "largest floats", Burst::Largest }, { "alternating 1e30", Burst::Alternating },
        { "NaN", Burst::NaN }, { "infinities", Burst::Inf }, { "denormals", Burst::Denormal },
    };
    // At 48 kHz this is 50 ms of lead, 25 ms of burst and 300 ms of tail, 18000 samples in all.
    const int lead = 2400, burstLength = 1200, tail = 14400, n = lead + burstLength + tail;
    const std::vector<float> sine = makeSine (700.0, 0.3, n, kFs);

    for (int quality = 0; quality < 3; ++quality)
    {
        EngineRig freshRig (busyParams (quality));
        const StereoBuffer reference = freshRig.run (stereo (sine));
        // Measures samples 13200 to 18000. The burst ends at 3600, so the engine has had 9600
        // samples (200 ms) to recover when the same window is read from the hostile run.
        const double referenceRms = rms (reference.left, n - 4800, 4800);
        // The reference level is a divisor below, so a silent reference has to stop the test here
        // instead of making the ratio meaningless.
        ASSERT_GT (referenceRms, 0.1);

        for (const auto& b : bursts)
        {
            SCOPED_TRACE (std::string (b.name) + ", quality " + std::to_string (quality));
            StereoBuffer input = stereo (sine);
            for (int i = lead; i < lead + burstLength; ++i)
            {
                input.left[static_cast<size_t> (i)] = burstSample (b.burst, i);
                // The right channel runs one index ahead. For bursts that flip sign by parity the
                // channels are then opposite: at i = 2400 the left gets +max and the right -max.
                // Huge and NaN stay equal on both sides.
                input.right[static_cast<size_t> (i)] = burstSample (b.burst, i + 1);
            }

            // A new rig for each burst, so damage from one burst cannot carry over into the next
            // case.
            EngineRig rig (busyParams (quality));
            const StereoBuffer out = rig.run (input, 128);

            // The whole output is scanned, the burst included, not just the recovered tail.
            for (int i = 0; i < n; ++i)
            {
                ASSERT_TRUE (std::isfinite (out.left[static_cast<size_t> (i)])) << i;
                ASSERT_TRUE (std::isfinite (out.right[static_cast<size_t> (i)])) << i;
            }
            expectMetersFinite (rig.engine);

            // After the burst the programme comes back at its own level
            // (the drive compensation may still lean on the burst's power).
            const double afterRms = rms (out.left, n - 4800, 4800);
            // 3 dB either way accepts a level ratio from about 0.71 to 1.41.
            EXPECT_NEAR (toDb (afterRms / referenceRms), 0.0, 3.0);
        }
    }
}

TEST (HostileInput, HugeInputOnASingleBandKeepsItsStatesFinite)
{
    // The region power of a band squares its region: a float square
    // overflows above about 1.8e19. Input of 1e25 for a moment must not
    // leave the band (or its drive compensation) stuck at Inf or NaN.
    for (int type = 0; type <= static_cast<int> (SaturationType::Clean); ++type)
    {
        SCOPED_TRACE (type);
        EngineParams p = singleBand (2, 1000.0f, 9.0f, type);
        std::vector<float> in = makeSine (1000.0, 0.3, 24000, kFs);
        // 200 samples, a little over 4 ms, with the sign flipping at each sample. Squared, 1e25
        // would be 1e50, far past the float maximum of about 3.4e38.
        for (int i = 4800; i < 5000; ++i)
            in[static_cast<size_t> (i)] = (i % 2 == 0 ? 1.0e25f : -1.0e25f);

        EngineRig rig (p);
        const StereoBuffer out = rig.run (stereo (in));
        EngineRig fresh (p);
        const StereoBuffer reference = fresh.run (stereo (makeSine (1000.0, 0.3, 24000, kFs)));

        // The window starts 14200 samples after the burst ends and holds exactly 100 cycles of the
        // 1000 Hz tone, so the measurement is not disturbed by a partial cycle.
        const double after = toneAmplitude (out.left, 19200, 4800, 1000.0, kFs);
        const double expected = toneAmplitude (reference.left, 19200, 4800, 1000.0, kFs);
        EXPECT_NEAR (toDb (after / expected), 0.0, 1.5);
        EXPECT_TRUE (std::isfinite (rig.engine.getBandLevel (2)));
        EXPECT_TRUE (std::isfinite (rig.engine.getBandThd (2)));
    }
}
