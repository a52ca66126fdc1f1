#include "plugin/MeterSnapshot.h"

#include "dsp/HarmonicEngine.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace velmora
{

static_assert (MeterSnapshot::kNumBands == dsp::kBandCount);
static_assert (MeterSnapshot::kNumRatios == (int) std::size (dsp::MeterReadings {}.harmonicRatio[0]));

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
        candidate = finiteOr (candidate, 0.0f);
        float held = previous * decay;
        held = held >= kHeldFloor ? held : 0.0f;
        return held > candidate ? held : candidate;
    }

    constexpr int kNumHeld = 4 + MeterSnapshot::kNumBands * (3 + MeterSnapshot::kNumRatios) + 2;

    static_assert (kNumHeld + MeterSnapshot::kNumBands == MeterSnapshot::kNumValues); // + the balances

    // Visits every held field with its new candidate, always in this order.
    template <typename Visit>
    void forEachHeld (MeterSnapshot& m, const BlockPeaks& peaks, const dsp::MeterReadings& r, Visit&& visit)
    {
        visit (m.inputPeak[0], peaks.inputLeft);
        visit (m.inputPeak[1], peaks.inputRight);
        visit (m.outputPeak[0], peaks.outputLeft);
        visit (m.outputPeak[1], peaks.outputRight);
        for (int band = 0; band < MeterSnapshot::kNumBands; ++band)
        {
            visit (m.bandLevel[band], r.bandLevel[band]);
            visit (m.harmonicsLevel[band], r.harmonicsLevel[band]);
            for (int k = 0; k < MeterSnapshot::kNumRatios; ++k)
                visit (m.harmonicRatio[band][k], r.harmonicRatio[band][k]);
            visit (m.bandThd[band], r.bandThd[band]);
        }
        visit (m.totalThd, r.totalThd);
        visit (m.airLevel, r.airLevel);
    }
}

float MeterSnapshot::decayFactor (int numSamples, double sampleRate)
{
    const float seconds = (float) ((double) numSamples / (sampleRate > 0.0 ? sampleRate : 48000.0));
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

    // Bypassed, every new value is 0 and the balance is neutral.
    dsp::MeterReadings readings {};
    if (engine != nullptr)
        engine->readMeters (readings);
    else
        std::fill (std::begin (readings.evenOddBalance), std::end (readings.evenOddBalance), 0.5f);

    // Gathered into plain arrays, the held values are folded in one loop
    // free of branches, then stored back.
    float held[kNumHeld], fresh[kNumHeld];
    int n = 0;
    forEachHeld (*this, peaks, readings, [&] (std::atomic<float>& field, float candidate) {
        held[n] = field.load (std::memory_order_relaxed);
        fresh[n++] = candidate;
    });
    for (int i = 0; i < kNumHeld; ++i)
        held[i] = heldValue (held[i], fresh[i], decay);
    n = 0;
    forEachHeld (*this, peaks, readings, [&] (std::atomic<float>& field, float) {
        field.store (held[n++], std::memory_order_relaxed);
    });

    for (int band = 0; band < kNumBands; ++band)
        evenOddBalance[band].store (finiteOr (readings.evenOddBalance[band], 0.5f), std::memory_order_relaxed);
}

//==============================================================================
bool AnalyserFifo::push (float sample) noexcept
{
    const int write = writeIndex.load (std::memory_order_relaxed);
    const int next = (write + 1) % kSize;
    if (next == readIndex.load (std::memory_order_acquire))
        return false; // full

    samples[write] = sample;
    writeIndex.store (next, std::memory_order_release);
    return true;
}

int AnalyserFifo::push (const float* source, int count) noexcept
{
    const int write = writeIndex.load (std::memory_order_relaxed);
    const int read = readIndex.load (std::memory_order_acquire);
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
    readIndex.store ((read + 1) % kSize, std::memory_order_release);
    return true;
}

int AnalyserFifo::pop (float* destination, int maxSamples) noexcept
{
    int count = 0;
    while (count < maxSamples && pop (destination[count]))
        ++count;
    return count;
}

int AnalyserFifo::getNumReady() const noexcept
{
    const int write = writeIndex.load (std::memory_order_acquire);
    const int read = readIndex.load (std::memory_order_acquire);
    return (write - read + kSize) % kSize;
}

} // namespace velmora
