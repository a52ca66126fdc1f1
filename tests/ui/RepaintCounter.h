#pragma once

// Counts a component's repaint requests: every call of repaint() on it (the
// whole component or any part of it) while the counter is attached. It hooks
// a cached image into the component, so nothing is drawn while it is
// attached and the requests go no further; detach it (or let it go out of
// scope) before rendering the component.
//
//     RepaintCounter repaints (strip);
//     ... drive the component ...
//     EXPECT_EQ (repaints.count, 1);
//
// The component must be visible (a hidden component ignores repaint()).

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::test
{

class RepaintCounter
{
public:
    explicit RepaintCounter (juce::Component& target) : component (&target)
    {
        // The component owns the hook and deletes it when it is replaced.
        target.setCachedComponentImage (new Hook (*this));
        count = 0; // attaching repaints once
        areas.clear();
    }

    ~RepaintCounter() { detach(); }

    void detach()
    {
        if (auto* c = component.getComponent())
            c->setCachedComponentImage (nullptr);
        component = nullptr;
    }

    int count = 0;
    // The last requested area in the component's own coordinates, and all of
    // them together.
    juce::Rectangle<int> lastArea;
    juce::RectangleList<int> areas;

private:
    struct Hook : public juce::CachedComponentImage
    {
        explicit Hook (RepaintCounter& c) : counter (c) {}

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override
        {
            ++counter.count;
            if (auto* c = counter.component.getComponent())
                counter.lastArea = c->getLocalBounds();
            counter.areas.add (counter.lastArea);
            return false;
        }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            ++counter.count;
            counter.lastArea = area;
            counter.areas.add (area);
            return false;
        }
        void releaseResources() override {}

        RepaintCounter& counter;
    };

    juce::Component::SafePointer<juce::Component> component;

    JUCE_DECLARE_NON_COPYABLE (RepaintCounter)
};

} // namespace velmora::test
