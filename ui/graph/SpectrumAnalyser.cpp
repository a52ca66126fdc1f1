#include "ui/graph/SpectrumAnalyser.h"

#include <algorithm>
#include <cmath>

namespace velmora::ui
{

namespace
{
    // Spans the line maps from the bottom (t = 0) to the top (t = 1), after the tilt.
    constexpr float kBottomDb = -84.0f;
    constexpr float kRangeDb = 78.0f;
    constexpr float kTiltPerOctave = 4.5f;

    // A full-scale sine gives a magnitude of kSize / 2 with the normalised
    // window; dividing by a quarter of the size makes it read about +6 dB.
    constexpr float kMagnitudeScale = 1.0f / 512.0f;

    float smoothedBin (float old, float level)
    {
        if (level > old)
            return old + (level - old) * SpectrumAnalyser::kRiseFraction;
        return std::max (old - SpectrumAnalyser::kFallDb, level);
    }

    // One pass of the 0.25, 0.5, 0.25 kernel over the y values, from the values
    // before the pass; the end points stand in for their missing neighbour.
    void smoothOnce (std::vector<juce::Point<float>>& points)
    {
        const auto n = points.size();
        float previous = n > 0 ? points[0].y : 0.0f;
        for (size_t i = 0; i < n; ++i)
        {
            const float here = points[i].y;
            const float next = i + 1 < n ? points[i + 1].y : here;
            points[i].y = 0.25f * previous + 0.5f * here + 0.25f * next;
            previous = here;
        }
    }
}

SpectrumAnalyser::SpectrumAnalyser()
{
    std::fill (std::begin (binsDb), std::end (binsDb), kFloorDb);
}

bool SpectrumAnalyser::update (AnalyserFifo& fifo, double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 48000.0;

    // Sample by sample, so that each one frees its slot for the audio thread at once.
    int count = 0;
    while (count < kMaxDrain && fifo.pop (drained[count]))
        ++count;

    for (int i = 0; i < count; ++i)
    {
        const float sample = drained[i];
        ring[ringPos] = std::isfinite (sample) ? sample : 0.0f;
        ringPos = (ringPos + 1) % kSize;
    }

    if (count > 0)
    {
        // Oldest sample first.
        const int tail = kSize - ringPos;
        std::copy (ring + ringPos, ring + kSize, fftData);
        std::copy (ring, ring + ringPos, fftData + tail);
        std::fill (fftData + kSize, fftData + 2 * kSize, 0.0f);

        window.multiplyWithWindowingTable (fftData, (size_t) kSize);
        fft.performFrequencyOnlyForwardTransform (fftData, true);

        for (int j = 0; j < kNumBins; ++j)
        {
            const float m = fftData[j] * kMagnitudeScale;
            // A NaN magnitude fails the test and reads as the floor too.
            const float level = m > 0.0f ? juce::jlimit (kFloorDb, kCeilingDb, 20.0f * std::log10 (m)) : kFloorDb;
            binsDb[j] = smoothedBin (binsDb[j], level);
        }
    }
    else
    {
        for (auto& bin : binsDb)
            bin = smoothedBin (bin, kFloorDb);
    }

    const bool any = std::any_of (std::begin (binsDb), std::end (binsDb),
                                  [] (float db) { return db > kShownDb; });
    if (any || any != hasSpectrum)
    {
        hasSpectrum = any;
        return true;
    }
    return false;
}

float SpectrumAnalyser::dbAt (float f) const
{
    const float r = (float) kSize / (float) sampleRate;
    const float p = r * f;
    const int i = juce::jlimit (0, kNumBins - 2, (int) p);
    return binsDb[i] + (binsDb[i + 1] - binsDb[i]) * juce::jlimit (0.0f, 1.0f, p - (float) i);
}

float SpectrumAnalyser::maxDbInRange (float f1, float f2) const
{
    const float r = (float) kSize / (float) sampleRate;
    const int i1 = juce::jlimit (0, kNumBins - 1, (int) (r * f1));
    const int i2 = juce::jlimit (0, kNumBins - 1, (int) (r * f2));

    if (i2 - i1 <= 1)
        return dbAt (std::sqrt (f1 * f2));

    float loudest = kFloorDb;
    for (int i = i1; i <= i2; ++i)
        loudest = std::max (loudest, binsDb[i]);
    return loudest;
}

float SpectrumAnalyser::tiltDb (float frequency)
{
    return kTiltPerOctave * std::log2 (std::max (frequency, 20.0f) / 1000.0f);
}

void SpectrumAnalyser::buildPoints (juce::Rectangle<float> area, const std::function<float (float)>& xToFrequency,
                                    std::vector<juce::Point<float>>& points) const
{
    const float nyquist = (float) (sampleRate * 0.5);
    const float right = area.getRight();
    points.clear();

    for (float x = area.getX(); x <= right + 1.5f; x += 3.0f)
    {
        const float f1 = xToFrequency (x - 1.5f);
        const float f2 = xToFrequency (x + 1.5f);
        const float level = f1 < nyquist ? maxDbInRange (f1, std::min (f2, nyquist)) : kFloorDb;
        const float t = juce::jlimit (0.0f, 1.0f, (level + tiltDb (xToFrequency (x)) - kBottomDb) / kRangeDb);
        points.emplace_back (std::min (x, right), area.getBottom() - area.getHeight() * t);
    }

    smoothOnce (points);
    smoothOnce (points);
}

void SpectrumAnalyser::buildPaths (const std::vector<juce::Point<float>>& points, float right, float fillBottom,
                                   juce::Path& line, juce::Path& fill)
{
    line.clear();
    fill.clear();
    const auto n = points.size();
    if (n < 3)
        return;

    // The fill repeats the line's segments rather than copying the path, which
    // would allocate a new buffer on every frame.
    for (auto* path : { &line, &fill })
    {
        path->startNewSubPath (points[0]);
        for (size_t i = 1; i + 1 < n; ++i)
        {
            const auto middle = (points[i] + points[i + 1]) * 0.5f;
            path->quadraticTo (points[i], middle);
        }
        path->lineTo (points[n - 1]);
    }

    fill.lineTo (right, fillBottom);
    fill.lineTo (0.0f, fillBottom);
    fill.closeSubPath();
}

} // namespace velmora::ui
