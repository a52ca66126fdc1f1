/*
 * Turns pointer and wheel events into parameter changes sent through one attachment. The mouse
 * handlers pass a base value through a law supplied by the control, then clamp and send the
 * result, and the attachment's callback brings the parameter's value back. The dragging flag, set
 * by beginDrag and cleared by endDrag, decides whether a wheel change joins the open gesture or
 * forms its own.
 */
#include "ui/controls/ParameterBinding.h"

#include <cmath>

namespace velmora::ui
{

ParameterBinding::ParameterBinding (juce::RangedAudioParameter& p, std::function<void()> onChange,
                                    DragLaw drag, WheelLaw wheel)
    : parameter (p),
      onValueChanged (std::move (onChange)),
      dragLaw (std::move (drag)),
      wheelLaw (std::move (wheel)),
      lowerLimit (p.getNormalisableRange().start),
      upperLimit (p.getNormalisableRange().end),
      attachment (p,
                  [this] (float newValue)
                  {
                      value = newValue;
                      if (onValueChanged)
                          onValueChanged();
                  },
                  nullptr)
{
}

ParameterBinding::~ParameterBinding()
{
    // This runs before the members are destroyed, so the attachment still exists to end the
    // gesture.
    endDrag();
}

void ParameterBinding::sendInitialUpdate()
{
    attachment.sendInitialUpdate();
}

//==============================================================================
bool ParameterBinding::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isAltDown())
    {
        resetToDefault();
        // With no drag opened by this press, the moves and release that follow it do nothing by
        // themselves.
        return false;
    }

    beginDrag (event.position);
    return true;
}

void ParameterBinding::mouseDrag (const juce::MouseEvent& event)
{
    if (! dragging)
        return;

    // Taken even when there is no drag law, so the previous position stays current.
    const auto movement = takeMovement (event.position);
    if (dragLaw)
        setDragValue (dragLaw (dragValue, movement, fineFactor (event.mods)));
}

bool ParameterBinding::mouseUp()
{
    return endDrag();
}

void ParameterBinding::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    const float steps = wheelSteps (wheel);
    if (steps == 0.0f || ! wheelLaw)
        return;

    applyWheelValue (wheelLaw (dragging ? dragValue : value, steps, fineFactor (event.mods)));
}

//==============================================================================
void ParameterBinding::beginDrag (juce::Point<float> position)
{
    // A second press while a drag is open (another mouse button) keeps the
    // one gesture: the host sees every begin ended exactly once.
    if (! dragging)
        attachment.beginGesture();

    dragging = true;
    // The running value starts from what the parameter holds, so a second press during a drag also
    // drops any unsnapped remainder.
    dragValue = value;
    lastX = position.x;
    lastY = position.y;
}

juce::Point<float> ParameterBinding::takeMovement (juce::Point<float> position)
{
    // Screen y grows downwards, hence the swapped order: moving from y 100 to y 90 gives +10.
    const juce::Point<float> movement (position.x - lastX, lastY - position.y);
    lastX = position.x;
    lastY = position.y;
    return movement;
}

void ParameterBinding::setDragValue (float newValue)
{
    if (! dragging)
        return;

    dragValue = clamp (newValue);
    // The parameter may snap what is sent, but dragValue keeps the fraction. With an interval of
    // 1, steps of 0.3 from 5 run 5.3, 5.6, and the second one moves the parameter to 6.
    attachment.setValueAsPartOfGesture (dragValue);
}

void ParameterBinding::applyWheelValue (float newValue)
{
    if (dragging)
    {
        // Going through the running value lets the next drag step continue from the wheel's
        // result.
        setDragValue (newValue);
        return;
    }

    attachment.setValueAsCompleteGesture (clamp (newValue));
}

bool ParameterBinding::endDrag()
{
    if (! dragging)
        return false;

    // Cleared before the gesture ends, so a callback that asks sees no drag, and a repeated call
    // returns false without ending the gesture twice.
    dragging = false;
    attachment.endGesture();
    return true;
}

void ParameterBinding::resetToDefault()
{
    attachment.setValueAsCompleteGesture (getDefaultValue());
}

void ParameterBinding::setValueAsCompleteGesture (float newValue)
{
    attachment.setValueAsCompleteGesture (clamp (newValue));
}

//==============================================================================
float ParameterBinding::wheelSteps (const juce::MouseWheelDetails& wheel)
{
    const float delta = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;
    // Two notches in one event give 2 steps; five are cut to 3.
    const float steps = juce::jlimit (-3.0f, 3.0f, delta / kWheelNotch);

    // NaN fails the comparison and is ignored like a tiny step.
    return std::abs (steps) >= 0.0001f ? steps : 0.0f;
}

float ParameterBinding::fineFactor (juce::ModifierKeys modifiers)
{
    // Holding both keys still gives 0.2; the factors do not multiply.
    return modifiers.isShiftDown() || modifiers.isCtrlDown() ? 0.2f : 1.0f;
}

float ParameterBinding::getDefaultValue() const
{
    return parameter.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getDefaultValue()));
}

float ParameterBinding::clamp (float newValue) const
{
    return newValue < lowerLimit ? lowerLimit : juce::jmin (upperLimit, newValue);
}

void ParameterBinding::setLimits (float lower, float upper)
{
    // The current value is not re-clamped here; new limits apply from the next value that passes
    // through clamp.
    lowerLimit = lower;
    upperLimit = upper;
}

} // namespace velmora::ui
