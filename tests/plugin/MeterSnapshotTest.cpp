/*
 * Tests the values the processor publishes for display: the meter snapshot and the analyser ring.
 * Each snapshot update takes four peaks, a block length, a sample rate and an optional engine; a
 * held value falls by a factor that depends on the block's duration, and a higher new reading
 * replaces it. The ring passes mono output samples from one pushing thread to one popping thread,
 * in order, and refuses samples when it is full. The tests drive both types alone and also through
 * a running processor or engine.
 */
#include <gtest/gtest.h>

#include "dsp/HarmonicEngine.h"
#include "plugin/MeterSnapshot.h"
#include "plugin/VelmoraProcessor.h"
#include "ProcessorTestSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

using namespace velmora::test;

namespace
{
    constexpr double kRate = 48000.0;

    // Fills every held field of a snapshot with the same value.
    void fillHeld (velmora::MeterSnapshot& m, float value)
    {
        for (auto& f : m.inputPeak) f.store (value);
        for (auto& f : m.outputPeak) f.store (value);
        for (int b = 0; b < 5; ++b)
        {
            m.bandLevel[b].store (value);
            m.harmonicsLevel[b].store (value);
            m.bandThd[b].store (value);
            for (auto& f : m.harmonicRatio[b]) f.store (value);
        }
        m.totalThd.store (value);
        m.airLevel.store (value);
    }

    // Every held field's value, in snapshot order (the balance left out).
    std::vector<float> heldValues (const velmora::MeterSnapshot& m)
    {
        std::vector<float> v;
        for (auto& f : m.inputPeak) v.push_back (f.load());
        for (auto& f : m.outputPeak) v.push_back (f.load());
        for (int b = 0; b < 5; ++b)
        {
            v.push_back (m.bandLevel[b].load());
            v.push_back (m.harmonicsLevel[b].load());
            for (auto& f : m.harmonicRatio[b]) v.push_back (f.load());
            v.push_back (m.bandThd[b].load());
        }
        v.push_back (m.totalThd.load());
        v.push_back (m.airLevel.load());
        return v;
    }
}

TEST (MeterDecay, FactorPerBlockLength)
{
    struct Case { int n; double rate; };
    const Case cases[] = { { 512, 48000.0 }, { 64, 48000.0 }, { 4096, 44100.0 }, { 1, 96000.0 }, { 14400, 48000.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.n);
        // Held values fall by e^-6.9, about 0.001 or -60 dB, in 0.3 s. For 512 samples at 48 kHz,
        // 10.67 ms gives e^-0.245 = 0.782, and 14400 samples are the full 0.3 s. The factor
        // depends on time alone, not on how it is cut into blocks.
        const float expected = std::exp (-6.9f * (float) (c.n / c.rate) / 0.3f);
        EXPECT_FLOAT_EQ (velmora::MeterSnapshot::decayFactor (c.n, c.rate), expected);
    }
    EXPECT_NEAR (velmora::MeterSnapshot::decayFactor (512, 48000.0), 0.782f, 0.001f);
}

TEST (MeterDecay, HeldPeakFallsSixtyDbIn300msWhateverTheBlockLength)
{
    // Each size divides 14400 evenly, in 450, 30 and 10 updates, so each run covers exactly 300
    // ms. With empty peaks and no engine, an update does nothing but decay.
    for (int n : { 32, 480, 1440 })
    {
        SCOPED_TRACE (n);
        velmora::MeterSnapshot m;
        fillHeld (m, 1.0f);
        for (int done = 0; done < 14400; done += n)
            m.update ({}, n, kRate, nullptr);
        for (float v : heldValues (m))
            EXPECT_NEAR (v, 0.001f, 0.0001f);

        // Below 0.000001 a held value becomes exactly 0.
        for (int done = 0; done < 3 * 14400; done += n)
            m.update ({}, n, kRate, nullptr);
        // 1.2 s have passed by now. Decay alone would leave about 1.0e-12, so an exact 0 needs the
        // cut-off.
        for (float v : heldValues (m))
            EXPECT_EQ (v, 0.0f);
    }
}

TEST (MeterDecay, NewValuesRaiseAndNonFiniteCountsAsZero)
{
    velmora::MeterSnapshot m;
    // The four peaks are input left and right, then output left and right.
    m.update ({ 0.5f, 0.25f, std::numeric_limits<float>::quiet_NaN(), 2.0f }, 512, kRate, nullptr);
    EXPECT_EQ (m.inputPeak[0].load(), 0.5f);
    EXPECT_EQ (m.inputPeak[1].load(), 0.25f);
    EXPECT_EQ (m.outputPeak[0].load(), 0.0f);
    EXPECT_EQ (m.outputPeak[1].load(), 2.0f);

    m.update ({ 0.1f, std::numeric_limits<float>::infinity(), 0.0f, 0.0f }, 512, kRate, nullptr);
    const float decay = velmora::MeterSnapshot::decayFactor (512, kRate);
    // The new 0.1 is below the decayed 0.5 * 0.782 = 0.391, so the held value wins. On the right,
    // infinity counts as 0 and the held 0.25 decays to about 0.196.
    EXPECT_FLOAT_EQ (m.inputPeak[0].load(), 0.5f * decay);
    EXPECT_FLOAT_EQ (m.inputPeak[1].load(), 0.25f * decay);
}

TEST (ProcessorMeters, PeaksFollowTheSignalAndBypassDecaysToRest)
{
    VelmoraProcessor processor;
    processor.prepareToPlay (kRate, 512);

    auto buffer = makeSignal (2, 4096, kRate, 0.5f);
    processInBlocks (processor, buffer, 512);
    EXPECT_NEAR (processor.meters.inputPeak[0].load(), 0.5f, 0.01f);
    EXPECT_NEAR (processor.meters.outputPeak[0].load(), 0.5f, 0.01f);

    // Moved off its resting value by hand, so that the return to 0.5 is really seen.
    for (int b = 0; b < 5; ++b)
        processor.meters.evenOddBalance[b].store (0.9f);

    // 1 s of bypass: everything held has fallen to 0, the balance rests at 0.5.
    auto bypass = makeSignal (2, 48000, kRate, 0.5f);
    // The bypassed signal is as loud as before, yet the meters must fall, so bypass does not feed
    // them. After 1 s decay leaves about 1.0e-10, which is under the cut-off.
    processInBlocks (processor, bypass, 512, true);
    for (float v : heldValues (processor.meters))
        EXPECT_EQ (v, 0.0f);
    // The balance is set back to 0.5 and does not fall to 0 like the rest.
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ (processor.meters.evenOddBalance[b].load(), 0.5f) << b;
}

TEST (AnalyserRing, FillsToExactly8191AndDropsTheRest)
{
    VelmoraProcessor processor;
    processor.prepareToPlay (kRate, 512);

    auto buffer = makeSignal (2, 10000, kRate);
    const auto input = buffer;
    // Ten blocks of 1000 with nobody reading: the ring is full during the ninth, which is taken in
    // part, and the tenth is dropped. Processing must go on regardless.
    processInBlocks (processor, buffer, 1000);
    EXPECT_EQ (processor.analyserFifo.getNumReady(), 8191);

    // The samples held are the first 8191 of the mono output, (L + R) / 2.
    std::vector<float> drained (9000);
    // The target has room for 9000, more than the ring holds, so the returned count shows how many
    // samples there were.
    ASSERT_EQ (processor.analyserFifo.pop (drained.data(), (int) drained.size()), 8191);
    // Compared with the processed buffer, since the ring is fed from the output. Older samples are
    // kept and newer ones dropped when it is full.
    for (int i = 0; i < 8191; ++i)
        ASSERT_EQ (drained[(size_t) i], (buffer.getSample (0, i) + buffer.getSample (1, i)) * 0.5f) << i;

    // After draining, the next blocks are taken again.
    auto more = makeSignal (2, 300, kRate);
    processInBlocks (processor, more, 300);
    EXPECT_EQ (processor.analyserFifo.getNumReady(), 300);
}

TEST (AnalyserRing, SingleProducerSingleConsumerKeepsOrder)
{
    auto fifo = std::make_unique<velmora::AnalyserFifo>();
    constexpr int total = 200000;
    // The counter moves on only when a push succeeds, so a full ring makes the producer retry the
    // same number and nothing is skipped. 200000 values go around the ring many times, and each is
    // still exact as a float.
    std::thread producer ([&] {
        for (int i = 0; i < total;)
            if (fifo->push ((float) i))
                ++i;
    });

    int expected = 0;
    float sample = 0.0f;
    while (expected < total)
        if (fifo->pop (sample))
        {
            ASSERT_EQ (sample, (float) expected);
            ++expected;
        }
    // The producer has to be finished before the last check, which then shows that no surplus
    // sample was left behind.
    producer.join();
    EXPECT_FALSE (fifo->pop (sample));
}

TEST (AnalyserRing, BatchPushesWrapAroundAndStopWhenFull)
{
    // From single samples through uneven sizes to a batch that fills the ring and one that can
    // never fit whole.
    for (const int chunk : { 1, 7, 1000, 8191, 9000 })
    {
        SCOPED_TRACE (chunk);
        auto fifo = std::make_unique<velmora::AnalyserFifo>();
        constexpr int total = 60000;
        std::vector<float> source ((size_t) chunk);
        std::thread producer ([&] {
            for (int sent = 0; sent < total;)
            {
                const int n = std::min (chunk, total - sent);
                for (int k = 0; k < n; ++k)
                    source[(size_t) k] = (float) (sent + k);
                // A push may take only part of the batch. Moving on by the count taken makes the
                // next round rebuild the batch from the first refused value, so the order has no
                // gap.
                const int taken = fifo->push (source.data(), n);
                ASSERT_GE (taken, 0);
                ASSERT_LE (taken, std::min (n, 8191));
                sent += taken;
            }
        });

        std::vector<float> received (700);
        int expected = 0;
        while (expected < total)
        {
            // An empty ring returns 0, and the loop simply tries again. The 700-sample reads
            // differ from every push size, so the two sides wrap at different points.
            const int n = fifo->pop (received.data(), (int) received.size());
            for (int k = 0; k < n; ++k)
                ASSERT_EQ (received[(size_t) k], (float) (expected + k));
            expected += n;
        }
        producer.join();
        EXPECT_EQ (fifo->getNumReady(), 0);
    }

    // A full ring takes nothing more, and an empty push takes nothing.
    auto fifo = std::make_unique<velmora::AnalyserFifo>();
    std::vector<float> block (9000, 1.0f);
    EXPECT_EQ (fifo->push (block.data(), 9000), 8191);
    EXPECT_EQ (fifo->push (block.data(), 5), 0);
    EXPECT_EQ (fifo->push (block.data(), 0), 0);
    EXPECT_EQ (fifo->getNumReady(), 8191);
}

TEST (MeterDecay, OneBlockCarriesEachEngineReadingToItsField)
{
    // Five bands boosting by different amounts on noise, so that every
    // reading differs from its neighbours; a fresh snapshot takes each
    // reading as it is.
    velmora::dsp::EngineParams params;
    const float freqs[] = { 100.0f, 400.0f, 1500.0f, 5000.0f, 12000.0f };
    // Gains of 3, 6, 9, 12 and 15 dB with a different type on each band, so that a reading stored
    // under the wrong band would not match.
    for (int b = 0; b < 5; ++b)
    {
        params.bands[b].freqHz = freqs[b];
        params.bands[b].gainDb = 3.0f + 3.0f * (float) b;
        params.bands[b].type = b;
    }
    params.mix = 100.0f;
    params.airHigh = 0.5f;
    velmora::dsp::HarmonicEngine engine;
    engine.prepare (kRate, 512);
    engine.setParameters (params);
    auto buffer = makeSignal (2, 4096, kRate, 0.5f);
    engine.process (buffer.getWritePointer (0), buffer.getWritePointer (1), 4096);

    velmora::MeterSnapshot m;
    // The snapshot has held nothing yet, so there is no decayed older value to win over the
    // engine's readings and they must arrive unchanged.
    m.update ({}, 512, kRate, &engine);
    for (int b = 0; b < 5; ++b)
    {
        SCOPED_TRACE (b);
        // Makes sure the band is active; otherwise the comparisons below could pass as 0 against
        // 0. The air level gets the same guard further down.
        EXPECT_GT (engine.getBandLevel (b), 0.0f);
        EXPECT_EQ (m.bandLevel[b].load(), engine.getBandLevel (b));
        EXPECT_EQ (m.harmonicsLevel[b].load(), engine.getHarmonicsLevel (b));
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ (m.harmonicRatio[b][k].load(), engine.getHarmonicRatio (b, k)) << k;
        EXPECT_EQ (m.evenOddBalance[b].load(), engine.getEvenOddBalance (b));
        EXPECT_EQ (m.bandThd[b].load(), engine.getBandThd (b));
    }
    EXPECT_EQ (m.totalThd.load(), engine.getTotalThd());
    EXPECT_GT (engine.getAirLevel(), 0.0f);
    EXPECT_EQ (m.airLevel.load(), engine.getAirLevel());
}
