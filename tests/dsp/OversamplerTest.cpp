/*
 * Checks the half-band filter design, the allpass chains that take their coefficients from it, and
 * the oversampling cascade built on them. The signal tests push one base-rate sample at a time up
 * into a buffer of 2^stages samples and bring that buffer back down. The filters remember earlier
 * samples, so calls must follow signal order, and the tone and constant tests ignore the first
 * outputs while the states settle. Levels are judged in dB from a single-frequency measurement,
 * while identity and reset are checked for exact equality.
 */
#include <gtest/gtest.h>

#include "dsp/Oversampler.h"

#include <cmath>
#include <random>
#include <vector>

using namespace velmora::dsp;

namespace
{
constexpr double kTwoPi = 6.283185307179586;

// Amplitude of the component at `cycles` cycles per sample (Goertzel).
double toneAmplitude (const std::vector<float>& x, double cycles)
{
    // Measures one frequency with a two-value recursion instead of a full transform. The reading
    // is cleanest over whole cycles: 0.1 cycles per sample over 8000 samples is exactly 800.
    const double w = kTwoPi * cycles;
    const double coeff = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    for (float v : x)
    {
        const double s0 = v + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // Turns the last two recursion values into the real and imaginary parts at that frequency.
    const double re = s1 - s2 * std::cos (w);
    const double im = s2 * std::sin (w);
    // A sine of amplitude A sums to a magnitude of A * N / 2, so multiplying by 2 / N gives A
    // back.
    return 2.0 * std::sqrt (re * re + im * im) / static_cast<double> (x.size());
}

double toDb (double ratio)
{
    // The floor keeps the logarithm finite: a ratio of zero reads as -600 dB.
    return 20.0 * std::log10 (std::max (ratio, 1.0e-30));
}

// Feeds a high-rate sine of `cycles` cycles per high-rate sample through the
// down cascade only and returns the settled base-rate output.
std::vector<float> decimateSine (int stages, double cycles, int outputLength)
{
    Oversampler os;
    os.setup (stages);
    const int factor = 1 << stages;
    const int settle = 2048;
    std::vector<float> out;
    // Counts high-rate samples across all buffers, so the sine's phase continues from one buffer
    // to the next. Restarting it would add clicks to the measured band.
    long n = 0;
    float buffer[Oversampler::kMaxFactor];
    for (int i = 0; i < settle + outputLength; ++i)
    {
        for (int k = 0; k < factor; ++k, ++n)
            buffer[k] = static_cast<float> (std::sin (kTwoPi * cycles * static_cast<double> (n)));
        // Must also run during the settling period, because the call is what moves the filter
        // states forward; only the storing of the output is delayed.
        const float y = os.downsample (buffer);
        if (i >= settle)
            out.push_back (y);
    }
    return out;
}
} // namespace

TEST (HalfBandDesign, StageDesignsMatchReferenceCoefficients)
{
    struct Case
    {
        int count;
        double transition;
        std::vector<float> expected;
    };
    // The order matters: row s is compared with entry s of the shared design table.
    const Case cases[] = {
        { 8, 0.04, { 0.04063346f, 0.1505051f, 0.3007571f, 0.4607745f, 0.6095243f, 0.7385038f, 0.8492238f, 0.9497428f } },
        { 4, 0.145, { 0.06214265f, 0.2323869f, 0.4801645f, 0.7989111f } },
        { 3, 0.2, { 0.08143003f, 0.3156599f, 0.7097708f } },
        { 3, 0.225, { 0.07524841f, 0.2989880f, 0.6962313f } },
    };

    const auto& designs = halfBandDesigns();
    for (size_t s = 0; s < 4; ++s)
    {
        SCOPED_TRACE ("stage " + std::to_string (s));
        const Case& c = cases[s];
        const HalfBandDesign fresh = designHalfBand (c.count, c.transition);
        // These two checks stop the test, since the count is the limit for the coefficient loops
        // below.
        ASSERT_EQ (fresh.count, c.count);
        ASSERT_EQ (designs[s].count, c.count);
        for (int i = 0; i < c.count; ++i)
        {
            EXPECT_NEAR (fresh.coefficients[i], c.expected[static_cast<size_t> (i)], 1.0e-6f) << "coefficient " << i;
            // Exact equality, not a tolerance: the table must hold precisely what a fresh design
            // with the same arguments gives.
            EXPECT_EQ (designs[s].coefficients[i], fresh.coefficients[i]);
        }
        for (int i = c.count; i < HalfBandDesign::kMaxCoefficients; ++i)
            EXPECT_EQ (fresh.coefficients[i], 0.0f);
    }
}

TEST (HalfBandDesign, CoefficientsIncreaseInsideUnitIntervalForAnyCount)
{
    // Sweeps counts and transition widths beyond those in the table, checking the general shape of
    // the result rather than particular values.
    for (int count : { 1, 2, 5, 8, 12 })
        for (double transition : { 0.01, 0.04, 0.1, 0.2, 0.3 })
        {
            SCOPED_TRACE (testing::Message() << "count " << count << " transition " << transition);
            const HalfBandDesign d = designHalfBand (count, transition);
            ASSERT_EQ (d.count, count);
            for (int i = 0; i < count; ++i)
            {
                // A first-order allpass section is stable only while its coefficient stays below
                // one in magnitude.
                EXPECT_GT (d.coefficients[i], 0.0f);
                EXPECT_LT (d.coefficients[i], 1.0f);
                if (i > 0)
                {
                    EXPECT_GT (d.coefficients[i], d.coefficients[i - 1]);
                }
            }
        }

    // Counts out of range are clamped rather than rejected: 0 and -4 become 1, and 40 becomes the
    // array's capacity.
    EXPECT_EQ (designHalfBand (0, 0.1).count, 1);
    EXPECT_EQ (designHalfBand (-4, 0.1).count, 1);
    EXPECT_EQ (designHalfBand (40, 0.1).count, HalfBandDesign::kMaxCoefficients);
}

TEST (AllpassChain, TakesAlternateCoefficientsAndIsAllpass)
{
    const HalfBandDesign& d = halfBandDesigns()[0];
    AllpassChain even, odd;
    // The second argument is the starting index: of the eight coefficients one chain takes 0, 2,
    // 4, 6 and the other 1, 3, 5, 7.
    even.setCoefficients (d, 0);
    odd.setCoefficients (d, 1);
    ASSERT_EQ (even.count, 4);
    ASSERT_EQ (odd.count, 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (even.coefficients[i], d.coefficients[2 * i]);
        EXPECT_EQ (odd.coefficients[i], d.coefficients[2 * i + 1]);
    }

    // An allpass keeps the energy of an impulse.
    double energy = 0.0;
    // The impulse response never ends in theory, so it is summed long enough for the remaining
    // tail to fall well inside the tolerance.
    for (int i = 0; i < 20000; ++i)
    {
        const double y = even.process (i == 0 ? 1.0f : 0.0f);
        energy += y * y;
    }
    EXPECT_NEAR (energy, 1.0, 1.0e-4);

    // setCoefficients clears the states.
    even.process (0.7f);
    // Loading the same coefficients again isolates the clearing: if the 0.7 were still in the
    // states, the next output would differ from that of the fresh chain.
    even.setCoefficients (d, 0);
    AllpassChain fresh;
    fresh.setCoefficients (d, 0);
    EXPECT_EQ (even.process (0.25f), fresh.process (0.25f));
}

TEST (Oversampler, ZeroStagesIsIdentity)
{
    Oversampler os;
    os.setup (0);
    EXPECT_EQ (os.getFactor(), 1);
    std::mt19937 rng (7);
    std::uniform_real_distribution<float> dist (-2.0f, 2.0f);
    for (int i = 0; i < 256; ++i)
    {
        const float x = dist (rng);
        float buffer[Oversampler::kMaxFactor] = {};
        // With zero stages the sample must come through with its bits unchanged, so the values are
        // compared exactly.
        ASSERT_EQ (os.upsample (x, buffer), 1);
        EXPECT_EQ (buffer[0], x);
        EXPECT_EQ (os.downsample (buffer), x);
    }
}

TEST (Oversampler, ConstantInputSettlesToUnityAtEveryRate)
{
    for (int stages : { 1, 2, 3, 4 })
    {
        SCOPED_TRACE ("stages " + std::to_string (stages));
        Oversampler os;
        os.setup (stages);
        float buffer[Oversampler::kMaxFactor];
        float y = 0.0f;
        // The buffer is inspected only on the last of the 600 rounds, but both directions run on
        // each one so that the up and down filters settle together.
        for (int i = 0; i < 600; ++i)
        {
            ASSERT_EQ (os.upsample (1.0f, buffer), 1 << stages);
            if (i == 599)
            {
                for (int k = 0; k < (1 << stages); ++k)
                    EXPECT_NEAR (buffer[k], 1.0f, 1.0e-5f) << "high-rate sample " << k;
            }
            y = os.downsample (buffer);
        }
        EXPECT_NEAR (y, 1.0f, 1.0e-5f);
    }
}

TEST (Oversampler, DownStageRejectsUpperHalfAndPassesLowerHalf)
{
    // Frequencies in cycles per high-rate sample; above 0.25 they would alias
    // into the base band after decimation.
    struct Case
    {
        double cycles;
        double minDb;
        double maxDb;
    };
    // The pairs mirror around 0.25: 0.22 and 0.28 both come out at 0.44 cycles per output sample,
    // yet the first must pass and the second must be at least 90 dB down.
    const Case cases[] = {
        { 0.05, -0.01, 0.01 }, { 0.15, -0.01, 0.01 }, { 0.22, -0.01, 0.01 },
        { 0.28, -400.0, -90.0 }, { 0.33, -400.0, -90.0 }, { 0.40, -400.0, -90.0 }, { 0.47, -400.0, -90.0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "cycles " << c.cycles);
        const auto out = decimateSine (1, c.cycles, 4096);
        // Finds where the tone lands after the rate is halved. For 0.28 the doubled value is 0.56,
        // the nearest integer is 1, and the distance is 0.44.
        const double folded = std::abs (2.0 * c.cycles - std::round (2.0 * c.cycles));
        const double db = toDb (toneAmplitude (out, folded));
        EXPECT_GE (db, c.minDb);
        EXPECT_LE (db, c.maxDb);
    }
}

TEST (Oversampler, UpStageSuppressesImages)
{
    // A base-rate tone at 0.2 cycles per sample appears at 0.1 on the 2x grid;
    // its zero-stuffing image at 0.4 must be gone.
    Oversampler os;
    os.setup (1);
    std::vector<float> high;
    float buffer[Oversampler::kMaxFactor];
    for (int i = 0; i < 6000; ++i)
    {
        const int n = os.upsample (static_cast<float> (std::sin (kTwoPi * 0.2 * i)), buffer);
        ASSERT_EQ (n, 2);
        // Drops the first 2000 inputs as settling; the remaining 4000 give 8000 high-rate samples
        // to measure.
        if (i >= 2000)
            high.insert (high.end(), buffer, buffer + n);
    }
    EXPECT_NEAR (toDb (toneAmplitude (high, 0.1)), 0.0, 0.01);
    EXPECT_LT (toDb (toneAmplitude (high, 0.4)), -90.0);
}

TEST (Oversampler, FullPassKeepsAudioBandLevel)
{
    for (int stages : { 2, 4 })
        for (double cycles : { 0.01, 0.1, 0.2 })
        {
            SCOPED_TRACE (testing::Message() << "stages " << stages << " cycles " << cycles);
            Oversampler os;
            os.setup (stages);
            std::vector<float> out;
            float buffer[Oversampler::kMaxFactor];
            for (int i = 0; i < 8000; ++i)
            {
                // Here cycles are per base-rate sample, and the output is at the same rate, so the
                // tone is measured at its input frequency.
                os.upsample (static_cast<float> (0.5 * std::sin (kTwoPi * cycles * i)), buffer);
                const float y = os.downsample (buffer);
                if (i >= 2000)
                    out.push_back (y);
            }
            EXPECT_NEAR (toDb (toneAmplitude (out, cycles) / 0.5), 0.0, 0.02);
        }
}

TEST (Oversampler, ImpulseFirstMomentGivesLatencyTable)
{
    EXPECT_EQ (measureOversamplerLatency (0), 0.0);
    EXPECT_NEAR (measureOversamplerLatency (2), 4.05, 0.01);
    EXPECT_NEAR (measureOversamplerLatency (4), 4.63, 0.01);

    // The table has one entry for each of 0, 2 and 4 stages, in whole samples: 4.05 appears as 4
    // and 4.63 as 5.
    const auto& table = oversamplerLatencies();
    EXPECT_EQ (table[0], 0);
    EXPECT_EQ (table[1], 4);
    EXPECT_EQ (table[2], 5);
}

TEST (Oversampler, ResetLeavesExactSilenceAndFreshState)
{
    for (int stages : { 2, 4 })
    {
        SCOPED_TRACE ("stages " + std::to_string (stages));
        Oversampler used, fresh;
        used.setup (stages);
        fresh.setup (stages);

        std::mt19937 rng (3);
        std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
        float buffer[Oversampler::kMaxFactor];
        // Random input fills the filter states, so a reset that missed one would show in the
        // checks that follow.
        for (int i = 0; i < 500; ++i)
        {
            used.upsample (dist (rng), buffer);
            used.downsample (buffer);
        }
        used.reset();

        for (int i = 0; i < 64; ++i)
        {
            // Compared with exactly zero, since even a tiny leftover state would ring on. Zeros
            // into cleared filters also keep them cleared, which the comparison with the fresh
            // instance below depends on.
            used.upsample (0.0f, buffer);
            ASSERT_EQ (used.downsample (buffer), 0.0f) << "sample " << i;
        }

        // Afterwards it behaves exactly like a new one.
        float freshBuffer[Oversampler::kMaxFactor];
        for (int i = 0; i < 64; ++i)
        {
            // Drawn once and given to both; a second draw would feed them different samples.
            const float x = dist (rng);
            used.upsample (x, buffer);
            fresh.upsample (x, freshBuffer);
            ASSERT_EQ (used.downsample (buffer), fresh.downsample (freshBuffer)) << "sample " << i;
        }
    }
}

TEST (Oversampler, StageCountIsBoundedByTheFixedArrays)
{
    Oversampler os;
    // Requests outside the range are clamped: 9 becomes kMaxStages and -1 becomes 0, so the stage
    // arrays are never indexed past their end.
    os.setup (9);
    EXPECT_EQ (os.getStageCount(), Oversampler::kMaxStages);
    os.setup (-1);
    EXPECT_EQ (os.getStageCount(), 0);
}
