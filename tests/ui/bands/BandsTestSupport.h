#pragma once

// Scaffolding of the band tower tests: a processor whose parameter store the
// controls bind to, parameter access in plain units, a gesture recorder and
// PNG output.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "plugin/Parameters.h"
#include "plugin/VelmoraProcessor.h"
#include "tests/ui/UiTestSupport.h"

#include <map>
#include <vector>

namespace velmora::test
{

// Records begin, value and end of the listened parameters in arrival order.
class ParameterEventLog : private juce::AudioProcessorParameter::Listener
{
public:
    struct Event
    {
        enum Kind { begin, value, end } kind;
        juce::String id;
        float normalised;
    };

    ParameterEventLog() = default;
    ~ParameterEventLog() override
    {
        for (auto* p : parameters)
            p->removeListener (this);
    }

    void listenTo (juce::RangedAudioParameter& parameter)
    {
        parameter.addListener (this);
        parameters.push_back (&parameter);
    }

    int count (Event::Kind kind, const juce::String& id = {}) const
    {
        int n = 0;
        for (const auto& e : events)
            if (e.kind == kind && (id.isEmpty() || e.id == id))
                ++n;
        return n;
    }

    // Every begin is ended once, with no gesture open inside another of the
    // same parameter, and every value falls inside a gesture.
    bool balanced() const
    {
        std::map<juce::String, int> open;
        for (const auto& e : events)
        {
            auto& depth = open[e.id];
            if (e.kind == Event::begin && depth++ != 0)
                return false;
            if (e.kind == Event::end && --depth != 0)
                return false;
            if (e.kind == Event::value && depth != 1)
                return false;
        }
        for (const auto& [id, depth] : open)
            if (depth != 0)
                return false;
        return true;
    }

    void clear() { events.clear(); }

    std::vector<Event> events;

private:
    juce::String idOf (int index) const
    {
        for (auto* p : parameters)
            if (p->getParameterIndex() == index)
                return p->getParameterID();
        return {};
    }

    void parameterValueChanged (int index, float newValue) override
    {
        events.push_back ({ Event::value, idOf (index), newValue });
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        events.push_back ({ starting ? Event::begin : Event::end, idOf (index), 0.0f });
    }

    std::vector<juce::RangedAudioParameter*> parameters;
};

inline juce::RangedAudioParameter& bandParameter (VelmoraProcessor& processor, int band, const char* field)
{
    auto* p = processor.apvts.getParameter (params::bandId (band, field));
    jassert (p != nullptr);
    return *p;
}

inline float plainOf (const juce::RangedAudioParameter& p)
{
    return p.convertFrom0to1 (p.getValue());
}

// Sets a parameter in plain units as the host would (no gesture) and gives
// back what it stored (snapped to its step).
inline float setPlain (juce::RangedAudioParameter& p, float plain)
{
    p.setValueNotifyingHost (p.convertTo0to1 (plain));
    return plainOf (p);
}

inline juce::MouseWheelDetails wheelOf (float deltaY, bool reversed = false)
{
    juce::MouseWheelDetails wheel {};
    wheel.deltaX = 0.0f;
    wheel.deltaY = deltaY;
    wheel.isReversed = reversed;
    wheel.isSmooth = false;
    wheel.isInertial = false;
    return wheel;
}

// Draws a component (and its children) at a scale into a new image.
inline juce::Image renderScaled (juce::Component& component, float scale, juce::Colour background)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * scale),
                       juce::roundToInt ((float) component.getHeight() * scale), true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

inline void writePng (const juce::Image& image, const juce::String& name)
{
    auto file = testOutputDirectory().getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}

} // namespace velmora::test
