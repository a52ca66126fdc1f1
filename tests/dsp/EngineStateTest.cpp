// Internal records of the engine: the smoother's snap and the delta ring's
// wrapped reads.

#include "dsp/EngineState.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velmora::dsp;

TEST (Smoother, ApproachesExponentiallyAndSnapsBelowItsThreshold)
{
    Smoother s { 0.5f, 1.0f, 0.0f };
    EXPECT_EQ (s.step (kControlSnapThreshold), 0.5f);
    EXPECT_EQ (s.step (kControlSnapThreshold), 0.25f);

    int steps = 2;
    while (s.current != s.target && steps < 100)
    {
        s.step (kControlSnapThreshold);
        ++steps;
    }
    EXPECT_EQ (s.current, 0.0f);
    // 0.5^17 x 0.5 = 3.8e-6 is the first remaining distance below 1e-5.
    EXPECT_EQ (steps, 17);
}

TEST (Smoother, NeverStallsShortOfALargeTarget)
{
    // Near a target of 3.4 one ulp is 2.4e-7, more than the per-sample
    // threshold of 1e-7: the remaining distance (k ulp) x c rounds back to
    // k ulp for any k below 1 / (2 (1 - c)), so the glide would stop a few
    // ulps short and never snap. Every such case must still arrive.
    const struct { float coefficient; float target; float threshold; } cases[] = {
        { std::exp (-1.0f / 480.0f), 3.4f, kSampleSnapThreshold },   // 10 ms mix at 48 kHz
        { std::exp (-1.0f / 960.0f), 1.0f, kSampleSnapThreshold },   // 20 ms de-emphasis
        { std::exp (-1.0f / 9600.0f), 3.4f, kSampleSnapThreshold },  // 10 ms at 960 kHz
        { std::exp (-16.0f / 960.0f), 30.0f, kControlSnapThreshold }, // gain in dB at control rate
        { std::exp (-16.0f / 960.0f), 14.2877f, kControlSnapThreshold }, // log2 of 20 kHz
    };
    for (const auto& c : cases)
    {
        for (float start : { 0.0f, -c.target, c.target * 2.0f + 1.0f })
        {
            SCOPED_TRACE (testing::Message() << "target " << c.target << " from " << start);
            Smoother s { c.coefficient, start, c.target };
            int steps = 0;
            while (s.current != s.target && steps < 1000000)
            {
                s.step (c.threshold);
                ++steps;
            }
            EXPECT_EQ (s.current, c.target);
            EXPECT_LT (steps, 1000000);
        }
    }
}

TEST (DeltaRing, ReadsStayInsideTheRingForEveryDelay)
{
    DeltaRing ring;
    // Fewer pushes than the delay: the read index goes below 0 and wraps.
    ring.push (7.0f);
    EXPECT_EQ (ring.read (0), 7.0f);
    EXPECT_EQ (ring.read (1), 0.0f);
    EXPECT_EQ (ring.read (5), 0.0f);

    for (int i = 2; i <= 100; ++i)
        ring.push (static_cast<float> (i));
    for (int delay = 0; delay < kDeltaRingSize; ++delay)
        EXPECT_EQ (ring.read (delay), static_cast<float> (100 - delay)) << delay;

    ring.clear();
    for (int delay = 0; delay < kDeltaRingSize; ++delay)
        EXPECT_EQ (ring.read (delay), 0.0f);
}

namespace
{
// A band record set up as after a settled control update: smoothers at
// their targets, region power given, drive mode Medium.
struct DriveRig
{
    HarmonicEngine::Impl impl;

    DriveRig()
    {
        impl.sampleRate = 48000.0;
        impl.computeDerivedConstants();
        impl.params.driveMode = 1;
    }

    Shaper drive (int type, float gainDb, float regionRms)
    {
        BandState& b = impl.bands[2];
        b.type = b.previousType = type;
        b.gainSmoother.current = gainDb;
        b.driveASmoother.current = std::log2 (driveGainForMode (1));
        b.driveBSmoother.current = std::log2 (driveBForMode (1));
        b.freqSmoother.current = std::log2 (1000.0f);
        b.channels[0].regionPower = regionRms * regionRms;
        b.channels[1].regionPower = 0.25f * regionRms * regionRms; // the louder channel counts
        impl.updateDrive (b);
        return b.shaper;
    }
};
} // namespace

TEST (DriveLaw, MatchesTheWorkedFigures)
{
    const int tube = static_cast<int> (SaturationType::Tube);
    const int bit = static_cast<int> (SaturationType::Bit);
    const float medium = 3.9810717f;
    const struct Case
    {
        const char* name;
        int type;
        float gainDb, regionRms, drive, tolerance;
    } cases[] = {
        // Main drive = drive A x boost compensation x auto gain.
        { "+6 dB, region RMS 0.1", tube, 6.0f, 0.1f, medium * 1.0f * 1.89912f, 0.002f },
        { "+6 dB, loud region", tube, 6.0f, 0.5f, medium, 0.0005f },
        { "+1 dB", tube, 1.0f, 0.25f, medium * 5.9465f, 0.01f },
        { "+12 dB", tube, 12.0f, 0.25f, medium * 0.39365f, 0.002f },
        { "+0.1 dB reaches the ceiling of 32", tube, 0.1f, 0.25f, medium * 32.0f, 0.01f },
        { "silent region: at most 8 times", tube, 6.0f, 0.0f, medium * 8.0f, 0.005f },
        // Bit, Rectify and HalfRectify: drive B x (1 + gain / 18).
        { "Bit at +6 dB", bit, 6.0f, 0.1f, 2.8183830f * (1.0f + 6.0f / 18.0f), 0.0005f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        DriveRig rig;
        const Shaper s = rig.drive (c.type, c.gainDb, c.regionRms);
        EXPECT_NEAR (s.drive, c.drive, c.tolerance * c.drive);
    }

    // The Bit quantiser of that drive steps by 3.7578^2 / 256 = 0.0552.
    DriveRig rig;
    EXPECT_NEAR (rig.drive (bit, 6.0f, 0.1f).shapeA, 0.05516f, 0.0001f);
}
