// The graph's total curve against what the processor does: sines run through
// processBlock with every band Clean, and the measured gain at a curve
// point's frequency is what the total curve shows there. The bands run in
// parallel on the same input, so overlapping bands do not add up in dB.

#include "tests/dsp/EngineTestSupport.h"
#include "tests/plugin/ProcessorTestSupport.h"
#include "tests/ui/graph/GraphTestSupport.h"

#include <cmath>
#include <vector>

using velmora::ui::EqGraph;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kClean = 10;

class TotalCurve : public velmora::test::GraphFixture
{
protected:
    TotalCurve() { processor.prepareToPlay (kRate, kBlock); }
    ~TotalCurve() override { processor.releaseResources(); }

    // Through the parameter's listeners, which the processor's store follows.
    void set (int band, const char* field, float value)
    {
        velmora::test::setPlainValue (processor, velmora::params::bandId (band, field), value);
    }

    // The curve point nearest to a frequency, and that point's own frequency.
    static int pointNear (double hz) { return juce::roundToInt (EqGraph::xForFrequency ((float) hz) / 2.0f); }
    static double pointHz (int k) { return 20.0 * std::pow (1000.0, juce::jmin (2 * k, 1168) / 1168.0); }

    // Output over input of a sine at hz through processBlock, in dB, once
    // the smoothers and filters have settled.
    double measuredGainDb (double hz)
    {
        constexpr int kLength = 36000, kWindow = 16384;
        constexpr double kAmplitude = 0.25;

        const auto sine = velmora::dsp::test::makeSine (hz, kAmplitude, kLength, kRate);
        juce::AudioBuffer<float> buffer (2, kLength);
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, sine.data(), kLength);
        velmora::test::processInBlocks (processor, buffer, kBlock);

        double gainDb[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            const std::vector<float> out (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + kLength);
            gainDb[ch] = velmora::dsp::test::toDb (
                velmora::dsp::test::toneAmplitude (out, kLength - kWindow, kWindow, hz, kRate) / kAmplitude);
        }
        EXPECT_NEAR (gainDb[0], gainDb[1], 1.0e-3) << "a centred signal meets both channels alike";
        return gainDb[0];
    }
};

TEST_F (TotalCurve, DrawnTotalIsTheMeasuredGainOfTheBandsTogether)
{
    struct Band { int band; float hz, gain, q; bool on; };
    struct Case { std::vector<Band> bands; std::vector<double> probes; double centreHz, centreDb; const char* what; };
    const double bellHz = pointHz (pointNear (1000.0));
    const Case cases[] {
        { { { 1, (float) bellHz, 12.0f, 0.71f, true }, { 2, (float) bellHz, 12.0f, 0.71f, true } },
          { 100.0, 400.0, 2500.0, 10000.0 }, bellHz, 16.9, "two +12 dB bells at 1 kHz" },
        { { { 0, 120.0f, 9.0f, 0.71f, true }, { 1, 100.0f, -6.0f, 0.71f, true } },
          { 25.0, 50.0, 200.0, 1000.0 }, pointHz (pointNear (100.0)), 4.2,
          "+9 dB low shelf under a -6 dB bell at 100 Hz" },
        { { { 3, 8000.0f, 6.0f, 0.71f, true }, { 4, 6000.0f, 6.0f, 0.71f, true } },
          { 1000.0, 4000.0, 12000.0, 19000.0 }, pointHz (pointNear (8000.0)), 8.5,
          "+6 dB high shelf with a +6 dB bell at 8 kHz" },
        { { { 1, (float) bellHz, -12.0f, 1.0f, true }, { 2, (float) bellHz, -12.0f, 1.0f, true } },
          { 200.0, 500.0, 2000.0, 5000.0 }, bellHz, -6.0, "two -12 dB bells: the deltas overshoot the input" },
        { { { 0, 40.0f, 6.0f, 0.71f, true }, { 2, (float) bellHz, -6.0f, 2.0f, true }, { 4, 15000.0f, 4.0f, 0.71f, true } },
          { 25.0, 200.0, 600.0, 3000.0, 19000.0 }, bellHz, -6.0, "separate bands" },
        { { { 1, (float) bellHz, 12.0f, 0.71f, false }, { 2, (float) bellHz, 6.0f, 1.0f, true },
            { 3, 3000.0f, 0.0f, 4.0f, true } },
          { 300.0, 3000.0 }, bellHz, 6.0, "a band that is off, and one on at 0 dB, add nothing" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (int band = 0; band < 5; ++band)
        {
            set (band, "on", 1.0f);
            set (band, "gain", 0.0f);
            set (band, "type", (float) kClean);
        }
        for (const auto& b : c.bands)
        {
            set (b.band, "freq", b.hz);
            set (b.band, "gain", b.gain);
            set (b.band, "q", b.q);
            set (b.band, "on", b.on ? 1.0f : 0.0f);
        }
        settle (2);

        // Where the bands meet, the gain the listener heard.
        const int centre = pointNear (c.centreHz);
        EXPECT_NEAR (measuredGainDb (pointHz (centre)), c.centreDb, 0.1) << "the engine itself";

        auto probes = c.probes;
        probes.push_back (c.centreHz);
        for (const double hz : probes)
        {
            const int k = pointNear (hz);
            SCOPED_TRACE (pointHz (k));
            EXPECT_NEAR (graph.getTotalDb (k), measuredGainDb (pointHz (k)), 0.3) << "curve point " << k;
        }
    }
}
} // namespace
