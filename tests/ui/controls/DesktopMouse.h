#pragma once

// Drives a component through the whole of JUCE's mouse dispatch: the
// component sits in a window on the (virtual) desktop and the events enter
// at its peer, so double-click detection, hover, focus changes and global
// mouse listeners all run as they do for a user. Positions are in the
// component's own coordinates. Needs a display (the tests run under xvfb).

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::test
{

class DesktopMouse
{
public:
    // Places the component at `offset` inside a plain window of the given
    // size; other components may be added to window() beside it.
    DesktopMouse (juce::Component& target, juce::Rectangle<int> windowBounds, juce::Point<int> offset = { 10, 10 })
        : component (target)
    {
        // Away from the screen's corner, so that the pointer can be put
        // outside the window.
        window.setBounds (windowBounds + juce::Point<int> (100, 100));
        window.addAndMakeVisible (component);
        component.setTopLeftPosition (offset);
        window.setOpaque (true);
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);

        // Whatever an earlier test left under the pointer, start outside.
        leave();
    }

    ~DesktopMouse()
    {
        // Leave nothing pressed behind for the next test.
        if (buttons != juce::ModifierKeys())
            release (lastPosition);
        leave();
        window.removeFromDesktop();
        window.removeChildComponent (&component);
    }

    juce::Component& getWindow() { return window; }

    // Moves the pointer out of the window.
    void leave() { send ({ -50.0f, -50.0f }, &window, buttons); }

    // Positions in the given component's coordinates (the target by default).
    void move (juce::Point<float> p, juce::Component* relativeTo = nullptr) { send (p, relativeTo, buttons); }

    void press (juce::Point<float> p, juce::ModifierKeys keys = {}, juce::Component* relativeTo = nullptr,
                juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        keyMods = keys;
        buttons = button;
        send (p, relativeTo, buttons);
    }

    void drag (juce::Point<float> p, juce::Component* relativeTo = nullptr) { send (p, relativeTo, buttons); }

    void release (juce::Point<float> p, juce::Component* relativeTo = nullptr)
    {
        buttons = {};
        send (p, relativeTo, buttons);
        keyMods = {};
    }

    // A lone click, far enough in time from any other to count as a single.
    void click (juce::Point<float> p, juce::ModifierKeys keys = {}, juce::Component* relativeTo = nullptr)
    {
        time += 2000;
        press (p, keys, relativeTo);
        release (p, relativeTo);
        time += 2000;
    }

    void doubleClick (juce::Point<float> p, juce::ModifierKeys keys = {}, juce::Component* relativeTo = nullptr)
    {
        time += 2000;
        press (p, keys, relativeTo);
        release (p, relativeTo);
        press (p, keys, relativeTo);
        release (p, relativeTo);
        time += 2000;
    }

    void wheel (juce::Point<float> p, float deltaY, juce::ModifierKeys keys = {}, bool reversed = false,
                juce::Component* relativeTo = nullptr)
    {
        // The wheel takes its modifiers from the current state.
        juce::ModifierKeys::currentModifiers = keys;
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        details.isReversed = reversed;
        time += 20;
        peer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, toPeer (p, relativeTo), time, details);
        juce::ModifierKeys::currentModifiers = {};
    }

    juce::ComponentPeer* peer() { return window.getPeer(); }

private:
    juce::Point<float> toPeer (juce::Point<float> p, juce::Component* relativeTo)
    {
        auto* from = relativeTo != nullptr ? relativeTo : &component;
        return window.getLocalPoint (from, p);
    }

    void send (juce::Point<float> p, juce::Component* relativeTo, juce::ModifierKeys mouseButtons)
    {
        lastPosition = p;
        time += 20;
        const auto mods = keyMods.withFlags (mouseButtons.getRawFlags());
        juce::ModifierKeys::currentModifiers = mods;
        const auto inPeer = toPeer (p, relativeTo);

        // The real pointer goes there too: JUCE asks the display where the
        // mouse is for hover checks such as Component::isMouseOver.
        juce::Desktop::setMousePosition (window.localPointToGlobal (inPeer).roundToInt());
        peer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, mods,
                                  juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                  time);
    }

    juce::Component& component;
    juce::Component window;
    juce::ModifierKeys keyMods, buttons;
    juce::Point<float> lastPosition;
    juce::int64 time = juce::Time::currentTimeMillis();
};

} // namespace velmora::test
