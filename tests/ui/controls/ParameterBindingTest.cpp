// The shared gesture rules of the parameter-bound controls: what the host
// sees of presses, drags, wheel steps, resets and a control that goes away
// mid-drag, and the arithmetic of wheel steps and the fine modifier.

#include <gtest/gtest.h>

#include "plugin/Parameters.h"
#include "plugin/VelmoraProcessor.h"
#include "tests/ui/GestureRecorder.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/ParameterBinding.h"

#include <cmath>
#include <limits>
#include <memory>

using velmora::test::GestureRecorder;
using velmora::test::makeMouseEvent;
using velmora::ui::ParameterBinding;

namespace
{
// The deltaY of one wheel notch on this platform: one step of the wheel law.
constexpr float kNotch = velmora::ui::ParameterBinding::kWheelNotch;

const juce::ModifierKeys kLeft (juce::ModifierKeys::leftButtonModifier);

juce::MouseWheelDetails wheel (float deltaY, bool reversed = false)
{
    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = reversed;
    details.isSmooth = false;
    details.isInertial = false;
    return details;
}

// A binding on "mix" (0..100, step 0.1, default 50) with the rail's law:
// the whole range per 300 pixels of (right + up), 1/96 of it per wheel step.
class ParameterBindingTest : public ::testing::Test
{
protected:
    ParameterBindingTest()
    {
        setPlain (40.0f);
        makeBinding();
        recorder = std::make_unique<GestureRecorder> (processor);
    }

    void makeBinding()
    {
        binding = std::make_unique<ParameterBinding> (
            parameter(), [this] { ++reports; },
            [] (float base, juce::Point<float> movement, float fine)
            { return base + 100.0f * (movement.x + movement.y) / 300.0f * fine; },
            [] (float base, float steps, float fine) { return base + 100.0f * steps / 96.0f * fine; });
        binding->sendInitialUpdate();
    }

    juce::RangedAudioParameter& parameter() { return *processor.apvts.getParameter ("mix"); }
    float plain() { return parameter().convertFrom0to1 (parameter().getValue()); }
    void setPlain (float v) { parameter().setValueNotifyingHost (parameter().convertTo0to1 (v)); }

    void press (float x, float y, juce::ModifierKeys mods = kLeft)
    {
        binding->mouseDown (makeMouseEvent (host, { x, y }, { x, y }, mods));
    }
    void drag (float x, float y, juce::ModifierKeys mods = kLeft)
    {
        binding->mouseDrag (makeMouseEvent (host, { x, y }, { 0, 0 }, mods, true));
    }
    void release() { binding->mouseUp(); }
    void scroll (float deltaY, juce::ModifierKeys mods = {}, bool reversed = false)
    {
        binding->mouseWheelMove (makeMouseEvent (host, { 5, 5 }, { 5, 5 }, mods), wheel (deltaY, reversed));
    }

    VelmoraProcessor processor;
    juce::Component host;
    std::unique_ptr<ParameterBinding> binding;
    std::unique_ptr<GestureRecorder> recorder;
    int reports = 0;
};
} // namespace

TEST_F (ParameterBindingTest, ValueFollowsTheParameterThroughTheCallbackOnly)
{
    EXPECT_FLOAT_EQ (binding->getValue(), 40.0f);
    EXPECT_EQ (reports, 1); // the initial update

    setPlain (70.0f); // from elsewhere: the host, a preset, another control
    EXPECT_FLOAT_EQ (binding->getValue(), 70.0f);
    EXPECT_EQ (reports, 2);
    EXPECT_FALSE (binding->isDragging());
}

TEST_F (ParameterBindingTest, PressDragReleaseIsOneGesture)
{
    press (10, 10);
    EXPECT_TRUE (binding->isDragging());
    EXPECT_EQ (recorder->log ("mix"), "b");

    drag (40, 10);  // +30 px: +10
    drag (40, -20); // 30 px up: +10
    drag (40, -20); // no movement: nothing sent
    release();

    EXPECT_FALSE (binding->isDragging());
    EXPECT_EQ (recorder->log ("mix"), "bvve");
    EXPECT_NEAR (plain(), 60.0f, 1.0e-4f);
    EXPECT_TRUE (recorder->allGesturesClosed());

    // A second release changes nothing.
    release();
    EXPECT_EQ (recorder->log ("mix"), "bvve");
}

TEST_F (ParameterBindingTest, ClickWithoutMovementOpensAndClosesAnEmptyGesture)
{
    press (10, 10);
    release();
    EXPECT_EQ (recorder->log ("mix"), "be");
    EXPECT_FLOAT_EQ (plain(), 40.0f);
}

TEST_F (ParameterBindingTest, DragStepsAreTakenFromThePreviousEventAndClampedAtEveryEvent)
{
    // 600 px right in one event is far past the end; coming back 30 px moves
    // off the end at once, because the clamp applies at every event.
    press (0, 0);
    drag (600, 0);
    EXPECT_FLOAT_EQ (plain(), 100.0f);
    EXPECT_FLOAT_EQ (binding->getDragValue(), 100.0f);
    drag (570, 0);
    EXPECT_NEAR (plain(), 90.0f, 1.0e-4f);
    release();

    // Many small events add up to the same as one large one.
    setPlain (0.0f);
    press (0, 0);
    for (int x = 1; x <= 300; ++x)
        drag ((float) x, 0);
    release();
    EXPECT_NEAR (plain(), 100.0f, 1.0e-3f);
}

TEST_F (ParameterBindingTest, RunningValueAccumulatesUnsnapped)
{
    // With Shift one pixel moves 0.0667, less than the parameter's 0.1
    // interval: the steps still add up instead of snapping back each time.
    press (0, 0, kLeft.withFlags (juce::ModifierKeys::shiftModifier));
    for (int x = 1; x <= 3; ++x)
        drag ((float) x, 0, kLeft.withFlags (juce::ModifierKeys::shiftModifier));
    EXPECT_NEAR (binding->getDragValue(), 40.2f, 1.0e-4f);
    EXPECT_NEAR (binding->getValue(), 40.2f, 1.0e-4f);
    release();
}

TEST_F (ParameterBindingTest, WheelStepsAndFineFactorTable)
{
    struct Case
    {
        float deltaY;
        bool reversed;
        juce::ModifierKeys mods;
        float expectedSteps; // 0: ignored
        float expectedFine;
    };
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    const Case cases[] {
        { kNotch, false, {}, 1.0f, 1.0f },
        { -kNotch, false, {}, -1.0f, 1.0f },
        { kNotch, true, {}, -1.0f, 1.0f },     // a reversed wheel turns the other way
        { kNotch * 4.26f, false, {}, 3.0f, 1.0f },      // clamped to 3, not 4.26
        { -5.0f, false, {}, -3.0f, 1.0f },
        { kNotch * 0.00005f, false, {}, 0.0f, 1.0f },  // below 0.0001 steps: ignored
        { 0.1f, false, shift, 0.1f / kNotch, 0.2f },
        { 0.1f, false, ctrl, 0.1f / kNotch, 0.2f },
        { 0.1f, false, alt, 0.1f / kNotch, 1.0f },
        { std::numeric_limits<float>::quiet_NaN(), false, {}, 0.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.deltaY) + (c.reversed ? " reversed" : ""));
        EXPECT_NEAR (ParameterBinding::wheelSteps (wheel (c.deltaY, c.reversed)), c.expectedSteps, 1.0e-6f);
        EXPECT_FLOAT_EQ (ParameterBinding::fineFactor (c.mods), c.expectedFine);
    }
}

TEST_F (ParameterBindingTest, LoneWheelStepIsOneCompleteGesture)
{
    scroll (kNotch);
    EXPECT_EQ (recorder->log ("mix"), "bve");
    EXPECT_NEAR (plain(), 41.0f, 1.0e-4f); // 40 + 1.04, snapped to 0.1

    // A tiny step sends nothing, not even an empty gesture.
    scroll (kNotch * 0.00005f);
    EXPECT_EQ (recorder->log ("mix"), "bve");

    // Shift: 0.2 of a step.
    setPlain (50.0f);
    recorder->clear();
    scroll (kNotch, juce::ModifierKeys::shiftModifier);
    EXPECT_NEAR (plain(), 50.2f, 1.0e-4f);
    EXPECT_EQ (recorder->log ("mix"), "bve");
}

TEST_F (ParameterBindingTest, WheelStepAtTheEndSendsNothing)
{
    setPlain (100.0f);
    recorder->clear();
    scroll (kNotch);
    EXPECT_EQ (recorder->log ("mix"), "");
    EXPECT_FLOAT_EQ (plain(), 100.0f);
}

TEST_F (ParameterBindingTest, WheelStepInsideADragJoinsItsGesture)
{
    press (0, 0);
    drag (30, 0); // +10 -> 50
    scroll (kNotch * 2.0f); // +2.08 from the running value, inside the gesture
    EXPECT_NEAR (binding->getDragValue(), 52.0833f, 1.0e-3f);
    drag (60, 0); // +10 from the running value
    release();

    EXPECT_EQ (recorder->log ("mix"), "bvvve");
    EXPECT_NEAR (plain(), 62.1f, 1.0e-4f);
    EXPECT_TRUE (recorder->allGesturesClosed());
}

TEST_F (ParameterBindingTest, AltPressResetsWithoutADrag)
{
    press (0, 0, kLeft.withFlags (juce::ModifierKeys::altModifier));
    EXPECT_FALSE (binding->isDragging());
    EXPECT_EQ (recorder->log ("mix"), "bve");
    EXPECT_FLOAT_EQ (plain(), 50.0f);

    // The following movement belongs to no drag and changes nothing.
    drag (100, -100, kLeft.withFlags (juce::ModifierKeys::altModifier));
    release();
    EXPECT_EQ (recorder->log ("mix"), "bve");
    EXPECT_FLOAT_EQ (plain(), 50.0f);

    // At the default already, a reset sends nothing.
    press (0, 0, kLeft.withFlags (juce::ModifierKeys::altModifier));
    EXPECT_EQ (recorder->log ("mix"), "bve");
}

TEST_F (ParameterBindingTest, AnyMouseButtonStartsADrag)
{
    press (0, 0, juce::ModifierKeys::rightButtonModifier);
    drag (30, 0, juce::ModifierKeys::rightButtonModifier);
    release();
    EXPECT_EQ (recorder->log ("mix"), "bve");
}

TEST_F (ParameterBindingTest, DestroyedMidDragEndsItsGesture)
{
    press (0, 0);
    drag (30, 0);
    binding.reset();
    EXPECT_EQ (recorder->log ("mix"), "bve");
    EXPECT_TRUE (recorder->allGesturesClosed());

    // Nothing listens any more: a later change reaches no destroyed binding.
    setPlain (10.0f);
}

TEST_F (ParameterBindingTest, LimitsCanBeNarrowed)
{
    binding->setLimits (0.0f, 60.0f);
    press (0, 0);
    drag (300, 0);
    release();
    EXPECT_FLOAT_EQ (plain(), 60.0f);
    EXPECT_FLOAT_EQ (binding->clamp (-5.0f), 0.0f);
    EXPECT_FLOAT_EQ (binding->clamp (75.0f), 60.0f);
}
