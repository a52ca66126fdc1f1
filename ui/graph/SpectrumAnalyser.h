#pragma once

// The spectrum behind the equaliser graph: drains the processor's ring of mono
// output samples once per frame, keeps the last 2048 of them, runs one
// Hann-windowed 2048-point FFT and keeps 1024 smoothed bins in dB (fast rise,
// 1.6 dB per frame release). It then turns the bins into the points of the
// graph's spectrum line and builds the line and fill paths. Message thread
// only; every buffer is a fixed array, nothing is allocated after
// construction.

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "plugin/MeterSnapshot.h"

#include <functional>
#include <vector>

namespace velmora::ui
{

class SpectrumAnalyser
{
public:
    static constexpr int kOrder = 11;
    static constexpr int kSize = 1 << kOrder;        // 2048 samples per transform
    static constexpr int kNumBins = kSize / 2;        // bins 0..1023 (Nyquist is dropped)
    static constexpr int kMaxDrain = AnalyserFifo::kSize;
    static constexpr float kFloorDb = -96.0f;
    static constexpr float kShownDb = -95.0f;         // a bin above this shows a spectrum
    // Bins never read louder than this: 18 dB above a full-scale sine and above
    // the top of the line at every frequency, so nothing shown changes, but a
    // burst of huge or infinite samples can neither stick a bin at infinity nor
    // hold the line at the top for minutes while it releases.
    static constexpr float kCeilingDb = 24.0f;
    static constexpr float kRiseFraction = 0.55f;     // of the gap, per update
    static constexpr float kFallDb = 1.6f;            // at most, per update

    SpectrumAnalyser();

    // Drains the ring (at most kMaxDrain samples, sample by sample, taking what
    // arrives meanwhile too), moves the bins and reports whether the spectrum
    // paths must be rebuilt: on every update while some bin is above -95 dB
    // and once more when the last one falls. A rate of 0 or below means 48000.
    bool update (AnalyserFifo& fifo, double sampleRate);

    // The loudest bin between two frequencies; a span that touches at most
    // two neighbouring bins is interpolated at its geometric middle instead.
    float maxDbInRange (float f1, float f2) const;

    // The bins interpolated at one frequency (clamped to the bins).
    float dbAt (float f) const;

    // The points of the spectrum line over the area, one every 3 pixels from
    // its left edge, each the loudest level within +-1.5 pixels, tilted by
    // +4.5 dB per octave about 1 kHz, with -84 dB at the bottom and -6 dB at the
    // top; then smoothed twice with 0.25, 0.5, 0.25. Spans above Nyquist read
    // -96 dB before the tilt. points is cleared first and must have room
    // reserved for the caller's point count, so nothing is allocated.
    void buildPoints (juce::Rectangle<float> area, const std::function<float (float)>& xToFrequency,
                      std::vector<juce::Point<float>>& points) const;

    // The smooth spectrum line through the points (quadratic curves to the
    // middles between points) and the same line closed down to fillBottom
    // between x 0 and right. Both stay empty with fewer than 3 points. The
    // paths are rebuilt in place, so once they have grown nothing allocates.
    static void buildPaths (const std::vector<juce::Point<float>>& points, float right, float fillBottom,
                            juce::Path& line, juce::Path& fill);

    // The tilt the line applies at a frequency, in dB (frequencies below 20 Hz
    // take the tilt of 20 Hz).
    static float tiltDb (float frequency);

    bool showsSpectrum() const noexcept { return hasSpectrum; }
    double getSampleRate() const noexcept { return sampleRate; }
    float binDb (int bin) const noexcept { return binsDb[juce::jlimit (0, kNumBins - 1, bin)]; }

private:
    void smoothBinsTowards (const float* levels);

    juce::dsp::FFT fft { kOrder };
    juce::dsp::WindowingFunction<float> window { (size_t) kSize, juce::dsp::WindowingFunction<float>::hann, true };
    float ring[kSize] {};
    float fftData[2 * kSize] {};
    float drained[kMaxDrain] {};
    float binsDb[kNumBins];
    int ringPos = 0;
    double sampleRate = 48000.0;
    bool hasSpectrum = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumAnalyser)
};

} // namespace velmora::ui
