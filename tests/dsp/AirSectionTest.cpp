/*
 * Feeds synthetic tones, noise and square waves through the air section and its parts (shelf
 * coefficients, state variable filter, exciters, detectors) and checks the result by measurement
 * or bit for bit. The helpers form a chain: a generator makes the signal, run() processes it in
 * place in blocks, and toneAmplitude() or bitEqual() judges it, with measureLift() joining these
 * steps for steady tones. A section must be prepared before amounts are set or audio is processed,
 * and its filter and glide state carries over between calls. Tests therefore take a new section
 * wherever history would disturb the result. Several also read internal values such as shelf gains
 * and glide targets.
 */
#include <gtest/gtest.h>

#include "dsp/AirSection.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace velmora::dsp;

namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kFs = 48000.0;

// Amplitude of the component at f Hz (single-bin DFT; the tests use whole
// numbers of cycles so that no window is needed).
double toneAmplitude (const float* x, size_t n, double f)
{
    // The phase step is tied to kFs, so a signal made at another sample rate would be measured at
    // the wrong frequency.
    const double w = kTwoPi * f / kFs;
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        re += x[i] * std::cos (w * static_cast<double> (i));
        im -= x[i] * std::sin (w * static_cast<double> (i));
    }
    // A sine of amplitude A correlates to A * n / 2, and the factor 2 / n undoes that. For A =
    // 0.01 and n = 24000 the magnitude is 120, and 2 * 120 / 24000 gives 0.01 again.
    return 2.0 * std::sqrt (re * re + im * im) / static_cast<double> (n);
}

double toneAmplitude (const std::vector<float>& x, double f)
{
    return toneAmplitude (x.data(), x.size(), f);
}

double toDb (double ratio)
{
    // The floor turns a ratio of zero into -600 dB instead of minus infinity, so differences
    // between two results stay finite.
    return 20.0 * std::log10 (std::max (ratio, 1.0e-30));
}

// The phase comes from the sample index rather than a running sum, so rounding errors do not pile
// up over long signals.
std::vector<float> sine (double f, double amplitude, int n, int start = 0)
{
    std::vector<float> x (static_cast<size_t> (n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t> (i)] = static_cast<float> (amplitude * std::sin (kTwoPi * f * (i + start) / kFs));
    return x;
}

// A fixed seed repeats the same signal on every run of a build. Callers give left and right
// different seeds so that the channels are unrelated and a mix-up between them would show.
std::vector<float> noise (int n, float amplitude, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    std::vector<float> x (static_cast<size_t> (n));
    for (auto& v : x)
        v = dist (rng);
    return x;
}

// Runs the section over a stereo pair in blocks of `block` samples.
void run (AirSection& air, std::vector<float>& left, std::vector<float>& right, int block = 256)
{
    // The length is taken from the left channel, so the right one must be at least as long. The
    // last block is cut to what remains: 6000 samples in blocks of 4096 run as 4096 and then 1904.
    const int n = static_cast<int> (left.size());
    for (int p = 0; p < n; p += block)
        air.process (left.data() + p, right.data() + p, std::min (block, n - p));
}

// Comparing bytes is stricter than comparing values: 0.0 and -0.0 count as different. The size
// test comes first so that memcmp never reads past the shorter vector.
bool bitEqual (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

// The first two fields are taken over the last half second; the other three are the section's
// values after the very last sample.
struct LiftResult
{
    // Change of the tone at its own frequency only; harmonics made by the section do not count
    // here.
    double liftDb;
    // RMS of output minus input, averaged over both channels, which includes added harmonics and
    // phase changes as well as gain.
    double addedRms;
    float level;
    float midShelfDb;
    float highShelfDb;
};

// Settles the section on a steady tone (both channels) for one second and
// measures the last half second.
LiftResult measureLift (float mid, float high, double f, double amplitude)
{
    AirSection air;
    air.prepare (kFs);
    air.setAmounts (mid, high);
    const int n = 48000;
    const auto dry = sine (f, amplitude, n);
    auto left = dry;
    auto right = dry;
    run (air, left, right);

    // Skipping 24000 samples leaves half a second, which holds whole cycles of any even frequency
    // in Hz: 100 Hz gives exactly 50.
    const size_t from = 24000;
    double added = 0.0;
    for (size_t i = from; i < dry.size(); ++i)
        added += 0.5 * ((left[i] - dry[i]) * (left[i] - dry[i]) + (right[i] - dry[i]) * (right[i] - dry[i]));
    // Both channels got the same input, so the left one stands for the pair.
    const double amp = toneAmplitude (left.data() + from, dry.size() - from, f);
    return { toDb (amp / amplitude), std::sqrt (added / static_cast<double> (dry.size() - from)), air.getLevel(),
             air.midShelfDb, air.highShelfDb };
}
} // namespace

//==============================================================================
TEST (AirFilters, HighShelfFollowsItsDesign)
{
    // 3 kHz, +12 dB: flat at the bottom, half the gain at the corner, the
    // full gain at the top.
    ShelfCoefs c;
    c.setHighShelf (48000.0f, 3000.0f, 0.55f, 12.0f);
    const struct { double hz; double db; double tolerance; } cases[] = {
        { 50.0, 0.0, 0.01 }, { 3000.0, 6.0, 0.01 }, { 20000.0, 12.0, 0.05 },
    };
    for (const auto& t : cases)
    {
        SCOPED_TRACE (t.hz);
        // The filter loop is written out here, with s1 and s2 as its two memories, so that the
        // coefficients are checked on their own. Both memories must be updated from the old s1 and
        // s2, which is why bp and lp are computed first.
        float s1 = 0.0f, s2 = 0.0f;
        const auto x = sine (t.hz, 1.0, 48000);
        std::vector<float> y;
        for (float v : x)
        {
            const float d = v - s2;
            const float bp = c.a1 * s1 + c.a2 * d;
            const float lp = s2 + c.a2 * s1 + c.a3 * d;
            s1 = 2.0f * bp - s1;
            s2 = 2.0f * lp - s2;
            y.push_back (c.m0 * v + c.m1 * bp + c.m2 * lp);
        }
        // The first half second lets the filter settle; only the second half is measured.
        EXPECT_NEAR (toDb (toneAmplitude (y.data() + 24000, 24000, t.hz)), t.db, t.tolerance);
    }

    // 0 dB is exactly flat: the output is the input.
    ShelfCoefs flat;
    // With m0 = 1 and the other two weights 0, the mix in the loop above reduces to v. The
    // comparisons are exact because an approximate 1 would already alter the signal.
    flat.setHighShelf (48000.0f, 10000.0f, 0.55f, 0.0f);
    EXPECT_EQ (flat.m0, 1.0f);
    EXPECT_EQ (flat.m1, 0.0f);
    EXPECT_EQ (flat.m2, 0.0f);

    // A corner beyond 0.45 fs is clamped, so the filter stays stable.
    ShelfCoefs high;
    // The limit here is 0.45 * 22050 = 9922.5 Hz, while the requested 18 kHz lies even above the
    // Nyquist frequency of 11025 Hz, where the tangent in such a design turns negative.
    high.setHighShelf (22050.0f, 18000.0f, 0.6f, -5.0f);
    EXPECT_TRUE (std::isfinite (high.a1));
    EXPECT_GT (high.a1, 0.0f);
}

TEST (AirFilters, StateVariableOutputsAtTheCorner)
{
    Svf f;
    f.setup (48000.0f, 2000.0f, 0.71f);
    const auto x = sine (2000.0, 1.0, 48000);
    std::vector<float> lp, bp, hp;
    for (float v : x)
    {
        const auto o = f.tick (v);
        lp.push_back (o.lowPass);
        bp.push_back (o.bandPass);
        hp.push_back (o.highPass);
    }
    // At the corner all three outputs reach Q (the normalised band-pass k bp is 1).
    EXPECT_NEAR (toneAmplitude (lp.data() + 24000, 24000, 2000.0), 0.71, 0.005);
    EXPECT_NEAR (toneAmplitude (hp.data() + 24000, 24000, 2000.0), 0.71, 0.005);
    EXPECT_NEAR (toneAmplitude (bp.data() + 24000, 24000, 2000.0), 0.71, 0.005);
    // An octave either side the low-pass and high-pass fall by about 12 dB.
    Svf g;
    // A second filter is used so that nothing of the 2 kHz tone is left in its memory.
    g.setup (48000.0f, 2000.0f, 0.71f);
    const auto high = sine (8000.0, 1.0, 48000);
    std::vector<float> lp8;
    for (float v : high)
        lp8.push_back (g.tick (v).lowPass);
    // 8 kHz is two octaves above the corner, so a slope of 12 dB per octave gives about -24 dB,
    // and the frequency warping of the digital filter adds a little more.
    EXPECT_LT (toDb (toneAmplitude (lp8.data() + 24000, 24000, 8000.0)), -23.0);

    // Both arguments are out of range: the corner is held to 0.49 of the sample rate, 3920 Hz
    // here, and the Q of 0.01 is raised to 0.05, which makes k = 20.
    Svf clamped;
    clamped.setup (8000.0f, 20000.0f, 0.01f);
    EXPECT_NEAR (clamped.g, std::tan (3.14159265f * 0.49f), 1e-3f);
    EXPECT_FLOAT_EQ (clamped.k, 1.0f / 0.05f);
}

TEST (AirFilters, ExcitersMakeSecondAndThirdHarmonics)
{
    const float fs = 48000.0f;
    // One-pole smoothing factors for time constants of 0.5 ms and 40 ms. At 48 kHz these are 24
    // and 1920 samples, giving about 0.959 and 0.9995, so the envelope rises fast and falls
    // slowly.
    const float rise = std::exp (-1.0f / (0.0005f * fs));
    const float fall = std::exp (-1.0f / (0.040f * fs));
    struct Case
    {
        const char* what;
        // A reference, not a copy: it points at the section's own static split, so the test
        // follows any change made there.
        const ExciterSplit& split;
        double hz;
        // Lowest accepted second harmonic, in dB relative to the input amplitude of 0.1.
        double minSecondDb;
        bool wantsThird;
    };
    const Case cases[] = {
        { "mid exciter: second and third", AirSection::midSplit, 2000.0, -25.0, true },
        { "high exciter: second only", AirSection::highSplit, 6000.0, -20.0, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        Exciter e;
        e.setup (fs, c.split);
        std::vector<float> y;
        for (int i = 0; i < 48000; ++i)
        {
            const float x = static_cast<float> (0.1 * std::sin (kTwoPi * c.hz * i / fs));
            const float out = e.process (x, 0.7f, 0.01f, rise, fall);
            // Dropping the first half second keeps the envelope's start-up out of the measurement.
            if (i >= 24000)
                y.push_back (out);
        }
        // The harmonics looked for are 4 and 6 kHz for the first case, 12 and 18 kHz for the
        // second. All lie below 24 kHz, so none of them folds back to another frequency.
        const double second = toDb (toneAmplitude (y, 2.0 * c.hz) / 0.1);
        const double third = toDb (toneAmplitude (y, 3.0 * c.hz) / 0.1);
        EXPECT_GT (second, c.minSecondDb);
        if (c.wantsThird)
        {
            EXPECT_GT (third, second - 15.0);
        }
        else
        {
            // 80 dB below the second harmonic is one ten-thousandth of its amplitude.
            EXPECT_LT (third, second - 80.0);
        }
    }
}

//==============================================================================
TEST (AirSection, AmountLawAndClamping)
{
    // The targets follow 1 - (1 - a)^2 after clamping to 0..1: 0.5 gives 0.75, 0.25 gives 0.4375
    // and 0.1 gives 0.19. Non-finite amounts become 0, and that includes plus infinity, which is
    // not treated as a large value and clamped to 1.
    const struct { float mid; float high; float midTarget; float highTarget; } cases[] = {
        { 0.5f, 0.0f, 0.75f, 0.0f },
        { 2.0f, -1.0f, 1.0f, 0.0f },
        { 0.25f, 1.0f, 0.4375f, 1.0f },
        { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.0f, 0.0f },
        { -std::numeric_limits<float>::infinity(), 0.1f, 0.0f, 0.19f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.mid << ", " << c.high);
        AirSection air;
        air.prepare (kFs);
        air.setAmounts (c.mid, c.high);
        // The target is read, not the current value, because no audio has been processed and the
        // glide has not moved.
        EXPECT_FLOAT_EQ (air.midAmount.target, c.midTarget);
        EXPECT_FLOAT_EQ (air.highAmount.target, c.highTarget);
    }
}

TEST (AirSection, ZeroAmountsAreAnExactBypass)
{
    AirSection air;
    air.prepare (kFs);
    // No amounts are set, so this also pins down that a prepared section starts at zero for both.
    const auto inL = noise (4800, 1.0f, 1);
    const auto inR = noise (4800, 1.0f, 2);
    auto left = inL;
    auto right = inR;
    run (air, left, right, 100);
    EXPECT_TRUE (bitEqual (left, inL));
    EXPECT_TRUE (bitEqual (right, inR));
    EXPECT_EQ (air.getLevel(), 0.0f);
    EXPECT_TRUE (air.isFlat());
}

TEST (AirSection, ReturnsToExactBypassAndClearsItself)
{
    AirSection air;
    air.prepare (kFs);
    air.setAmounts (0.8f, 0.6f);
    auto left = noise (9600, 0.3f, 3);
    auto right = noise (9600, 0.3f, 4);
    const auto before = left;
    run (air, left, right);
    // Shows that the section really worked on the signal; otherwise the return to bypass below
    // would prove nothing.
    EXPECT_FALSE (bitEqual (left, before));
    EXPECT_GT (air.getLevel(), 0.0f);
    EXPECT_FALSE (air.isFlat());

    // Glide down: the section keeps working until both amounts have snapped
    // to exactly 0, which takes well under a second at 30 ms.
    air.setAmounts (0.0f, 0.0f);
    // One second is about 33 times the 30 ms glide.
    auto tailL = noise (48000, 0.3f, 5);
    auto tailR = noise (48000, 0.3f, 6);
    run (air, tailL, tailR);
    // Exact zero matters: a plain exponential glide only creeps towards its target, and the bypass
    // needs the amount to arrive.
    EXPECT_EQ (air.midAmount.current, 0.0f);
    EXPECT_EQ (air.highAmount.current, 0.0f);

    const auto inL = noise (2400, 0.3f, 7);
    const auto inR = noise (2400, 0.3f, 8);
    auto outL = inL;
    auto outR = inR;
    run (air, outL, outR, 64);
    EXPECT_TRUE (bitEqual (outL, inL));
    EXPECT_TRUE (bitEqual (outR, inR));
    EXPECT_EQ (air.getLevel(), 0.0f);
    EXPECT_TRUE (air.isFlat());

    // Switched on again it starts from silence, exactly like a fresh section.
    AirSection fresh;
    // The fresh section is the reference. Both get the same noise, so anything left in a filter,
    // envelope or glide of the used one would change the output bits.
    fresh.prepare (kFs);
    fresh.setAmounts (1.0f, 1.0f);
    air.setAmounts (1.0f, 1.0f);
    auto aL = noise (4800, 0.3f, 9), aR = noise (4800, 0.3f, 10);
    auto bL = aL, bR = aR;
    run (air, aL, aR);
    run (fresh, bL, bR);
    EXPECT_TRUE (bitEqual (aL, bL));
    EXPECT_TRUE (bitEqual (aR, bR));
}

TEST (AirSection, MidAirLiftsAQuietUpperToneAndLeavesTheBassAlone)
{
    const LiftResult quiet6k = measureLift (1.0f, 0.0f, 6000.0, 0.01);
    // The reported shelf gain and the lift measured on the output are held to the same range, so a
    // gain that is computed but not applied would fail.
    EXPECT_GE (quiet6k.midShelfDb, 4.2f);
    EXPECT_LE (quiet6k.midShelfDb, 12.0f);
    EXPECT_GE (quiet6k.liftDb, 4.2);
    EXPECT_LE (quiet6k.liftDb, 12.0);
    // Mid air alone leaves the 10 kHz and 18 kHz shelves flat.
    EXPECT_EQ (quiet6k.highShelfDb, 0.0f);

    const LiftResult bass = measureLift (1.0f, 0.0f, 100.0, 0.01);
    EXPECT_NEAR (bass.liftDb, 0.0, 0.05);
}

TEST (AirSection, HighAirActsHigherUpThanMidAir)
{
    const double mid3k = measureLift (1.0f, 0.0f, 3000.0, 0.01).liftDb;
    const double high3k = measureLift (0.0f, 1.0f, 3000.0, 0.01).liftDb;
    const double high12k = measureLift (0.0f, 1.0f, 12000.0, 0.01).liftDb;
    const double high100 = measureLift (0.0f, 1.0f, 100.0, 0.01).liftDb;

    EXPECT_GT (mid3k, 3.0);
    EXPECT_LT (high3k, 1.0);
    EXPECT_GT (high12k, 4.9);
    EXPECT_LT (high12k, 14.0);
    // Stricter than the two limits above, which on their own only guarantee a gap of 3.9 dB.
    EXPECT_GT (high12k, high3k + 4.0);
    EXPECT_NEAR (high100, 0.0, 0.05);
}

TEST (AirSection, LoudInputGetsLessLiftThanQuietInput)
{
    // The amplitudes 0.01 and 0.5 are 34 dB apart, while the amounts and the frequency stay the
    // same, so the difference comes from level alone.
    for (double hz : { 3000.0, 6000.0 })
    {
        SCOPED_TRACE (hz);
        const LiftResult quiet = measureLift (1.0f, 0.0f, hz, 0.01);
        const LiftResult loud = measureLift (1.0f, 0.0f, hz, 0.5);
        EXPECT_LT (loud.midShelfDb, quiet.midShelfDb - 1.0f);
        EXPECT_LT (loud.liftDb, quiet.liftDb - 1.0);
    }
}

TEST (AirSection, ShelfGainDropsAtOnceAndGlidesBackUp)
{
    AirSection air;
    air.prepare (kFs);
    air.setAmounts (1.0f, 0.0f);
    // Half a second of quiet tone, then 100 ms of loud tone.
    const int quietLength = 24000;
    const int loudLength = 4800;
    std::vector<float> left (static_cast<size_t> (quietLength + loudLength));
    for (int i = 0; i < quietLength + loudLength; ++i)
    {
        // Only the amplitude switches. The phase runs on, and 24000 samples hold 3000 whole cycles
        // of 6 kHz, so the change falls on a zero crossing without a click.
        const double a = i < quietLength ? 0.01 : 0.5;
        left[static_cast<size_t> (i)] = static_cast<float> (a * std::sin (kTwoPi * 6000.0 * i / kFs));
    }
    auto right = left;

    float settledQuiet = 0.0f, oneMsIntoLoud = 0.0f, previous = 0.0f, largestRise = 0.0f;
    for (int i = 0; i < quietLength + loudLength; ++i)
    {
        // Blocks of one sample make the shelf gain readable after every sample.
        air.process (&left[static_cast<size_t> (i)], &right[static_cast<size_t> (i)], 1);
        // The first 100 ms are left out, as the amount is still gliding in from zero, and the loud
        // part is left out because there the gain falls.
        if (i > 4800 && i < quietLength)
            largestRise = std::max (largestRise, air.midShelfDb - previous);
        previous = air.midShelfDb;
        if (i == quietLength - 1)
            settledQuiet = air.midShelfDb;
        // 48 samples are 1 ms at 48 kHz.
        if (i == quietLength + 48)
            oneMsIntoLoud = air.midShelfDb;
    }
    // A 30 ms glide could not fall this far in 1 ms.
    EXPECT_LT (oneMsIntoLoud, settledQuiet - 2.0f);
    // Rising, it never jumps: each step is a small part of the distance.
    EXPECT_LT (largestRise, 0.05f);
}

TEST (AirSection, BrightMaterialGetsLessAirThanTheSameHighsOverADarkBed)
{
    // The same quiet 16 kHz content alone (bright: most of the signal lies
    // above 4.5 kHz) and under a louder 200 Hz bed (dark).
    // Returns the mean mid shelf gain over the second half second.
    const auto measure = [] (bool withBed)
    {
        AirSection air;
        air.prepare (kFs);
        air.setAmounts (1.0f, 1.0f);
        auto left = sine (16000.0, 0.02, 48000);
        if (withBed)
        {
            const auto bed = sine (40.0, 0.3, 48000);
            for (size_t i = 0; i < left.size(); ++i)
                left[i] += bed[i];
        }
        auto right = left;
        double sum = 0.0;
        for (size_t i = 0; i < left.size(); ++i)
        {
            // Single-sample blocks again, so that the gain can be averaged over time instead of
            // being read at one arbitrary moment.
            air.process (&left[i], &right[i], 1);
            if (i >= 24000)
                sum += air.midShelfDb;
        }
        return static_cast<float> (sum / 24000.0);
    };
    const float bright = measure (false);
    const float dark = measure (true);
    // The high content is identical in both runs, so the difference of more than 1 dB is due to
    // the bed alone.
    EXPECT_GT (dark, bright + 1.0f);
    EXPECT_LE (dark, 12.0f);
}

TEST (AirSection, DetectorDampsTransients)
{
    AirSection air;
    air.prepare (kFs);
    // Taken by reference, because detect() must advance this detector's own envelopes from one
    // sample to the next.
    AirDetector& detector = air.detectors[1];
    const auto burst = sine (10000.0, 0.01, 48000);
    float onset = 0.0f, settled = 0.0f;
    for (size_t i = 0; i < burst.size(); ++i)
    {
        const float a = air.detect (detector, burst[i], burst[i], 1.0f);
        if (i == 96) // 2 ms into the burst
            onset = a;
        settled = a;
    }
    EXPECT_GE (onset, 0.38f);
    EXPECT_LT (onset, 0.6f);
    EXPECT_GT (settled, 0.8f);
    EXPECT_GT (settled, onset + 0.3f);
    EXPECT_LE (settled, 1.0f);

    // A loud steady high band lowers the activity: 1 / (1 + 3 envelope).
    AirSection other;
    // A new section, since the envelopes of the first one still hold the quiet burst.
    other.prepare (kFs);
    const auto loud = sine (10000.0, 0.5, 48000);
    float loudSettled = 0.0f;
    for (float v : loud)
        loudSettled = other.detect (other.detectors[1], v, v, 1.0f);
    // With the envelope at the tone's amplitude the factor is 1 / (1 + 1.5) = 0.4, against 0.97
    // for the quiet tone. The limit of 0.6 leaves room for an envelope that settles lower than the
    // peak.
    EXPECT_LT (loudSettled, 0.6f * settled);
}

TEST (AirSection, LevelMeterReadsWhatWasAdded)
{
    const struct { float mid; float high; double hz; double amplitude; } cases[] = {
        { 1.0f, 0.0f, 6000.0, 0.01 }, { 0.0f, 1.0f, 12000.0, 0.2 }, { 0.5f, 0.5f, 3000.0, 0.5 }, { 1.0f, 1.0f, 100.0, 0.3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.mid << "/" << c.high << " at " << c.hz << " Hz");
        const LiftResult r = measureLift (c.mid, c.high, c.hz, c.amplitude);
        // Stops before the division below if nothing was added.
        ASSERT_GT (r.addedRms, 0.0);
        EXPECT_NEAR (r.level / r.addedRms, 1.0, 0.03);
    }
}

TEST (AirSection, SameOutputForAnyBlockSplit)
{
    const auto inL = noise (6000, 0.5f, 11);
    const auto inR = noise (6000, 0.5f, 12);
    std::vector<float> referenceL, referenceR;
    // The whole signal in one block comes first and becomes the reference. Blocks of 7, 64 and
    // 4096 do not divide 6000 and leave remainders of 1, 48 and 1904 samples, so uneven last
    // blocks are covered too.
    for (int block : { 6000, 1, 7, 64, 4096 })
    {
        SCOPED_TRACE ("block " + std::to_string (block));
        AirSection air;
        air.prepare (kFs);
        air.setAmounts (0.7f, 0.9f);
        auto left = inL;
        auto right = inR;
        run (air, left, right, block);
        // True on the first pass only, as the reference is filled there.
        if (referenceL.empty())
        {
            referenceL = left;
            referenceR = right;
            continue;
        }
        // Equality to the bit means that glides, envelopes and gains must advance per sample;
        // anything updated once per block would fail here.
        EXPECT_TRUE (bitEqual (left, referenceL));
        EXPECT_TRUE (bitEqual (right, referenceR));
    }
}

TEST (AirSection, NonFiniteInputIsProcessedAsSilence)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto hostileL = sine (5000.0, 0.4, 9600);
    auto hostileR = sine (7000.0, 0.4, 9600);
    auto cleanL = hostileL;
    auto cleanR = hostileR;
    // Single bad samples and a pair in a row. The right channel is hit three samples later than
    // the left, so each channel must be repaired by itself. The odd index 501 yields minus
    // infinity, the even ones plus infinity.
    for (size_t i : { 10u, 500u, 501u, 4000u })
    {
        hostileL[i] = nan;
        hostileR[i + 3] = (i % 2 == 0) ? inf : -inf;
        cleanL[i] = 0.0f;
        cleanR[i + 3] = 0.0f;
    }

    AirSection a, b;
    for (AirSection* s : { &a, &b })
    {
        s->prepare (kFs);
        s->setAmounts (1.0f, 1.0f);
    }
    run (a, hostileL, hostileR);
    run (b, cleanL, cleanR);
    for (size_t i = 0; i < hostileL.size(); ++i)
    {
        // Checked sample by sample before the bitwise comparison, so that a failure names the
        // place.
        ASSERT_TRUE (std::isfinite (hostileL[i]) && std::isfinite (hostileR[i])) << "sample " << i;
    }
    // Equality over the full length also shows that no filter or envelope kept a trace of the bad
    // values.
    EXPECT_TRUE (bitEqual (hostileL, cleanL));
    EXPECT_TRUE (bitEqual (hostileR, cleanR));
    EXPECT_TRUE (std::isfinite (a.getLevel()));
}

TEST (AirSection, FullScaleSquareWavesStayFiniteAndBounded)
{
    for (double hz : { 60.0, 1000.0, 4500.0, 11025.0, 23000.0 })
    {
        SCOPED_TRACE (hz);
        AirSection air;
        air.prepare (kFs);
        air.setAmounts (1.0f, 1.0f);
        std::vector<float> left (24000), right (24000);
        for (size_t i = 0; i < left.size(); ++i)
        {
            // Position within the cycle, from 0 up to but not including 1. At 60 Hz a cycle is 800
            // samples, 400 high and 400 low.
            const double phase = std::fmod (hz * static_cast<double> (i) / kFs, 1.0);
            left[i] = phase < 0.5 ? 1.0f : -1.0f;
            // Opposite channels sum to zero at every sample, so the level must not be judged from
            // a mono sum alone.
            right[i] = -left[i];
        }
        run (air, left, right);
        float peak = 0.0f;
        for (size_t i = 0; i < left.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (left[i]) && std::isfinite (right[i])) << "sample " << i;
            peak = std::max (peak, std::max (std::abs (left[i]), std::abs (right[i])));
        }
        // 16 is about 24 dB above full scale: a generous bound that catches runaway filters, not a
        // target level.
        EXPECT_LT (peak, 16.0f);
        EXPECT_TRUE (std::isfinite (air.getLevel()));
    }
}

TEST (AirSection, RecoversAfterAnOverflowingInput)
{
    AirSection air;
    air.prepare (kFs);
    air.setAmounts (1.0f, 0.0f);
    // Finite but so large that the boosted shelf overflows.
    auto hugeL = sine (8000.0, 3.0e38, 480);
    auto hugeR = hugeL;
    // The largest float is about 3.4e38, so a boost of little more than 1 dB already takes these
    // peaks past it.
    run (air, hugeL, hugeR);
    for (size_t i = 0; i < hugeL.size(); ++i)
        ASSERT_TRUE (std::isfinite (hugeL[i])) << "sample " << i;

    // Normal programme afterwards is lifted as usual, not lost.
    const auto dry = sine (6000.0, 0.01, 48000);
    auto left = dry;
    auto right = dry;
    run (air, left, right);
    for (size_t i = 0; i < left.size(); ++i)
        ASSERT_TRUE (std::isfinite (left[i])) << "sample " << i;
    // The half second before the measured part is the time allowed for recovery; the limits are
    // close to those for a section that never overflowed.
    const double lift = toDb (toneAmplitude (left.data() + 24000, 24000, 6000.0) / 0.01);
    EXPECT_GT (lift, 4.2);
    EXPECT_LT (lift, 12.0);
    EXPECT_TRUE (std::isfinite (air.getLevel()));
}

TEST (AirSection, LowSampleRateKeepsEveryFilterBelowNyquist)
{
    AirSection air;
    // Nyquist is 8 kHz here, so the 10 kHz and 18 kHz shelves cannot sit at their nominal corners
    // and depend on the clamp, which for a shelf is 0.45 * 16000 = 7200 Hz.
    air.prepare (16000.0);
    air.setAmounts (1.0f, 1.0f);
    auto left = noise (16000, 0.5f, 13);
    auto right = noise (16000, 0.5f, 14);
    run (air, left, right);
    for (size_t i = 0; i < left.size(); ++i)
        ASSERT_TRUE (std::isfinite (left[i]) && std::abs (left[i]) < 16.0f) << "sample " << i;

    AirSection defaulted;
    // A rate of 0 is replaced by 48 kHz, since time constants and corner frequencies cannot be
    // derived from it.
    defaulted.prepare (0.0);
    EXPECT_EQ (defaulted.sampleRate, 48000.0);
}

TEST (AirFilters, ExciterBankLanesAreTheFourExcitersBitForBit)
{
    // The section runs its four exciters as the lanes of one vector; each
    // lane must give exactly what a scalar Exciter gives.
    const float fs = 44100.0f;
    const float rise = std::exp (-1.0f / (0.0005f * fs));
    const float fall = std::exp (-1.0f / (0.040f * fs));

    ExciterBank bank;
    bank.setup (fs, AirSection::midSplit, AirSection::highSplit);
    Exciter scalar[4];
    // Lane order: left mid, left high, right mid, right high. The input choice "lane < 2" below
    // relies on it.
    const ExciterSplit* splits[4] = { &AirSection::midSplit, &AirSection::highSplit,
                                      &AirSection::midSplit, &AirSection::highSplit };
    for (int lane = 0; lane < 4; ++lane)
        scalar[lane].setup (fs, *splits[lane]);

    // 13 is not a multiple of the four lanes, and state has to carry over from block to block. 400
    // blocks make 5200 samples: 2000 loud and 3200 quiet, the latter about 73 ms, longer than the
    // 40 ms fall time.
    constexpr int kBlock = 13;
    float left[kBlock], right[kBlock], bias[kBlock], out[kBlock][4];
    int sample = 0;
    for (int block = 0; block < 400; ++block)
    {
        for (int i = 0; i < kBlock; ++i, ++sample)
        {
            // A loud burst, then quiet programme, so the envelopes move both ways.
            const float level = sample < 2000 ? 0.9f : 0.02f;
            // Different frequencies and phases per channel make swapped lanes visible.
            left[i] = level * static_cast<float> (std::sin (kTwoPi * 3100.0 * sample / fs));
            right[i] = level * static_cast<float> (std::sin (kTwoPi * 7300.0 * sample / fs + 1.0));
            // The bias climbs from 0.010 to 0.022 within each block, so using the value of a
            // neighbouring sample would show.
            bias[i] = 0.01f + 0.001f * static_cast<float> (i);
        }
        bank.process (left, right, bias, kBlock, 0.7f, rise, fall, out);
        for (int i = 0; i < kBlock; ++i)
            for (int lane = 0; lane < 4; ++lane)
            {
                const float x = lane < 2 ? left[i] : right[i];
                const float expected = scalar[lane].process (x, 0.7f, bias[i], rise, fall);
                // Exact equality holds only while the vector and scalar versions do the same
                // operations in the same order, so a change to the arithmetic of one must be made
                // in the other.
                ASSERT_EQ (out[i][lane], expected) << "lane " << lane << ", block " << block << ", sample " << i;
            }
    }
}
