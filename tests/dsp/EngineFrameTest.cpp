// Engine frame: preparation, the pass-through at defaults, control framing
// across host blocks, sanitising of the parameter snapshot, the meter
// getters and reset.

#include "dsp/HarmonicEngine.h"
#include "tests/dsp/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace velmora::dsp;
using namespace velmora::dsp::test;

namespace
{
// NaN compares unequal even to itself, so expectations on these values need std::isnan or
// std::isfinite; EXPECT_EQ would fail on two NaNs.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A band setting that touches every stage: a saturating boost on a bell.
EngineParams boostingParams()
{
    EngineParams p = singleBand (2, 1000.0f, 9.0f, static_cast<int> (SaturationType::Tube));
    // Band 0 is a low shelf where band 2 is a bell, so tests built on these settings cover two
    // filter shapes and both a boost and a cut.
    p.bands[0].gainDb = -4.0f;
    p.bands[0].freqHz = 120.0f;
    return p;
}

StereoBuffer noiseBuffer (int n, float amplitude = 0.3f)
{
    // The channels get different seeds, so a swapped channel or one copied over the other shows up
    // in a comparison. The seeds are fixed, so two calls with the same arguments give the same
    // buffer.
    return { makeNoise (n, amplitude, 7u), makeNoise (n, amplitude, 99u) };
}

// Bit-exactness check by plain ==: a NaN on either side fails, while +0 and -0 count as equal. A
// failing ASSERT leaves only this helper, so the calling test carries on with its next statement.
void expectIdentical (const StereoBuffer& a, const StereoBuffer& b)
{
    ASSERT_EQ (a.size(), b.size());
    for (int i = 0; i < a.size(); ++i)
    {
        ASSERT_EQ (a.left[static_cast<size_t> (i)], b.left[static_cast<size_t> (i)]) << "left sample " << i;
        ASSERT_EQ (a.right[static_cast<size_t> (i)], b.right[static_cast<size_t> (i)]) << "right sample " << i;
    }
}
} // namespace

// The engine has settings that would clearly change the audio but has never been prepared, so
// process() must return without writing to either channel.
TEST (EngineFrame, ProcessBeforePrepareLeavesBuffersUnchanged)
{
    HarmonicEngine engine;
    engine.setParameters (boostingParams());
    StereoBuffer buffer = noiseBuffer (64);
    // A prepared engine turns NaN into 0 before processing. If this one survives, the buffer was
    // not even sanitised.
    buffer.left[3] = kNaN;
    const StereoBuffer original = buffer;

    engine.process (buffer.left.data(), buffer.right.data(), 64);

    for (int i = 0; i < 64; ++i)
    {
        const auto k = static_cast<size_t> (i);
        // The NaN sample has to be tested apart, because comparing it with the original by
        // EXPECT_EQ would fail although nothing changed.
        if (i == 3)
            EXPECT_TRUE (std::isnan (buffer.left[k]));
        else
            EXPECT_EQ (buffer.left[k], original.left[k]);
        EXPECT_EQ (buffer.right[k], original.right[k]);
    }
}

TEST (EngineFrame, NullPointersAndEmptyBlocksAreIgnored)
{
    EngineRig rig (boostingParams());
    StereoBuffer buffer = noiseBuffer (32);
    const StereoBuffer original = buffer;

    // The calls share one buffer and one comparison at the end. When one pointer is null, the
    // channel that was passed must stay untouched too, and a negative count must not reach a loop
    // or a size conversion.
    rig.engine.process (nullptr, buffer.right.data(), 32);
    rig.engine.process (buffer.left.data(), nullptr, 32);
    rig.engine.process (buffer.left.data(), buffer.right.data(), 0);
    rig.engine.process (buffer.left.data(), buffer.right.data(), -5);

    expectIdentical (buffer, original);
}

TEST (EngineFrame, NonPositiveSampleRateMeans48k)
{
    const StereoBuffer input = noiseBuffer (4000);
    EngineRig reference (boostingParams(), 48000.0);
    const StereoBuffer expected = reference.run (input);

    // Zero and a negative rate take the same fallback. The value -44100 also rules out using the
    // magnitude of the rate, since 44100 Hz would give different filter coefficients and so a
    // different output.
    for (double rate : { 0.0, -44100.0 })
    {
        SCOPED_TRACE (rate);
        EngineRig rig (boostingParams(), rate);
        expectIdentical (rig.run (input), expected);
    }
}

TEST (EngineFrame, DefaultsPassTheInputBitExactlyInAnyBlockSize)
{
    StereoBuffer input = noiseBuffer (9000, 0.9f);
    // Magnitudes below 1e-20 leave as 0; keep every sample above that.
    for (auto* channel : { &input.left, &input.right })
        for (auto& x : *channel)
            if (std::abs (x) < 1.0e-6f)
                x = 1.0e-6f;

    // Control ticks come every 16 samples: 16 matches that grid, 1, 7 and 33 drift across it, and
    // 4096 holds many ticks. As 9000 = 2 x 4096 + 808, the largest size also ends on a shorter
    // block.
    for (int blockSize : { 1, 7, 16, 33, 4096 })
    {
        SCOPED_TRACE (blockSize);
        EngineRig rig (EngineParams {});
        expectIdentical (rig.run (input, blockSize), input);
    }
}

TEST (EngineFrame, LatencyIsZeroInEveryQuality)
{
    HarmonicEngine engine;
    EXPECT_EQ (engine.getLatencySamples(), 0);
    // The qualities are 0 to 2; -1 and 3 check that an index outside that range reports no latency
    // either.
    for (int q : { -1, 0, 1, 2, 3 })
        EXPECT_EQ (HarmonicEngine::latencyForQuality (q), 0);
}

TEST (EngineFrame, OutputIsTheSameForAnySplitIntoHostBlocks)
{
    // These settings switch on stages that carry state from one sample to the next: oversampled
    // saturation, a shelf, a Side-routed band and the air stage. Any state tied to the host block
    // instead of the stream would make the outputs differ.
    EngineParams p = boostingParams();
    p.quality = static_cast<int> (Quality::x4);
    p.bands[4].gainDb = 5.0f;
    p.bands[4].freqHz = 6000.0f;
    p.bands[4].type = static_cast<int> (SaturationType::Tape);
    p.bands[3].channel = static_cast<int> (ChannelMode::Side);
    p.bands[3].gainDb = 4.0f;
    p.bands[3].type = static_cast<int> (SaturationType::Digital);
    p.airMid = 0.4f;

    const StereoBuffer input = noiseBuffer (6000);
    EngineRig reference (p);
    const StereoBuffer expected = reference.run (input, 6000);

    // Only 16 keeps every block start on a control tick. Blocks of 500 hold 31 ticks and 4 samples
    // (31 x 16 + 4), so each start moves 4 samples further along the grid.
    for (int blockSize : { 1, 7, 16, 33, 500 })
    {
        SCOPED_TRACE (blockSize);
        EngineRig rig (p);
        expectIdentical (rig.run (input, blockSize), expected);
    }
}

TEST (EngineFrame, NonFiniteInputLeavesAsZeroWithNoLastingEffect)
{
    const StereoBuffer clean = noiseBuffer (6000);
    StereoBuffer hostile = clean;
    StereoBuffer zeroed = clean;
    // No index appears for both channels, so the comparison also requires the good sample beside a
    // bad one to be processed as usual. Indices 2000 to 2002 are adjacent, which covers
    // consecutive bad samples as well as single ones.
    const struct { int index; float value; bool left; } bad[] = {
        { 100, kNaN, true }, { 101, kInf, false }, { 2000, -kInf, true }, { 2001, kNaN, false }, { 2002, kNaN, true },
    };
    for (const auto& b : bad)
    {
        auto& h = b.left ? hostile.left : hostile.right;
        auto& z = b.left ? zeroed.left : zeroed.right;
        h[static_cast<size_t> (b.index)] = b.value;
        z[static_cast<size_t> (b.index)] = 0.0f;
    }

    EngineRig hostileRig (boostingParams());
    EngineRig zeroRig (boostingParams());
    const StereoBuffer out = hostileRig.run (hostile, 64);
    const StereoBuffer expected = zeroRig.run (zeroed, 64);

    // A non-finite sample is processed exactly as a 0 sample would be.
    expectIdentical (out, expected);
    // The comparison alone would accept infinities present in both outputs, since infinity equals
    // itself; this loop rules them out.
    for (int i = 0; i < out.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (out.left[static_cast<size_t> (i)]));
        ASSERT_TRUE (std::isfinite (out.right[static_cast<size_t> (i)]));
    }
}

TEST (EngineFrame, ControlTicksFollowTheStreamNotTheHostBlocks)
{
    // Engine A gets blocks of 10, 20 and 10 samples with parameter changes
    // before stream samples 10 and 30; engine B gets blocks of 16 with the
    // same changes before samples 16 and 32. Ticks at 0, 16 and 32 make the
    // two outputs identical; a tick at a block start would not.
    EngineParams first = singleBand (2, 1000.0f, 0.0f, static_cast<int> (SaturationType::Clean));
    EngineParams second = first;
    second.bands[2].gainDb = 12.0f;
    EngineParams third = second;
    third.bands[2].gainDb = -12.0f;

    const std::vector<float> sine = makeSine (1000.0, 0.5, 48, 48000.0, 0.3);
    StereoBuffer a = stereo (sine), b = stereo (sine);

    EngineRig rigA (first);
    // Engine A covers samples 0-9, 10-29 and 30-47. The change sent before sample 10 must wait for
    // the tick at 16, inside the second call, and the one sent before 30 for the tick at 32,
    // inside the third.
    rigA.engine.process (a.left.data(), a.right.data(), 10);
    rigA.engine.setParameters (second);
    rigA.engine.process (a.left.data() + 10, a.right.data() + 10, 20);
    rigA.engine.setParameters (third);
    rigA.engine.process (a.left.data() + 30, a.right.data() + 30, 18);

    // Engine B sends each change immediately before the tick that takes it over, so its calls
    // cover 0-15, 16-31 and 32-47.
    EngineRig rigB (first);
    rigB.engine.process (b.left.data(), b.right.data(), 16);
    rigB.engine.setParameters (second);
    rigB.engine.process (b.left.data() + 16, b.right.data() + 16, 16);
    rigB.engine.setParameters (third);
    rigB.engine.process (b.left.data() + 32, b.right.data() + 32, 16);

    expectIdentical (a, b);

    // The first change reaches the audio exactly at stream sample 16.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (a.left[static_cast<size_t> (i)], sine[static_cast<size_t> (i)]) << i;
    // At 0 dB the band adds exactly 0, which is why the first 16 samples equal the input. The gain
    // must already have left 0 dB when sample 16 is computed.
    EXPECT_NE (a.left[16], sine[16]);
}

TEST (EngineFrame, HostileParametersAreClampedOrReplaced)
{
    using ST = SaturationType;
    // Each row holds the settings sent, then on its second line the settings they must act like.
    // Finite numbers outside a range go to the nearest limit, for example 30000 Hz to 0.49 x 48000
    // = 23520 Hz. NaN and infinity go to a default instead, so an infinite gain becomes 0 dB and
    // not 30 dB. A type that is too large becomes Clean, a negative one type 0.
    const struct Case
    {
        const char* name;
        float freq, gain, q, mix;
        int type, channel, driveMode, quality;
        float expFreq, expGain, expQ, expMix;
        int expType, expChannel, expDriveMode, expQuality;
    } cases[] = {
        { "frequency above 0.49 fs", 30000.0f, 6.0f, 1.0f, 50.0f, 0, 0, 1, 0,
                                      23520.0f, 6.0f, 1.0f, 50.0f, 0, 0, 1, 0 },
        { "NaN frequency",            kNaN, 6.0f, 1.0f, 50.0f, 0, 0, 1, 0,
                                      1000.0f, 6.0f, 1.0f, 50.0f, 0, 0, 1, 0 },
        { "frequency below 10 Hz",    -50.0f, 6.0f, 1.0f, 50.0f, 0, 0, 1, 0,
                                      10.0f, 6.0f, 1.0f, 50.0f, 0, 0, 1, 0 },
        { "infinite gain",            1000.0f, kInf, 1.0f, 50.0f, 0, 0, 1, 0,
                                      1000.0f, 0.0f, 1.0f, 50.0f, 0, 0, 1, 0 },
        { "gain above 30 dB",         1000.0f, 45.0f, 1.0f, 50.0f, 0, 0, 1, 0,
                                      1000.0f, 30.0f, 1.0f, 50.0f, 0, 0, 1, 0 },
        { "NaN Q",                    1000.0f, 6.0f, kNaN, 50.0f, 0, 0, 1, 0,
                                      1000.0f, 6.0f, 0.71f, 50.0f, 0, 0, 1, 0 },
        { "Q above 20",               1000.0f, 6.0f, 500.0f, 50.0f, 0, 0, 1, 0,
                                      1000.0f, 6.0f, 20.0f, 50.0f, 0, 0, 1, 0 },
        { "NaN mix",                  1000.0f, 6.0f, 1.0f, kNaN, 0, 0, 1, 0,
                                      1000.0f, 6.0f, 1.0f, 50.0f, 0, 0, 1, 0 },
        { "mix above 100",            1000.0f, 6.0f, 1.0f, 250.0f, 0, 0, 1, 0,
                                      1000.0f, 6.0f, 1.0f, 100.0f, 0, 0, 1, 0 },
        { "type out of range",        1000.0f, 6.0f, 1.0f, 50.0f, 42, 0, 1, 0,
                                      1000.0f, 6.0f, 1.0f, 50.0f, static_cast<int> (ST::Clean), 0, 1, 0 },
        { "negative type",            1000.0f, 6.0f, 1.0f, 50.0f, -3, 0, 1, 0,
                                      1000.0f, 6.0f, 1.0f, 50.0f, 0, 0, 1, 0 },
        { "channel out of range",     1000.0f, 6.0f, 1.0f, 50.0f, 0, 9, 1, 0,
                                      1000.0f, 6.0f, 1.0f, 50.0f, 0, 4, 1, 0 },
        { "drive mode out of range",  1000.0f, 6.0f, 1.0f, 50.0f, 0, 0, 7, 0,
                                      1000.0f, 6.0f, 1.0f, 50.0f, 0, 0, 2, 0 },
        { "quality out of range",     1000.0f, 6.0f, 1.0f, 50.0f, 0, 0, 1, 5,
                                      1000.0f, 6.0f, 1.0f, 50.0f, 0, 0, 1, 2 },
    };

    const StereoBuffer input = noiseBuffer (3000);
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        EngineParams hostile, equivalent;
        // The braces fill the band by position, so this line and its counterpart below depend on
        // the declaration order of the band's members.
        hostile.bands[2] = { true, c.freq, c.gain, c.q, c.type, c.channel, false, false };
        hostile.mix = c.mix;
        hostile.driveMode = c.driveMode;
        hostile.quality = c.quality;
        equivalent.bands[2] = { true, c.expFreq, c.expGain, c.expQ, c.expType, c.expChannel, false, false };
        equivalent.mix = c.expMix;
        equivalent.driveMode = c.expDriveMode;
        equivalent.quality = c.expQuality;

        // The sanitised values are not read back; they are judged by sound. Type 0 saturates,
        // which lets drive mode, mix and quality reach the output, where a Clean band could hide a
        // difference in quality.
        EngineRig a (hostile), b (equivalent);
        expectIdentical (a.run (input), b.run (input));
    }
}

TEST (EngineFrame, GettersOutsideTheirRangeReadNeutralValues)
{
    EngineRig rig (boostingParams());
    // The meters must hold real readings first, or the zeros expected below would prove nothing.
    // The last expectation of the test confirms that band 2 was live.
    rig.run (noiseBuffer (4800));

    for (int band : { -1, 5, 1000 })
    {
        SCOPED_TRACE (band);
        EXPECT_EQ (rig.engine.getBandLevel (band), 0.0f);
        EXPECT_EQ (rig.engine.getHarmonicsLevel (band), 0.0f);
        EXPECT_EQ (rig.engine.getBandThd (band), 0.0f);
        EXPECT_EQ (rig.engine.getEvenOddBalance (band), 0.5f);
        // Indices 0 and 3 are valid harmonics, so with them the band index alone must cause the
        // neutral reading.
        for (int k : { -1, 0, 3, 4 })
            EXPECT_EQ (rig.engine.getHarmonicRatio (band, k), 0.0f);
    }
    // In range band, harmonic index out of range.
    EXPECT_EQ (rig.engine.getHarmonicRatio (2, -1), 0.0f);
    EXPECT_EQ (rig.engine.getHarmonicRatio (2, 4), 0.0f);
    EXPECT_GT (rig.engine.getBandLevel (2), 0.0f);
}

TEST (EngineFrame, ResetClearsMetersAndBalancesReadHalf)
{
    EngineParams p = boostingParams();
    p.airHigh = 0.8f;
    EngineRig rig (p);
    rig.run (noiseBuffer (9600));
    // These two guards stop the test if the meters never moved, since a reset that did nothing
    // would then pass.
    ASSERT_GT (rig.engine.getBandLevel (2), 0.0f);
    ASSERT_GT (rig.engine.getTotalThd(), 0.0f);

    rig.engine.reset();

    for (int b = 0; b < kBandCount; ++b)
    {
        SCOPED_TRACE (b);
        EXPECT_EQ (rig.engine.getBandLevel (b), 0.0f);
        EXPECT_EQ (rig.engine.getHarmonicsLevel (b), 0.0f);
        EXPECT_EQ (rig.engine.getBandThd (b), 0.0f);
        EXPECT_EQ (rig.engine.getEvenOddBalance (b), 0.5f);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ (rig.engine.getHarmonicRatio (b, k), 0.0f);
    }
    EXPECT_EQ (rig.engine.getTotalThd(), 0.0f);
    EXPECT_EQ (rig.engine.getAirLevel(), 0.0f);
}

TEST (EngineFrame, ResetRestartsTheStreamAsIfFresh)
{
    const StereoBuffer input = noiseBuffer (3000);
    EngineRig fresh (boostingParams());
    const StereoBuffer expected = fresh.run (input);

    EngineRig used (boostingParams());
    // The first run is louder and stops off the tick grid (1234 = 77 x 16 + 2), so reset() has to
    // restart the control framing as well as the signal state. The settings are not sent again, so
    // reset() must also keep them.
    used.run (noiseBuffer (1234, 0.8f), 100);
    used.engine.reset();
    expectIdentical (used.run (input), expected);
}

TEST (EngineFrame, QualityChangeAskedDuringAFadeWaitsForIt)
{
    // Quality 1 then, 5 ms later, quality 2: the second change starts when
    // the first 20 ms fade has ended, so the output equals an engine that is
    // asked for quality 2 only after that fade.
    EngineParams p = singleBand (2, 2000.0f, 12.0f, static_cast<int> (SaturationType::Digital));
    EngineParams q1 = p, q2 = p;
    q1.quality = 1;
    q2.quality = 2;

    const StereoBuffer input = stereo (makeSine (2000.0, 0.5, 4800, 48000.0));
    // Runs a fresh engine over a copy of the input, asking for quality 1 at sample 480 and quality
    // 2 at secondChangeAt, and returns the output. Both positions should be multiples of 16, so
    // that a change is seen at the tick on that very sample.
    auto runWithSchedule = [&] (int secondChangeAt)
    {
        EngineRig rig (p);
        StereoBuffer buffer = input;
        const int firstChangeAt = 480;
        int pos = 0;
        // Processes from pos up to end and advances pos. With end equal to pos the count is 0 and
        // the engine ignores the call.
        auto runTo = [&] (int end)
        {
            rig.engine.process (buffer.left.data() + pos, buffer.right.data() + pos, end - pos);
            pos = end;
        };
        runTo (firstChangeAt);
        rig.engine.setParameters (q1);
        runTo (secondChangeAt);
        rig.engine.setParameters (q2);
        runTo (buffer.size());
        return buffer;
    };

    // The first fade starts at the tick at 480 and lasts 960 samples, so it
    // has ended by 480 + 960 = 1440, at the tick after which the change to
    // quality 2 is taken over in both schedules.
    const StereoBuffer early = runWithSchedule (720);
    expectIdentical (early, runWithSchedule (1440));

    // ...and the change does arrive: the output differs from staying at 1.
    const StereoBuffer never = runWithSchedule (input.size());
    double difference = 0.0;
    for (int i = 1500; i < input.size(); ++i)
        difference = std::max (difference, std::abs (static_cast<double> (early.left[static_cast<size_t> (i)])
                                                     - never.left[static_cast<size_t> (i)]));
    EXPECT_GT (difference, 1.0e-5);
}

TEST (EngineFrame, WorksAtLowAndHighSampleRates)
{
    for (double fs : { 8000.0, 22050.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (fs);
        // The tone, the settling time and the window all scale with the rate: 12 samples per
        // cycle, a quarter of a second to settle and half a second to measure.
        const double f = fs / 12.0;
        const int settle = static_cast<int> (fs / 4), window = static_cast<int> (fs / 2);
        const std::vector<float> in = makeSine (f, 0.25, settle + window, fs);

        // The linear bell is exact at any rate...
        EngineRig linear (singleBand (2, static_cast<float> (f), 6.0f, static_cast<int> (SaturationType::Clean)), fs);
        const StereoBuffer out = linear.run (stereo (in));
        EXPECT_NEAR (toDb (toneAmplitude (out.left, settle, window, f, fs) / 0.25), 6.0, 0.01);

        // ...and a busy setting near the top of the band stays finite.
        EngineParams p = singleBand (4, static_cast<float> (0.4 * fs), 12.0f, static_cast<int> (SaturationType::Bit));
        p.bands[2] = { true, static_cast<float> (f), 9.0f, 4.0f, static_cast<int> (SaturationType::Tape), 0, false, false };
        p.quality = 2;
        p.airMid = p.airHigh = 1.0f;
        EngineRig busy (p, fs);
        const StereoBuffer busyOut = busy.run (stereo (makeNoise (4800, 0.5f)));
        for (int i = 0; i < 4800; ++i)
            ASSERT_TRUE (std::isfinite (busyOut.left[static_cast<size_t> (i)])) << i;
        // Infinity would pass the >= 0 check below, so finiteness is tested separately.
        EXPECT_TRUE (std::isfinite (busy.engine.getBandThd (4)));
        EXPECT_GE (busy.engine.getBandThd (4), 0.0f);
    }
}

TEST (EngineFrame, AnEngineLongAtRestWakesForEveryBandChange)
{
    // A second of flat settings puts every band at rest; each change below
    // must reach the output within 100 ms.
    struct Case
    {
        const char* name;
        // Lambdas without captures convert to this plain function pointer; a case that captured a
        // variable would not compile.
        void (*change) (EngineParams&);
        double measuredHz; // a tone of the input whose level the change moves
        double minimumChangeDb;
    };
    // Solo and listen are measured at 5 kHz, away from band 2 at 1 kHz, because they act on what
    // lies outside the band. Boost and cut are measured at its centre, where 6 dB must show as
    // more than 5 dB.
    const Case cases[] = {
        { "boost", [] (EngineParams& p) { p.bands[2].gainDb = 6.0f; }, 1000.0, 5.0 },
        { "cut", [] (EngineParams& p) { p.bands[2].gainDb = -6.0f; }, 1000.0, 5.0 },
        { "solo", [] (EngineParams& p) { p.bands[2].solo = true; }, 5000.0, 6.0 },
        { "listen", [] (EngineParams& p) { p.bands[2].listen = true; p.bands[2].gainDb = 9.0f; }, 5000.0, 6.0 },
    };

    constexpr double fs = 48000.0;
    const int n = 48000 + 9600;
    std::vector<float> tone = makeSine (1000.0, 0.25, n, fs);
    const std::vector<float> high = makeSine (5000.0, 0.25, n, fs);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] += high[i];

    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        EngineParams p = flatParams();
        p.bands[2].freqHz = 1000.0f;
        EngineRig rig (p);
        StereoBuffer buffer = stereo (tone);
        for (int at = 0; at < n; at += 64)
        {
            // The change is sent only if a block starts exactly here, which holds because 48000 =
            // 750 x 64. With a block size that does not divide 48000 it would never be sent.
            if (at == 48000)
            {
                c.change (p);
                rig.engine.setParameters (p);
            }
            rig.engine.process (buffer.left.data() + at, buffer.right.data() + at, std::min (64, n - at));
        }
        // Each window of 4800 samples holds whole cycles of both tones, 100 at 1 kHz and 500 at 5
        // kHz. The second starts 4800 samples after the change, which sets the 100 ms limit.
        const double before = toneAmplitude (buffer.left, 48000 - 4800, 4800, c.measuredHz, fs);
        const double after = toneAmplitude (buffer.left, n - 4800, 4800, c.measuredHz, fs);
        EXPECT_NEAR (before, 0.25, 1e-4) << "flat bands pass the tone";
        EXPECT_GT (std::abs (toDb (after / before)), c.minimumChangeDb);
    }
}

// Repeating equal settings must not restart any smoothing or fade. Blocks of 100 samples put most
// of the repeats between control ticks, and the reference uses the same block size, so the
// repeated sending is the only difference.
TEST (EngineFrame, SendingTheSameParametersEveryBlockEqualsSendingThemOnce)
{
    const EngineParams p = boostingParams();
    const StereoBuffer input = noiseBuffer (8000);

    EngineRig once (p);
    const StereoBuffer expected = once.run (input, 100);

    EngineRig everyBlock (p);
    StereoBuffer buffer = input;
    for (int at = 0; at < buffer.size(); at += 100)
    {
        // A new object with equal values is sent each time, so the engine has to cope by value and
        // cannot rely on seeing the same object again.
        EngineParams copy = p;
        everyBlock.engine.setParameters (copy);
        everyBlock.engine.process (buffer.left.data() + at, buffer.right.data() + at, std::min (100, buffer.size() - at));
    }
    expectIdentical (buffer, expected);
}
