// The square toggle: bound to a boolean parameter through a button
// attachment, toggled by clicks, and its on look independent of the pointer.

#include <gtest/gtest.h>

#include "plugin/Parameters.h"
#include "plugin/VelmoraProcessor.h"
#include "tests/ui/GestureRecorder.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/DesktopMouse.h"
#include "ui/Theme.h"
#include "ui/controls/SquareToggle.h"

using velmora::test::DesktopMouse;
using velmora::test::GestureRecorder;
using velmora::ui::SquareToggle;

namespace
{
juce::Image paintToggle (SquareToggle& toggle, bool highlighted, bool down)
{
    juce::Image image (juce::Image::ARGB, toggle.getWidth(), toggle.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (velmora::ui::theme::towerTop);
    toggle.paintButton (g, highlighted, down);
    return image;
}
}

TEST (SquareToggle, IsAButtonNamedByItsGlyph)
{
    SquareToggle toggle ("S", juce::Colour (0xff44ddaa));
    EXPECT_EQ (toggle.getName(), "S");
    EXPECT_EQ (toggle.getButtonText(), "S");
    EXPECT_TRUE (toggle.getClickingTogglesState());
    EXPECT_EQ (toggle.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST (SquareToggle, ClicksToggleTheBoundParameterOneGestureEach)
{
    VelmoraProcessor processor;
    const auto id = velmora::params::bandId (0, velmora::params::field::solo);
    auto& parameter = *processor.apvts.getParameter (id);

    SquareToggle toggle ("S", juce::Colour (0xff44ddaa));
    toggle.setSize (28, 28);
    juce::AudioProcessorValueTreeState::ButtonAttachment attachment (processor.apvts, id, toggle);
    GestureRecorder recorder (processor);
    DesktopMouse mouse (toggle, { 0, 0, 100, 100 });

    mouse.click ({ 14, 14 });
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_EQ (parameter.getValue(), 1.0f);
    mouse.click ({ 14, 14 });
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_EQ (parameter.getValue(), 0.0f);
    EXPECT_EQ (recorder.log (id), "bvebve");

    // And back from the parameter to the button.
    parameter.setValueNotifyingHost (1.0f);
    EXPECT_TRUE (toggle.getToggleState());
}

TEST (SquareToggle, OnLookIgnoresHoverAndPress)
{
    const juce::Colour colour (0xff44ddaa);
    SquareToggle toggle ("S", colour);
    toggle.setSize (28, 28);

    // Off: hover and press each change the look.
    const auto offIdle = paintToggle (toggle, false, false);
    EXPECT_FALSE (velmora::test::sameImage (offIdle, paintToggle (toggle, true, false)));
    EXPECT_FALSE (velmora::test::sameImage (offIdle, paintToggle (toggle, false, true)));

    toggle.setToggleState (true, juce::dontSendNotification);
    const auto onIdle = paintToggle (toggle, false, false);
    EXPECT_TRUE (velmora::test::sameImage (onIdle, paintToggle (toggle, true, false)));
    EXPECT_TRUE (velmora::test::sameImage (onIdle, paintToggle (toggle, true, true)));

    // The fill is the colour at alpha 0.16 over what lies behind, the border
    // the colour at 0.75.
    const auto behind = velmora::ui::theme::towerTop;
    const auto expectedFill = behind.overlaidWith (colour.withAlpha (0.16f));
    const auto fill = onIdle.getPixelAt (5, 22);
    EXPECT_NEAR (fill.getRed(), expectedFill.getRed(), 2);
    EXPECT_NEAR (fill.getGreen(), expectedFill.getGreen(), 2);
    EXPECT_NEAR (fill.getBlue(), expectedFill.getBlue(), 2);

    const auto border = onIdle.getPixelAt (14, 0); // the 1-pixel line at y 0.5 covers row 0 half
    EXPECT_GT (border.getGreen(), fill.getGreen());
}
