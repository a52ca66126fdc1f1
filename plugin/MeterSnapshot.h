#pragma once

// Lock-free records that carry the audio thread's measurements to the editor:
// the held meter values and the ring of mono output samples.

#include <atomic>

namespace velmora
{

namespace dsp { class HarmonicEngine; }

// Per-block peaks from the block frame to the meter update.
struct BlockPeaks
{
    float inputLeft = 0.0f;
    float inputRight = 0.0f;
    float outputLeft = 0.0f;
    float outputRight = 0.0f;
};

// 46 held values, each an independent relaxed atomic (one writer: the audio
// thread). Read with load (std::memory_order_relaxed).
struct MeterSnapshot
{
    static constexpr int kNumBands = 5;
    static constexpr int kNumRatios = 4; // H2..H5
    static constexpr int kNumValues = 46;

    std::atomic<float> inputPeak[2] {};               // left, right (after input gain)
    std::atomic<float> outputPeak[2] {};              // left, right
    std::atomic<float> bandLevel[kNumBands] {};
    std::atomic<float> harmonicsLevel[kNumBands] {};
    std::atomic<float> harmonicRatio[kNumBands][kNumRatios] {};
    std::atomic<float> evenOddBalance[kNumBands] {};  // 0..1, 0.5 neutral; not held
    std::atomic<float> bandThd[kNumBands] {};         // percent
    std::atomic<float> totalThd { 0.0f };             // percent
    std::atomic<float> airLevel { 0.0f };

    // Held decay per block: exp (-6.9 t / 0.3 s), t = numSamples / sampleRate,
    // so a held value falls by 60 dB in 300 ms whatever the block length.
    static float decayFactor (int numSamples, double sampleRate);

    // Folds one block into the held values. With engine == nullptr (bypassed)
    // every new value is 0 and the balance reads 0.5.
    void update (const BlockPeaks& peaks, int numSamples, double sampleRate,
                 const dsp::HarmonicEngine* engine);

private:
    // Every held band value (level, harmonics level, ratios, THD) is +0.
    bool bandHeldValuesAreZero() const noexcept;

    // Audio thread only: the decay factor of the last block length and rate.
    float decay = 1.0f;
    int decayBlock = -1;
    double decayRate = 0.0;
};

// Single-producer single-consumer ring of mono output samples. Holds at most
// kSize - 1 samples; push refuses a sample when full.
class AnalyserFifo
{
public:
    static constexpr int kSize = 8192;

    // Audio thread.
    bool push (float sample) noexcept;
    // Audio thread: as many of the count samples as fit, in order; returns
    // how many went in.
    int push (const float* source, int count) noexcept;
    // Message thread: one sample; false when empty.
    bool pop (float& sample) noexcept;
    // Message thread: up to maxSamples in order of arrival; returns the count.
    int pop (float* destination, int maxSamples) noexcept;

    int getNumReady() const noexcept;

private:
    float samples[kSize] {};
    std::atomic<int> writeIndex { 0 };
    std::atomic<int> readIndex { 0 };
};

} // namespace velmora
