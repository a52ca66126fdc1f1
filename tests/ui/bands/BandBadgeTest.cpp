/*
 * Checks a band's toggle button through its public state and through the pixels it draws. Badges
 * for bands 0 to 4 are rendered straight into images, switched on and off. At scale 1 one pixel of
 * each is tested, while every scale leaves a sheet of all ten on disk.
 */
#include <gtest/gtest.h>

#include "tests/ui/bands/BandsTestSupport.h"
#include "ui/Theme.h"
#include "ui/bands/BandBadge.h"

namespace
{

using velmora::ui::BandBadge;

TEST (BandBadge, NamedAfterItsBandAndShowsItsTooltip)
{
    // The index counts from zero and the label from one, so index 2 reads "Band 3".
    BandBadge badge (2);
    EXPECT_EQ (badge.getName(), "Band 3");
    EXPECT_EQ (badge.getButtonText(), "Band 3");
    EXPECT_TRUE (badge.getClickingTogglesState());
    EXPECT_EQ (badge.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    // What the tooltip window asks of the component under the mouse.
    auto* client = dynamic_cast<juce::TooltipClient*> (static_cast<juce::Component*> (&badge));
    ASSERT_NE (client, nullptr);
    EXPECT_EQ (client->getTooltip(), "Band on/off");
}

TEST (BandBadge, OnLookInTheBandColourOffLookDim)
{
    for (const float scale : { 0.5f, 1.0f, 2.0f })
    {
        // Cells are 36 units wide for badges of 28, on badges in the upper row; at scale 0.5 the
        // sheet is 90 by 36 pixels.
        juce::Image sheet (juce::Image::ARGB, juce::roundToInt (5 * 36 * scale), juce::roundToInt (2 * 36 * scale), true);
        juce::Graphics g (sheet);
        g.fillAll (velmora::ui::theme::towerTop);
        for (int band = 0; band < 5; ++band)
            for (const bool on : { true, false })
            {
                BandBadge badge (band);
                badge.setSize (28, 28);
                badge.setToggleState (on, juce::dontSendNotification);
                const auto image = velmora::test::renderAtScale (badge, scale, velmora::ui::theme::towerTop);
                g.drawImageAt (image, juce::roundToInt (band * 36 * scale), juce::roundToInt ((on ? 0 : 36) * scale));

                // The probe position is in image pixels, which match the badge's own coordinates
                // at scale 1.
                if (scale == 1.0f)
                {
                    // The outline at the left edge, half way down.
                    const auto edge = image.getPixelAt (1, 14);
                    const auto colour = velmora::ui::theme::bandColour (band);
                    if (on)
                        EXPECT_NEAR (edge.getHue(), colour.getHue(), 0.05f) << band;
                    else
                        EXPECT_LT (edge.getSaturation(), 0.6f) << band;
                }
            }
        velmora::test::writePng (sheet, "band-badges-" + juce::String (scale) + ".png");
    }
}

} // namespace
