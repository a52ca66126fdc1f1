#pragma once

// The binding that every dragging control of the editor shares: one
// parameter, reached through a juce::ParameterAttachment, and the gesture
// rules of the editor's controls.
//
//  - A press opens a change gesture, drag steps are sent inside it and the
//    release closes it. A press with Alt resets the parameter to its default
//    as one complete gesture and starts no drag.
//  - One notch of the mouse wheel is one step: a step is deltaY / kWheelNotch
//    (negated for a reversed wheel), clamped to -3..+3; an event below 0.0001
//    steps is ignored. A wheel step joins an open drag gesture, otherwise it
//    is one complete gesture of its own.
//  - Shift or Ctrl makes every drag and wheel increment 0.2 times as large.
//  - A binding destroyed during a drag closes its gesture.
//
// The control gives the two laws that turn a pointer movement or a number of
// wheel steps into a new value; the binding clamps the result to its limits
// (the parameter's range unless set otherwise).
//
// `value` is written only by the attachment's callback, so it always shows
// what the parameter holds (snapped to its interval); `dragValue` runs
// unsnapped through a drag, so that small steps accumulate.
//
// Message thread only.

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace velmora::ui
{

class ParameterBinding
{
public:
    // The drag law: the new value from the running value, the pointer's
    // movement since the previous event (x to the right and y UPWARD
    // positive, in pixels) and the fine factor (0.2 or 1).
    using DragLaw = std::function<float (float base, juce::Point<float> movement, float fine)>;

    // The wheel law: the new value from the base, the number of steps
    // (-3..+3) and the fine factor.
    using WheelLaw = std::function<float (float base, float steps, float fine)>;

    // onValueChanged runs after `value` has been stored, on every report of
    // the attachment (typically the control's repaint). Nothing is reported
    // until sendInitialUpdate.
    ParameterBinding (juce::RangedAudioParameter& parameter, std::function<void()> onValueChanged,
                      DragLaw dragLaw, WheelLaw wheelLaw);

    // Ends an open drag gesture.
    ~ParameterBinding();

    // Reports the parameter's current value through the callback.
    void sendInitialUpdate();

    //------------------------------------------------------------------
    // The events of the control, following the rules above. Each returns
    // true when the control's look changes with the gesture state (a drag
    // opened or closed), so that the control can repaint.
    bool mouseDown (const juce::MouseEvent& event);
    void mouseDrag (const juce::MouseEvent& event);
    bool mouseUp();
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel);

    //------------------------------------------------------------------
    // The pieces the events are made of, for controls whose own rules differ.

    // Opens a drag gesture at the pointer position.
    void beginDrag (juce::Point<float> position);
    // The movement from the previous event to this position (x right, y up),
    // which becomes the previous position.
    juce::Point<float> takeMovement (juce::Point<float> position);
    // Clamps, stores the running value and sends it inside the open gesture.
    // Ignored unless dragging.
    void setDragValue (float newValue);
    // Clamps and sends a wheel result: inside the open drag gesture, else as
    // one complete gesture.
    void applyWheelValue (float newValue);
    // Closes an open drag gesture; false when none was open.
    bool endDrag();

    // Sends the parameter's default as one complete gesture.
    void resetToDefault();
    // Clamps and sends a value as one complete gesture (nothing is sent when
    // it normalises to the current value).
    void setValueAsCompleteGesture (float newValue);

    //------------------------------------------------------------------
    // The deltaY that one notch of a mouse wheel delivers on this platform:
    // JUCE's X11 peer reports 50/256 per notch; elsewhere the editor counts
    // 0.47 (about 120/256) as one notch.
   #if JUCE_LINUX || JUCE_BSD
    static constexpr float kWheelNotch = 50.0f / 256.0f;
   #else
    static constexpr float kWheelNotch = 0.47f;
   #endif

    // The increments of the rules: the wheel steps of an event (0 when it is
    // ignored) and the fine factor of the modifiers.
    static float wheelSteps (const juce::MouseWheelDetails& wheel);
    static float fineFactor (juce::ModifierKeys modifiers);

    // The parameter's default in plain units.
    float getDefaultValue() const;

    // A value below the lower limit gives the lower limit, otherwise the
    // smaller of the upper limit and the value.
    float clamp (float newValue) const;
    void setLimits (float lower, float upper);
    float getLowerLimit() const { return lowerLimit; }
    float getUpperLimit() const { return upperLimit; }

    float getValue() const { return value; }
    float getDragValue() const { return dragValue; }
    juce::Point<float> getLastPosition() const { return { lastX, lastY }; }
    bool isDragging() const { return dragging; }

    juce::RangedAudioParameter& getParameter() const { return parameter; }

private:
    juce::RangedAudioParameter& parameter;
    std::function<void()> onValueChanged;
    DragLaw dragLaw;
    WheelLaw wheelLaw;
    float lowerLimit = 0.0f, upperLimit = 1.0f;

    juce::ParameterAttachment attachment;
    float value = 0.0f;
    float dragValue = 0.0f;
    float lastX = 0.0f, lastY = 0.0f;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE (ParameterBinding)
};

} // namespace velmora::ui
