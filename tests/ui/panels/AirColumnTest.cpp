// An air column: its drag and wheel laws as tables, its gestures through the
// whole mouse dispatch (Alt reset, double-click reset, destruction during a
// drag), what repaints it, and its sparkles.

#include <gtest/gtest.h>

#include "plugin/Parameters.h"
#include "plugin/VelmoraProcessor.h"
#include "tests/ui/GestureRecorder.h"
#include "tests/ui/RepaintCounter.h"
#include "tests/ui/controls/DesktopMouse.h"
#include "ui/controls/ParameterBinding.h"
#include "ui/panels/AirColumn.h"

#include <memory>
#include <vector>

using velmora::test::DesktopMouse;
using velmora::test::GestureRecorder;
using velmora::ui::AirColumn;

namespace
{
// The deltaY of one wheel notch on this platform: one step of the wheel law.
constexpr float kNotch = velmora::ui::ParameterBinding::kWheelNotch;

const juce::ModifierKeys kNone;
const juce::ModifierKeys kShift (juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys kCtrl (juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys kAlt (juce::ModifierKeys::altModifier);

// Ties a column to a real processor's parameter, drives it through the mouse and reads the result
// back from the parameter and the recorder. Tests call make first, since column, mouse and
// recorder are null until then, and clear the recorder after setting a start value.
class AirColumnTest : public ::testing::Test
{
protected:
    AirColumn& make (const char* id = velmora::params::id::airMid)
    {
        // The mouse was built on the old column, so it goes before that column is replaced.
        mouse.reset();
        // Has to be set before the column is built, because parameter() looks it up.
        parameterId = id;
        column = std::make_unique<AirColumn> (parameter(), "MID AIR", "5 kHz+", juce::Colour (0xff9d4cf4),
                                              juce::Colour (0xfff08cff), juce::Colour (0xffe7a6ff), 3);
        column->setSize (80, 280);
        mouse = std::make_unique<DesktopMouse> (*column, juce::Rectangle<int> (0, 0, 300, 400), juce::Point<int> (100, 60));
        recorder = std::make_unique<GestureRecorder> (processor);
        return *column;
    }

    // The id must name an existing parameter: getParameter returns null for an unknown one, and
    // the result is dereferenced unchecked.
    juce::RangedAudioParameter& parameter() { return *processor.apvts.getParameter (parameterId); }
    float plain() { return parameter().convertFrom0to1 (parameter().getValue()); }
    // Parameters hold 0 to 1 inside, so percent is converted on the way in and in plain() on the
    // way out.
    void setPlain (float v) { parameter().setValueNotifyingHost (parameter().convertTo0to1 (v)); }

    // Declared first and so destroyed last: the column and the recorder both depend on it.
    VelmoraProcessor processor;
    juce::String parameterId;
    std::unique_ptr<AirColumn> column;
    std::unique_ptr<DesktopMouse> mouse;
    std::unique_ptr<GestureRecorder> recorder;
};
}

TEST_F (AirColumnTest, DragLawTable)
{
    struct Case
    {
        const char* id;
        float start;
        std::vector<float> offsets; // pointer y offsets from the press, in order
        juce::ModifierKeys keys;
        float expected;
        const char* what;
    };
    // Unmodified, 206 px are 100 %, so 1 px is about 0.485 %. Travel past a limit is dropped, not
    // saved up: from 90 %, 100 px up stops at 100 %, and 50 px back gives 100 - 50 x 100 / 206 =
    // 75.73 %. Offsets count from the press, so the last case moves 41.2 px in all, which is 20 %.
    const Case cases[] {
        { "air_mid", 0.0f, { -103 }, kNone, 50.0f, "103 px up from 0 %: 50 %" },
        { "air_mid", 0.0f, { -206 }, kNone, 100.0f, "the well's height: the whole range" },
        { "air_high", 50.0f, { 103 }, kNone, 0.0f, "103 px down" },
        { "air_high", 50.0f, { -103 }, kShift, 60.0f, "Shift: a fifth" },
        { "air_mid", 50.0f, { -103 }, kCtrl, 60.0f, "Ctrl: a fifth" },
        { "air_mid", 90.0f, { -100, -50 }, kNone, 75.7282f, "past 100 %, then back 50 px at once" },
        { "air_mid", 10.0f, { 300 }, kNone, 0.0f, "never below 0" },
        { "air_mid", 20.0f, { -10, -20, -30, -41.2f }, kNone, 40.0f, "steps add up like one move" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        make (c.id);
        setPlain (c.start);
        recorder->clear();

        // The same press point serves every start value, since only movement counts. The 300 px
        // case ends at y 450, well below the 280 px column, and must still take effect.
        const juce::Point<float> start (40.0f, 150.0f);
        mouse->press (start, c.keys);
        for (auto dy : c.offsets)
            mouse->drag (start + juce::Point<float> (0.0f, dy));
        // Releases where the last drag ended, so the release itself adds no movement.
        mouse->release (start + juce::Point<float> (0.0f, c.offsets.back()));

        EXPECT_NEAR (plain(), c.expected, 0.051f); // the parameter snaps to 0.1 %
        // One gesture however many drag steps there were, so a host sees a single edit.
        EXPECT_EQ (recorder->of (c.id).gestures(), 1);
        EXPECT_TRUE (recorder->allGesturesClosed());
        EXPECT_FALSE (column->isDragging());
    }
}

TEST_F (AirColumnTest, WheelLawTable)
{
    struct Case { float start, deltaY; bool reversed; juce::ModifierKeys keys; float expected; };
    // Shift and Ctrl each cut a step to 0.2 %: 4.26 notches down with Ctrl count as 3 steps, 50 -
    // 3 x 0.2 = 49.4. A reversed wheel turns the sign round.
    const Case cases[] {
        { 50.0f, kNotch, false, kNone, 51.0f },   // one step, one percent
        { 50.0f, kNotch, false, kShift, 50.2f },
        { 50.0f, kNotch, true, kNone, 49.0f },
        { 50.0f, kNotch * 4.26f, false, kNone, 53.0f },    // 3 steps, not 4.26
        { 50.0f, -kNotch * 4.26f, false, kCtrl, 49.4f },
        { 99.5f, kNotch, false, kNone, 100.0f },
        { 0.3f, -kNotch, false, kNone, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " " + juce::String (c.deltaY));
        make();
        setPlain (c.start);
        recorder->clear();
        mouse->wheel ({ 40, 150 }, c.deltaY, c.keys, c.reversed);
        EXPECT_NEAR (plain(), c.expected, 0.051f);
        // The log reads b for begin, v for a value and e for end: one event is a whole gesture.
        EXPECT_EQ (recorder->log (parameterId), "bve");
    }

    // A tiny event sends nothing.
    make();
    setPlain (50.0f);
    recorder->clear();
    mouse->wheel ({ 40, 150 }, kNotch * 0.00005f);
    EXPECT_EQ (recorder->log (parameterId), "");
}

TEST_F (AirColumnTest, WheelJoinsAnOpenDrag)
{
    make();
    setPlain (20.0f);
    recorder->clear();
    mouse->press ({ 40, 150 });
    mouse->drag ({ 40, 140 });
    mouse->wheel ({ 40, 140 }, kNotch);
    mouse->drag ({ 40, 130 });
    mouse->release ({ 40, 130 });
    // Two drags and the wheel between them give three values inside one gesture; the wheel must
    // not open or close its own.
    EXPECT_EQ (recorder->log (parameterId), "bvvve");
    // 20 px of drag are 9.71 % and the notch adds 1 %, about 30.7 % in all. The second drag has to
    // build on the wheel's value, or that 1 % would be lost.
    EXPECT_NEAR (plain(), 20.0f + 20.0f * 100.0f / 206.0f + 1.0f, 0.051f);
}

TEST_F (AirColumnTest, ResetsToTheDefault)
{
    // Alt-press: the default as one complete gesture, and no drag follows.
    make();
    setPlain (70.0f);
    recorder->clear();
    mouse->press ({ 40, 150 }, kAlt);
    // Had the Alt-press started a drag, these 50 px would lift the value to about 24 %.
    mouse->drag ({ 40, 100 });
    mouse->release ({ 40, 100 });
    EXPECT_FLOAT_EQ (plain(), 0.0f);
    EXPECT_EQ (recorder->log (parameterId), "bve");

    // Double-click: each click opens and closes a gesture, then the reset
    // comes as its own complete gesture.
    setPlain (70.0f);
    recorder->clear();
    mouse->doubleClick ({ 40, 150 });
    EXPECT_FLOAT_EQ (plain(), 0.0f);
    EXPECT_TRUE (recorder->allGesturesClosed());
    // Only the ending is fixed, because the two clicks log gestures of their own before the reset.
    EXPECT_TRUE (recorder->log (parameterId).endsWith ("bve"));
}

TEST_F (AirColumnTest, DestroyedDuringADragClosesTheGesture)
{
    make();
    setPlain (10.0f);
    recorder->clear();
    mouse->press ({ 40, 150 });
    mouse->drag ({ 40, 120 });
    // Without an open drag there would be no gesture left for the destructor to close.
    ASSERT_TRUE (column->isDragging());
    // The mouse goes first as it was built on the column. No release is sent, so the closing e can
    // only come from the column's destruction; the recorder hangs on the processor and is still
    // there to log it.
    mouse.reset();
    column.reset();
    EXPECT_EQ (recorder->log (parameterId), "bve");
}

TEST_F (AirColumnTest, WhatRepaintsIt)
{
    auto& c = make();
    setPlain (0.0f);
    velmora::test::RepaintCounter repaints (c);

    // Press and release alone draw nothing new.
    mouse->press ({ 40, 150 });
    mouse->release ({ 40, 150 });
    EXPECT_EQ (repaints.count, 0);

    // The twinkle repaints only above 0.5 %.
    c.setPhase (1.0f);
    EXPECT_EQ (repaints.count, 0);
    EXPECT_FLOAT_EQ (c.getPhase(), 1.0f);
    setPlain (0.5f);
    EXPECT_EQ (repaints.count, 1); // the value's own report
    c.setPhase (2.0f);
    // The limit is strict: at exactly 0.5 % the phase is taken in without a repaint.
    EXPECT_EQ (repaints.count, 1);
    setPlain (0.6f);
    c.setPhase (3.0f);
    // Two more than before: one for the new value, one for the phase now that 0.6 % is above the
    // limit.
    EXPECT_EQ (repaints.count, 3);
}

TEST_F (AirColumnTest, SparklesFollowTheFill)
{
    AirColumn::Sparkles sparkles;

    // At 0 %: four sparkles between y 152 and 192, at 0.35 of their alpha.
    ASSERT_EQ (AirColumn::makeSparkles (0.0f, 0.0f, 3, 80.0f, sparkles), 4);
    // Only the first four entries were filled by this call, so the rest of the array is not looked
    // at.
    for (int i = 0; i < 4; ++i)
    {
        const auto& s = sparkles[(size_t) i];
        EXPECT_GE (s.y, 152.0f);
        EXPECT_LE (s.y, 192.0f);
        EXPECT_TRUE (s.shown);
        // No sparkle's own alpha exceeds 0.9, so the dimmed limit is 0.315; the tiny extra absorbs
        // float rounding.
        EXPECT_LE (s.alpha, 0.35f * 0.9f + 1.0e-6f);
        // Keeps x between 18 and 62, the same 18 px margin on both sides of the 80 px width.
        EXPECT_GE (s.x, 14.0f + 4.0f);
        EXPECT_LE (s.x, 14.0f + 48.0f);
    }

    // At 100 %: 26 sparkles from y -54 to 192; those above y 10 are not shown.
    ASSERT_EQ (AirColumn::makeSparkles (100.0f, 0.0f, 3, 80.0f, sparkles), 26);
    int hidden = 0;
    for (const auto& s : sparkles)
    {
        EXPECT_GE (s.y, -54.0f);
        EXPECT_LE (s.y, 192.0f);
        EXPECT_EQ (s.shown, s.y >= 10.0f);
        hidden += s.shown ? 0 : 1;
        EXPECT_GE (s.size, 1.0f);
        EXPECT_LE (s.size, 7.0f);
    }
    // Makes sure the hidden case really occurred; otherwise the check of shown could pass on
    // visible sparkles alone.
    EXPECT_GT (hidden, 0);

    // Counts between: round (max (f, 0.15) x 26).
    struct Case { float value; int count; };
    // 10 % is lifted to 0.15, and 0.15 x 26 = 3.9 gives 4; 75 % gives 19.5, rounded up to 20; 250
    // % is held at the full 26.
    for (const auto& c : { Case { 10.0f, 4 }, Case { 15.0f, 4 }, Case { 50.0f, 13 }, Case { 75.0f, 20 }, Case { 250.0f, 26 } })
        EXPECT_EQ (AirColumn::makeSparkles (c.value, 0.0f, 3, 80.0f, sparkles), c.count) << c.value;

    // Same seed and value, another phase: the same places, other brightness.
    AirColumn::Sparkles first, second;
    AirColumn::makeSparkles (60.0f, 0.0f, 12, 80.0f, first);
    AirColumn::makeSparkles (60.0f, 2.0f, 12, 80.0f, second);
    bool brightnessMoved = false;
    // 60 % gives round (15.6) = 16 sparkles, so both arrays are filled this far.
    for (size_t i = 0; i < 16; ++i)
    {
        EXPECT_EQ (first[i].x, second[i].x);
        EXPECT_EQ (first[i].y, second[i].y);
        // One changed alpha is enough, as single sparkles may happen to match at both phases.
        brightnessMoved = brightnessMoved || first[i].alpha != second[i].alpha;
    }
    EXPECT_TRUE (brightnessMoved);
}
