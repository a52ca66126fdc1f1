/*
 * Turns one block's peaks and engine readings into meter values that fall smoothly, and passes
 * output samples between two threads through a ring. An update first settles the decay factor for
 * the block length, then takes a short path when the band values are silent, or else gathers,
 * folds and stores every held value. Both paths use the same folding rule, so switching between
 * them causes no jump. The ring shares only two indices: the pushing side stores one, the popping
 * side the other, and each reads its partner's index to find the space or samples available.
 */
#include "plugin/MeterSnapshot.h"

#include "dsp/HarmonicEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace velmora
{

// The band loops here pass their index straight to the engine's getters, so both counts must
// agree.
static_assert (MeterSnapshot::kNumBands == dsp::kBandCount);

namespace
{
    constexpr float kHeldFloor = 1.0e-6f;

    float finiteOr (float value, float fallback) noexcept
    {
        return std::isfinite (value) ? value : fallback;
    }

    // The value a held field takes: its previous value decayed (exactly 0
    // once below the floor), or the new candidate when that is larger.
    float heldValue (float previous, float candidate, float decay) noexcept
    {
        // A NaN or infinite reading counts as 0. Without this an infinity would stick, since no
        // decay brings it down.
        candidate = finiteOr (candidate, 0.0f);
        float held = previous * decay;
        // A NaN fails this comparison as well and becomes 0. The floor also ends the decay at an
        // exact 0, which the short path in update depends on.
        held = held >= kHeldFloor ? held : 0.0f;
        return held > candidate ? held : candidate;
    }

    // 4 peaks, 5 bands of 3 + 4 values and 2 totals make 41; the 5 balances bring it to 46. A
    // field added to forEachHeld must be counted here too, because this sizes the arrays in
    // update.
    constexpr int kNumHeld = 4 + MeterSnapshot::kNumBands * (3 + MeterSnapshot::kNumRatios) + 2;

    static_assert (kNumHeld + MeterSnapshot::kNumBands == MeterSnapshot::kNumValues); // + the balances

    // Visits every held field, always in this order, with the reading of
    // its new value: a peak, or an engine getter (0 when engine is null).
    template <typename Visit>
    void forEachHeld (MeterSnapshot& m, const BlockPeaks& peaks, const dsp::HarmonicEngine* engine, Visit&& visit)
    {
        const auto fromEngine = [engine] (auto getter) {
            // The getter is captured by value, so the returned reading keeps its own band and
            // ratio index. Nothing is read from the engine until the reading is called.
            return [engine, getter] { return engine != nullptr ? getter (*engine) : 0.0f; };
        };
        using Engine = dsp::HarmonicEngine;

        visit (m.inputPeak[0], [&] { return peaks.inputLeft; });
        visit (m.inputPeak[1], [&] { return peaks.inputRight; });
        visit (m.outputPeak[0], [&] { return peaks.outputLeft; });
        visit (m.outputPeak[1], [&] { return peaks.outputRight; });
        for (int band = 0; band < MeterSnapshot::kNumBands; ++band)
        {
            visit (m.bandLevel[band], fromEngine ([band] (const Engine& e) { return e.getBandLevel (band); }));
            visit (m.harmonicsLevel[band], fromEngine ([band] (const Engine& e) { return e.getHarmonicsLevel (band); }));
            for (int k = 0; k < MeterSnapshot::kNumRatios; ++k)
                visit (m.harmonicRatio[band][k], fromEngine ([band, k] (const Engine& e) { return e.getHarmonicRatio (band, k); }));
            visit (m.bandThd[band], fromEngine ([band] (const Engine& e) { return e.getBandThd (band); }));
        }
        visit (m.totalThd, fromEngine ([] (const Engine& e) { return e.getTotalThd(); }));
        visit (m.airLevel, fromEngine ([] (const Engine& e) { return e.getAirLevel(); }));
    }
}

float MeterSnapshot::decayFactor (int numSamples, double sampleRate)
{
    const float seconds = (float) ((double) numSamples / (sampleRate > 0.0 ? sampleRate : 48000.0));
    // 480 samples at 48000 Hz last 0.01 s, giving exp(-0.23), about 0.79. Over 0.3 s the factors
    // multiply to exp(-6.9), about 0.001.
    return std::exp (-6.9f * seconds / 0.3f);
}

void MeterSnapshot::update (const BlockPeaks& peaks, int numSamples, double sampleRate,
                            const dsp::HarmonicEngine* engine)
{
    // The factor of the last block length (a host's blocks rarely change).
    if (! (numSamples == decayBlock && sampleRate == decayRate))
    {
        decay = decayFactor (numSamples, sampleRate);
        decayBlock = numSamples;
        decayRate = sampleRate;
    }

    // Every band reading at rest (or bypassed, where the new values are the
    // same) and every band held value +0: folding them leaves them +0, and
    // the balances read 0.5, so only the peaks, THD and air level move.
    if ((engine == nullptr || engine->bandMetersAtRest()) && bandHeldValuesAreZero())
    {
        const auto fold = [this] (std::atomic<float>& field, float candidate) {
            // A separate load and store loses no update only because a single thread writes these
            // fields.
            field.store (heldValue (field.load (std::memory_order_relaxed), candidate, decay), std::memory_order_relaxed);
        };
        fold (inputPeak[0], peaks.inputLeft);
        fold (inputPeak[1], peaks.inputRight);
        fold (outputPeak[0], peaks.outputLeft);
        fold (outputPeak[1], peaks.outputRight);
        fold (totalThd, engine != nullptr ? engine->getTotalThd() : 0.0f);
        fold (airLevel, engine != nullptr ? engine->getAirLevel() : 0.0f);
        for (auto& balance : evenOddBalance)
            balance.store (0.5f, std::memory_order_relaxed);
        return;
    }

    // Gathered into plain arrays, the held values are folded in one loop
    // free of branches, then stored back.
    float held[kNumHeld], fresh[kNumHeld];
    int n = 0;
    forEachHeld (*this, peaks, engine, [&] (std::atomic<float>& field, auto&& reading) {
        held[n] = field.load (std::memory_order_relaxed);
        fresh[n++] = reading();
    });
    for (int i = 0; i < kNumHeld; ++i)
        held[i] = heldValue (held[i], fresh[i], decay);
    // The second pass pairs fields with array slots purely by visiting order, so the index
    // restarts. It ignores the readings, so no getter runs twice.
    n = 0;
    forEachHeld (*this, peaks, engine, [&] (std::atomic<float>& field, auto&&) {
        field.store (held[n++], std::memory_order_relaxed);
    });

    for (int band = 0; band < kNumBands; ++band)
    {
        const float balance = engine != nullptr ? finiteOr (engine->getEvenOddBalance (band), 0.5f) : 0.5f;
        evenOddBalance[band].store (balance, std::memory_order_relaxed);
    }
}

bool MeterSnapshot::bandHeldValuesAreZero() const noexcept
{
    // A single set bit in any value survives the OR. That includes the sign bit of -0, which sends
    // update down the full path.
    std::uint32_t bits = 0;
    const auto add = [&bits] (const std::atomic<float>& field) {
        const float v = field.load (std::memory_order_relaxed);
        std::uint32_t b;
        std::memcpy (&b, &v, sizeof b);
        bits |= b;
    };
    for (int band = 0; band < kNumBands; ++band)
    {
        add (bandLevel[band]);
        add (harmonicsLevel[band]);
        for (const auto& ratio : harmonicRatio[band])
            add (ratio);
        add (bandThd[band]);
    }
    return bits == 0; // +0 only
}

//==============================================================================
bool AnalyserFifo::push (float sample) noexcept
{
    const int write = writeIndex.load (std::memory_order_relaxed);
    const int next = (write + 1) % kSize;
    // One slot stays empty, because equal indices already mean an empty ring.
    if (next == readIndex.load (std::memory_order_acquire))
        return false; // full

    samples[write] = sample;
    // The sample must be written before this release store, which makes it visible to a pop that
    // acquires the index.
    writeIndex.store (next, std::memory_order_release);
    return true;
}

int AnalyserFifo::push (const float* source, int count) noexcept
{
    const int write = writeIndex.load (std::memory_order_relaxed);
    const int read = readIndex.load (std::memory_order_acquire);
    // With write 8190 and read 10 this gives 11 free slots. A count of 20 is then cut to 11: 2 go
    // at the end, 9 at the start, and write becomes 9, just behind read.
    const int space = (read - write - 1 + kSize) % kSize;
    const int n = std::clamp (count, 0, space);
    const int first = std::min (n, kSize - write);
    std::copy (source, source + first, samples + write);
    std::copy (source + first, source + n, samples);
    writeIndex.store ((write + n) % kSize, std::memory_order_release);
    return n;
}

bool AnalyserFifo::pop (float& sample) noexcept
{
    const int read = readIndex.load (std::memory_order_relaxed);
    if (read == writeIndex.load (std::memory_order_acquire))
        return false; // empty

    sample = samples[read];
    // Released only after the sample is copied out, since push may overwrite the slot once it sees
    // the new index.
    readIndex.store ((read + 1) % kSize, std::memory_order_release);
    return true;
}

int AnalyserFifo::pop (float* destination, int maxSamples) noexcept
{
    int count = 0;
    // The limit is tested first, so destination is never indexed past its end and nothing is
    // popped without a place to go.
    while (count < maxSamples && pop (destination[count]))
        ++count;
    return count;
}

int AnalyserFifo::getNumReady() const noexcept
{
    const int write = writeIndex.load (std::memory_order_acquire);
    const int read = readIndex.load (std::memory_order_acquire);
    // Adding kSize keeps a wrapped difference positive: write 9 and read 10 give 8191. For the
    // popping thread the result is a minimum, as pushes can only add to it.
    return (write - read + kSize) % kSize;
}

} // namespace velmora
