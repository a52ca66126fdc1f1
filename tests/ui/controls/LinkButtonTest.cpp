// The link toggle: its texts, its binding to "link" and its on look.

#include <gtest/gtest.h>

#include "plugin/VelmoraProcessor.h"
#include "tests/ui/GestureRecorder.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/DesktopMouse.h"
#include "ui/Theme.h"
#include "ui/controls/LinkButton.h"

using velmora::test::DesktopMouse;
using velmora::test::GestureRecorder;
using velmora::ui::LinkButton;

namespace
{
// Pixels close to the on ink (0xffbfa6ff).
int countInkPixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            // Red must lie in 168..214, green in 143..189 and blue above 224, so edge pixels
            // blended far towards the backdrop are not counted.
            if (std::abs (c.getRed() - 0xbf) < 24 && std::abs (c.getGreen() - 0xa6) < 24 && c.getBlue() > 0xe0)
                ++count;
        }
    return count;
}
}

TEST (LinkButton, TextsAndCursor)
{
    LinkButton button;
    EXPECT_EQ (button.getName(), "Link");
    EXPECT_EQ (button.getButtonText(), "Link");
    EXPECT_EQ (button.getTooltip(), "Link: Output follows the inverse of Input so loudness stays put");
    EXPECT_TRUE (button.getClickingTogglesState());
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST (LinkButton, BindsTheLinkParameterBothWays)
{
    VelmoraProcessor processor;
    auto& parameter = *processor.apvts.getParameter ("link");
    LinkButton button;
    button.setSize (68, 40);
    // Declared after the processor and the button, so it is destroyed before both of the objects
    // it connects.
    juce::AudioProcessorValueTreeState::ButtonAttachment attachment (processor.apvts, "link", button);
    GestureRecorder recorder (processor);
    DesktopMouse mouse (button, { 0, 0, 120, 80 });

    mouse.click ({ 34, 20 });
    EXPECT_EQ (parameter.getValue(), 1.0f);
    // The log has one letter per event: b for the gesture's begin, v for a value, e for its end.
    // One click must give one complete gesture.
    EXPECT_EQ (recorder.log ("link"), "bve");

    // The way back: the button must follow at once, with no message loop run in between.
    parameter.setValueNotifyingHost (0.0f);
    EXPECT_FALSE (button.getToggleState());
}

TEST (LinkButton, OnLookDrawsInViolet)
{
    LinkButton button;
    button.setSize (68, 40);

    const auto off = velmora::test::renderAtScale (button, 1.0f, velmora::ui::theme::backdrop);
    // Changes the state without telling listeners, since just the look is wanted here.
    button.setToggleState (true, juce::dontSendNotification);
    const auto on = velmora::test::renderAtScale (button, 1.0f, velmora::ui::theme::backdrop);

    EXPECT_EQ (countInkPixels (off), 0);
    EXPECT_GT (countInkPixels (on), 20); // icon and word

    // The group is centred: ink on both sides of the middle.
    int left = 0, right = 0;
    for (int y = 0; y < on.getHeight(); ++y)
        for (int x = 0; x < on.getWidth(); ++x)
        {
            // Looser than countInkPixels, as green is not checked. Column 34 is the middle of the
            // 68 px button.
            const auto c = on.getPixelAt (x, y);
            if (c.getBlue() > 0xe0 && c.getRed() > 0xa0)
                (x < 34 ? left : right)++;
        }
    EXPECT_GT (left, 5);
    EXPECT_GT (right, 5);
}
