/*
 * Tests the processor's block handling directly, without a host. Signals from the test support go
 * through processInBlocks in host blocks of a chosen size, and the result is compared with the
 * input, with a computed gain or with a second processor fed in other block sizes. The tests also
 * cover mono and surplus channels, calls before prepare, bad sample values and the fixed
 * properties of the processor. Parameters set before prepare are in force from the first sample,
 * while later changes are smoothed, so the order of those two calls matters in each test.
 */
#include <gtest/gtest.h>

#include "plugin/VelmoraProcessor.h"
#include "ProcessorTestSupport.h"

#include <cmath>
#include <cstring>

using namespace velmora::test;

namespace
{
    constexpr double kRate = 48000.0;

    // Holds one processor, deliberately left unprepared: some tests set parameters or a bus layout
    // first, and one checks what happens without preparing.
    class BlockFrameTest : public ::testing::Test
    {
    protected:
        VelmoraProcessor processor;

        void prepare (int blockSize = 512)
        {
            processor.prepareToPlay (kRate, blockSize);
        }

        // Runs enough silence-free signal for the smoothers to settle after a
        // parameter change.
        void settle()
        {
            // One second of signal, about a hundred times the 10 ms time constant of the gain
            // smoothing.
            auto warm = makeSignal (2, 48000, kRate);
            processInBlocks (processor, warm, 512);
        }

        // Largest sample difference on one channel. The length comes from the first buffer, so the
        // second must be at least as long.
        static float maxAbsDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel)
        {
            float worst = 0.0f;
            for (int i = 0; i < a.getNumSamples(); ++i)
                worst = std::max (worst, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
            return worst;
        }

        // Compares bytes and not values, so even 0 and -0 count as different. Both buffers need
        // the same length and at least the given number of channels.
        static bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channels)
        {
            for (int ch = 0; ch < channels; ++ch)
                if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
                    return false;
            return true;
        }
    };
}

TEST_F (BlockFrameTest, DefaultsAndBypassPassBitExact)
{
    prepare();
    // The same instance runs processed first and then bypassed, so the change to bypass must not
    // disturb the samples either.
    for (bool bypassed : { false, true })
    {
        SCOPED_TRACE (bypassed ? "bypassed" : "processed");
        const auto input = makeSignal (2, 4096, kRate);
        auto buffer = input;
        processInBlocks (processor, buffer, 512, bypassed);
        EXPECT_TRUE (identical (buffer, input, 2));
    }
}

TEST_F (BlockFrameTest, GainStagingSettlesOnTheLinearTargets)
{
    struct Case { float inputDb, outputDb; bool link; float expectedGain; };
    // A gain of d dB is 10^(d / 20), so 6 dB gives 1.9953. With link on, the input gain is
    // subtracted from the output gain: 0 - 6 = -6 dB, which cancels the input, and -24 - 24 = -48
    // dB, which with +24 dB in leaves -24 dB, or 10^-1.2, about 0.063.
    const Case cases[] = {
        { 6.0f, 0.0f, false, 1.9953f },   // +6 dB in
        { 6.0f, 0.0f, true, 1.0f },       // link takes it back out
        { 0.0f, -6.02f, false, 0.5f },    // -6.02 dB out halves
        { 24.0f, -24.0f, true, std::pow (10.0f, -1.2f) }, // linked: output -48 dB, net -24 dB
    };

    prepare();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.inputDb) + " / " + juce::String (c.outputDb) + (c.link ? " linked" : ""));
        setPlainValue (processor, "input_gain", c.inputDb);
        setPlainValue (processor, "output_gain", c.outputDb);
        setPlainValue (processor, "link", c.link ? 1.0f : 0.0f);
        // The cases share one processor, so each has to settle from the gains of the case before.
        settle();

        const auto input = makeSignal (2, 1024, kRate, 0.001f);
        auto buffer = input;
        processInBlocks (processor, buffer, 512);
        // Spot checks every 37 samples. The tolerance is 0.1 % of the expected value plus a small
        // fixed amount for samples near zero.
        for (int i = 0; i < 1024; i += 37)
            EXPECT_NEAR (buffer.getSample (0, i), input.getSample (0, i) * c.expectedGain,
                         1.0e-7f + 1.0e-3f * std::abs (input.getSample (0, i) * c.expectedGain));
    }
}

TEST_F (BlockFrameTest, GainStepCoversAboutSixtyThreePercentIn10ms)
{
    prepare (4800);
    // DC of 1 through unity, then a step of the output gain to +6 dB.
    juce::AudioBuffer<float> buffer (2, 4800);
    // Set after prepare, so the smoother starts at unity and has to travel to the new gain. The
    // constant input level is 0.001, and dividing the output by it gives the gain at that sample.
    setPlainValue (processor, "output_gain", 6.0f);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.001f, 4800);
    processInBlocks (processor, buffer, 4800);

    const float target = std::pow (10.0f, 0.3f);
    // Sample 479 is the 480th, which is 10 ms at 48 kHz. One time constant covers 1 - 1/e = 0.632
    // of the way from 1 to 1.995, so the gain there is about 1.63.
    const float covered = (buffer.getSample (0, 479) / 0.001f - 1.0f) / (target - 1.0f);
    EXPECT_NEAR (covered, 1.0f - std::exp (-1.0f), 0.01f);
    // One sample covers about 0.2 % of the step, so the first gain is near 1.002.
    EXPECT_LT (buffer.getSample (0, 0) / 0.001f, 1.01f); // no jump at the block start
}

TEST_F (BlockFrameTest, LargeHostBlockIsProcessedWholeAndSplitInvariant)
{
    setPlainValue (processor, "input_gain", 3.0f);
    setPlainValue (processor, "b3_gain", 9.0f);
    prepare (512);

    const auto input = makeSignal (2, 8192, kRate);
    auto whole = input;
    // One host block of 8192 samples against a prepared size of 512, sixteen times as long.
    processInBlocks (processor, whole, 8192);

    // Every sample written, and the output is finite and not silent at the end.
    float tailEnergy = 0.0f;
    for (int i = 8192 - 512; i < 8192; ++i)
    {
        ASSERT_TRUE (std::isfinite (whole.getSample (0, i)));
        tailEnergy += whole.getSample (0, i) * whole.getSample (0, i);
    }
    // An energy of 1 over 512 samples is an RMS level of about 0.044, so silence or a faint
    // remainder at the end fails.
    EXPECT_GT (tailEnergy, 1.0f);

    // A second processor is needed because the first one already carries filter and smoother state
    // from its run.
    VelmoraProcessor other;
    setPlainValue (other, "input_gain", 3.0f);
    setPlainValue (other, "b3_gain", 9.0f);
    other.prepareToPlay (kRate, 512);
    auto pieces = input;
    processInBlocks (other, pieces, 512);
    // The bound of 1.0e-5 is 100 dB below full scale.
    EXPECT_LT (maxAbsDifference (whole, pieces, 0), 1.0e-5f);
    EXPECT_LT (maxAbsDifference (whole, pieces, 1), 1.0e-5f);
}

TEST_F (BlockFrameTest, BlocksAroundTheDryRingLengthMatchSmallBlocks)
{
    // Prepared blocks shorter than, equal to and longer than the 8192-sample
    // dry ring, processed whole, against the same input in blocks of 512.
    for (const int length : { 8000, 8192, 20000 })
    {
        SCOPED_TRACE (length);
        // Two blocks of each length, so the second one starts from the ring position and filter
        // state the first one left.
        const auto input = makeSignal (2, 2 * length, kRate);

        VelmoraProcessor whole;
        setPlainValue (whole, "b2_gain", 6.0f);
        whole.prepareToPlay (kRate, length);
        auto wholeOut = input;
        processInBlocks (whole, wholeOut, length);

        VelmoraProcessor pieces;
        setPlainValue (pieces, "b2_gain", 6.0f);
        pieces.prepareToPlay (kRate, 512);
        auto piecesOut = input;
        processInBlocks (pieces, piecesOut, 512);

        EXPECT_LT (maxAbsDifference (wholeOut, piecesOut, 0), 1.0e-5f);
        EXPECT_LT (maxAbsDifference (wholeOut, piecesOut, 1), 1.0e-5f);
    }
}

TEST_F (BlockFrameTest, MonoInputInAStereoLayout)
{
    // The layout has to be in place before prepare. If it is refused, the rest would test the
    // stereo case, so the test ends here.
    ASSERT_TRUE (processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::stereo() } }));
    prepare();

    auto buffer = makeSignal (2, 2048, kRate);
    const auto left = makeSignal (1, 2048, kRate);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 0.9f, 2048); // stale garbage on channel 1
    processInBlocks (processor, buffer, 512);

    for (int i = 0; i < 2048; ++i)
    {
        // The right output must be a copy of the left, not the 0.9 that the host buffer held on
        // that channel.
        ASSERT_EQ (buffer.getSample (0, i), left.getSample (0, i)) << i;
        ASSERT_EQ (buffer.getSample (1, i), left.getSample (0, i)) << i;
    }
}

TEST_F (BlockFrameTest, MonoBufferComesBackOnChannelZero)
{
    prepare();
    const auto input = makeSignal (1, 1500, kRate);
    auto buffer = input;
    // 1500 samples in one call also exceed the prepared 512.
    processInBlocks (processor, buffer, 1500);
    EXPECT_TRUE (identical (buffer, input, 1));

    // The analyser saw (left + right) / 2 with right = the engine's copy of left.
    float sample = 0.0f;
    for (int i = 0; i < 1500; ++i)
    {
        // With right equal to left, (left + left) / 2 is exactly left, so the analyser samples can
        // be compared for equality.
        ASSERT_TRUE (processor.analyserFifo.pop (sample));
        ASSERT_EQ (sample, input.getSample (0, i));
    }
}

TEST_F (BlockFrameTest, ExtraChannelsAreCleared)
{
    prepare();
    // Four channels in the buffer while the processor works on two. The surplus ones arrive with
    // signal and must leave as zeros.
    auto buffer = makeSignal (4, 1024, kRate);
    processInBlocks (processor, buffer, 1024);
    for (int ch = 2; ch < 4; ++ch)
        EXPECT_EQ (buffer.getMagnitude (ch, 0, 1024), 0.0f) << ch;
}

TEST_F (BlockFrameTest, ProcessingBeforePrepareIsSilent)
{
    // There is no prepare call here, and normal processing must then give silence and not pass its
    // input on.
    auto buffer = makeSignal (2, 1024, kRate);
    processInBlocks (processor, buffer, 1024);
    EXPECT_EQ (buffer.getMagnitude (0, 1024), 0.0f);

    // Bypass before prepare leaves the audio as it came.
    const auto input = makeSignal (2, 1024, kRate);
    buffer = input;
    processInBlocks (processor, buffer, 1024, true);
    EXPECT_TRUE (identical (buffer, input, 2));
}

TEST_F (BlockFrameTest, HostileInputNeverReachesTheOutput)
{
    setPlainValue (processor, "b2_gain", 18.0f);
    setPlainValue (processor, "input_gain", 24.0f);
    setPlainValue (processor, "output_gain", 24.0f);
    prepare (256);

    // 3.0e38 is close to the largest float, so almost any gain overflows it; with +24 dB in, it
    // would be multiplied by about 16. The two tiny values are the other extreme.
    const float hostile[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 3.0e38f, -3.0e38f, 1.0e-30f, 1.0e-21f };
    for (bool bypassed : { false, true })
    {
        juce::AudioBuffer<float> buffer (2, 2048);
        auto signal = makeSignal (2, 2048, kRate);
        for (int i = 0; i < 2048; ++i)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, (i % 5 == 0) ? hostile[(i / 5) % 7] : signal.getSample (ch, i));
        processInBlocks (processor, buffer, 256, bypassed);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 2048; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << ch << " " << i << (bypassed ? " bypassed" : "");
    }

    // The engine keeps working afterwards.
    auto buffer = makeSignal (2, 2048, kRate, 0.01f);
    // The same processor gets a quiet, ordinary signal. Only the second half is checked, which
    // gives it 1024 samples to recover from the bad ones.
    processInBlocks (processor, buffer, 256);
    EXPECT_GT (buffer.getMagnitude (0, 1024, 1024), 0.0f);
}

TEST_F (BlockFrameTest, TinyOutputIsFlushedToZero)
{
    prepare();
    juce::AudioBuffer<float> buffer (2, 512);
    // 1.0e-21 is still a normal float, far above the denormal range, so denormal handling by the
    // processor chip would not turn it into 0. Both signs are used since the cut must go by
    // magnitude.
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 1.0e-21f, 512);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), -1.0e-21f, 512);
    processInBlocks (processor, buffer, 512);
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
}

TEST_F (BlockFrameTest, PrepareDefaultsAndIdentity)
{
    // A sample rate of 0 falls back to 48000, while the 96000 further down is taken as given.
    processor.prepareToPlay (0.0, 8);
    EXPECT_EQ (processor.sampleRate.load(), 48000.0);
    // A block of 8 prepares for 32: a later 100-sample block is still processed.
    auto buffer = makeSignal (2, 100, kRate);
    const auto input = buffer;
    processInBlocks (processor, buffer, 100);
    EXPECT_TRUE (identical (buffer, input, 2));

    processor.prepareToPlay (96000.0, 256);
    EXPECT_EQ (processor.sampleRate.load(), 96000.0);

    // Latency must stay 0 at all three quality settings, each one checked after a new prepare.
    for (int quality = 0; quality < 3; ++quality)
    {
        setPlainValue (processor, "quality", (float) quality);
        processor.prepareToPlay (kRate, 512);
        EXPECT_EQ (processor.getLatencySamples(), 0) << quality;
    }
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 0.1);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getName(), "Velmora");
}

TEST_F (BlockFrameTest, ReleaseResourcesKeepsProcessing)
{
    prepare();
    // Releasing must not take the processor back to its unprepared state, where processing gives
    // silence.
    processor.releaseResources();
    const auto input = makeSignal (2, 1024, kRate);
    auto buffer = input;
    processInBlocks (processor, buffer, 512);
    EXPECT_TRUE (identical (buffer, input, 2));
}

TEST (ProcessorBuses, LayoutsAcceptedAndRefused)
{
    VelmoraProcessor processor;
    using Set = juce::AudioChannelSet;
    struct Case { Set input, output; bool accepted; };
    // Accepted are a stereo output with a mono or stereo input. A missing input, a mono output and
    // anything wider are refused, even where both sides match.
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::stereo(), Set::create5point1(), false },
        { Set::mono(), Set::mono(), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input.getDescription() + " -> " + c.output.getDescription());
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted);
    }
}
