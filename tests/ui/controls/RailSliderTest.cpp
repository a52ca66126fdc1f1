// The rail slider: its drag and wheel laws as tables, its gestures through
// the whole mouse dispatch (double-click reset included), and its look.

#include <gtest/gtest.h>

#include "plugin/VelmoraProcessor.h"
#include "tests/ui/GestureRecorder.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/DesktopMouse.h"
#include "ui/controls/ParameterBinding.h"
#include "ui/Theme.h"
#include "ui/controls/ReadoutFormat.h"
#include "ui/controls/RailSlider.h"

#include <memory>
#include <vector>

using velmora::test::DesktopMouse;
using velmora::test::GestureRecorder;
using velmora::ui::RailSlider;

namespace
{
// The deltaY of one wheel notch on this platform: one step of the wheel law.
constexpr float kNotch = velmora::ui::ParameterBinding::kWheelNotch;

const juce::ModifierKeys kNone;
const juce::ModifierKeys kShift (juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys kCtrl (juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys kAlt (juce::ModifierKeys::altModifier);

// Tests call make() first; until then slider, mouse and recorder are null and parameterId is
// empty. Members are destroyed in reverse order, so the slider goes before the processor whose
// parameter it is bound to.
class RailSliderTest : public ::testing::Test
{
protected:
    // May be called repeatedly in one test, as the tables do. The processor stays the same, so
    // parameter values carry over from row to row and each row sets its own start.
    RailSlider& make (const juce::String& id)
    {
        // Must come first: parameter() looks up whatever id is stored here. The name, the 56 px
        // rail and the percent text stay the same for the gain parameters too.
        parameterId = id;
        slider = std::make_unique<RailSlider> (parameter(), "Mix", 56.0f,
                                               [] (float v) { return juce::String (juce::roundToInt (v)) + "%"; });
        slider->setSize (141, 40);
        mouse = std::make_unique<DesktopMouse> (*slider, juce::Rectangle<int> (0, 0, 900, 700), juce::Point<int> (400, 330));
        recorder = std::make_unique<GestureRecorder> (processor);
        return *slider;
    }

    juce::RangedAudioParameter& parameter() { return *processor.apvts.getParameter (parameterId); }
    float plain() { return parameter().convertFrom0to1 (parameter().getValue()); }
    // Takes plain units, such as 0..100 for "mix". The recorder sees this change like any other,
    // which is why the tests clear it before the input they measure.
    void setPlain (float v) { parameter().setValueNotifyingHost (parameter().convertTo0to1 (v)); }

    VelmoraProcessor processor;
    juce::String parameterId;
    std::unique_ptr<RailSlider> slider;
    std::unique_ptr<DesktopMouse> mouse;
    std::unique_ptr<GestureRecorder> recorder;
};
}

TEST_F (RailSliderTest, DragLawTable)
{
    struct Case
    {
        const char* id;
        float start;
        std::vector<juce::Point<float>> offsets; // pointer offsets from the press, in order
        juce::ModifierKeys keys;
        float expected;
        const char* what;
    };
    // The expected value is start + range x (right + up) / 300, times 0.2 with Shift or Ctrl. In
    // the row past the end, 100 px adds 33.3 to 90 and is clamped to 100; the second offset is 30
    // px back, which takes off 10 and gives 90.
    const Case cases[] {
        { "mix", 0.0f, { { 300, 0 } }, kNone, 100.0f, "300 px right: the whole range" },
        { "mix", 50.0f, { { -150, -150 } }, kNone, 50.0f, "150 up and 150 left cancel" },
        { "mix", 50.0f, { { 0, -30 } }, kNone, 60.0f, "up raises" },
        { "mix", 50.0f, { { 0, 30 } }, kNone, 40.0f, "down lowers" },
        { "mix", 50.0f, { { 30, 0 } }, kShift, 52.0f, "Shift: a fifth" },
        { "mix", 50.0f, { { 30, 0 } }, kCtrl, 52.0f, "Ctrl: a fifth" },
        { "mix", 90.0f, { { 100, 0 }, { 70, 0 } }, kNone, 90.0f, "past the end, then back 30 px at once" },
        { "input_gain", 0.0f, { { 10, -10 } }, kNone, 3.2f, "48 x 20 / 300 dB diagonally" },
        { "input_gain", -24.0f, { { 300, 0 } }, kNone, 24.0f, "the whole gain range in 300 px" },
        { "output_gain", 0.0f, { { -400, 0 } }, kNone, -24.0f, "clamped at the start" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        make (c.id);
        setPlain (c.start);
        recorder->clear();

        // The keys go in with the press alone, yet the Shift and Ctrl rows expect the fine step in
        // the drags that follow.
        mouse->press ({ 70, 20 }, c.keys);
        for (auto offset : c.offsets)
            mouse->drag (juce::Point<float> (70, 20) + offset);
        // Released where the last drag ended, so the release adds no movement. A row therefore
        // needs at least one offset.
        mouse->release (juce::Point<float> (70, 20) + c.offsets.back());

        EXPECT_NEAR (plain(), c.expected, 1.0e-3f);
        EXPECT_EQ (recorder->of (c.id).gestures(), 1);
        EXPECT_TRUE (recorder->allGesturesClosed());
    }
}

TEST_F (RailSliderTest, ManySmallMovesAddUpLikeOne)
{
    make ("mix");
    setPlain (0.0f);
    mouse->press ({ 10, 20 });
    // Each pixel is worth 0.333, which is no multiple of the parameter's 0.1 step. Rounding at
    // every event would add 0.3 each time and end at 45 instead of 50.
    for (int x = 1; x <= 150; ++x)
        mouse->drag ({ 10.0f + (float) x, 20.0f });
    mouse->release ({ 160, 20 });
    EXPECT_NEAR (plain(), 50.0f, 1.0e-3f);
}

TEST_F (RailSliderTest, WheelLawTable)
{
    struct Case
    {
        const char* id;
        float start, deltaY;
        bool reversed;
        juce::ModifierKeys keys;
        float expected;
    };
    // One step is 1/96 of the range: 100 / 96 = 1.04 for "mix" and 48 / 96 = 0.5 dB for the gain,
    // of which Ctrl leaves a fifth, 0.1. Three steps add 3.125, which snaps to 53.1.
    const Case cases[] {
        { "mix", 50.0f, kNotch, false, kNone, 51.0f },  // + 1.04, snapped to the 0.1 grid
        { "mix", 50.0f, kNotch, false, kShift, 50.2f }, // + 0.21
        { "mix", 50.0f, kNotch, true, kNone, 49.0f },
        { "mix", 50.0f, kNotch * 4.26f, false, kNone, 53.1f }, // 3 steps, not 4.26
        { "mix", 99.5f, kNotch, false, kNone, 100.0f },
        { "input_gain", 0.0f, kNotch, false, kNone, 0.5f },
        { "input_gain", 0.0f, -kNotch, false, kCtrl, -0.1f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.deltaY));
        make (c.id);
        setPlain (c.start);
        recorder->clear();
        mouse->wheel ({ 70, 20 }, c.deltaY, c.keys, c.reversed);
        EXPECT_NEAR (plain(), c.expected, 1.0e-3f);
        // Holds because each row really moves the value; a step that changes nothing would leave
        // the log empty.
        EXPECT_EQ (recorder->log (c.id), "bve");
    }

    // A tiny event sends nothing at all.
    make ("mix");
    // Half of the 0.0001 steps below which a wheel event is ignored. The recorder is new from
    // make(), so it needs no clearing.
    mouse->wheel ({ 70, 20 }, kNotch * 0.00005f);
    EXPECT_EQ (recorder->log ("mix"), "");
}

TEST_F (RailSliderTest, WheelInsideADragJoinsTheGesture)
{
    make ("mix");
    setPlain (50.0f);
    recorder->clear();
    mouse->press ({ 70, 20 });
    mouse->drag ({ 100, 20 });
    mouse->wheel ({ 100, 20 }, kNotch);
    mouse->drag ({ 130, 20 });
    mouse->release ({ 130, 20 });
    // Two drags and the wheel step make three values inside one pair of b and e.
    EXPECT_EQ (recorder->log ("mix"), "bvvve");
    // 50 + 10 + 1.04 + 10 = 71.04. The tolerance is just over half the 0.1 step, so it allows for
    // the snapping.
    EXPECT_NEAR (plain(), 71.0f, 0.051f);
}

TEST_F (RailSliderTest, ResetsOnAltPressAndOnDoubleClick)
{
    make ("mix");

    setPlain (20.0f);
    recorder->clear();
    // The reset happens on the press, and the release after it must add nothing to the log.
    mouse->click ({ 70, 20 }, kAlt);
    EXPECT_FLOAT_EQ (plain(), 50.0f);
    EXPECT_EQ (recorder->log ("mix"), "bve");
    EXPECT_FALSE (slider->isDragging());

    // Each click of the pair opens and closes its own empty gesture; the
    // double-click then resets as one complete gesture.
    setPlain (20.0f);
    recorder->clear();
    mouse->doubleClick ({ 70, 20 });
    EXPECT_FLOAT_EQ (plain(), 50.0f);
    EXPECT_EQ (recorder->log ("mix"), "bebebve");

    // With Alt held the first press has reset already; the double-click
    // finds the default and sends nothing more.
    setPlain (20.0f);
    recorder->clear();
    mouse->doubleClick ({ 70, 20 }, kAlt);
    EXPECT_FLOAT_EQ (plain(), 50.0f);
    EXPECT_EQ (recorder->log ("mix"), "bve");
    EXPECT_TRUE (recorder->allGesturesClosed());
}

TEST_F (RailSliderTest, DestroyedMidDragEndsItsGesture)
{
    make ("mix");
    mouse->press ({ 70, 20 });
    mouse->drag ({ 100, 20 });
    EXPECT_TRUE (slider->isDragging());
    // The mouse drives the slider, so it goes first. No release is sent, which means the closing e
    // has to come from the slider's destruction.
    mouse.reset();
    slider.reset();
    EXPECT_EQ (recorder->log ("mix"), "bve");
    EXPECT_TRUE (recorder->allGesturesClosed());
}

TEST_F (RailSliderTest, CursorAndValueFromTheParameter)
{
    auto& s = make ("mix");
    EXPECT_EQ (s.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::LeftRightResizeCursor));
    // Nothing has been set yet, so this is the parameter's default, read when the slider was
    // bound.
    EXPECT_FLOAT_EQ (s.getValue(), 50.0f);
    setPlain (75.0f);
    EXPECT_FLOAT_EQ (s.getValue(), 75.0f);
    EXPECT_TRUE (s.getTooltip().isEmpty());
}

TEST_F (RailSliderTest, RailFillThumbAndBorderFollowTheState)
{
    auto& s = make ("mix");
    // The images are rendered at scale 1, so slider coordinates are pixel coordinates, and row 20
    // is the middle of the 40 px height.
    const float x0 = s.getRailX();
    const int railY = 20;
    const auto background = velmora::ui::theme::backdrop;

    auto brightnessAt = [&] (const juce::Image& image, float x) { return image.getPixelAt ((int) x, railY).getPerceivedBrightness(); };

    // At 0 the rail is empty, but the thumb still shows at its start.
    setPlain (0.0f);
    const auto empty = velmora::test::renderAtScale (s, 1.0f, background);
    EXPECT_GT (brightnessAt (empty, x0), 0.8f);                 // thumb
    EXPECT_LT (brightnessAt (empty, x0 + 28.0f), 0.2f);          // track
    // Kept as the colour of bare track. The offset 28 is half the 56 px rail, where the thumb will
    // stand at 50.
    const auto emptyTrack = empty.getPixelAt ((int) (x0 + 28.0f), railY);

    // Half way: the left half filled in violet-to-blue, the thumb in the middle.
    setPlain (50.0f);
    const auto half = velmora::test::renderAtScale (s, 1.0f, background);
    const auto filled = half.getPixelAt ((int) (x0 + 6.0f), railY);
    EXPECT_GT (filled.getBlue(), 150);
    EXPECT_GT (filled.getRed(), 100); // still violet near the start
    EXPECT_GT (brightnessAt (half, x0 + 28.0f), 0.8f);
    // 45 of 56 px is about 80% along, beyond fill and thumb at 50, so the pixel must equal the
    // bare track exactly.
    EXPECT_EQ (half.getPixelAt ((int) (x0 + 45.0f), railY), emptyTrack);

    // The border brightens while the pointer is over the slider.
    const auto idleBorder = half.getPixelAt (70, 0);
    mouse->move ({ 70, 20 });
    const auto hovered = velmora::test::renderAtScale (s, 1.0f, background);
    EXPECT_GT (hovered.getPixelAt (70, 0).getPerceivedBrightness(), idleBorder.getPerceivedBrightness());
    mouse->move ({ -300, -200 });
    // With the pointer gone and the value still 50, the whole picture must return to the one taken
    // before the hover.
    EXPECT_TRUE (velmora::test::sameImage (velmora::test::renderAtScale (s, 1.0f, background), half));
}
