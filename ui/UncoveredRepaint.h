#pragma once

// Redraws the part of a view that a window of its own (a dialog, a message
// box, a popup menu) covered, once that window closes. Without a window
// manager (a bare X server) the editor is not always redrawn where such a
// window was, and its picture stays there until the mouse passes over it.
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::ui
{

// When `window` leaves its modal state, repaints the area of `view` that lay
// under it (its bounds then, or where it was shown if it is already gone),
// with a margin for its shadow. Does nothing for a window that is not
// modal, or when the view has gone by then.
void repaintUncoveredOnClose (juce::Component& view, juce::Component* window);

// The modal window shown last (a menu, dialog or box just opened), or null.
juce::Component* topModalWindow();

} // namespace velmora::ui
