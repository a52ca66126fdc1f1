#pragma once

// Helpers of the panel tests: a processor whose user presets live in a
// scratch folder and pictures of a panel over the editor's backdrop (PNG
// output and repaint counting come from the shared test helpers).

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "plugin/VelmoraProcessor.h"
#include "presets/PresetManager.h"
#include "tests/presets/PresetTestSupport.h"
#include "tests/ui/RepaintCounter.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Theme.h"

#include <memory>

namespace velmora::test
{

// Replaces the processor's preset manager with one that scans and saves into
// the given folder, wired like the processor's own.
inline void useUserPresetFolder (VelmoraProcessor& processor, const juce::File& folder)
{
    processor.presetManager = std::make_unique<PresetManager> (processor.apvts, &processor.stateLock, folder);
    processor.presetManager->beforeChange = [&processor] { processor.applyPendingState(); };
}

// The component painted at a scale over the backdrop that the main view
// draws behind it (the component's top edge at yOffset in the main view).
inline juce::Image renderOnBackdrop (juce::Component& component, float scale, float yOffset)
{
    const auto w = juce::roundToInt ((float) component.getWidth() * scale);
    const auto h = juce::roundToInt ((float) component.getHeight() * scale);
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    ui::theme::fillBackdrop (g, component.getLocalBounds().toFloat(), yOffset);
    component.paintEntireComponent (g, true);
    return image;
}

// Colour distance, the largest of the three channel differences.
inline int colourDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()));
}

} // namespace velmora::test
