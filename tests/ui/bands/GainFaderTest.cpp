// The band gain fader: drag, wheel, fine and reset laws with their gestures,
// the scale and bar geometry, the embers, the repaint tolerances and the
// picture.

#include <gtest/gtest.h>

#include "tests/ui/GestureRecorder.h"
#include "tests/ui/bands/BandsTestSupport.h"
#include "ui/controls/ParameterBinding.h"
#include "ui/Theme.h"
#include "ui/bands/GainFader.h"

#include <memory>
#include <utility>

using velmora::test::GestureRecorder;
using velmora::ui::BandDisplay;
using velmora::ui::GainFader;

namespace
{
// The deltaY of one wheel notch on this platform: one step of the wheel law.
constexpr float kNotch = velmora::ui::ParameterBinding::kWheelNotch;


// The modifiers of a JUCE mouse event include the button held, so the Shift, Ctrl and Alt variants
// carry the left button as well.
const juce::ModifierKeys leftButton = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys withShift { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier };
const juce::ModifierKeys withCtrl { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier };
const juce::ModifierKeys withAlt { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier };

// Calls the fader's mouse handlers directly with made-up events, so no window is needed. The fader
// sits on band index 1, whose gain is recorded as "b2_gain". The member order matters: the
// processor comes first because the parameter reference, the fader and the recorder depend on it,
// and the recorder is ready before the constructor body creates the fader.
class GainFaderTest : public ::testing::Test
{
protected:
    GainFaderTest()
        : gain (velmora::test::bandParameter (processor, 1, "gain"))
    {
        fader = std::make_unique<GainFader> (gain, 1);
        fader->setSize (166, 174);
    }

    // Events carry the position of the press as well as the current one, and pressY supplies it.
    // The x is fixed at 30, on the rail.
    juce::MouseEvent at (float y, juce::ModifierKeys mods = leftButton, bool dragged = false)
    {
        return velmora::test::makeMouseEvent (*fader, { 30.0f, y }, { 30.0f, pressY }, mods, dragged);
    }

    void press (float y, juce::ModifierKeys mods = leftButton)
    {
        // Stored before the event is made, because at() reads it; the other way round the event
        // would name the previous press as its origin.
        pressY = y;
        fader->mouseDown (at (y, mods));
    }
    void dragTo (float y, juce::ModifierKeys mods = leftButton) { fader->mouseDrag (at (y, mods, true)); }
    // A release carries no modifiers at all, since the button is already up.
    void release (float y) { fader->mouseUp (at (y, juce::ModifierKeys())); }
    void wheel (float deltaY, bool reversed = false, juce::ModifierKeys mods = {})
    {
        fader->mouseWheelMove (at (90.0f, mods), velmora::test::wheelOf (deltaY, reversed));
    }

    float gainDb() const { return velmora::test::plainOf (gain); }
    const GestureRecorder::Record& gestures() const { return log.of ("b2_gain"); }

    VelmoraProcessor processor;
    juce::RangedAudioParameter& gain;
    std::unique_ptr<GainFader> fader;
    GestureRecorder log { processor };
    float pressY = 0.0f;
};

TEST_F (GainFaderTest, DragIsRelativeAtEighteenPixelsPerDecibel)
{
    struct Step { float dy; juce::ModifierKeys mods; };
    struct Case { const char* name; float start; std::vector<Step> steps; float expected; };
    // The normal law is 18 px per decibel and the fine law a fifth of that, so 36 px give 2 dB or
    // 0.4 dB. With Shift pressed midway, the first 18 px give 1 dB and the next 18 give 0.2,
    // together 1.2. Past the top, 10 dB plus 400 px stops at 18, and 18 px back give 17 at once:
    // the overshoot is not stored up and need not be undone.
    const Case cases[] {
        { "36 px up", 0.0f, { { -36.0f, leftButton } }, 2.0f },
        { "36 px up in four moves", 0.0f, { { -9.0f, leftButton }, { -9.0f, leftButton }, { -9.0f, leftButton }, { -9.0f, leftButton } }, 2.0f },
        { "36 px up with Shift", 0.0f, { { -36.0f, withShift } }, 0.4f },
        { "36 px up with Ctrl", 0.0f, { { -36.0f, withCtrl } }, 0.4f },
        { "Shift pressed mid-drag", 0.0f, { { -18.0f, leftButton }, { -18.0f, withShift } }, 1.2f },
        { "54 px down from +6", 6.0f, { { 54.0f, leftButton } }, 3.0f },
        { "past the top, then back", 10.0f, { { -400.0f, leftButton }, { 18.0f, leftButton } }, 17.0f },
        { "past the bottom", 0.0f, { { 1000.0f, leftButton } }, -12.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        velmora::test::setPlain (gain, c.start);
        // Cleared after the start value is set, so that the record holds the drag alone.
        log.clear();
        float y = 90.0f;
        press (y, c.steps.front().mods);
        EXPECT_TRUE (fader->isDragging());
        for (const auto& step : c.steps)
        {
            y += step.dy;
            dragTo (y, step.mods);
        }
        release (y);
        EXPECT_FALSE (fader->isDragging());
        EXPECT_NEAR (gainDb(), c.expected, 0.006f);
        // However many moves a drag has, the host sees one gesture, opened by the press and closed
        // by the release.
        EXPECT_EQ (gestures().begins, 1);
        EXPECT_EQ (gestures().ends, 1);
        EXPECT_TRUE (log.allGesturesClosed());
    }
}

// Fine mode is read from the event at hand and not latched at the press: a drag begun with Shift
// turns coarse on the first move without it, and the release, which has no modifiers, ends it too.
TEST_F (GainFaderTest, FineFollowsTheModifiersOfEachEvent)
{
    press (100.0f, withShift);
    EXPECT_TRUE (fader->isFine());
    dragTo (90.0f, leftButton);
    EXPECT_FALSE (fader->isFine());
    release (90.0f);
    EXPECT_FALSE (fader->isFine());
}

TEST_F (GainFaderTest, FineHintRepaintsWhenTheModeFlipsMidDrag)
{
    // Pinned at the top end, the value cannot move: only the mode changes.
    velmora::test::setPlain (gain, 18.0f);
    press (100.0f);
    // The repaints column compares a step with the one before it. Going from Shift to Ctrl stays
    // fine, so the hint does not change and no repaint is due.
    const struct { juce::ModifierKeys mods; bool fine; bool repaints; } steps[] {
        { leftButton, false, false }, { withShift, true, true }, { withCtrl, true, false }, { leftButton, false, true },
    };
    float y = 100.0f;
    for (const auto& step : steps)
    {
        const int before = fader->getRepaintRequests();
        // The moves go upwards, against the end of the range. Downward ones would change the gain
        // and repaint for that reason, hiding what is tested.
        dragTo (y -= 10.0f, step.mods);
        EXPECT_EQ (fader->isFine(), step.fine);
        EXPECT_EQ (fader->getRepaintRequests() > before, step.repaints);
    }
    release (y);
    EXPECT_NEAR (gainDb(), 18.0f, 0.006f);
}

TEST_F (GainFaderTest, WheelStepsHalfADecibelAsOneGesture)
{
    struct Case { float deltaY; bool reversed; juce::ModifierKeys mods; float change; };
    // One notch is 0.5 dB, or 0.1 dB with Shift or Ctrl, and a reversed wheel flips the sign. A
    // raw delta of 2.5 gives the same 1.5 dB as three notches. The last row asks for 0.000025 dB,
    // which must not even open a gesture, or the host would record a touch without a change.
    const Case cases[] {
        { kNotch, false, {}, 0.5f },
        { kNotch, false, juce::ModifierKeys::shiftModifier, 0.1f },
        { kNotch, false, juce::ModifierKeys::ctrlModifier, 0.1f },
        { kNotch * 3.0f, false, {}, 1.5f },
        { 2.5f, false, {}, 1.5f },
        { -kNotch, false, {}, -0.5f },
        { kNotch, true, {}, -0.5f },
        { kNotch * 0.00005f, false, {}, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.deltaY) + (c.reversed ? " reversed" : "") + " mods " + juce::String (c.mods.getRawFlags()));
        velmora::test::setPlain (gain, 3.0f);
        log.clear();
        wheel (c.deltaY, c.reversed, c.mods);
        EXPECT_NEAR (gainDb(), 3.0f + c.change, 0.006f);
        const int expectedGestures = c.change == 0.0f ? 0 : 1;
        EXPECT_EQ (gestures().begins, expectedGestures);
        EXPECT_EQ (gestures().ends, expectedGestures);
        EXPECT_TRUE (log.allGesturesClosed());
    }
}

TEST_F (GainFaderTest, WheelDuringADragJoinsItsGesture)
{
    press (90.0f);
    dragTo (72.0f); // +1 dB
    // The drag has to take over the wheel's change: 1 + 0.5 + 1 = 2.5 dB. If it kept its own old
    // value, the next move would wipe out the half decibel and end at 2. The open gesture must
    // also survive the wheel, hence no end yet.
    wheel (kNotch);  // +0.5 dB on the drag's own value
    EXPECT_EQ (gestures().ends, 0);
    dragTo (54.0f); // +1 dB more
    release (54.0f);
    EXPECT_NEAR (gainDb(), 2.5f, 0.006f);
    EXPECT_EQ (gestures().begins, 1);
    EXPECT_EQ (gestures().ends, 1);
    EXPECT_TRUE (log.allGesturesClosed());
}

TEST_F (GainFaderTest, WheelsAndDragsStopAtTheRangeEnds)
{
    velmora::test::setPlain (gain, 17.5f);
    wheel (2.0f);
    // Compared exactly, unlike values inside the range, because a step past the end must land on
    // the limit itself.
    EXPECT_FLOAT_EQ (gainDb(), 18.0f);
    velmora::test::setPlain (gain, -11.0f);
    wheel (-2.0f);
    EXPECT_FLOAT_EQ (gainDb(), -12.0f);
}

TEST_F (GainFaderTest, AltClickResetsInOneGestureWithoutADrag)
{
    velmora::test::setPlain (gain, 6.0f);
    log.clear();
    press (90.0f, withAlt);
    // The reset is a complete gesture of its own and opens no drag. The 50 px move that follows
    // would otherwise add almost 2.8 dB to the fresh zero.
    EXPECT_FALSE (fader->isDragging());
    dragTo (40.0f);
    release (40.0f);
    EXPECT_FLOAT_EQ (gainDb(), 0.0f);
    EXPECT_EQ (gestures().begins, 1);
    EXPECT_EQ (gestures().ends, 1);

    // Alt with a double-click does nothing more.
    fader->mouseDoubleClick (at (40.0f, withAlt));
    EXPECT_EQ (gestures().begins, 1);
    EXPECT_TRUE (log.allGesturesClosed());
}

TEST_F (GainFaderTest, DoubleClickSetsZeroAfterClosingTheOpenDrag)
{
    velmora::test::setPlain (gain, -4.0f);
    log.clear();
    press (90.0f);
    release (90.0f);
    press (90.0f); // the second click of the pair opens a drag again
    // Arrives while the second press still holds its gesture open. That gesture has to close
    // before the reset opens the next, because gestures on one parameter must not nest.
    fader->mouseDoubleClick (at (90.0f));
    EXPECT_FALSE (fader->isDragging());
    // The drag is already closed, so this release must add nothing; a second end would leave the
    // host with an end that has no begin.
    release (90.0f);
    EXPECT_FLOAT_EQ (gainDb(), 0.0f);
    EXPECT_EQ (gestures().begins, 3);
    EXPECT_EQ (gestures().ends, 3);
    EXPECT_TRUE (log.allGesturesClosed());

    // Two empty click gestures, then the reset as one complete gesture.
    EXPECT_EQ (gestures().log, "bebebve");
}

TEST_F (GainFaderTest, DestroyedMidDragClosesItsGesture)
{
    press (90.0f);
    dragTo (80.0f);
    // Destroying the fader has to end the open gesture, or the host would go on treating the gain
    // as held. The at(), press() and release() helpers use the fader and must not be called after
    // this line.
    fader.reset();
    EXPECT_EQ (gestures().begins, 1);
    EXPECT_EQ (gestures().ends, 1);
    EXPECT_TRUE (log.allGesturesClosed());
}

TEST_F (GainFaderTest, ClickWithoutMovementSendsAnEmptyGesture)
{
    press (90.0f);
    release (90.0f);
    EXPECT_EQ (gestures().begins, 1);
    // The gesture opens at the press, before it is known whether the pointer will move. A plain
    // click therefore sends a begin and an end but no value, so it cannot alter the gain.
    EXPECT_EQ (gestures().values, 0);
    EXPECT_EQ (gestures().ends, 1);
}

TEST (GainFaderGeometry, ScaleAndBarLevels)
{
    struct Y { float dB, y; };
    // The scale is linear at 5 px per decibel around y 101 for 0 dB: +6 gives 101 - 30 = 71. A
    // drag needs 18 px per decibel, so the handle travels more slowly than the pointer.
    for (const auto& c : { Y { 18.0f, 11.0f }, Y { 0.0f, 101.0f }, Y { -12.0f, 161.0f }, Y { 6.0f, 71.0f } })
        EXPECT_NEAR (GainFader::yForDb (c.dB), c.y, 1.0e-4f) << c.dB;

    struct Bubble { float dB, top, tip; };
    // The bubble starts 22 px above its tip, as at 0 dB with 101 - 22 = 79, but stays between 0
    // and 130 in a fader 174 px high. At +18 dB it would start at -11 and is held at 0, while the
    // tip still points at the true level.
    for (const auto& c : { Bubble { 18.0f, 0.0f, 11.0f }, Bubble { 0.0f, 79.0f, 101.0f }, Bubble { -12.0f, 130.0f, 161.0f } })
    {
        const auto bubble = GainFader::bubbleFor (GainFader::yForDb (c.dB), 174.0f);
        EXPECT_NEAR (bubble.top, c.top, 1.0e-4f) << c.dB;
        EXPECT_NEAR (bubble.tipY, c.tip, 1.0e-4f) << c.dB;
    }

    struct Bar { float ratio, level; };
    // A bar shows the ratio in decibels, from -60 as empty to -4 as full, a span of 56. A ratio of
    // 0.01 is -40 dB and fills 20 / 56; 0.631 is about -4 dB and fills the bar. Zero, negative and
    // NaN ratios have no usable logarithm and give an empty bar.
    for (const auto& c : { Bar { 0.0f, 0.0f }, Bar { 0.000001f, 0.0f }, Bar { -1.0f, 0.0f }, Bar { 0.001f, 0.0f },
                           Bar { 0.01f, 20.0f / 56.0f }, Bar { 0.631f, 1.0f }, Bar { 4.0f, 1.0f },
                           Bar { std::numeric_limits<float>::quiet_NaN(), 0.0f } })
        EXPECT_NEAR (GainFader::barLevel (c.ratio), c.level, 1.0e-3f) << c.ratio;
}

TEST (GainFaderEmbers, SeededPerBandAndPlacedRelativeToTheHandle)
{
    GainFader::Ember a[10], b[10], again[10], lower[10];
    for (int band = 0; band < 5; ++band)
    {
        SCOPED_TRACE (band);
        // Half heat fills half of the ten places. Calling again with the same arguments must give
        // the same embers, or they would jump about between repaints.
        EXPECT_EQ (GainFader::placeEmbers (band, 0.5f, 103.2f, a, 10), 5);
        EXPECT_EQ (GainFader::placeEmbers (band, 0.5f, 103.2f, again, 10), 5);
        EXPECT_EQ (GainFader::placeEmbers (band, 0.5f, 123.2f, lower, 10), 5);
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ (a[i].x, again[i].x);
            EXPECT_EQ (a[i].y, again[i].y);
            // Moving the handle 20 px down carries the embers along: x stays identical and y
            // shifts by the same 20 px, within float rounding.
            EXPECT_EQ (a[i].x, lower[i].x);
            EXPECT_NEAR (lower[i].y - a[i].y, 20.0f, 1.0e-4f);
            EXPECT_GE (a[i].x, 16.0f);
            EXPECT_LE (a[i].x, 46.0f);
            EXPECT_LE (a[i].y, 103.2f - 4.0f);
            EXPECT_GE (a[i].y, 103.2f - 30.0f);
            EXPECT_GE (a[i].radius, 0.8f);
            EXPECT_LE (a[i].radius, 2.1f);
            EXPECT_GE (a[i].alpha, 0.3f);
            EXPECT_LE (a[i].alpha, 0.9f);
        }
    }
    GainFader::placeEmbers (0, 0.5f, 103.2f, a, 10);
    GainFader::placeEmbers (1, 0.5f, 103.2f, b, 10);
    EXPECT_NE (a[0].x, b[0].x);

    // At the top of the scale the embers would rise out of the rail: skipped,
    // and skipping one leaves the others in their places.
    EXPECT_EQ (GainFader::placeEmbers (0, 0.5f, 6.0f, a, 10), 0);
    GainFader::placeEmbers (2, 1.0f, 103.2f, b, 10);
    const int some = GainFader::placeEmbers (2, 1.0f, 25.0f, a, 10);
    EXPECT_GT (some, 0);
    EXPECT_LT (some, 10);
    // Skipped embers leave no holes in the array, so an index here may differ from the index in
    // the full set. Embers are therefore matched by x and by their distance from the handle, 25
    // here and 103.2 there.
    for (int i = 0; i < some; ++i)
    {
        bool found = false;
        for (int k = 0; k < 10; ++k)
            found = found || (a[i].x == b[k].x && std::abs ((a[i].y - 25.0f) - (b[k].y - 103.2f)) < 1.0e-4f);
        EXPECT_TRUE (found) << i;
    }
}

TEST_F (GainFaderTest, StillBandDoesNotRepaintAndSlowDriftDoes)
{
    BandDisplay display;
    display.heat = 0.3f;
    display.harmonics[0] = 0.1f;
    display.thd = 2.0f;
    fader->setHeat (display, true);
    const int base = fader->getRepaintRequests();

    for (int frame = 0; frame < 30; ++frame)
        fader->setHeat (display, true);
    EXPECT_EQ (fader->getRepaintRequests(), base);

    // An H bar drifting 0.004 of its length a frame repaints every other frame.
    display.heat = 0.3f;
    fader->setHeat (display, true);
    const int beforeDrift = fader->getRepaintRequests();
    // Ratio 0.1 is -20 dB, so the drift starts from the bar already shown. Ten steps of 0.224 dB
    // keep it well inside the 56 dB span, where clamping cannot hide a change.
    float db = -20.0f;
    for (int frame = 0; frame < 10; ++frame)
    {
        db += 0.004f * 56.0f;
        display.harmonics[0] = std::pow (10.0f, db / 20.0f);
        fader->setHeat (display, true);
    }
    // Changes must be measured against what was last painted. Measured against the previous frame,
    // 0.004 would stay below the tolerance for ever and the bar would freeze.
    EXPECT_GE (fader->getRepaintRequests() - beforeDrift, 4);
    EXPECT_LE (fader->getRepaintRequests() - beforeDrift, 6);

    struct Change { const char* what; float heat; bool active; };
    // The order counts, as a row starts from the state the row before it left. The last one moves
    // from 0.307 to 0.3045, only 0.0025 and so within the tolerance, but the rounded percentage
    // drops from 31 to 30 and the shown number must follow.
    for (const auto& c : { Change { "heatActive off", 0.3f, false }, Change { "heatActive on", 0.3f, true },
                           Change { "heat beyond tolerance", 0.307f, true },
                           Change { "whole percent crossed", 0.3045f, true } })
    {
        display.heat = c.heat;
        const int before = fader->getRepaintRequests();
        fader->setHeat (display, c.active);
        EXPECT_EQ (fader->getRepaintRequests(), before + 1) << c.what;
    }
}

TEST_F (GainFaderTest, EmbersAppearingOrChangingInNumberRepaint)
{
    // Steps well inside the heat tolerance and the whole percent, across
    // the ember threshold (0.05) and the counts' rounding (0.15: 1 -> 2).
    BandDisplay display;
    for (const auto& [from, to] : { std::pair { 0.049f, 0.051f }, std::pair { 0.051f, 0.049f },
                                    std::pair { 0.149f, 0.151f }, std::pair { 0.151f, 0.149f } })
    {
        display.heat = from;
        // Switching the heat off and on again forces a repaint at the start value. Without it the
        // fader could still hold the heat painted for the previous pair, and the step below would
        // be measured from there.
        fader->setHeat (display, false);
        fader->setHeat (display, true);
        const int before = fader->getRepaintRequests();
        display.heat = to;
        fader->setHeat (display, true);
        EXPECT_EQ (fader->getRepaintRequests(), before + 1) << from << " -> " << to;
    }

    display.heat = 0.3f;
    fader->setHeat (display, true);
    const int before = fader->getRepaintRequests();
    display.heat = 0.302f; // same embers, same percent, within tolerance
    fader->setHeat (display, true);
    EXPECT_EQ (fader->getRepaintRequests(), before);
}

TEST_F (GainFaderTest, HarmonicRowsTurningOnOrOffRepaint)
{
    // Levels too low for any bar: only the stubs' colour tells whether the
    // rows show (heat colour) or not (accent), as the distortion crosses
    // 0.005 % or the harmonics' sum crosses 0.00001.
    BandDisplay display;
    display.heat = 0.3f;
    fader->setHeat (display, true);

    struct Step { const char* what; float thd; float h2; bool repaints; };
    // The steps build on one another, and either sign is enough to show the rows: distortion from
    // 0.005 % or a harmonics sum from 0.00001. In the fourth step the distortion stays too low at
    // 0.004, so H2 alone turns them on.
    for (const auto& step : { Step { "distortion appears", 0.006f, 0.0f, true },
                              Step { "distortion still there", 0.007f, 0.0f, false },
                              Step { "distortion gone", 0.004f, 0.0f, true },
                              Step { "a trace of H2", 0.004f, 0.00002f, true },
                              Step { "H2 gone", 0.0f, 0.0f, true } })
    {
        display.thd = step.thd;
        display.harmonics[0] = step.h2;
        const int before = fader->getRepaintRequests();
        fader->setHeat (display, true);
        EXPECT_EQ (fader->getRepaintRequests() > before, step.repaints) << step.what;
    }
}

TEST_F (GainFaderTest, SelectionRepaintsOnlyOnChange)
{
    // Repeating a state costs nothing: of the three calls below, the first and the last change
    // something.
    const int base = fader->getRepaintRequests();
    fader->setSelected (true);
    fader->setSelected (true);
    fader->setSelected (false);
    EXPECT_EQ (fader->getRepaintRequests(), base + 2);
}

} // namespace

namespace
{

TEST_F (GainFaderTest, BarsDecideOnTheStoredHundredth)
{
    struct Case { float dB; int direction; };
    for (const auto& c : { Case { 0.0f, 0 }, Case { 0.01f, 0 }, Case { -0.01f, 0 }, Case { 0.02f, 1 },
                           Case { -0.02f, -1 }, Case { 18.0f, 1 }, Case { -12.0f, -1 } })
    {
        // Decides on the value read back, because the trip through the 0 to 1 range can leave 0.01
        // slightly off. One hundredth either way still counts as no gain and two hundredths give a
        // direction.
        const float stored = velmora::test::setPlain (gain, c.dB);
        EXPECT_EQ (GainFader::barDirection (stored), c.direction) << c.dB << " stored as " << stored;
    }
    // A NaN must not pick a side; it counts as no gain.
    EXPECT_EQ (GainFader::barDirection (std::numeric_limits<float>::quiet_NaN()), 0);
}

// The handle is drawn whole at both ends of the range, at every scale: its
// body's column is as tall there as in the middle of its travel, not cut by
// the fader's edge.
TEST_F (GainFaderTest, HandleStaysWholeAtBothEnds)
{
    // Bright pixels down the body's right end, clear of the rail and the bar.
    const auto handleHeight = [this] (float dB, float scale)
    {
        velmora::test::setPlain (gain, dB);
        const auto image = velmora::test::renderAtScale (*fader, scale, velmora::ui::theme::towerTop);
        // The column scales with the picture: 27, 55 and 111 px for the three scales.
        const int x = (int) (55.5f * scale);
        int bright = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            bright += image.getPixelAt (x, y).getPerceivedBrightness() > 0.7f ? 1 : 0;
        return bright;
    };

    for (const float scale : { 0.5f, 1.0f, 2.0f })
    {
        const int whole = handleHeight (3.0f, scale);
        // Makes sure the reference is a real handle. If nothing bright were found, all heights
        // would be zero and the comparison below would pass without testing anything.
        EXPECT_GE ((float) whole, 17.0f * scale);
        // At +18 dB the handle's centre is 11 px from the top edge and at -12 dB 13 px from the
        // bottom, so a taller handle could be cut there. One pixel of difference is allowed for
        // smoothed edges.
        for (const float dB : { 18.0f, -12.0f })
            EXPECT_NEAR (handleHeight (dB, scale), whole, 1) << dB << " dB at scale " << scale;
    }
}

TEST_F (GainFaderTest, SnapshotsOfBoostCutAndDrag)
{
    BandDisplay hot;
    hot.heat = 0.5f;
    hot.thd = 3.0f;
    hot.harmonics[0] = 0.3f;
    hot.harmonics[1] = 0.08f;
    hot.harmonics[2] = 0.01f;
    hot.harmonics[3] = 0.002f;

    struct Shot { const char* name; float dB; bool active; bool drag; bool selected; };
    // "boost" and "boost-cold" share gain and harmonics and differ in heat and selection, so the
    // strip shows both looks of the bar side by side.
    const Shot shots[] { { "boost", 9.0f, true, false, true }, { "boost-cold", 9.0f, false, false, false },
                         { "cut", -7.5f, false, false, false }, { "drag-top", 18.0f, true, true, false },
                         { "bottom", -12.0f, false, false, true } };
    for (const float scale : { 0.5f, 1.0f, 2.0f })
    {
        juce::Image strip (juce::Image::ARGB, juce::roundToInt (5 * 176 * scale), juce::roundToInt (174 * scale), true);
        juce::Graphics g (strip);
        g.fillAll (velmora::ui::theme::towerTop);
        int x = 0;
        for (const auto& shot : shots)
        {
            velmora::test::setPlain (gain, shot.dB);
            fader->setHeat (hot, shot.active);
            fader->setSelected (shot.selected);
            // A press without a move opens the drag and leaves the gain at 18, so the picture has
            // the drag look with its fine hint. The release has to wait until the picture is
            // taken.
            if (shot.drag)
                press (90.0f, withShift);
            const auto image = velmora::test::renderAtScale (*fader, scale, velmora::ui::theme::towerTop);
            if (shot.drag)
                release (90.0f);
            g.drawImageAt (image, x, 0);
            x += juce::roundToInt (176 * scale);

            if (scale == 1.0f && shot.dB > 0.0f)
            {
                // The bar's middle glows; a cold boost keeps the faint 0.104 tint.
                const auto mid = image.getPixelAt (31, juce::roundToInt ((GainFader::yForDb (shot.dB) + GainFader::yForDb (0.0f)) * 0.5f));
                EXPECT_GT (mid.getBrightness(), 0.4f) << shot.name;
            }
            if (scale == 1.0f && shot.dB < 0.0f)
            {
                const auto mid = image.getPixelAt (31, juce::roundToInt ((GainFader::yForDb (shot.dB) + GainFader::yForDb (0.0f)) * 0.5f));
                const auto band = velmora::ui::theme::bandColour (1);
                // A cut must keep the band's own colour even though the display passed in is hot,
                // since heat belongs to boosts.
                EXPECT_GT (mid.getBlue(), mid.getRed()) << "band colour, not heat";
                EXPECT_NEAR (mid.getHue(), band.getHue(), 0.05f);
            }
        }
        velmora::test::writePng (strip, "gain-fader-" + juce::String (scale) + ".png");
    }
}

} // namespace
