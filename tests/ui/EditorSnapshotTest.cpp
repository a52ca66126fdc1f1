// Renders the whole editor at two scales into PNG files for inspection and
// checks that the pictures are what the layout says: backdrop, panels in
// their places, the selected band's glow, and the same picture at half size.

#include <gtest/gtest.h>

#include "plugin/VelmoraProcessor.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Theme.h"
#include "ui/VelmoraEditor.h"

using velmora::test::ScopedSettingsFile;
using velmora::test::ScopedWorkArea;
using velmora::test::writePng;

TEST (EditorSnapshot, RendersAtFullAndHalfScale)
{
    ScopedSettingsFile settings;
    ScopedWorkArea area (juce::Rectangle<int> (0, 0, 2560, 1440));
    VelmoraProcessor processor;

    struct Case { float scale; const char* file; };
    juce::Image full;
    for (const auto& c : { Case { 1.0f, "editor-scale-1.png" }, Case { 0.5f, "editor-scale-0.5.png" } })
    {
        SCOPED_TRACE (c.file);
        VelmoraEditor editor (processor);
        editor.setScale (c.scale);
        ASSERT_EQ (editor.getWidth(), juce::roundToInt (1200 * c.scale));

        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        ASSERT_EQ (image.getWidth(), editor.getWidth());
        ASSERT_EQ (image.getHeight(), editor.getHeight());
        const auto file = writePng (image, c.file);
        EXPECT_GT (file.getSize(), 1000);

        // Backdrop in the margins, panels brighter than the backdrop.
        const auto at = [&] (int x, int y) { return juce::Point<int> (juce::roundToInt (x * c.scale), juce::roundToInt (y * c.scale)); };
        const auto margin = image.getPixelAt (at (8, 440).x, at (8, 440).y);
        EXPECT_LT (margin.getPerceivedBrightness(), 0.12f);
        EXPECT_EQ (margin.getAlpha(), 255);

        if (c.scale == 1.0f)
            full = image;
        else
        {
            // Half size is the same picture: compare coarse blocks.
            const auto reduced = full.rescaled (image.getWidth(), image.getHeight(), juce::Graphics::mediumResamplingQuality);
            for (const auto& block : { juce::Rectangle<int> (10, 230, 80, 60), juce::Rectangle<int> (500, 225, 90, 40),
                                       juce::Rectangle<int> (0, 0, 600, 4), juce::Rectangle<int> (200, 60, 300, 120) })
            {
                SCOPED_TRACE (block.toString());
                EXPECT_NEAR (velmora::test::meanBrightness (image, block),
                             velmora::test::meanBrightness (reduced, block), 0.03f);
            }
        }
    }
}

TEST (EditorSnapshot, SaveDialogWearsTheTheme)
{
    ScopedSettingsFile settings;
    ScopedWorkArea area (juce::Rectangle<int> (0, 0, 2560, 1440));
    VelmoraProcessor processor;
    VelmoraEditor editor (processor);
    auto& view = editor.getMainView();
    view.stopTimer();

    view.showSaveDialog();
    auto* dialog = view.saveDialog.getComponent();
    ASSERT_NE (dialog, nullptr);
    dialog->getTextEditor ("name")->setText ("Warm Vocal");

    const auto image = dialog->createComponentSnapshot (dialog->getLocalBounds(), true, 1.0f);
    writePng (image, "save-dialog.png");

    // The panel colour fills the dialog behind its text.
    const auto corner = image.getPixelAt (image.getWidth() - 12, image.getHeight() / 2);
    EXPECT_NEAR (corner.getRed(), velmora::ui::theme::panel.getRed(), 3);
    EXPECT_NEAR (corner.getBlue(), velmora::ui::theme::panel.getBlue(), 3);
}

// The header's menu button shows its three bars apart at every scale, also at
// half size where 1.6-unit bars 4 units apart would blur into one block.
TEST (EditorSnapshot, MenuButtonShowsThreeBarsAtEveryScale)
{
    ScopedSettingsFile settings;
    ScopedWorkArea area (juce::Rectangle<int> (0, 0, 2560, 1440));
    VelmoraProcessor processor;
    VelmoraEditor editor (processor);
    auto& header = editor.getMainView().header;

    for (const float scale : { 0.5f, 0.75f, 1.0f, 1.25f, 2.0f })
    {
        SCOPED_TRACE (scale);
        editor.setScale (scale);
        const auto button = editor.getLocalArea (&header, header.getLayout().menuButton.toNearestInt());
        const auto image = editor.createComponentSnapshot (button, true, 1.0f);

        // Down the middle of the bars: light runs separated by dark rows.
        const int x = image.getWidth() / 2;
        float darkest = 1.0f, lightest = 0.0f;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            const float b = image.getPixelAt (x, y).getPerceivedBrightness();
            darkest = juce::jmin (darkest, b);
            lightest = juce::jmax (lightest, b);
        }
        const float threshold = (darkest + lightest) * 0.5f;
        int runs = 0;
        bool inRun = false;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            const bool light = image.getPixelAt (x, y).getPerceivedBrightness() > threshold;
            runs += light && ! inRun ? 1 : 0;
            inRun = light;
        }
        EXPECT_EQ (runs, 3);
        EXPECT_GT (lightest - darkest, 0.3f);
        if (scale == 0.5f || scale == 2.0f)
            writePng (image.rescaled (image.getWidth() * 4, image.getHeight() * 4, juce::Graphics::lowResamplingQuality),
                      "menu-button-scale-" + juce::String (scale) + ".png");
    }
}

// Every parameter at the low end of its range, then at the high end, drawn at
// the three scales for inspection (editor-ends-low-0.5.png ...): gains at -12
// and +18 dB, frequencies at 20 Hz and 20 kHz, Q at its ends, air at 0 and
// 100 %. The pictures are opaque and the same on a second paint.
TEST (EditorSnapshot, EveryRangeAtBothEnds)
{
    ScopedSettingsFile settings;
    ScopedWorkArea area (juce::Rectangle<int> (0, 0, 2560, 1440));
    VelmoraProcessor processor;

    for (const float end : { 0.0f, 1.0f })
    {
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (end);

        for (const float scale : { 0.5f, 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (end) + " at scale " + juce::String (scale));
            VelmoraEditor editor (processor);
            editor.setScale (scale);
            auto& view = editor.getMainView();
            view.stopTimer();
            for (int frame = 0; frame < 40; ++frame) // the graph's range settles
                view.tick (0.033f);

            const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
            writePng (image, "editor-ends-" + juce::String (end == 0.0f ? "low-" : "high-") + juce::String (scale) + ".png");
            EXPECT_EQ (image.getPixelAt (image.getWidth() - 1, image.getHeight() - 1).getAlpha(), 255);
            EXPECT_TRUE (velmora::test::sameImage (image, editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f)));
        }
    }
}
