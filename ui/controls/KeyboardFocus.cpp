/*
 * Clears both focus flags on one component; its children need their own call.
 */
#include "ui/controls/KeyboardFocus.h"

namespace velmora::ui
{

void refuseKeyboardFocus (juce::Component& component)
{
    component.setWantsKeyboardFocus (false);
    component.setMouseClickGrabsKeyboardFocus (false);
}

} // namespace velmora::ui
