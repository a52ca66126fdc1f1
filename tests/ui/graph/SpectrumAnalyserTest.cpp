// The spectrum analyser: levels of known signals, the rise and the release,
// the tilted line of white noise, the axis above Nyquist, hostile samples and
// the frame path's freedom from allocation.

#include <gtest/gtest.h>

#include "plugin/MeterSnapshot.h"
#include "tests/robustness/RealtimeTrap.h"
#include "ui/graph/SpectrumAnalyser.h"

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

using velmora::AnalyserFifo;
using velmora::ui::SpectrumAnalyser;

namespace
{
constexpr float kPi = juce::MathConstants<float>::pi;

// The graph's axis: 20 Hz at x 0, 20 kHz at x 1168.
float frequencyAtX (float x) { return 20.0f * std::pow (1000.0f, x / 1168.0f); }
float xForFrequency (float f) { return 1168.0f * std::log (f / 20.0f) / std::log (1000.0f); }

const juce::Rectangle<float> kArea { 0.0f, -4.0f, 1168.0f, 332.0f };

// The level a point's y stands for, with the tilt taken back out.
float untiltedDb (const juce::Point<float>& p)
{
    const float t = (kArea.getBottom() - p.y) / kArea.getHeight();
    return t * 78.0f - 84.0f - SpectrumAnalyser::tiltDb (frequencyAtX (p.x));
}

class SpectrumAnalyserTest : public ::testing::Test
{
protected:
    // One frame: the samples go into the ring, then the analyser drains it.
    bool frame (const std::vector<float>& samples, double sampleRate = 48000.0)
    {
        for (float s : samples)
            EXPECT_TRUE (fifo.push (s));
        return analyser.update (fifo, sampleRate);
    }

    static std::vector<float> sine (float frequency, double sampleRate, int count, float amplitude = 1.0f,
                                    int start = 0)
    {
        std::vector<float> out ((size_t) count);
        for (int i = 0; i < count; ++i)
            out[(size_t) i] = amplitude * std::sin (2.0f * kPi * frequency * (float) ((double) (start + i) / sampleRate));
        return out;
    }

    std::vector<juce::Point<float>> buildPoints() const
    {
        std::vector<juce::Point<float>> points;
        points.reserve (512);
        analyser.buildPoints (kArea, frequencyAtX, points);
        return points;
    }

    AnalyserFifo fifo;
    SpectrumAnalyser analyser;
};
}

TEST_F (SpectrumAnalyserTest, FullScaleSineReadsAboutSixDbInItsBinAtEveryRate)
{
    struct Case { double sampleRate; int bin; };
    for (const Case c : { Case { 44100.0, 46 }, Case { 48000.0, 43 }, Case { 96000.0, 21 } })
    {
        SCOPED_TRACE (c.sampleRate);
        SpectrumAnalyser fresh;
        AnalyserFifo ring;
        const float f = (float) (c.bin * c.sampleRate / 2048.0);

        // First frame: 55 % of the way up from the floor.
        for (float s : sine (f, c.sampleRate, 2048))
            ring.push (s);
        EXPECT_TRUE (fresh.update (ring, c.sampleRate));
        const float full = 20.0f * std::log10 (2.0f);
        EXPECT_NEAR (fresh.binDb (c.bin), -96.0f + (full + 96.0f) * 0.55f, 0.05f);

        for (int k = 1; k < 30; ++k)
        {
            for (float s : sine (f, c.sampleRate, 1600, 1.0f, 2048 + 1600 * (k - 1)))
                ring.push (s);
            fresh.update (ring, c.sampleRate);
        }
        EXPECT_NEAR (fresh.binDb (c.bin), full, 0.05f);
        EXPECT_NEAR (fresh.dbAt (f), full, 0.05f);
        EXPECT_NEAR (fresh.maxDbInRange (f * 0.8f, f * 1.25f), full, 0.05f);
        EXPECT_TRUE (fresh.showsSpectrum());

        // Far from the tone the Hann window keeps the leakage low.
        EXPECT_LT (fresh.binDb (c.bin * 4), -80.0f);
    }
}

TEST_F (SpectrumAnalyserTest, SilenceAndAStoppedHostFadeOutAtOnePointSixDbPerFrameThenReportOnce)
{
    for (const bool pushSilence : { false, true })
    {
        SCOPED_TRACE (pushSilence ? "zeros pushed" : "nothing pushed");
        SpectrumAnalyser fresh;
        AnalyserFifo ring;
        for (int k = 0; k < 40; ++k)
        {
            for (float s : sine (1500.0f, 48000.0, 2048, 1.0f, 2048 * k))
                ring.push (s);
            fresh.update (ring, 48000.0);
        }
        const int peakBin = 64; // 1500 Hz at 48 kHz, the loudest bin
        const float start = fresh.binDb (peakBin);
        float previous = start;
        ASSERT_GT (start, 5.0f);

        int trueFrames = 0, frames = 0;
        bool lastResult = true;
        while (frames < 200)
        {
            if (pushSilence)
                for (int i = 0; i < 1600; ++i)
                    ring.push (0.0f);
            lastResult = fresh.update (ring, 48000.0);
            ++frames;
            if (! lastResult)
                break;
            ++trueFrames;
            const float now = fresh.binDb (peakBin);
            if (now > -96.0f)
            {
                EXPECT_NEAR (previous - now, 1.6f, 1e-3f) << "frame " << frames;
            }
            previous = now;
        }

        // From about +6 dB down past -95 dB at 1.6 dB per frame (about 2 s at
        // 30 frames a second), the last of these frames reporting the fade-out.
        EXPECT_FALSE (lastResult);
        EXPECT_EQ (trueFrames, (int) std::ceil ((start + 95.0f) / 1.6f));
        EXPECT_EQ (fresh.binDb (peakBin), -96.0f);
        EXPECT_FALSE (fresh.showsSpectrum());
        EXPECT_FALSE (fresh.update (ring, 48000.0));
    }
}

TEST_F (SpectrumAnalyserTest, OnlyTheLastSamplesOfALongFrameEnterTheTransform)
{
    // 4096 samples in one frame: a tone at bin 100 first, then one at bin 300.
    auto samples = sine (100.0f * 48000.0f / 2048.0f, 48000.0, 4096);
    const auto late = sine (300.0f * 48000.0f / 2048.0f, 48000.0, 2048);
    std::copy (late.begin(), late.end(), samples.begin() + 2048);
    frame (samples);

    EXPECT_GT (analyser.binDb (300), -40.0f);
    EXPECT_LT (analyser.binDb (100), -90.0f);
}

TEST_F (SpectrumAnalyserTest, WhiteNoiseDrawsAsALineRisingFourAndAHalfDbPerOctave)
{
    std::mt19937 rng (7);
    std::normal_distribution<float> noise (0.0f, 0.05f);
    std::vector<float> block (1600);
    for (int k = 0; k < 120; ++k)
    {
        for (auto& s : block)
            s = noise (rng);
        frame (block);
    }

    const auto points = buildPoints();
    ASSERT_EQ (points.size(), 390u);
    EXPECT_FLOAT_EQ (points.front().x, 0.0f);
    EXPECT_FLOAT_EQ (points.back().x, 1167.0f);

    // Mean height of the line over an octave, in the line's own dB.
    const auto meanDb = [&points] (float f1, float f2, bool tilted)
    {
        double sum = 0.0;
        int n = 0;
        for (const auto& p : points)
        {
            const float f = frequencyAtX (p.x);
            if (f < f1 || f >= f2)
                continue;
            const float t = (kArea.getBottom() - p.y) / kArea.getHeight();
            sum += tilted ? t * 78.0f - 84.0f : untiltedDb (p);
            ++n;
        }
        return (float) (sum / n);
    };

    // The line rises by the tilt: four octaves apart, about 18 dB.
    const float low = meanDb (250.0f, 500.0f, true);
    const float high = meanDb (4000.0f, 8000.0f, true);
    EXPECT_NEAR ((high - low) / 4.0f, 4.5f, 1.0f);

    // With the tilt taken out the noise is about flat: the maximum over the
    // wider high spans adds a little, never the tilt's 18 dB.
    EXPECT_NEAR (meanDb (4000.0f, 8000.0f, false) - meanDb (250.0f, 500.0f, false), 0.0f, 4.0f);

    // Every point stays inside the area.
    for (const auto& p : points)
    {
        EXPECT_GE (p.y, kArea.getY());
        EXPECT_LE (p.y, kArea.getBottom());
    }
}

TEST_F (SpectrumAnalyserTest, AboveNyquistTheLineReadsTheFloorTiltedUpNotTheBottom)
{
    // At 32 kHz everything above 16 kHz is beyond the bins. Loud noise fills
    // the rest, so the top octave is the only place that reads -96 dB.
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> block (1600);
    for (int k = 0; k < 60; ++k)
    {
        for (auto& s : block)
            s = noise (rng);
        frame (block, 32000.0);
    }

    const auto points = buildPoints();
    const float nyquistX = xForFrequency (16000.0f);
    int checked = 0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto& p = points[i];
        // Two smoothing passes reach two points: stay clear of the edge.
        if (p.x - 1.5f < nyquistX + 6.0f)
            continue;
        const float t = (-96.0f + SpectrumAnalyser::tiltDb (frequencyAtX (p.x)) + 84.0f) / 78.0f;
        const float expected = kArea.getBottom() - kArea.getHeight() * t;
        EXPECT_NEAR (p.y, expected, 1.0f) << "x " << p.x;
        EXPECT_LT (p.y, kArea.getBottom() - 25.0f) << "x " << p.x; // above the bottom of the area
        ++checked;
    }
    EXPECT_GE (checked, 8);

    // The last point (19.9 kHz): -96 + 19.4 dB of tilt is about y 296.
    EXPECT_NEAR (points.back().y, 296.4f, 1.5f);
}

TEST_F (SpectrumAnalyserTest, LowEndStepsBetweenBinsAreInterpolatedAtTheirMiddle)
{
    // At 44.1 kHz one bin is 21.5 Hz: near 40 Hz a 3-pixel step spans about 2 Hz.
    const double sr = 44100.0;
    for (int k = 0; k < 30; ++k)
    {
        for (float s : sine (2.0f * (float) sr / 2048.0f, sr, 1600, 1.0f, 1600 * k))
            fifo.push (s);
        analyser.update (fifo, sr);
    }
    const float binHz = (float) sr / 2048.0f;
    const float f1 = 2.3f * binHz, f2 = 2.4f * binHz;
    const float p = std::sqrt (f1 * f2) / binHz;
    const float expected = analyser.binDb (2) + (analyser.binDb (3) - analyser.binDb (2)) * (p - 2.0f);
    EXPECT_NEAR (analyser.maxDbInRange (f1, f2), expected, 1e-3f);
    EXPECT_NEAR (analyser.dbAt (2.0f * binHz), analyser.binDb (2), 1e-4f);

    // A wide span takes its loudest bin.
    EXPECT_FLOAT_EQ (analyser.maxDbInRange (0.5f * binHz, 6.5f * binHz), analyser.binDb (2));
}

TEST_F (SpectrumAnalyserTest, HostileSamplesDrawNothingWrong)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float huge = std::numeric_limits<float>::max();

    struct Case { const char* name; std::function<float (int)> sample; };
    const Case cases[] {
        { "NaN", [] (int) { return nan; } },
        { "+Inf and -Inf", [] (int i) { return i % 2 == 0 ? inf : -inf; } },
        { "NaN amid a tone", [] (int i) { return i % 97 == 0 ? nan : std::sin (0.3f * (float) i); } },
        { "largest floats", [] (int i) { return i % 2 == 0 ? huge : -huge; } },
        { "1e30 spikes", [] (int i) { return i % 512 == 0 ? 1e30f : 0.0f; } },
        { "DC of 1e36 (the transform overflows)", [] (int) { return 1e36f; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SpectrumAnalyser fresh;
        AnalyserFifo ring;
        for (int k = 0; k < 5; ++k)
        {
            for (int i = 0; i < 2048; ++i)
                ring.push (c.sample (i));
            fresh.update (ring, 48000.0);
        }

        for (int bin = 0; bin < SpectrumAnalyser::kNumBins; ++bin)
            ASSERT_TRUE (std::isfinite (fresh.binDb (bin))) << "bin " << bin;

        std::vector<juce::Point<float>> points;
        points.reserve (512);
        fresh.buildPoints (kArea, frequencyAtX, points);
        for (const auto& p : points)
        {
            ASSERT_TRUE (std::isfinite (p.x) && std::isfinite (p.y));
            ASSERT_GE (p.y, kArea.getY());
            ASSERT_LE (p.y, kArea.getBottom());
        }
        juce::Path line, fill;
        SpectrumAnalyser::buildPaths (points, 1168.0f, 322.0f, line, fill);
        const auto bounds = fill.getBounds();
        EXPECT_TRUE (std::isfinite (bounds.getWidth()) && std::isfinite (bounds.getHeight()));

        // Once the signal stops the spectrum fades out as from a loud tone:
        // from the ceiling at 1.6 dB per frame, within 2.5 seconds.
        int frames = 0;
        while (fresh.update (ring, 48000.0) && frames < 400)
            ++frames;
        EXPECT_LE (frames, (int) std::ceil ((SpectrumAnalyser::kCeilingDb + 95.0f) / 1.6f));
        EXPECT_FALSE (fresh.showsSpectrum());
    }
}

TEST_F (SpectrumAnalyserTest, PathsFollowThePointsAndStayEmptyWithFewerThanThree)
{
    juce::Path line, fill;
    std::vector<juce::Point<float>> points { { 0.0f, 100.0f }, { 3.0f, 120.0f } };
    SpectrumAnalyser::buildPaths (points, 1168.0f, 322.0f, line, fill);
    EXPECT_TRUE (line.isEmpty());
    EXPECT_TRUE (fill.isEmpty());

    for (int i = 0; i < 10; ++i)
        frame (sine (1000.0f, 48000.0, 1600, 0.5f, 1600 * i));
    points = buildPoints();
    SpectrumAnalyser::buildPaths (points, 1168.0f, 322.0f, line, fill);
    EXPECT_FLOAT_EQ (line.getBounds().getX(), 0.0f);
    EXPECT_FLOAT_EQ (line.getBounds().getRight(), 1167.0f);
    EXPECT_FLOAT_EQ (fill.getBounds().getBottom(), std::max (322.0f, line.getBounds().getBottom()));
    EXPECT_FLOAT_EQ (fill.getBounds().getRight(), 1168.0f);
    // The tone's peak near 1 kHz (x about 661) is the line's highest point.
    float topX = 0.0f, topY = 1e9f;
    for (const auto& p : points)
        if (p.y < topY)
            topY = p.y, topX = p.x;
    EXPECT_NEAR (topX, xForFrequency (1000.0f), 4.0f);
}

TEST_F (SpectrumAnalyserTest, AFrameAllocatesNothing)
{
    std::vector<juce::Point<float>> points;
    points.reserve (512);
    const std::function<float (float)> mapping (frequencyAtX);
    juce::Path line, fill;
    const auto block = sine (997.0f, 48000.0, 1600, 0.7f);

    // Warm-up: the paths reach their size.
    for (int k = 0; k < 3; ++k)
    {
        frame (block);
        analyser.buildPoints (kArea, mapping, points);
        SpectrumAnalyser::buildPaths (points, 1168.0f, 322.0f, line, fill);
    }

    for (float s : block)
        fifo.push (s);
    velmora::robustness::RealtimeCounts counts;
    {
        velmora::robustness::ScopedRealtimeTrap trap;
        analyser.update (fifo, 48000.0);
        analyser.buildPoints (kArea, mapping, points);
        SpectrumAnalyser::buildPaths (points, 1168.0f, 322.0f, line, fill);
        counts = trap.counts();
    }
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.deallocations, 0);
}
