#pragma once

// A band's on/off button in its tower's header: the band number in a rounded
// box, band-coloured while the band is on. Its toggle state is bound to the
// band's "on" parameter by the tower.

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::ui
{

// juce::Button is already a tooltip client: deriving from
// juce::SettableTooltipClient again would hide the tooltip from the tooltip
// window behind an ambiguous base.
class BandBadge : public juce::Button
{
public:
    explicit BandBadge (int band);

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    const int band;
};

} // namespace velmora::ui
