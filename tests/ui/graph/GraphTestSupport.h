#pragma once

// A graph over a fresh processor, at its place in the main view, with helpers
// to set band parameters in plain units, run frames and send mouse events.

#include <gtest/gtest.h>

#include "plugin/Parameters.h"
#include "plugin/VelmoraProcessor.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/graph/EqGraph.h"

namespace velmora::test
{

class GraphFixture : public ::testing::Test
{
protected:
    GraphFixture() { graph.setBounds (16, 58, 1168, 382); }

    juce::RangedAudioParameter& parameter (int band, const char* field)
    {
        auto* p = processor.apvts.getParameter (params::bandId (band, field));
        EXPECT_NE (p, nullptr);
        return *p;
    }

    float plain (int band, const char* field)
    {
        auto& p = parameter (band, field);
        return p.convertFrom0to1 (p.getValue());
    }

    // Set quietly, as the host's automation would: the graph reads the
    // values itself, and gesture recorders see only what the graph sends.
    void setPlain (int band, const char* field, float value)
    {
        auto& p = parameter (band, field);
        p.setValue (p.convertTo0to1 (value));
    }

    // Frames of 33 ms until the range has settled (2 s is plenty).
    void settle (int frames = 60)
    {
        for (int i = 0; i < frames; ++i)
            graph.tick (0.033f);
    }

    // The graph alone at a scale, as the editor's transform draws it.
    juce::Image render (float scale)
    {
        return renderAtScale (graph, scale, juce::Colours::transparentBlack);
    }

    // The same picture drawn without the cached layers.
    juce::Image renderUncached (float scale)
    {
        graph.setLayerCaching (false);
        auto image = render (scale);
        graph.setLayerCaching (true);
        return image;
    }

    // The share of pixels whose four channels all lie within the levels.
    static double shareWithin (const juce::Image& a, const juce::Image& b, int levels)
    {
        if (a.getBounds() != b.getBounds())
            return 0.0;
        const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
        long long close = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto ca = pa.getPixelColour (x, y), cb = pb.getPixelColour (x, y);
                close += std::abs (ca.getRed() - cb.getRed()) <= levels && std::abs (ca.getGreen() - cb.getGreen()) <= levels
                      && std::abs (ca.getBlue() - cb.getBlue()) <= levels && std::abs (ca.getAlpha() - cb.getAlpha()) <= levels;
            }
        return (double) close / ((double) a.getWidth() * a.getHeight());
    }

    // Renders the three scales, writes them as name-scale-N.png and returns
    // the scale-1 picture.
    juce::Image snapshot (const juce::String& name)
    {
        juce::Image full;
        for (const float scale : { 0.5f, 1.0f, 2.0f })
        {
            const auto image = render (scale);
            writePng (image, name + "-scale-" + juce::String (scale) + ".png");
            if (scale == 1.0f)
                full = image;
        }
        return full;
    }

    juce::MouseEvent event (juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        return makeMouseEvent (graph, at, at, mods);
    }

    static juce::ModifierKeys withButton (int extraModifiers)
    {
        return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extraModifiers);
    }

    void press (juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        graph.mouseDown (event (at, mods));
    }

    void dragTo (juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        graph.mouseDrag (event (at, mods));
    }

    void release (juce::Point<float> at)
    {
        graph.mouseUp (event (at, juce::ModifierKeys()));
    }

    void wheel (juce::Point<float> at, float deltaY, bool reversed = false, juce::ModifierKeys mods = {})
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        details.isReversed = reversed;
        graph.mouseWheelMove (event (at, mods), details);
    }

    ScopedSettingsFile settings;
    VelmoraProcessor processor;
    ui::EqGraph graph { processor };
};

} // namespace velmora::test
