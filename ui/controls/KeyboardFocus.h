#pragma once

// Keys belong to the host: in a DAW the space bar runs the transport and
// Return, Tab and the rest are the host's shortcuts. A control of the editor
// therefore never takes the keyboard focus, neither when it is clicked nor
// by Tab, so a key press goes past it to the window and on to the host. Only
// an open text field takes the focus (and so the keys) while it shows.
//
// Every control, panel and view of the editor calls this from its
// constructor, so that it behaves so also on its own. JUCE's buttons want
// the focus by default, and any component a click lands on hands the focus
// on to the first focusable component around it: both are switched off.

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::ui
{

void refuseKeyboardFocus (juce::Component& component);

} // namespace velmora::ui
