/*
 * Checks the saturation curves and their lookup tables against values worked out by hand. Two
 * routes to the same curve meet here: shapeCurve returns the whole shaped value, while
 * Shaper::configure clamps type and drive and precomputes constants so that process returns only
 * the residue, the curve minus the input. The tests pin shapeCurve to known points and then hold
 * process to it over a grid, so a changed curve must change in both. Others cover the Digital step
 * that also takes the previous input, and the lookups by type and mode, whose indices clamp.
 */
#include <gtest/gtest.h>

#include "dsp/HarmonicEngine.h"
#include "dsp/Shaper.h"

#include <cmath>
#include <limits>
#include <set>
#include <vector>

using namespace velmora::dsp;

namespace
{
constexpr double kTwoPi = 6.283185307179586;

// Power of the component at bin `bin` of an N-point block (bin-exact tones).
double binPower (const std::vector<float>& x, int bin)
{
    const double w = kTwoPi * bin / static_cast<double> (x.size());
    double re = 0.0, im = 0.0;
    for (size_t n = 0; n < x.size(); ++n)
    {
        re += x[n] * std::cos (w * static_cast<double> (n));
        im -= x[n] * std::sin (w * static_cast<double> (n));
    }
    // Scaling by 2 / N turns the two sums into the tone's amplitude, so the result is amplitude
    // squared: a bin-exact sine of 0.8 gives 0.64. This holds for bins strictly between 0 and N /
    // 2.
    const double a = 2.0 / static_cast<double> (x.size());
    return (re * re + im * im) * a * a;
}

int type (SaturationType t)
{
    return static_cast<int> (t);
}
} // namespace

//==============================================================================
TEST (Drive, ModeTablesWithClampedIndices)
{
    struct Case
    {
        int mode;
        float driveA;
        float driveB;
        float lowCut;
    };
    // Modes -1 and 7 repeat the rows of 0 and 2, which pins clamping to the nearest end. The gains
    // are 10^(dB / 20), so +12 dB is 3.981.
    const Case cases[] = {
        { -1, 2.3713737f, 1.0f, 0.15f },
        { 0, 2.3713737f, 1.0f, 0.15f },
        { 1, 3.9810717f, 2.8183830f, 0.25f },
        { 2, 6.6834393f, 7.9432821f, 0.45f },
        { 7, 6.6834393f, 7.9432821f, 0.45f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE ("mode " + std::to_string (c.mode));
        EXPECT_FLOAT_EQ (driveGainForMode (c.mode), c.driveA);
        EXPECT_FLOAT_EQ (driveBForMode (c.mode), c.driveB);
        EXPECT_FLOAT_EQ (lowCutShareForMode (c.mode), c.lowCut);
    }
    // The tables are +7.5 / +12 / +16.5 dB and 0 / +9 / +18 dB.
    EXPECT_NEAR (20.0 * std::log10 (driveGainForMode (0)), 7.5, 1e-5);
    EXPECT_NEAR (20.0 * std::log10 (driveBForMode (2)), 18.0, 1e-5);
}

TEST (TanhApprox, RationalFormSaturatesContinuously)
{
    // The expected fraction is x(27 + x²) / (27 + 9x²) at 0.5: 0.5 * 27.25 over 27 + 2.25. At 3
    // the same form gives 108 / 108 = 1, so holding ±1 beyond ±3 leaves no jump.
    EXPECT_FLOAT_EQ (tanhApprox (0.5f), 13.625f / 29.25f);
    EXPECT_FLOAT_EQ (tanhApprox (3.0f), 1.0f);
    EXPECT_FLOAT_EQ (tanhApprox (-3.0f), -1.0f);
    EXPECT_EQ (tanhApprox (3.5f), 1.0f);
    EXPECT_EQ (tanhApprox (-1.0e9f), -1.0f);
    EXPECT_EQ (tanhApprox (std::numeric_limits<float>::infinity()), 1.0f);
    // Starts at the curve's lower limit so the first comparison is meaningful. The 1e-7 slack lets
    // neighbouring values differ by float rounding without counting as a fall.
    float previous = -1.0f;
    for (float x = -3.0f; x <= 3.0f; x += 0.01f)
    {
        const float t = tanhApprox (x);
        EXPECT_GE (t, previous - 1e-7f) << x;
        EXPECT_NEAR (t, -tanhApprox (-x), 1e-7f);
        previous = t;
    }
}

//==============================================================================
TEST (ShapeCurve, WorkedValuesAndClamping)
{
    const float tube05 = 13.625f / 29.25f;
    struct Case
    {
        const char* what;
        int type;
        float x;
        float drive;
        float expected;
    };
    // Curves that scale back evaluate f(x * drive) / drive, so Tube at 0.25 with drive 2 is T(0.5)
    // / 2. Bit rounds to a step of drive² / 256 capped at 0.25: drive 4 gives 0.0625, and 0.1 /
    // 0.0625 = 1.6 rounds to 2 steps, 0.125. For negative inputs Rectify gives x + 2k|x|, so k
    // 0.55 turns -1 into 0.1, and HalfRectify gives k * x.
    const Case cases[] = {
        { "Clean is identity", 10, 0.37f, 5.0f, 0.37f },
        { "type 12 clamps to Clean", 12, -0.61f, 40.0f, -0.61f },
        { "type -3 clamps to Tube", -3, 0.5f, 1.0f, tube05 },
        { "Tube at drive 1", 0, 0.5f, 1.0f, tube05 },
        { "Tube scales back by drive", 0, 0.25f, 2.0f, tube05 / 2.0f },
        { "Solid negative side", 2, -0.1f, 1.0f, 0.4f * tanhApprox (-0.25f) },
        { "Solid positive side", 2, 0.1f, 1.0f, tanhApprox (0.1f) },
        { "Diode", 5, 0.5f, 2.0f, 0.25f },
        { "Digital clips at 1 / drive", 6, 0.5f, 4.0f, 0.25f },
        { "Digital below the clip", 6, -0.1f, 4.0f, -0.1f },
        { "Bit drive 16: steps of 0.25", 7, 0.3f, 16.0f, 0.25f },
        { "Bit drive 16: rounds up", 7, 0.38f, 16.0f, 0.5f },
        { "Bit drive 16: negative", 7, -0.3f, 16.0f, -0.25f },
        { "Bit drive 8: steps of 0.25", 7, 0.3f, 8.0f, 0.25f },
        { "Bit drive 4: steps of 0.0625", 7, 0.1f, 4.0f, 0.125f },
        { "Bit drive 4: negative", 7, -0.1f, 4.0f, -0.125f },
        { "Rectify k 0.55", 8, -1.0f, 1.0f, 0.1f },
        { "Rectify positive passes", 8, 0.5f, 1.0f, 0.5f },
        { "Rectify drive 16: full wave", 8, -0.7f, 16.0f, 0.7f },
        { "HalfRectify k 0.5", 9, -1.0f, 1.0f, -0.5f },
        { "HalfRectify k 0.2", 9, -1.0f, 4.0f, -0.2f },
        { "HalfRectify positive passes", 9, 0.7f, 4.0f, 0.7f },
        { "HalfRectify k floors at 0", 9, -1.0f, 256.0f, 0.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (shapeCurve (c.type, c.x, c.drive), c.expected, 1e-6f);
    }

    // Drive is clamped to 0.05..256.
    for (int t = 0; t < kSaturationTypeCount; ++t)
    {
        SCOPED_TRACE ("type " + std::to_string (t));
        // Exact equality is right here: both calls must end up with the same clamped drive and so
        // do identical arithmetic.
        EXPECT_EQ (shapeCurve (t, 0.3f, 0.001f), shapeCurve (t, 0.3f, 0.05f));
        EXPECT_EQ (shapeCurve (t, 0.3f, 1.0e6f), shapeCurve (t, 0.3f, 256.0f));
        // NaN fails every ordered comparison, so a clamp built from comparisons can let it
        // through. Each type has to give a finite result even then.
        EXPECT_TRUE (std::isfinite (shapeCurve (t, 0.3f, std::numeric_limits<float>::quiet_NaN())));
    }
}

TEST (ShapeCurve, SmoothTypesLeaveTheOriginWithUnitSlope)
{
    // Bit is left out because a staircase has no useful slope at 0, and the rectifiers because
    // their slopes differ on the two sides of 0.
    for (int t : { 0, 1, 2, 3, 4, 5, 6 })
        for (float drive : { 0.5f, 2.0f, 8.0f })
        {
            SCOPED_TRACE (testing::Message() << "type " << t << " drive " << drive);
            const float h = 1e-4f;
            EXPECT_NEAR (shapeCurve (t, 0.0f, drive), 0.0f, 1e-6f);
            // A central difference cancels the curve's quadratic term, which matters for the
            // biased curves. Dividing by 2e-4 magnifies float rounding, hence the wide 0.02
            // tolerance below.
            const float slope = (shapeCurve (t, h, drive) - shapeCurve (t, -h, drive)) / (2.0f * h);
            // ClassB notches its crossover region, which lowers the slope at 0.
            if (t == type (SaturationType::ClassB))
            {
                EXPECT_LT (slope, 1.0f);
            }
            else
            {
                EXPECT_NEAR (slope, 1.0f, 0.02f);
            }
        }
}

//==============================================================================
TEST (ShaperConfigure, PerTypeConstants)
{
    struct Case
    {
        int type;
        float drive;
        int expectedType;
        float expectedDrive;
        float shapeA;
        float shapeB;
    };
    // The meaning of shapeA and shapeB depends on the type. For Bit they are the step and its
    // reciprocal: drive 3.7578 gives 14.12 / 256 = 0.0552, while drive 16 would give 1 and is
    // capped at 0.25. For the rectifiers shapeA is the k used on negative inputs, and types that
    // need no constants keep both at 0. The last rows show type 15 clamping to 10, type -2 to 0,
    // and drive to 0.05 or 256.
    const Case cases[] = {
        { 0, 3.0f, 0, 3.0f, 0.0f, 0.0f },
        { 1, 3.0f, 1, 3.0f, 0.21689513f, 1.0437225f },
        { 3, 3.0f, 3, 3.0f, 0.19766083f, 1.4800475f },
        { 4, 10.0f, 4, 10.0f, 0.12f, 1.0f / 0.12f },
        { 7, 3.7578f, 7, 3.7578f, 3.7578f * 3.7578f / 256.0f, 256.0f / (3.7578f * 3.7578f) },
        { 7, 16.0f, 7, 16.0f, 0.25f, 4.0f },
        { 8, 1.0f, 8, 1.0f, 0.55f, 0.0f },
        { 8, 16.0f, 8, 16.0f, 1.0f, 0.0f },
        { 9, 4.0f, 9, 4.0f, 0.2f, 0.0f },
        { 10, 2.0f, 10, 2.0f, 0.0f, 0.0f },
        { 15, 2.0f, 10, 2.0f, 0.0f, 0.0f },
        { -2, 0.01f, 0, 0.05f, 0.0f, 0.0f },
        { 5, 999.0f, 5, 256.0f, 0.0f, 0.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "type " << c.type << " drive " << c.drive);
        const Shaper s = Shaper::configure (c.type, c.drive);
        EXPECT_EQ (s.type, c.expectedType);
        EXPECT_FLOAT_EQ (s.drive, c.expectedDrive);
        EXPECT_FLOAT_EQ (s.invDrive, 1.0f / c.expectedDrive);
        // The tolerance is absolute for constants up to 1 and relative above that, since a
        // reciprocal such as Bit's 18.1 carries a proportionally larger float error.
        EXPECT_NEAR (s.shapeA, c.shapeA, 1e-6f * std::max (1.0f, std::abs (c.shapeA)));
        EXPECT_NEAR (s.shapeB, c.shapeB, 1e-5f * std::max (1.0f, std::abs (c.shapeB)));
    }

    // The WarmTube and Tape constants are T(0.22), 1 / T'(0.22), T(0.2) and
    // 1 / (0.7 T'(0.2)) of the approximant.
    const auto derivative = [] (float x)
    {
        // tanhApprox returns float, and its rounding error is divided by 2h, so a much smaller
        // step would make the estimate worse. The 1e-4 tolerances below cover what remains.
        const double h = 1e-3;
        return (tanhApprox (static_cast<float> (x + h)) - tanhApprox (static_cast<float> (x - h))) / (2.0 * h);
    };
    EXPECT_NEAR (tanhApprox (0.22f), 0.21689513f, 1e-7f);
    EXPECT_NEAR (tanhApprox (0.2f), 0.19766083f, 1e-7f);
    EXPECT_NEAR (1.0 / derivative (0.22f), 1.0437225, 1e-4);
    EXPECT_NEAR (1.0 / (0.7 * derivative (0.2f)), 1.4800475, 1e-4);

    const Shaper constructed;
    EXPECT_EQ (constructed.type, type (SaturationType::Clean));
    EXPECT_EQ (constructed.drive, 1.0f);
    // process returns the residue rather than the shaped value, so the identity curve yields 0 for
    // an input of 0.8.
    EXPECT_EQ (constructed.process (0.8f), 0.0f);
}

TEST (ShaperProcess, ResidueEqualsDisplayCurveMinusInput)
{
    for (int t = 0; t < kSaturationTypeCount; ++t)
        for (float drive : { 0.05f, 0.7f, 2.3713737f, 7.56f, 40.0f, 256.0f })
        {
            SCOPED_TRACE (testing::Message() << "type " << t << " drive " << drive);
            const Shaper s = Shaper::configure (t, drive);
            for (int i = 0; i <= 240; ++i)
            {
                // Covers about -1.5 to 1.5 in 240 steps. The small offset keeps samples off 0 and
                // other round values where curves change branch.
                const float x = -1.5f + 0.0125f * static_cast<float> (i) + 0.00037f;
                if (t == type (SaturationType::Bit))
                {
                    // Skip inputs within rounding of a quantiser decision,
                    // where division and multiplication by the reciprocal may
                    // legitimately round to neighbouring steps.
                    const float q = x / s.shapeA + 0.5f;
                    // q is close to a whole number exactly where x / step is halfway between two
                    // steps. With step 0.25, x = 0.375 gives 1.5 + 0.5 = 2, the boundary between
                    // outputs 0.25 and 0.5.
                    if (std::abs (q - std::round (q)) < 1e-4f)
                        continue;
                }
                const float expected = shapeCurve (t, x, drive) - x;
                EXPECT_NEAR (s.process (x), expected, 2e-6f * std::max (1.0f, std::abs (x))) << "x " << x;
            }
        }
}

TEST (ShaperProcess, WarmTubeAndTapeResiduesHaveNoLinearPart)
{
    // residue / x must shrink with x (quadratic residue); a curve that left
    // the origin with a slope other than 1 would keep residue / x constant.
    for (int t : { type (SaturationType::WarmTube), type (SaturationType::Tape), type (SaturationType::Tube) })
        for (float drive : { 1.0f, 4.0f })
        {
            SCOPED_TRACE (testing::Message() << "type " << t << " drive " << drive);
            const Shaper s = Shaper::configure (t, drive);
            // Dividing by drive puts the driven input at 0.01 and 0.001 for both drives, so the
            // same limits fit each case.
            const float big = 0.01f / drive;
            const float small = 0.001f / drive;
            const float ratioBig = s.process (big) / big;
            const float ratioSmall = s.process (small) / small;
            EXPECT_LT (std::abs (ratioBig), 0.01f);
            // A quadratic residue makes the ratio ten times smaller for a ten times smaller input,
            // and Tube's cubic one a hundred times smaller, so 0.25 leaves ample room. The added
            // 1e-5 absorbs rounding once the ratio is nearly 0.
            EXPECT_LT (std::abs (ratioSmall), 0.25f * std::abs (ratioBig) + 1e-5f);
        }

    // The two biased curves do carry even harmonics: equal and opposite
    // inputs leave residues of the same sign.
    for (int t : { type (SaturationType::WarmTube), type (SaturationType::Tape) })
    {
        const Shaper s = Shaper::configure (t, 3.0f);
        // An odd curve has an odd residue, which would make this product negative or zero.
        EXPECT_GT (s.process (0.1f) * s.process (-0.1f), 0.0f) << "type " << t;
    }
}

TEST (ShaperProcess, ResidueStaysFiniteForHugeInputs)
{
    // 3.0e9 lies beyond the 32-bit int range even before it is divided by Bit's step, and 1.0e30
    // squared overflows float, so both conversions and rational forms are put under strain.
    for (int t = 0; t < kSaturationTypeCount; ++t)
        for (float x : { 1.0e6f, -1.0e6f, 3.0e9f, -3.0e9f, 1.0e30f })
        {
            SCOPED_TRACE (testing::Message() << "type " << t << " x " << x);
            const Shaper s = Shaper::configure (t, 8.0f);
            const float r = s.process (x);
            EXPECT_TRUE (std::isfinite (r));
            EXPECT_TRUE (std::isfinite (shapeCurve (t, x, 8.0f)));
        }

    // Beyond the int range the quantiser passes the value unrounded.
    const Shaper bit = Shaper::configure (type (SaturationType::Bit), 16.0f);
    // An unrounded value leaves no residue, so process gives about 0 where shapeCurve gives the
    // input back.
    EXPECT_NEAR (bit.process (1.0e12f), 0.0f, 1.0e12f * 1e-6f);
    EXPECT_NEAR (shapeCurve (type (SaturationType::Bit), -1.0e12f, 16.0f), -1.0e12f, 1.0e12f * 1e-6f);
}

//==============================================================================
TEST (DigitalAntiAliased, DifferenceQuotientOfTheClipResidue)
{
    struct Case
    {
        const char* what;
        float drive;
        float current;
        float previous;
        double expected; // before the 1 / drive scaling
    };
    // The expected value is the mean of clip(u) - u as u = drive * x moves from the previous input
    // to the current one. From 0.5 to 2 the residue is 0 up to 1 and then falls to -1, an area of
    // -0.5 over a distance of 1.5. From 2 to -2 the two sides cancel. Equal inputs would make the
    // quotient 0 / 0, so there the plain residue is expected.
    const Case cases[] = {
        { "equal inputs above 1: plain clip residue", 4.0f, 0.5f, 0.5f, 1.0 - 2.0 },
        { "equal inputs below -1", 4.0f, -0.75f, -0.75f, -1.0 + 3.0 },
        { "nearly equal inputs", 2.0f, 1.00001f, 1.0f, 1.0 - 2.00001 },
        { "inside the clip range", 2.0f, 0.3f, -0.2f, 0.0 },
        { "both above 1", 1.0f, 2.0f, 3.0f, 1.0 - 2.5 },
        { "crossing into the clip", 1.0f, 2.0f, 0.5f, -0.5 / 1.5 },
        { "from +2 to -2", 1.0f, -2.0f, 2.0f, 0.0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        const Shaper s = Shaper::configure (type (SaturationType::Digital), c.drive);
        EXPECT_NEAR (s.processDigitalAntiAliased (c.current, c.previous), c.expected / c.drive, 2e-5);
        // processStep must take the averaging path for Digital, giving exactly the same float.
        EXPECT_EQ (s.processStep (c.current, c.previous), s.processDigitalAntiAliased (c.current, c.previous));
    }

    // Every other type ignores the previous input.
    const Shaper tube = Shaper::configure (type (SaturationType::Tube), 3.0f);
    EXPECT_EQ (tube.processStep (0.4f, -0.9f), tube.process (0.4f));
}

TEST (DigitalAntiAliased, FoldsBackLessThanPlainClipping)
{
    // A hard-clipped 4990 Hz sine at 48 kHz, bin-exact in 4800 samples: every
    // harmonic above the Nyquist frequency folds to a known bin.
    constexpr int n = 4800;
    constexpr int fundamentalBin = 499; // 4990 Hz
    const Shaper s = Shaper::configure (type (SaturationType::Digital), 6.0f);
    std::vector<float> plain (n), smooth (n);
    // The sample that would come before index 0 makes the averaged block periodic too, so no
    // start-up step spreads power into the measured bins.
    float previous = static_cast<float> (0.8 * std::sin (-kTwoPi * fundamentalBin / n));
    for (int i = 0; i < n; ++i)
    {
        const float x = static_cast<float> (0.8 * std::sin (kTwoPi * fundamentalBin * i / n));
        // Both blocks hold residues. The missing input affects only the fundamental's bin, which
        // is not among those summed below.
        plain[static_cast<size_t> (i)] = s.process (x);
        smooth[static_cast<size_t> (i)] = s.processStep (x, previous);
        previous = x;
    }

    std::set<int> aliasBins;
    // Symmetric clipping creates odd harmonics only. The third lies at bin 1497, below the Nyquist
    // bin 2400, so folding starts with the fifth at bin 2495.
    for (int k = 5; k < 120; k += 2)
    {
        // The remainder removes whole multiples of the sample rate, and the upper half mirrors
        // down: bin 2495 lands on 4800 - 2495 = 2305. No harmonic in this range folds onto the
        // fundamental or the third.
        const int raw = (k * fundamentalBin) % n;
        aliasBins.insert (raw > n / 2 ? n - raw : raw);
    }
    double plainPower = 0.0, smoothPower = 0.0;
    for (int bin : aliasBins)
    {
        plainPower += binPower (plain, bin);
        smoothPower += binPower (smooth, bin);
    }
    ASSERT_GT (plainPower, 0.0);
    // -6 dB in power means the averaged version keeps about a quarter of the folded power at most.
    EXPECT_LT (10.0 * std::log10 (smoothPower / plainPower), -6.0);
}

//==============================================================================
TEST (TypeShares, PerTypeTables)
{
    struct Case
    {
        SaturationType type;
        float tone;
        float lowMix;
        float linear;
        float highPass;
        float lowCutMedium;
    };
    const Case cases[] = {
        { SaturationType::Tube, 9000.0f, 0.0f, 1.0f, 1.0f, 0.25f },
        { SaturationType::WarmTube, 4500.0f, 0.0f, 1.0f, 1.0f, 0.25f },
        { SaturationType::Solid, 0.0f, 0.0f, 1.0f, 1.0f, 0.25f },
        { SaturationType::Tape, 6000.0f, 0.5f, 1.0f, 1.0f, 0.25f },
        { SaturationType::ClassB, 0.0f, 0.0f, 1.0f, 1.0f, 0.25f },
        { SaturationType::Diode, 0.0f, 0.0f, 1.0f, 1.0f, 0.25f },
        { SaturationType::Digital, 0.0f, 0.0f, 1.0f, 1.0f, 0.25f },
        { SaturationType::Bit, 0.0f, 0.0f, 1.0f, 0.0f, 0.25f },
        { SaturationType::Rectify, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f },
        { SaturationType::HalfRectify, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f },
        { SaturationType::Clean, 0.0f, 0.0f, 0.0f, 1.0f, 0.25f },
    };
    for (const Case& c : cases)
    {
        const int t = type (c.type);
        SCOPED_TRACE ("type " + std::to_string (t));
        EXPECT_EQ (toneFrequencyForType (t), c.tone);
        EXPECT_EQ (lowMixForType (t), c.lowMix);
        EXPECT_EQ (linearShareForType (t), c.linear);
        EXPECT_EQ (highPassShareForType (t), c.highPass);
        // Mode 1 gives the 0.25 of the mode table, except for the two rectifiers, whose share is 0
        // whatever the mode.
        EXPECT_EQ (lowCutShareForType (t, 1), c.lowCutMedium);
        if (c.type != SaturationType::Tape)
        {
            // At 50 Hz Tape itself has its full share of 0.3, so a type wrongly treated as Tape
            // would show up.
            EXPECT_EQ (tapeLowShareForType (t, 50.0f), 0.0f);
        }
    }

    // Out-of-range indices clamp like the parameter does.
    EXPECT_EQ (toneFrequencyForType (-5), 9000.0f);
    EXPECT_EQ (linearShareForType (42), 0.0f);
    // The mode clamps as well as the type: -1 reads mode 0 and 9 reads mode 2.
    EXPECT_EQ (lowCutShareForType (0, -1), 0.15f);
    EXPECT_EQ (lowCutShareForType (0, 9), 0.45f);
    EXPECT_EQ (lowCutShareForType (type (SaturationType::Rectify), 2), 0.0f);
}

TEST (TypeShares, TapeLowShareFallsFrom120To320Hz)
{
    const int tape = type (SaturationType::Tape);
    // Between the corners the share falls in a straight line, 0.3 * (320 - hz) / 200, so 220 Hz
    // gives 0.15 and 300 Hz gives 0.03. Both corners are listed to pin where the slope begins and
    // ends.
    const struct { float hz; float share; } cases[] = {
        { 20.0f, 0.3f }, { 120.0f, 0.3f }, { 220.0f, 0.15f }, { 300.0f, 0.03f }, { 320.0f, 0.0f }, { 4000.0f, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (tapeLowShareForType (tape, c.hz), c.share, 1e-6f) << c.hz << " Hz";
}
