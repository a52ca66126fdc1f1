/*
 * Shows one parameter value and edits it by drag, wheel or typed text, with the ParameterBinding
 * as the route for reading and writing. Drags and wheel steps are turned into octaves and go
 * through stepValue; typed text goes through parseText and is sent as one complete gesture. The
 * inline editor runs from showEditor to either commitEditor or closeEditor, which hides it at once
 * and leaves its deletion to a later message. Between those two moments the field still holds a
 * hidden editor, so code that asks whether one is open has to test its visibility as well as the
 * pointer.
 */
#include "ui/controls/DragField.h"

#include "ui/Theme.h"
#include "ui/controls/KeyboardFocus.h"
#include "ui/controls/ReadoutFormat.h"

#include <cmath>
#include <limits>

namespace velmora::ui
{

// Owned by the field it refers to, so the reference stays valid for the editor's whole life.
class DragField::InlineEditor : public juce::TextEditor
{
public:
    explicit InlineEditor (DragField& fieldToCommit) : field (fieldToCommit) {}

    // A press on any other component while the editor is modal: commit the
    // typed text and close, which ends the modal state, so the press is then
    // delivered to where it was aimed.
    void inputAttemptWhenModal() override { field.commitEditor(); }

private:
    DragField& field;
};

namespace
{
    // Octaves per pixel of drag and per wheel step.
    float pixelsPerOctave (DragField::Kind kind) { return kind == DragField::Kind::Frequency ? 150.0f : 120.0f; }
    // Twelve steps double a frequency and four double a Q. One step up from 1000 Hz gives 1000 *
    // 2^(1/12), about 1059.5 Hz.
    float octavesPerStep (DragField::Kind kind) { return kind == DragField::Kind::Frequency ? 1.0f / 12.0f : 0.25f; }
}

DragField::DragField (juce::RangedAudioParameter& p, Kind fieldKind, juce::Colour bandColour)
    : parameter (p),
      kind (fieldKind),
      colour (bandColour),
      binding (p, [this] { repaint(); },
               [this] (float base, juce::Point<float> movement, float fine)
               { return stepValue (base, movement.y / pixelsPerOctave (kind) * fine); },
               [this] (float base, float steps, float fine)
               { return stepValue (base, steps * octavesPerStep (kind) * fine); })
{
    refuseKeyboardFocus (*this);
    binding.sendInitialUpdate();
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setTooltip (kind == Kind::Frequency
                    ? "Frequency: drag, scroll or double-click to type. Shift/Ctrl: fine, Alt-click: reset"
                    : "Q (bandwidth): drag, scroll or double-click to type. Shift/Ctrl: fine, Alt-click: reset");
}

DragField::~DragField()
{
    // A drag still under way when the field goes is ended here, while the binding and the
    // parameter are still there.
    binding.endDrag();

    if (editor != nullptr)
    {
        // Detached first, so that a focus loss during the teardown cannot call commitEditor on a
        // field being destroyed.
        editor->removeListener (this);
        editor->exitModalState (0);
    }
}

//==============================================================================
void DragField::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void DragField::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void DragField::mouseDown (const juce::MouseEvent& event)
{
    if (binding.mouseDown (event))
        repaint();
}

void DragField::mouseDrag (const juce::MouseEvent& event)
{
    binding.mouseDrag (event);
}

void DragField::mouseUp (const juce::MouseEvent&)
{
    if (binding.mouseUp())
        repaint();
}

void DragField::mouseDoubleClick (const juce::MouseEvent& event)
{
    // Alt-click is the reset, so two quick ones must not open the editor.
    if (event.mods.isAltDown())
        return;

    // Ends any drag before the editor opens, so that a later commit does not place its own gesture
    // inside an open one.
    if (binding.endDrag())
        repaint();

    showEditor();
}

void DragField::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    binding.mouseWheelMove (event, wheel);
}

//==============================================================================
void DragField::showEditor()
{
    // The editor being replaced says nothing more to this field.
    if (editor != nullptr)
    {
        editor->removeListener (this);
        editor->exitModalState (0);
    }

    auto fresh = std::make_unique<InlineEditor> (*this);
    fresh->setJustification (juce::Justification::centred);
    fresh->setFont (theme::monoFont (13.0f, true));
    fresh->setIndents (2, 3);
    fresh->setColour (juce::TextEditor::backgroundColourId, theme::inputFill);
    fresh->setColour (juce::TextEditor::outlineColourId, colour);
    fresh->setColour (juce::TextEditor::focusedOutlineColourId, colour);
    // The false keeps the editor from reporting this first text as a change.
    fresh->setText (getValueText(), false);
    fresh->addListener (this);

    // Deletes the editor held until now, if there is one.
    editor = std::move (fresh);
    addAndMakeVisible (*editor);
    // The field's own size has not changed, so JUCE makes no call of its own here; this one gives
    // the new editor its bounds.
    resized();
    editor->selectAll();
    // The editor can take the focus only once it has been added and is visible, so this follows
    // addAndMakeVisible. The modal state is then entered with false, as the focus is already
    // taken.
    editor->grabKeyboardFocus();
    editor->enterModalState (false);
    repaint();
}

void DragField::commitEditor()
{
    // A closed editor stays in the field, hidden, until its posted deletion runs. Testing
    // visibility makes a second commit in that time do nothing, so one text is sent at most once.
    if (editor == nullptr || ! editor->isVisible())
        return;

    const float typed = parseText (editor->getText());
    // Text without a digit arrives as NaN, and a number too large for a float as infinity; in both
    // cases the editor just closes.
    if (std::isfinite (typed))
        binding.setValueAsCompleteGesture (typed);

    closeEditor();
}

void DragField::closeEditor()
{
    if (editor == nullptr)
        return;

    // Has to come before the editor is hidden: hiding it can take its focus away, and
    // textEditorFocusLost would then commit the very text that Escape is meant to discard.
    editor->removeListener (this);
    editor->exitModalState (0);
    editor->setVisible (false);

    // Deletes this editor only: by the time this runs the field may hold a
    // new one, opened by a later double-click, which must stay. The weak
    // pointer is cleared if this editor has been replaced (and deleted)
    // meanwhile, so a new editor at the same address is never mistaken for it.
    juce::Component::SafePointer<DragField> safeField (this);
    juce::Component::SafePointer<juce::TextEditor> posted (editor.get());
    // Deletion waits for the message loop because this method is reached from the editor's own
    // callbacks (Return, Escape, focus loss, a press outside); resetting the pointer here would
    // destroy the object whose code is still running.
    juce::MessageManager::callAsync ([safeField, posted]
    {
        auto* field = safeField.getComponent();
        auto* closed = posted.getComponent();
        if (field != nullptr && closed != nullptr && field->editor.get() == closed)
        {
            field->editor.reset();
            field->repaint();
        }
    });

    repaint();
}

//==============================================================================
float DragField::parseText (const juce::String& text) const
{
    auto s = text.trim().toLowerCase().removeCharacters (" ");

    float multiplier = 1.0f;
    if (kind == Kind::Frequency)
    {
        // The longest ending is tested first, since "khz" also ends in "hz". "2.5 kHz" becomes
        // "2.5khz", then "2.5" with multiplier 1000, giving 2500; testing "hz" first would give
        // 2.5.
        if (s.endsWith ("khz"))
        {
            s = s.dropLastCharacters (3);
            multiplier = 1000.0f;
        }
        else if (s.endsWith ("hz"))
        {
            s = s.dropLastCharacters (2);
        }
        else if (s.endsWith ("k"))
        {
            s = s.dropLastCharacters (1);
            multiplier = 1000.0f;
        }
    }

    // A sign or any other text before the first digit or point is skipped;
    // text after the number is ignored.
    const int first = s.indexOfAnyOf ("0123456789.");
    // The second test catches a lone ".", which passes the first one without holding a number.
    if (first < 0 || ! s.containsAnyOf ("0123456789"))
        return std::numeric_limits<float>::quiet_NaN();

    // "-5" reads as 5 and "1,5" as 1. For a Q, "2k" reads as 2, because the endings count for
    // frequencies only.
    return (float) s.substring (first).getDoubleValue() * multiplier;
}

juce::String DragField::getValueText() const
{
    return kind == Kind::Q ? formatFixed (binding.getValue(), 2) : formatFrequency (binding.getValue());
}

float DragField::stepValue (float base, float octaves) const
{
    const auto& range = parameter.getNormalisableRange();
    // Steps multiply rather than add, so the same drag distance gives the same ratio anywhere in
    // the range. Dragging a frequency by 75 pixels at normal speed is half an octave: 1000 Hz
    // becomes about 1414 Hz, or about 707 Hz the other way.
    const float stepped = base * std::exp2 (octaves);
    return stepped < range.start ? range.start : juce::jmin (range.end, stepped);
}

//==============================================================================
void DragField::resized()
{
    if (editor != nullptr)
        editor->setBounds (getLocalBounds().reduced (3));
}

void DragField::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (theme::fieldFill);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 9.0f);

    g.setColour (binding.isDragging() || hovered ? colour.withAlpha (0.6f) : theme::accentWithAlpha (0.14f));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 9.0f, 1.0f);

    // The open editor shows the value itself.
    if (editor != nullptr && editor->isVisible())
        return;

    g.setColour (theme::text);
    g.setFont (theme::monoFont (13.0f, true));

    if (kind == Kind::Frequency)
    {
        g.drawText (getValueText(), juce::Rectangle<float> (0.0f, 0.0f, w, h), juce::Justification::centred, false);
        return;
    }

    // Leaves 9 pixels free at each side: at w = 80 the caption starts at x = 9 and the value ends
    // at 71.
    const float inner = juce::jmax (0.0f, w - 9.0f);
    theme::drawCaption (g, "Q", { 9.0f, 0.0f, inner, h }, theme::textDim, 10.0f,
                        juce::Justification::centredLeft, 0.14f);
    // Set again because the caption was drawn in a colour and size of its own.
    g.setColour (theme::text);
    g.setFont (theme::monoFont (13.0f, true));
    g.drawText (getValueText(), juce::Rectangle<float> (0.0f, 0.0f, inner, h), juce::Justification::centredRight, false);
}

//==============================================================================
void DragField::textEditorReturnKeyPressed (juce::TextEditor&) { commitEditor(); }

void DragField::textEditorEscapeKeyPressed (juce::TextEditor&) { closeEditor(); }

// Reached only while the editor is open, as closeEditor removes the listener before it hides the
// editor.
void DragField::textEditorFocusLost (juce::TextEditor&) { commitEditor(); }

} // namespace velmora::ui
