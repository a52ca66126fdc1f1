#pragma once

// The small value field of a band's frequency or Q. Dragged vertically
// (frequency: 150 pixels per octave; Q: doubles per 120 pixels), scrolled
// (a twelfth of an octave, or a quarter octave for Q, per wheel step),
// Alt-clicked to reset, or double-clicked to type a value into an inline
// text editor. Shift or Ctrl makes dragging and scrolling five times finer.
//
// The inline editor commits on Return, on a click anywhere outside it and on
// focus loss, and closes without a change on Escape. A text that holds no
// digit, or whose number is not finite, changes nothing; a number outside
// the range is clamped to the nearer end.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/ParameterBinding.h"

#include <memory>

namespace velmora::ui
{

class DragField : public juce::Component,
                  public juce::SettableTooltipClient,
                  public juce::TextEditor::Listener
{
public:
    enum class Kind
    {
        Frequency = 0,
        Q = 1
    };

    DragField (juce::RangedAudioParameter& parameter, Kind kind, juce::Colour colour);
    ~DragField() override;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;

    // Opens a new inline editor with the value's text, all selected and
    // focused (replacing any editor the field still holds).
    void showEditor();
    // Sends the typed value (when it reads as a finite number) and closes.
    // Does nothing unless an editor is showing.
    void commitEditor();
    // Hides the editor at once and deletes it on the message loop.
    void closeEditor();

    // The number a typed text stands for (frequency texts may end in "k",
    // "hz" or "khz"), or NaN when the text holds no digit.
    float parseText (const juce::String& text) const;
    // "1.00 kHz" for a frequency, "0.71" for a Q.
    juce::String getValueText() const;
    // base x 2^octaves, clamped to the parameter's range.
    float stepValue (float base, float octaves) const;

    Kind getKind() const { return kind; }
    float getValue() const { return binding.getValue(); }
    bool isDragging() const { return binding.isDragging(); }
    bool isHovered() const { return hovered; }
    // The inline editor while the field holds one (showing or about to be
    // deleted), else nullptr.
    juce::TextEditor* getEditor() const { return editor.get(); }

private:
    // The inline editor: while it shows it is modal, so that a press anywhere
    // else first commits the typed text and then goes on to its target (which
    // then opens its own gesture after the commit's one).
    class InlineEditor;

    juce::RangedAudioParameter& parameter;
    Kind kind;
    juce::Colour colour;
    ParameterBinding binding;
    bool hovered = false;
    std::unique_ptr<juce::TextEditor> editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragField)
};

} // namespace velmora::ui
