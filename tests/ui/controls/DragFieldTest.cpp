// The drag field: its drag and wheel laws as tables, resets, the typed-text
// table with the texts it refuses, the inline editor's life (commit on
// Return, on a click elsewhere and on focus loss, Escape, replacement while a
// removal is pending) and what the host sees of all of it.

#include <gtest/gtest.h>

#include "plugin/Parameters.h"
#include "plugin/VelmoraProcessor.h"
#include "tests/plugin/ProcessorTestSupport.h"
#include "tests/ui/GestureRecorder.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/DesktopMouse.h"
#include "ui/controls/ParameterBinding.h"
#include "ui/Theme.h"
#include "ui/controls/DragField.h"

#include <cmath>
#include <memory>
#include <vector>

using velmora::test::DesktopMouse;
using velmora::test::GestureRecorder;
using velmora::test::runMessageLoop;
using velmora::ui::DragField;
using Kind = velmora::ui::DragField::Kind;

namespace
{
// The deltaY of one wheel notch on this platform: one step of the wheel law.
constexpr float kNotch = velmora::ui::ParameterBinding::kWheelNotch;

const juce::ModifierKeys kNone;
const juce::ModifierKeys kShift (juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys kCtrl (juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys kAlt (juce::ModifierKeys::altModifier);

const juce::Colour kBandColour (0xff7458f2);

// Band 3's frequency (default 640 Hz) and Q (default 0.71).
const juce::String kFreq = velmora::params::bandId (2, velmora::params::field::freq);
const juce::String kQ = velmora::params::bandId (2, velmora::params::field::q);

class DragFieldTest : public ::testing::Test
{
protected:
    DragField& make (Kind kind)
    {
        mouse.reset();
        parameterId = kind == Kind::Frequency ? kFreq : kQ;
        field = std::make_unique<DragField> (parameter(), kind, kBandColour);
        field->setSize (kind == Kind::Frequency ? 94 : 66, 30);
        mouse = std::make_unique<DesktopMouse> (*field, juce::Rectangle<int> (0, 0, 600, 600), juce::Point<int> (200, 280));
        recorder = std::make_unique<GestureRecorder> (processor);
        return *field;
    }

    juce::RangedAudioParameter& parameter() { return *processor.apvts.getParameter (parameterId); }
    float plain() { return parameter().convertFrom0to1 (parameter().getValue()); }
    void setPlain (float v)
    {
        parameter().setValueNotifyingHost (parameter().convertTo0to1 (v));
        if (recorder != nullptr)
            recorder->clear();
    }

    juce::Point<float> centre() const { return field->getLocalBounds().getCentre().toFloat(); }

    void openEditor()
    {
        mouse->doubleClick (centre());
        ASSERT_NE (field->getEditor(), nullptr);
        ASSERT_TRUE (field->getEditor()->isVisible());
    }

    void typeAndPress (const juce::String& text, int key)
    {
        auto* editor = field->getEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText (text, true);
        editor->keyPressed (juce::KeyPress (key));
        runMessageLoop(); // the editor reports its keys asynchronously
    }

    VelmoraProcessor processor;
    juce::String parameterId;
    std::unique_ptr<DragField> field;
    std::unique_ptr<DesktopMouse> mouse;
    std::unique_ptr<GestureRecorder> recorder;
};
} // namespace

TEST_F (DragFieldTest, PixelsPerDoublingTable)
{
    struct Case
    {
        Kind kind;
        float start;
        std::vector<float> offsets; // pointer y offsets from the press, in order
        juce::ModifierKeys keys;
        float expected;
        const char* what;
    };
    const Case cases[] {
        { Kind::Frequency, 1000.0f, { -150 }, kNone, 2000.0f, "150 px up doubles" },
        { Kind::Frequency, 1000.0f, { 150 }, kNone, 500.0f, "150 px down halves" },
        { Kind::Frequency, 1000.0f, { -300 }, kNone, 4000.0f, "two octaves" },
        { Kind::Frequency, 1000.0f, { -150 }, kShift, 1148.698f, "Shift: a fifth of an octave" },
        { Kind::Frequency, 1000.0f, { -150 }, kCtrl, 1148.698f, "Ctrl: the same" },
        { Kind::Frequency, 10000.0f, { -300, -270 }, kNone, 17411.011f, "clamped at 20 kHz, back 30 px at once" },
        { Kind::Frequency, 40.0f, { 400 }, kNone, 20.0f, "clamped at 20 Hz" },
        { Kind::Q, 0.71f, { -120 }, kNone, 1.42f, "Q: 120 px up doubles" },
        { Kind::Q, 0.71f, { 120 }, kNone, 0.355f, "Q: 120 px down halves" },
        { Kind::Q, 5.0f, { -500 }, kNone, 10.0f, "Q clamped at 10" },
        { Kind::Q, 0.2f, { 500 }, kNone, 0.1f, "Q clamped at 0.1" },
        { Kind::Frequency, 1000.0f, { 0 }, kNone, 1000.0f, "sideways or no movement: nothing" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        make (c.kind);
        setPlain (c.start);
        const auto from = centre();
        mouse->press (from, c.keys);
        for (auto dy : c.offsets)
            mouse->drag (from + juce::Point<float> (40.0f, dy));
        mouse->release (from + juce::Point<float> (40.0f, c.offsets.back()));

        EXPECT_NEAR (plain(), c.expected, c.expected * 2.0e-4f);
        EXPECT_EQ (recorder->of (parameterId).gestures(), 1);
        EXPECT_TRUE (recorder->allGesturesClosed());
    }
}

TEST_F (DragFieldTest, ManySmallMovesAddUpLikeOne)
{
    make (Kind::Frequency);
    setPlain (1000.0f);
    const auto from = centre();
    mouse->press (from);
    for (int i = 1; i <= 150; ++i)
        mouse->drag (from - juce::Point<float> (0.0f, (float) i));
    mouse->release (from - juce::Point<float> (0.0f, 150.0f));
    EXPECT_NEAR (plain(), 2000.0f, 0.5f);
    EXPECT_EQ (recorder->of (kFreq).begins, 1);
}

TEST_F (DragFieldTest, WheelLawTable)
{
    struct Case
    {
        Kind kind;
        float start, deltaY;
        bool reversed;
        juce::ModifierKeys keys;
        float expected;
    };
    const Case cases[] {
        { Kind::Frequency, 1000.0f, kNotch, false, kNone, 1059.463f },   // x 2^(1/12)
        { Kind::Frequency, 1000.0f, kNotch, false, kShift, 1011.619f },  // x 2^(0.2/12)
        { Kind::Frequency, 1000.0f, kNotch, true, kNone, 943.874f },     // reversed
        { Kind::Frequency, 1000.0f, kNotch * 4.26f, false, kNone, 1189.207f }, // 3 steps, not 4.26
        { Kind::Frequency, 19900.0f, kNotch, false, kNone, 20000.0f },
        { Kind::Q, 0.71f, kNotch, false, kNone, 0.844329f },             // x 2^(1/4)
        { Kind::Q, 0.71f, -kNotch, false, kCtrl, 0.685815f },            // x 2^(-0.05)
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " " + juce::String (c.deltaY));
        make (c.kind);
        setPlain (c.start);
        mouse->wheel (centre(), c.deltaY, c.keys, c.reversed);
        EXPECT_NEAR (plain(), c.expected, c.expected * 2.0e-5f);
        EXPECT_EQ (recorder->log (parameterId), "bve");
    }

    make (Kind::Frequency);
    setPlain (1000.0f);
    mouse->wheel (centre(), kNotch * 0.00005f);
    EXPECT_EQ (recorder->log (kFreq), "");
    EXPECT_FLOAT_EQ (plain(), 1000.0f);
}

TEST_F (DragFieldTest, WheelInsideADragJoinsIt)
{
    make (Kind::Frequency);
    setPlain (1000.0f);
    const auto from = centre();
    mouse->press (from);
    mouse->drag (from - juce::Point<float> (0, 150)); // 2000
    mouse->wheel (from - juce::Point<float> (0, 150), kNotch * 2.0f); // two twelfths more
    mouse->release (from - juce::Point<float> (0, 150));
    EXPECT_EQ (recorder->log (kFreq), "bvve");
    EXPECT_NEAR (plain(), 2000.0f * std::exp2 (2.0f / 12.0f), 0.05f);
}

TEST_F (DragFieldTest, AltClickResetsWithoutADrag)
{
    make (Kind::Frequency);
    setPlain (3000.0f);
    const auto from = centre();
    mouse->press (from, kAlt);
    EXPECT_FALSE (field->isDragging());
    mouse->drag (from - juce::Point<float> (0, 150));
    mouse->release (from - juce::Point<float> (0, 150));
    EXPECT_FLOAT_EQ (plain(), 640.0f); // band 3's default
    EXPECT_EQ (recorder->log (kFreq), "bve");
}

TEST_F (DragFieldTest, TypedTextTable)
{
    struct Case
    {
        Kind kind;
        const char* text;
        float parsed;   // NaN: refused
        float committed; // after clamping to the range
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] {
        { Kind::Frequency, "2.5k", 2500.0f, 2500.0f },
        { Kind::Frequency, "1.2 kHz", 1200.0f, 1200.0f },
        { Kind::Frequency, "800 HZ", 800.0f, 800.0f },
        { Kind::Frequency, "  440hz ", 440.0f, 440.0f },
        { Kind::Frequency, "-300", 300.0f, 300.0f },       // the sign is skipped
        { Kind::Frequency, "2,5", 2.0f, 20.0f },            // reads 2, clamped
        { Kind::Frequency, "30000", 30000.0f, 20000.0f },
        { Kind::Frequency, "5", 5.0f, 20.0f },
        { Kind::Frequency, ".5k", 500.0f, 500.0f },
        { Kind::Frequency, "about 700 or so", 700.0f, 700.0f }, // text around the number
        { Kind::Frequency, "1 2 3", 123.0f, 123.0f },       // blanks removed first
        { Kind::Frequency, "abc", nan, nan },
        { Kind::Frequency, "k", nan, nan },
        { Kind::Frequency, "khz", nan, nan },
        { Kind::Frequency, ".", nan, nan },
        { Kind::Frequency, "", nan, nan },
        { Kind::Frequency, "1e999", nan, nan },             // not finite
        { Kind::Frequency, "1e39", nan, nan },              // finite in double, not in float
        { Kind::Q, "2k", 2.0f, 2.0f },                      // Q takes no suffix
        { Kind::Q, "0.05", 0.05f, 0.1f },
        { Kind::Q, "12", 12.0f, 10.0f },
        { Kind::Q, "1.5 ", 1.5f, 1.5f },
        { Kind::Q, "q", nan, nan },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("\"") + c.text + "\"");
        make (c.kind);
        const float parsed = field->parseText (c.text);
        if (std::isnan (c.parsed))
            EXPECT_FALSE (std::isfinite (parsed)) << parsed;
        else
            EXPECT_NEAR (parsed, c.parsed, std::abs (c.parsed) * 1.0e-6f);

        // Through the editor: a refused text changes nothing and sends nothing.
        const float before = plain();
        openEditor();
        recorder->clear();
        typeAndPress (c.text, juce::KeyPress::returnKey);
        if (std::isnan (c.committed))
        {
            EXPECT_FLOAT_EQ (plain(), before);
            EXPECT_EQ (recorder->log (parameterId), "");
        }
        else
        {
            EXPECT_NEAR (plain(), c.committed, c.committed * 1.0e-5f);
            EXPECT_EQ (recorder->log (parameterId), c.committed == before ? "" : "bve");
        }
        EXPECT_FALSE (field->getEditor() != nullptr && field->getEditor()->isVisible());
    }
}

TEST_F (DragFieldTest, ValueTexts)
{
    struct Case { Kind kind; float value; const char* text; };
    const Case cases[] {
        { Kind::Frequency, 640.0f, "640 Hz" },
        { Kind::Frequency, 2500.0f, "2.50 kHz" },
        { Kind::Frequency, 12345.0f, "12.3 kHz" },
        { Kind::Frequency, 20000.0f, "20 kHz" },
        { Kind::Q, 0.71f, "0.71" },
        { Kind::Q, 10.0f, "10.00" },
    };
    for (const auto& c : cases)
    {
        make (c.kind);
        setPlain (c.value);
        EXPECT_EQ (field->getValueText(), c.text);
    }
}

TEST_F (DragFieldTest, DoubleClickOpensTheEditorAfterTheClicksGestures)
{
    auto& f = make (Kind::Frequency);
    setPlain (1000.0f);
    mouse->doubleClick (centre());

    // Each click opened and closed an empty gesture; none is open now.
    EXPECT_EQ (recorder->log (kFreq), "bebe");
    EXPECT_FALSE (f.isDragging());

    auto* editor = f.getEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->isVisible());
    EXPECT_EQ (editor->getParentComponent(), &f);
    EXPECT_EQ (editor->getBounds(), f.getLocalBounds().reduced (3));
    EXPECT_EQ (editor->getText(), "1.00 kHz");
    EXPECT_EQ (editor->getHighlightedRegion(), juce::Range<int> (0, 8)); // all selected
    EXPECT_EQ (editor->findColour (juce::TextEditor::backgroundColourId), velmora::ui::theme::inputFill);
    EXPECT_EQ (editor->findColour (juce::TextEditor::focusedOutlineColourId), kBandColour);
    EXPECT_EQ (editor->findColour (juce::TextEditor::outlineColourId), kBandColour);

    // Escape: closed, the value untouched.
    typeAndPress ("5k", juce::KeyPress::escapeKey);
    EXPECT_FALSE (editor == f.getEditor() && editor->isVisible());
    EXPECT_EQ (f.getEditor(), nullptr); // deleted on the message loop
    EXPECT_FLOAT_EQ (plain(), 1000.0f);
    EXPECT_EQ (recorder->log (kFreq), "bebe");
}

TEST_F (DragFieldTest, AltDoubleClickOpensNoEditor)
{
    make (Kind::Q);
    setPlain (2.0f);
    mouse->doubleClick (centre(), kAlt);
    EXPECT_EQ (field->getEditor(), nullptr);
    EXPECT_FLOAT_EQ (plain(), 0.71f); // the Alt presses reset it
}

TEST_F (DragFieldTest, ClickAnywhereElseCommitsBeforeThatClickActs)
{
    // A second field on the same parameter and a plain panel beside them;
    // neither takes the keyboard focus, so the editor keeps it: the click
    // itself must commit.
    make (Kind::Frequency);
    setPlain (1000.0f);
    DragField sibling (parameter(), Kind::Frequency, kBandColour);
    juce::Component panel;
    mouse->getWindow().addAndMakeVisible (sibling);
    mouse->getWindow().addAndMakeVisible (panel);
    sibling.setBounds (20, 20, 94, 30);
    panel.setBounds (300, 20, 200, 100);

    openEditor();
    field->getEditor()->setText ("2k", false);
    recorder->clear();
    mouse->click ({ 50, 50 }, {}, &panel);
    EXPECT_FLOAT_EQ (plain(), 2000.0f);
    EXPECT_EQ (recorder->log (kFreq), "bve");
    EXPECT_FALSE (field->getEditor()->isVisible());

    // Typing again and then dragging the other field of the same parameter:
    // the commit's gesture closes before the drag's opens, and the drag then
    // goes on from the committed value.
    openEditor();
    field->getEditor()->setText ("4k", false);
    recorder->clear();
    mouse->press ({ 40, 15 }, {}, &sibling);
    EXPECT_FLOAT_EQ (plain(), 4000.0f);
    mouse->drag ({ 40, -135 }, &sibling);
    mouse->release ({ 40, -135 }, &sibling);
    EXPECT_EQ (recorder->log (kFreq), "bvebve");
    EXPECT_EQ (recorder->of (kFreq).nestedBegins, 0);
    EXPECT_NEAR (plain(), 8000.0f, 0.5f);

    // A click inside the editor (placing the caret) commits nothing.
    openEditor();
    field->getEditor()->setText ("300", false);
    recorder->clear();
    mouse->click ({ 20, 10 }, {}, field->getEditor());
    EXPECT_TRUE (field->getEditor()->isVisible());
    EXPECT_EQ (recorder->log (kFreq), "");

    // A click on the field's own border commits and then acts there.
    mouse->click ({ 1, 1 });
    EXPECT_FLOAT_EQ (plain(), 300.0f);
    EXPECT_EQ (recorder->log (kFreq), "bvebe");
}

TEST_F (DragFieldTest, FocusLossCommits)
{
    make (Kind::Q);
    setPlain (1.0f);
    openEditor();
    field->getEditor()->setText ("3", false);
    recorder->clear();

    // The focus leaves, as when the window is deactivated.
    field->getEditor()->giveAwayKeyboardFocus();
    runMessageLoop();
    EXPECT_FLOAT_EQ (plain(), 3.0f);
    EXPECT_EQ (recorder->log (kQ), "bve");
    EXPECT_EQ (field->getEditor(), nullptr);
}

TEST_F (DragFieldTest, PendingRemovalSparesANewerEditor)
{
    make (Kind::Frequency);
    setPlain (1000.0f);
    openEditor();
    auto* first = field->getEditor();
    first->setText ("5k", false);
    recorder->clear();

    // Closed, its deletion posted; a new editor opens before the loop runs.
    field->closeEditor();
    field->showEditor();
    auto* second = field->getEditor();
    ASSERT_NE (second, nullptr);
    runMessageLoop();

    EXPECT_EQ (field->getEditor(), second);
    EXPECT_TRUE (second->isVisible());
    EXPECT_EQ (second->getText(), "1.00 kHz");

    // The replaced editor's late notifications (its focus loss) reach nobody.
    EXPECT_FLOAT_EQ (plain(), 1000.0f);
    EXPECT_EQ (recorder->log (kFreq), "");

    // The new one still works.
    typeAndPress ("1.5k", juce::KeyPress::returnKey);
    EXPECT_FLOAT_EQ (plain(), 1500.0f);
    EXPECT_EQ (recorder->log (kFreq), "bve");
}

TEST_F (DragFieldTest, SecondDoubleClickReplacesTheEditor)
{
    make (Kind::Frequency);
    openEditor();
    field->getEditor()->setText ("777", false);
    // The first click of the pair commits the open editor (a click outside
    // it, on the field's border); the double-click opens a fresh one.
    mouse->doubleClick ({ 1, 1 });
    runMessageLoop();
    ASSERT_NE (field->getEditor(), nullptr);
    EXPECT_TRUE (field->getEditor()->isVisible());
    EXPECT_EQ (field->getEditor()->getText(), "777 Hz");
    EXPECT_TRUE (recorder->allGesturesClosed());
}

TEST_F (DragFieldTest, DestroyedMidDragOrWhileEditingEndsCleanly)
{
    make (Kind::Q);
    const auto from = centre();
    mouse->press (from);
    mouse->drag (from - juce::Point<float> (0, 30));
    mouse.reset();
    field.reset();
    EXPECT_EQ (recorder->log (kQ), "bve");
    EXPECT_TRUE (recorder->allGesturesClosed());

    // With an editor open and its removal pending.
    make (Kind::Q);
    openEditor();
    field->closeEditor();
    mouse.reset();
    field.reset();
    runMessageLoop();
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F (DragFieldTest, HoverFollowsThePointerAcrossTheModalEditor)
{
    // Opened from the field's border, so the pointer stays on the field
    // itself. The modal editor takes the hover while it is open (the field
    // hears an exit when it starts and an enter when it ends).
    make (Kind::Frequency);
    mouse->move ({ 1, 1 });
    EXPECT_TRUE (field->isHovered());
    mouse->doubleClick ({ 1, 1 });
    ASSERT_NE (field->getEditor(), nullptr);
    EXPECT_FALSE (field->isHovered());

    // The pointer leaves while the editor is open, then Escape closes it.
    mouse->leave();
    typeAndPress ("", juce::KeyPress::escapeKey);
    EXPECT_FALSE (field->isHovered());

    // Closed with the pointer over the field: hovered again.
    openEditor();
    typeAndPress ("", juce::KeyPress::escapeKey);
    EXPECT_TRUE (field->isHovered());
}

TEST_F (DragFieldTest, HoverAndEditingLooks)
{
    using velmora::test::renderAtScale;
    const auto background = velmora::ui::theme::towerTop;

    auto& f = make (Kind::Frequency);
    setPlain (2500.0f);
    const auto idle = renderAtScale (f, 1.0f, background);
    mouse->move (centre());
    EXPECT_TRUE (f.isHovered());
    const auto hovered = renderAtScale (f, 1.0f, background);
    EXPECT_GT (hovered.getPixelAt (47, 0).getBlue(), idle.getPixelAt (47, 0).getBlue());
    mouse->leave();
    EXPECT_FALSE (f.isHovered());

    // The Q field: caption at the left, the number ending 9 px from the right.
    DragField q (*processor.apvts.getParameter (kQ), Kind::Q, kBandColour);
    q.setSize (66, 30);
    const auto qImage = renderAtScale (q, 1.0f, background);
    auto inkInColumns = [] (const juce::Image& image, int x0, int x1)
    {
        int ink = 0;
        for (int y = 6; y < 24; ++y)
            for (int x = x0; x < x1; ++x)
                ink += image.getPixelAt (x, y).getPerceivedBrightness() > 0.45f ? 1 : 0;
        return ink;
    };
    EXPECT_GT (inkInColumns (qImage, 40, 57), 10);
    EXPECT_EQ (inkInColumns (qImage, 58, 66), 0);

    // A sheet: idle, hovered, Q, and a field with its editor open.
    DragField editing (parameter(), Kind::Frequency, kBandColour);
    editing.setSize (94, 30);
    juce::Component sheet;
    sheet.setSize (420, 50);
    mouse->move (centre());
    const auto textWhileEditing = [&]
    {
        openEditor();
        return renderAtScale (f, 1.0f, background);
    }();
    EXPECT_FALSE (velmora::test::sameImage (textWhileEditing, hovered)); // the field's own text is hidden

    for (const float scale : { 1.0f, 2.0f })
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (420 * scale), juce::roundToInt (50 * scale), true);
        juce::Graphics g (image);
        g.fillAll (background);
        const std::pair<juce::Image, int> parts[] {
            { renderAtScale (f, scale, background), 10 }, // editing
            { [&] { mouse->leave(); field->closeEditor(); runMessageLoop(); return renderAtScale (f, scale, background); }(), 114 },
            { renderAtScale (q, scale, background), 218 },
        };
        for (const auto& [part, x] : parts)
            g.drawImageAt (part, juce::roundToInt ((float) x * scale), juce::roundToInt (10 * scale));
        velmora::test::writePng (image, "drag-fields-scale-" + juce::String (scale, 0) + ".png");
        if (scale == 1.0f)
            openEditor();
    }
}
