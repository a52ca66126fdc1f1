#pragma once

// Pictures of the controls: render a component at a scale and write it as a
// PNG into the test output folder.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "tests/ui/UiTestSupport.h"

namespace velmora::test
{

// The component and its children drawn into an opaque image over a fill,
// through one scale transform as the editor draws its views.
inline juce::Image renderAtScale (juce::Component& component, float scale, juce::Colour background)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * scale),
                       juce::roundToInt ((float) component.getHeight() * scale), true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

inline juce::File writePng (const juce::Image& image, const juce::String& name)
{
    auto file = testOutputDirectory().getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    EXPECT_TRUE (out.openedOk()) << file.getFullPathName();
    EXPECT_TRUE (png.writeImageToStream (image, out));
    return file;
}

// True when the two images have the same size and pixels.
inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

} // namespace velmora::test
