// The EQ graph's model: coordinate mappings, node and handle positions, the
// automatic dB range and its easing, the enabled total, and the frames on
// which the graph asks to be repainted.

#include "tests/robustness/RealtimeTrap.h"
#include "tests/ui/graph/GraphTestSupport.h"

#include <cmath>

using velmora::ui::EqGraph;

namespace
{
using GraphModel = velmora::test::GraphFixture;

constexpr float kPixelsPerOctave = 1168.0f / 9.9657842847f; // 117.20

TEST_F (GraphModel, AxisMappings)
{
    struct Case { float hz, x; };
    const Case cases[] {
        { 20.0f, 0.0f }, { 1000.0f, 661.466f }, { 20000.0f, 1168.0f },
        { 5.0f, 0.0f }, { 96000.0f, 1168.0f }, // clamped to the axis
        { 40.0f, kPixelsPerOctave },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hz);
        EXPECT_NEAR (EqGraph::xForFrequency (c.hz), c.x, 0.01f);
    }
    EXPECT_NEAR (EqGraph::frequencyAtX (661.466f), 1000.0f, 0.05f);
    EXPECT_NEAR (EqGraph::frequencyAtX (-kPixelsPerOctave), 10.0f, 0.01f); // not clamped

    // The flat range: +9 at the top of the plot, -6 at its bottom.
    EXPECT_FLOAT_EQ (graph.getTopDb(), 9.0f);
    EXPECT_FLOAT_EQ (graph.getBottomDb(), -6.0f);
    EXPECT_FLOAT_EQ (graph.yForDb (9.0f), 40.0f);
    EXPECT_FLOAT_EQ (graph.yForDb (-6.0f), 322.0f);
    EXPECT_NEAR (graph.dbAtY (graph.yForDb (2.5f)), 2.5f, 1.0e-5f);
    EXPECT_FLOAT_EQ (graph.pixelsPerDb(), 282.0f / 15.0f);
}

TEST_F (GraphModel, RangeFollowsTheEnabledCurves)
{
    struct Setting { int band; float hz, gain; bool on; };
    struct Case { std::vector<Setting> bands; float top, bottom; const char* what; };
    const Case cases[] {
        { {}, 9.0f, -6.0f, "all flat" },
        { { { 2, 1000.0f, 18.0f, true } }, 18.0f, -6.0f, "+18 dB bell" },
        { { { 2, 1000.0f, -12.0f, true } }, 9.0f, -12.0f, "-12 dB bell" },
        { { { 2, 1000.0f, 4.0f, true } }, 9.0f, -6.0f, "+4 dB bell stays in the smallest range" },
        { { { 2, 1000.0f, 12.0f, true } }, 15.0f, -6.0f, "+12 dB: 3 x ceil (14 / 3)" },
        { { { 2, 1000.0f, -7.5f, true } }, 9.0f, -12.0f, "-7.5 dB: 3 x floor (-9.5 / 3)" },
        { { { 2, 1000.0f, 8.0f, true }, { 3, 1000.0f, 8.0f, true } }, 15.0f, -6.0f,
          "two +8 bells in parallel reach +12.1 (1 + 2 x 1.512)" },
        { { { 2, 1000.0f, 8.0f, true }, { 3, 1000.0f, 8.0f, false } }, 12.0f, -6.0f, "a disabled band adds nothing" },
        { { { 2, 1000.0f, 18.0f, false } }, 9.0f, -6.0f, "a disabled band does not widen" },
        { { { 0, 100.0f, 12.0f, true } }, 15.0f, -6.0f, "+12 dB low shelf" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (int band = 0; band < 5; ++band)
        {
            setPlain (band, "gain", 0.0f);
            setPlain (band, "on", 1.0f);
        }
        for (const auto& s : c.bands)
        {
            setPlain (s.band, "freq", s.hz);
            setPlain (s.band, "gain", s.gain);
            setPlain (s.band, "on", s.on ? 1.0f : 0.0f);
        }
        settle();
        EXPECT_FLOAT_EQ (graph.getTopDb(), c.top);
        EXPECT_FLOAT_EQ (graph.getBottomDb(), c.bottom);
    }
}

TEST_F (GraphModel, RangeEasesWithItsTimeConstant)
{
    setPlain (2, "gain", 18.0f);
    graph.tick (0.033f);
    EXPECT_NEAR (graph.getTopDb(), 9.0f + 9.0f * (1.0f - std::exp (-0.033f / 0.09f)), 1.0e-4f);
    EXPECT_FLOAT_EQ (graph.getBottomDb(), -6.0f);

    // Within 0.6 s it is there (snapped once closer than 0.01 dB).
    settle (19);
    EXPECT_FLOAT_EQ (graph.getTopDb(), 18.0f);
}

TEST_F (GraphModel, NodeAndHandlePositions)
{
    setPlain (2, "freq", 1000.0f);
    setPlain (2, "gain", 3.0f);
    setPlain (2, "q", 0.707f);
    setPlain (0, "freq", 100.0f);
    setPlain (0, "gain", 12.0f); // the range becomes -6..+15
    setPlain (4, "freq", 20000.0f);
    setPlain (4, "q", 0.1f);
    settle();
    ASSERT_FLOAT_EQ (graph.getTopDb(), 15.0f);
    const float ppd = 282.0f / 21.0f;

    // A bell sits at its gain.
    const auto bell = graph.nodePosition (2);
    EXPECT_NEAR (bell.x, 661.466f, 0.01f);
    EXPECT_NEAR (bell.y, 40.0f + (15.0f - 3.0f) * ppd, 0.01f);

    // A shelf sits at half its gain.
    const auto shelf = graph.nodePosition (0);
    EXPECT_NEAR (shelf.x, EqGraph::xForFrequency (100.0f), 0.01f);
    EXPECT_NEAR (shelf.y, 40.0f + (15.0f - 6.0f) * ppd, 0.01f);

    // Handles 1.1 / (2 Q) octaves either side, on the node's row.
    const float offset = 1.1f / (2.0f * 0.707f);
    EXPECT_NEAR (graph.handleOffset (2), offset, 1.0e-4f);
    const auto lower = graph.handlePosition (2, false), upper = graph.handlePosition (2, true);
    EXPECT_NEAR (lower.x, bell.x - offset * kPixelsPerOctave, 0.02f);
    EXPECT_NEAR (upper.x, bell.x + offset * kPixelsPerOctave, 0.02f);
    EXPECT_FLOAT_EQ (lower.y, bell.y);
    EXPECT_FLOAT_EQ (upper.y, bell.y);

    // At the ends of the axis the handles stop 8 pixels inside, the nodes 20
    // (their outer ring), while the value's place is the axis' end.
    EXPECT_FLOAT_EQ (graph.handlePosition (4, true).x, 1160.0f);
    EXPECT_NEAR (graph.handleOffset (4), 5.5f, 1.0e-5f);
    EXPECT_FLOAT_EQ (graph.nodePosition (4).x, 1148.0f);
    EXPECT_FLOAT_EQ (graph.nodeValuePosition (4).x, 1168.0f);
    setPlain (0, "freq", 20.0f);
    EXPECT_FLOAT_EQ (graph.handlePosition (0, false).x, 8.0f);
    EXPECT_FLOAT_EQ (graph.nodePosition (0).x, 20.0f);
    EXPECT_FLOAT_EQ (graph.nodeValuePosition (0).x, 0.0f);
    EXPECT_FLOAT_EQ (graph.nodePosition (0).y, graph.nodeValuePosition (0).y);
}

TEST_F (GraphModel, RepaintsOnlyWhenSomethingMoved)
{
    settle();
    const int settled = graph.getRepaintRequestCount();
    settle (30);
    EXPECT_EQ (graph.getRepaintRequestCount(), settled) << "idle frames repaint nothing";

    // A parameter change repaints on the next frame, and the range easing
    // until it has settled; then the graph is still again.
    setPlain (1, "gain", 15.0f);
    graph.tick (0.033f);
    EXPECT_EQ (graph.getRepaintRequestCount(), settled + 1);
    settle();
    const int eased = graph.getRepaintRequestCount();
    EXPECT_GT (eased, settled + 5);
    settle (30);
    EXPECT_EQ (graph.getRepaintRequestCount(), eased);

    // A move of less than the watch tolerance is not a change.
    auto& q = parameter (3, "q");
    q.setValueNotifyingHost (q.getValue() + 5.0e-8f);
    settle (3);
    EXPECT_EQ (graph.getRepaintRequestCount(), eased);

    // The sample rate is watched too; half a hertz is within tolerance.
    processor.sampleRate.store (48000.4);
    settle (3);
    EXPECT_EQ (graph.getRepaintRequestCount(), eased);
    processor.sampleRate.store (44100.0);
    settle (3);
    EXPECT_EQ (graph.getRepaintRequestCount(), eased + 1);

    // Type, channel and drive mode are watched as well.
    setPlain (2, "type", 5.0f);
    settle (3);
    EXPECT_EQ (graph.getRepaintRequestCount(), eased + 2);

    // Hovering the same place twice repaints once.
    const auto node = graph.nodePosition (3);
    graph.mouseMove (event (node, {}));
    graph.mouseMove (event (node + juce::Point<float> (1.0f, 0.0f), {}));
    EXPECT_EQ (graph.getRepaintRequestCount(), eased + 3);
}

TEST_F (GraphModel, FramesAllocateNothing)
{
    // Curves rebuilt on a change, then the range easing frame by frame: the
    // paths are refilled in place. (The parameter writes stay outside the
    // trap: they are the host's, not the graph's.)
    for (const auto& [field, value] : { std::pair { "gain", 18.0f }, std::pair { "q", 4.0f } })
    {
        SCOPED_TRACE (field);
        setPlain (2, field, value);
        velmora::robustness::ScopedRealtimeTrap trap;
        settle (30);
        EXPECT_EQ (trap.counts().allocations, 0);
    }
    EXPECT_FLOAT_EQ (graph.getTopDb(), 18.0f);
}

TEST_F (GraphModel, CurvesSurviveAnyRateAndQ)
{
    // A sample rate of 0 draws as 48 kHz; a rate below 40 kHz leaves the top
    // of the axis above Nyquist; the smallest Q is drawn. None of these may
    // leave the range anything but finite and within its limits.
    setPlain (4, "gain", 18.0f);
    setPlain (4, "freq", 20000.0f);
    setPlain (2, "q", 0.1f);
    setPlain (2, "gain", -12.0f);
    for (const double rate : { 0.0, -1.0, 22050.0, 44100.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        processor.sampleRate.store (rate);
        settle();
        EXPECT_FLOAT_EQ (graph.getTopDb(), 18.0f);
        EXPECT_FLOAT_EQ (graph.getBottomDb(), -12.0f);
    }
}

TEST_F (GraphModel, DisplayFilterMatchesTheCookbookResponse)
{
    // A bell's magnitude at its own centre is its gain; at DC and Nyquist
    // it is 0 dB. Low shelf: the gain at DC; high shelf: at Nyquist.
    const double fs = 48000.0, w0 = 2.0 * juce::MathConstants<double>::pi * 1000.0 / fs;
    const double A = std::pow (10.0, 6.0 / 40.0), alpha = std::sin (w0) / (2.0 * 1.0);
    const double a0 = 1.0 + alpha / A;
    EqGraph::Biquad bell { (1.0 + alpha * A) / a0, -2.0 * std::cos (w0) / a0, (1.0 - alpha * A) / a0,
                           -2.0 * std::cos (w0) / a0, (1.0 - alpha / A) / a0 };
    EXPECT_NEAR (bell.magnitudeDb (w0), 6.0, 1.0e-9);
    EXPECT_NEAR (bell.magnitudeDb (0.0), 0.0, 1.0e-9);
    EXPECT_NEAR (bell.magnitudeDb (juce::MathConstants<double>::pi), 0.0, 1.0e-9);

    // The identity reads 0 dB everywhere; a zero numerator reads the floor.
    EXPECT_NEAR (EqGraph::Biquad {}.magnitudeDb (1.0), 0.0, 1.0e-12);
    EXPECT_NEAR ((EqGraph::Biquad { 0, 0, 0, 0, 0 }.magnitudeDb (1.0)), -240.0, 1.0e-9);
}

TEST_F (GraphModel, EachBandDrawsItsOwnShapeAndTheTotalCombinesTheEnabledOnes)
{
    // Curve point 331 stands at x 662 (about 1 kHz); every band below sits
    // exactly there, so its node frequency is one of the curve's points.
    constexpr int kCentre = 331, kLow = 0, kHigh = 585;
    const float centreHz = EqGraph::frequencyAtX (2.0f * kCentre);
    const int nyquistPoint = (int) std::ceil (EqGraph::xForFrequency (11025.0f) / 2.0f);

    struct Setting { int band; float gain; bool on; };
    struct Check { int band; int point; float db, tolerance; }; // band -1: the total
    struct Case { double rate; std::vector<Setting> bands; std::vector<Check> checks; const char* what; };
    const Case cases[] {
        { 48000.0, { { 2, 12.0f, true } },
          { { 2, kCentre, 12.0f, 0.02f }, { 2, kLow, 0.0f, 0.05f }, { 2, kHigh, 0.0f, 0.1f }, { -1, kCentre, 12.0f, 0.02f } },
          "a bell reaches its gain at its frequency and 0 dB far from it" },
        { 48000.0, { { 2, -9.0f, true } }, { { 2, kCentre, -9.0f, 0.02f }, { 2, kLow, 0.0f, 0.05f } }, "a cut" },
        { 48000.0, { { 0, 12.0f, true } },
          { { 0, kLow, 12.0f, 0.1f }, { 0, kCentre, 6.0f, 0.02f }, { 0, kHigh, 0.0f, 0.1f } },
          "a low shelf lifts the lows, half its gain at the corner" },
        { 48000.0, { { 4, 12.0f, true } },
          { { 4, kLow, 0.0f, 0.1f }, { 4, kCentre, 6.0f, 0.02f }, { 4, kHigh, 12.0f, 0.2f } },
          "a high shelf lifts the highs, half its gain at the corner" },
        { 22050.0, { { 4, 12.0f, true } },
          { { 4, nyquistPoint - 2, 12.0f, 0.3f }, { 4, nyquistPoint, 0.0f, 0.0f }, { 4, kHigh, 0.0f, 0.0f },
            { -1, kHigh, 0.0f, 0.0f } },
          "points above Nyquist read 0 dB" },
        { 48000.0, { { 1, 6.0f, true }, { 2, 6.0f, true } }, { { -1, kCentre, 9.51f, 0.03f } },
          "two enabled bells add their deltas, not their dB: 1 + 2 x 0.995" },
        { 48000.0, { { 1, 6.0f, false }, { 2, 6.0f, true } },
          { { -1, kCentre, 6.0f, 0.02f }, { 1, kCentre, 6.0f, 0.02f } },
          "a disabled band keeps its own curve but adds nothing to the total" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        processor.sampleRate.store (c.rate);
        for (int band = 0; band < 5; ++band)
        {
            setPlain (band, "gain", 0.0f);
            setPlain (band, "on", 1.0f);
            setPlain (band, "q", 0.71f);
            setPlain (band, "freq", centreHz);
        }
        for (const auto& s : c.bands)
        {
            setPlain (s.band, "gain", s.gain);
            setPlain (s.band, "on", s.on ? 1.0f : 0.0f);
        }
        settle (2);
        for (const auto& check : c.checks)
        {
            SCOPED_TRACE (check.point);
            const float db = check.band < 0 ? graph.getTotalDb (check.point) : graph.getBandDb (check.band, check.point);
            EXPECT_NEAR (db, check.db, check.tolerance) << "band " << check.band;
        }
    }
}
} // namespace
