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
