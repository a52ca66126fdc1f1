#pragma once

// Shows and chooses the saturation type of one band: the type's curve
// thumbnail, name and character tag, and a chevron; warm while the band
// boosts with a type that saturates, tagged "cut · clean" while it cuts. A
// press opens a menu of the eleven types; a choice made with Alt, Shift or
// Ctrl held applies to every band. The wheel steps through this band's types.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::ui
{

// One row of the type menu: curve thumbnail, name and tag.
class TypeItem : public juce::PopupMenu::CustomComponent
{
public:
    TypeItem (int type, juce::Colour bandColour, bool isCurrent);

    void paint (juce::Graphics& g) override;
    void getIdealSize (int& idealWidth, int& idealHeight) override;

    const int type;
    const juce::Colour colour;
    const bool isCurrent;
};

class TypePicker : public juce::Component,
                   public juce::SettableTooltipClient
{
public:
    TypePicker (juce::AudioProcessorValueTreeState& state, int band);

    // Every frame: the band's plain gain. Repaints only when the hot or cut
    // look changes.
    void setGainDb (float gainDb);

    // Writes type t to this band, or to every band in band order, each as
    // its own complete gesture (also when the value does not change).
    void setType (int t, bool allBands);

    // The menu as it opens now: a header and the eleven types, ids 1..11.
    juce::PopupMenu buildMenu();
    // What a menu result does: nothing once the picker is gone or for a
    // dismissed menu (0); otherwise the chosen type, for every band when
    // the modifiers hold Alt, Shift or Ctrl at the moment of choosing.
    static void handleMenuResult (juce::Component::SafePointer<TypePicker> picker, int result,
                                  juce::ModifierKeys modifiers);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    int getType() const noexcept { return type; }
    // A boost with a type that saturates.
    bool isHot() const noexcept;
    // A cut below -0.05 dB (decided on the shown hundredth of a dB).
    bool isCut() const noexcept;
    int getRepaintRequests() const noexcept { return repaintRequests; }

private:
    void typeChanged (float plainValue);
    void showMenu();
    void repaintShown();

    juce::AudioProcessorValueTreeState& state;
    const int band;
    juce::RangedAudioParameter* typeParam = nullptr;
    juce::ParameterAttachment attachment;

    int type = 0;
    float gainDb = 0.0f;
    bool hovered = false;

    // The looks of the last repaint: setGainDb compares with them.
    bool shownHot = false, shownCut = false;
    int repaintRequests = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TypePicker)
};

} // namespace velmora::ui
