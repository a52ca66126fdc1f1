#include "plugin/MeterSnapshot.h"

#include "dsp/HarmonicEngine.h"

#include <algorithm>
#include <cmath>

namespace velmora
{

namespace
{
    constexpr float kHeldFloor = 1.0e-6f;

    float finiteOr (float value, float fallback) noexcept
    {
        return std::isfinite (value) ? value : fallback;
    }

    void hold (std::atomic<float>& field, float candidate, float decay) noexcept
    {
        candidate = finiteOr (candidate, 0.0f);
        float held = field.load (std::memory_order_relaxed) * decay;
        if (! (held >= kHeldFloor))
            held = 0.0f;
        field.store (held > candidate ? held : candidate, std::memory_order_relaxed);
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

    hold (inputPeak[0], peaks.inputLeft, decay);
    hold (inputPeak[1], peaks.inputRight, decay);
    hold (outputPeak[0], peaks.outputLeft, decay);
    hold (outputPeak[1], peaks.outputRight, decay);

    for (int band = 0; band < kNumBands; ++band)
    {
        hold (bandLevel[band], engine != nullptr ? engine->getBandLevel (band) : 0.0f, decay);
        hold (harmonicsLevel[band], engine != nullptr ? engine->getHarmonicsLevel (band) : 0.0f, decay);
        for (int k = 0; k < kNumRatios; ++k)
            hold (harmonicRatio[band][k], engine != nullptr ? engine->getHarmonicRatio (band, k) : 0.0f, decay);

        const float balance = engine != nullptr ? finiteOr (engine->getEvenOddBalance (band), 0.5f) : 0.5f;
        evenOddBalance[band].store (balance, std::memory_order_relaxed);

        hold (bandThd[band], engine != nullptr ? engine->getBandThd (band) : 0.0f, decay);
    }

    hold (totalThd, engine != nullptr ? engine->getTotalThd() : 0.0f, decay);
    hold (airLevel, engine != nullptr ? engine->getAirLevel() : 0.0f, decay);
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
