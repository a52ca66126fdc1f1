#pragma once

// The column of controls of one equaliser band: on switch, solo and
// harmonics-only listen toggles, the band scope, the saturation type picker,
// the gain fader, frequency and Q fields and the channel strip. A press
// anywhere on the tower selects its band; while the band is off its controls
// are dimmed but stay usable. The main view feeds it a display record every
// frame.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/BandDisplay.h"
#include "ui/bands/BandBadge.h"
#include "ui/bands/BandScope.h"
#include "ui/bands/GainFader.h"
#include "ui/bands/TypePicker.h"
#include "ui/controls/ChoiceStrip.h"
#include "ui/controls/DragField.h"
#include "ui/controls/SquareToggle.h"

#include <functional>
#include <memory>

namespace velmora::ui
{

class BandTower : public juce::Component
{
public:
    BandTower (juce::AudioProcessorValueTreeState& state, int band);
    ~BandTower() override;

    // Every frame: the band's display record, its display drive and the frame
    // time in seconds. Repaints nothing by itself; the children repaint on
    // their own visible changes and the tower when the band turns on or off.
    void tick (const BandDisplay& display, float displayDrive, float dt);
    void setSelected (bool shouldBeSelected);

    // Opaque: under its rounded corners it paints the main view's backdrop
    // (and the selection's glow) at its place.
    void paint (juce::Graphics& g) override;
    void moved() override;
    void resized() override;

    // Called with the band index on a press anywhere on the tower.
    std::function<void (int)> onSelect;

    const int band;

    bool isSelected() const noexcept { return selected; }
    bool isBandOn() const noexcept { return bandOn; }
    float getPhase() const noexcept { return phase; }
    int getRepaintRequests() const noexcept { return repaintRequests; }

    // Caption of a band's filter shape: "Low", "Bell" or "High".
    static juce::String shapeCaption (int band);

private:
    // Hears the presses on the tower and every child (after the child's own
    // handling). A separate listener rather than the tower itself: a
    // component that listens to itself gets its own presses twice.
    struct PressListener : juce::MouseListener
    {
        explicit PressListener (BandTower& t) : tower (t) {}
        void mouseDown (const juce::MouseEvent&) override;
        BandTower& tower;
    };
    PressListener pressListener { *this };

    juce::RangedAudioParameter* onParam = nullptr;
    juce::RangedAudioParameter* typeParam = nullptr;
    juce::RangedAudioParameter* gainParam = nullptr;

public:
    BandBadge badge;
    SquareToggle soloToggle;
    SquareToggle listenToggle;
    BandScope scope;
    TypePicker picker;
    GainFader fader;
    DragField frequencyField;
    DragField qField;
    ChoiceStrip channelStrip;

private:
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    std::unique_ptr<ButtonAttachment> onAttachment, soloAttachment, listenAttachment;

    bool selected = false;
    bool bandOn = true;
    float phase = 0.0f;
    int repaintRequests = 0;

    void updateEnabledLook();
    void repaintTower();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandTower)
};

} // namespace velmora::ui
