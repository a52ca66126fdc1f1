/*
 * Checks LayerCanvas by looking at the pixels it leaves, with a plain JUCE graphics context as the
 * reference. One Scene is painted through both surfaces, each result is laid on the same backdrop
 * at the same scale, and the largest channel difference decides. The other tests use the canvas
 * alone: they combine cached layers under a clip, compare the areas it reports as changed with the
 * pixels that did change, and count allocations once a first frame has been drawn. Shapes are
 * given in view coordinates, while images and reported areas are in device pixels, that is view
 * times scale.
 */
#include <gtest/gtest.h>

#include "tests/robustness/RealtimeTrap.h"
#include "ui/Theme.h"
#include "ui/controls/LayerCanvas.h"

#include <cmath>

namespace
{

using velmora::ui::LayerCanvas;
using velmora::ui::TextRun;
namespace theme = velmora::ui::theme;

constexpr int kWidth = 120, kHeight = 90;

// The same drawing made through either surface: a graphics context or a canvas.
struct Scene
{
    juce::Font label = theme::makeFont (11.0f, 1);
    juce::Font readout = theme::monoFont (20.0f, true);
    // Text, font, box and justification repeat the drawText calls of the Graphics overload; change
    // one and the other must follow, or the comparison fails for a reason that lies in the test.
    TextRun dim { "dB gain", label, { 10.0f, 60.0f, 100.0f, 13.0f }, juce::Justification::centredRight };
    TextRun bright { juce::String::fromUTF8 ("+9.0"), readout, { 4.0f, 5.0f, 110.0f, 22.0f },
                     juce::Justification::centredRight };
    juce::Path wave;

    Scene()
    {
        // 49 points, 2.5 apart, run from x = 0 to x = 120, the full view width, and swing between
        // y = 33 and y = 57.
        for (int i = 0; i <= 48; ++i)
        {
            const juce::Point<float> p ((float) i * 2.5f, 45.0f - 12.0f * std::sin ((float) i * 0.4f - 0.3f));
            if (i == 0)
                wave.startNewSubPath (p);
            else
                wave.lineTo (p);
        }
    }

    juce::ColourGradient bar() const
    {
        // Runs upwards: position 0 is the bar's foot at y = 80 and position 1 its top at 20.3
        // (20.3 + 59.7 = 80). The middle stop at 0.45 has heat 0.36 = 0.45 x 0.8, so heat grows
        // evenly with height at all three stops.
        juce::ColourGradient g (theme::heatColour (0.0f), 0.0f, 80.0f, theme::heatColour (0.8f), 0.0f, 20.3f, false);
        g.addColour (0.45, theme::heatColour (0.36f));
        return g;
    }

    juce::ColourGradient core() const
    {
        // Radial, with radius 77.3 - 60 = 17.3. That is half the 34.6 px ellipse it fills, so the
        // colour reaches zero alpha just at the ellipse's edge.
        juce::ColourGradient g (juce::Colours::white.withAlpha (0.9f), 60.0f, 40.0f,
                                theme::bandColour (2).withAlpha (0.0f), 77.3f, 40.0f, true);
        g.addColour (0.35, theme::bandColour (2).withAlpha (0.9f));
        return g;
    }

    // The reference drawing. Its calls pair up one to one, in order and in numbers, with those of
    // the canvas overload; since shapes overlap and some are translucent, the order counts as much
    // as the numbers.
    void paint (juce::Graphics& g) const
    {
        g.setColour (theme::inputFill);
        g.fillRoundedRectangle (1.0f, 1.0f, 118.0f, 88.0f, 10.0f);
        g.setGradientFill (bar());
        g.fillRoundedRectangle (12.0f, 20.3f, 38.0f, 59.7f, 6.0f);
        g.setGradientFill (core());
        g.fillEllipse (42.7f, 22.7f, 34.6f, 34.6f);
        g.setColour (theme::heatColour (0.6f).withAlpha (0.25f));
        g.strokePath (wave, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        // Sits off the pixel grid on purpose of coverage: at scale 1 it spans y = 63.2 to 64.2, so
        // row 63 is covered by 0.8 and row 64 by 0.2, and both surfaces must share it out alike.
        g.fillRect (8.0f, 63.2f, 46.0f, 1.0f);
        g.setColour (theme::bandColour (2));
        g.drawEllipse (50.0f, 30.0f, 20.0f, 20.0f, 2.0f);
        g.setColour (theme::textDim);
        g.setFont (label);
        g.drawText ("dB gain", juce::Rectangle<float> (10.0f, 60.0f, 100.0f, 13.0f), juce::Justification::centredRight, false);
        g.setColour (theme::heatColour (0.5f));
        g.setFont (readout);
        g.drawText ("+9.0", juce::Rectangle<float> (4.0f, 5.0f, 110.0f, 22.0f), juce::Justification::centredRight, false);
    }

    void paint (LayerCanvas& c) const
    {
        c.fillRoundedRectangle ({ 1.0f, 1.0f, 118.0f, 88.0f }, 10.0f, theme::inputFill);
        c.fillRoundedRectangle ({ 12.0f, 20.3f, 38.0f, 59.7f }, 6.0f, bar());
        c.fillEllipse ({ 42.7f, 22.7f, 34.6f, 34.6f }, core());
        c.strokePath (wave, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                      theme::heatColour (0.6f).withAlpha (0.25f));
        c.fillRect ({ 8.0f, 63.2f, 46.0f, 1.0f }, juce::Colours::white.withAlpha (0.35f));
        c.drawEllipse ({ 50.0f, 30.0f, 20.0f, 20.0f }, 2.0f, theme::bandColour (2));
        c.drawText (dim, theme::textDim);
        c.drawText (bright, theme::heatColour (0.5f));
    }
};

// Gives the callback a context already scaled to view coordinates, over a filled background.
// Direct painting and the finished canvas both go through here, so what differs between two
// results comes from the painting itself.
juce::Image onBackdrop (float scale, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (kWidth * scale), juce::roundToInt (kHeight * scale), true);
    juce::Graphics g (image);
    g.fillAll (theme::towerTop);
    g.addTransform (juce::AffineTransform::scale (scale));
    paint (g);
    return image;
}

// Compares red, green and blue but not alpha, and returns the worst single channel: (10, 20, 30)
// against (10, 23, 28) gives 3. The loops follow the size of a, so both images must be equally
// large.
int largestDifference (const juce::Image& a, const juce::Image& b)
{
    int worst = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            worst = juce::jmax (worst, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                std::abs (p.getBlue() - q.getBlue()));
        }
    return worst;
}

TEST (LayerCanvas, DrawsWhatAGraphicsContextDraws)
{
    const Scene scene;
    for (const float scale : { 0.5f, 1.0f, 2.0f })
    {
        const auto direct = onBackdrop (scale, [&] (juce::Graphics& g) { scene.paint (g); });
        // A new canvas for each scale, so that setSize has something to change and returns true.
        LayerCanvas canvas;
        EXPECT_TRUE (canvas.setSize (kWidth, kHeight, scale));
        scene.paint (canvas);
        const auto drawn = onBackdrop (scale, [&] (juce::Graphics& g) { canvas.draw (g); });
        // Up to 2 levels of 255 may differ, because the canvas is composed first and laid on the
        // backdrop afterwards, which can round differently from painting straight onto it.
        EXPECT_LE (largestDifference (direct, drawn), 2) << "scale " << scale;
    }
}

TEST (LayerCanvas, CachedLayersCopyBlendAndClip)
{
    LayerCanvas canvas;
    canvas.setSize (kWidth, kHeight, 2.0f);
    // The same size and scale again reports false: nothing was remade.
    EXPECT_FALSE (canvas.setSize (kWidth, kHeight, 2.0f));
    const auto under = canvas.makeLayer ([] (juce::Graphics& g) { g.fillAll (juce::Colours::red); });
    const auto over = canvas.makeLayer ([] (juce::Graphics& g)
    {
        g.setColour (juce::Colours::blue.withAlpha (0.5f));
        g.fillRect (0, 0, 60, 90);
    });
    // An assertion that stops the test, since the copy below relies on a layer of the canvas's own
    // size.
    ASSERT_TRUE (canvas.fits (under));

    canvas.copyFrom (under);
    // The clip is in view coordinates: at scale 2 it leaves device columns 200 to 239 open,
    // although the fill asks for the whole view. It is lifted again before the blend, which
    // belongs to the left half.
    canvas.setClip ({ 100, 0, 20, 90 });
    canvas.fillRect ({ 0.0f, 0.0f, 120.0f, 90.0f }, juce::Colours::green);
    canvas.resetClip();
    canvas.blend (over);

    // Samples are in device pixels at scale 2. Column 220 is view x 110, within the clip; 160 is
    // view x 80, right of the blue half and left of the clip; 20 is view x 10, under the blue.
    const auto& image = canvas.getImage();
    EXPECT_EQ (image.getPixelAt (220, 10), juce::Colours::green);      // inside the clip
    EXPECT_EQ (image.getPixelAt (160, 10), juce::Colours::red);        // outside it
    const auto mixed = image.getPixelAt (20, 10);                      // half blue over red
    EXPECT_NEAR (mixed.getRed(), 128, 2);
    EXPECT_NEAR (mixed.getBlue(), 128, 2);
}

// Every pixel a drawing changes lies within the areas the canvas reports,
// and the areas stay near what was drawn (a copy of its owner's image is
// brought up to date from them).
TEST (LayerCanvas, ReportedChangesCoverWhatWasDrawnAndLittleElse)
{
    const Scene scene;
    struct Case
    {
        // Labels the failures, and the text "two apart" also selects the extra size check at the
        // end of the loop; rename that row and the check no longer runs.
        const char* what;
        juce::Rectangle<float> drawnBounds; // view coordinates
        std::function<void (LayerCanvas&, const juce::Image& layer)> draw;
    };
    // Bounds are what the shape itself covers. The stroke's path is widened by 2, half its line
    // width of 4, and the sprite's box is its centre (30, 70) plus and minus the radius 6.
    const Case cases[] {
        { "rounded gradient", { 12.0f, 20.3f, 38.0f, 59.7f },
          [&] (LayerCanvas& c, const juce::Image&) { c.fillRoundedRectangle ({ 12.0f, 20.3f, 38.0f, 59.7f }, 6.0f, scene.bar()); } },
        { "stroke", scene.wave.getBounds().expanded (2.0f),
          [&] (LayerCanvas& c, const juce::Image&)
          { c.strokePath (scene.wave, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded), juce::Colours::white); } },
        { "rect", { 8.0f, 63.2f, 46.0f, 1.0f },
          [] (LayerCanvas& c, const juce::Image&) { c.fillRect ({ 8.0f, 63.2f, 46.0f, 1.0f }, juce::Colours::white); } },
        { "text", { 4.0f, 5.0f, 110.0f, 22.0f },
          [&] (LayerCanvas& c, const juce::Image&) { c.drawText (scene.bright, juce::Colours::white); } },
        { "sprite", { 24.0f, 64.0f, 12.0f, 12.0f },
          [] (LayerCanvas& c, const juce::Image&)
          { c.stamp (velmora::ui::GlowSprites::Shape::sparkle, { 30.0f, 70.0f }, 6.0f, juce::Colours::white); } },
        { "clipped fill", { 100.0f, 0.0f, 20.0f, 90.0f },
          [] (LayerCanvas& c, const juce::Image&)
          {
              // The ellipse spans the whole view, so the reported areas must have been cut to the
              // clip to stay near the expected 20 px strip.
              c.setClip ({ 100, 0, 20, 90 });
              c.fillEllipse ({ 0.0f, 0.0f, 120.0f, 90.0f }, juce::Colours::white);
              c.resetClip();
          } },
        { "layer area", { 20.0f, 30.0f, 15.0f, 10.0f },
          [] (LayerCanvas& c, const juce::Image& layer) { c.copyFrom (layer, c.toDeviceArea ({ 20, 30, 15, 10 })); } },
        { "two apart", { 2.0f, 2.0f, 116.0f, 86.0f },
          [] (LayerCanvas& c, const juce::Image&)
          {
              c.fillRect ({ 2.0f, 2.0f, 6.0f, 6.0f }, juce::Colours::white);
              c.fillRect ({ 110.0f, 80.0f, 8.0f, 8.0f }, juce::Colours::white);
          } },
    };
    for (const float scale : { 1.0f, 2.0f })
        for (const auto& c : cases)
        {
            LayerCanvas canvas;
            EXPECT_TRUE (canvas.setSize (kWidth, kHeight, scale));
            const auto made = canvas.takeChanges();
            ASSERT_EQ (made.count, 1) << c.what;
            EXPECT_EQ (made.areas[0], canvas.getImage().getBounds()) << c.what << ": a new image changed whole";

            const auto under = canvas.makeLayer ([] (juce::Graphics& g) { g.fillAll (theme::towerTop); });
            // Red, so that the part copied in the "layer area" row counts as changed against the
            // backdrop layer.
            const auto other = canvas.makeLayer ([] (juce::Graphics& g) { g.fillAll (juce::Colours::red); });
            canvas.copyFrom (under);
            // Takes away the report of the full copy. The next call must then be empty, which
            // shows that taking the changes also clears them; what follows is the report of the
            // case alone.
            canvas.takeChanges();
            EXPECT_EQ (canvas.takeChanges().count, 0) << c.what;

            c.draw (canvas, other);
            const auto changes = canvas.takeChanges();
            const auto& image = canvas.getImage();
            int changed = 0;
            // The backdrop layer serves as the picture before the drawing, so a pixel counts as
            // changed where the canvas no longer equals it.
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (image.getPixelAt (x, y) != under.getPixelAt (x, y))
                    {
                        ++changed;
                        bool covered = false;
                        for (const auto& area : changes)
                            covered = covered || area.contains (x, y);
                        EXPECT_TRUE (covered) << c.what << " at scale " << scale << ": (" << x << ", " << y << ")";
                        // Leaves the whole test at the first uncovered pixel instead of reporting
                        // thousands of them.
                        if (! covered)
                            return;
                    }
            EXPECT_GT (changed, 0) << c.what;

            // Scaled to device pixels, rounded outwards, then given 3 pixels of slack. The "rect"
            // row at scale 2 covers y = 126.4 to 128.4, which becomes 126 to 129 and then 123 to
            // 132.
            const auto near = (c.drawnBounds * scale).getSmallestIntegerContainer().expanded (3);
            juce::int64 reported = 0;
            for (const auto& area : changes)
            {
                EXPECT_TRUE (near.contains (area)) << c.what << " at scale " << scale << ": " << area.toString();
                reported += (juce::int64) area.getWidth() * area.getHeight();
            }
            if (juce::String (c.what) == "two apart")
            {
                // The two squares cover 36 + 64 = 100 view pixels, and the limit of 400 leaves
                // room for margins. One area around both would be 116 x 86 = 9976.
                EXPECT_LT (reported, 20 * 20 * scale * scale) << "two distant drawings are two small areas";
            }
        }
}

// The areas merge: what overlaps becomes one, and a fifth area joins the
// one it grows least.
TEST (LayerCanvas, ChangedAreasMergeIntoAFew)
{
    LayerCanvas::Changes changes;
    changes.add ({ 0, 0, 10, 10 });
    // Merging takes the bounding box, not the exact shape: 0..10 and 5..15 become 0..15 both ways,
    // 225 pixels where the two squares cover 175.
    changes.add ({ 5, 5, 10, 10 });
    ASSERT_EQ (changes.count, 1);
    EXPECT_EQ (changes.areas[0], juce::Rectangle<int> (0, 0, 15, 15));

    changes.add ({ 100, 0, 10, 10 });
    changes.add ({ 0, 100, 10, 10 });
    changes.add ({ 100, 100, 10, 10 });
    // Joining the square at (100, 100) makes 10 x 16 and adds 60 pixels; joining the one at (100,
    // 0) would make 10 x 116 and add 1060. The empty area after it must leave count and areas
    // alone.
    changes.add ({ 102, 112, 4, 4 }); // a fifth, next to the last
    changes.add ({});
    ASSERT_EQ (changes.count, 4);
    juce::RectangleList<int> covered;
    int total = 0;
    for (const auto& area : changes)
    {
        // The list answers what is covered, while the plain sum counts overlaps twice and shows
        // any needless growth: 225 + 200 + 160 = 585.
        covered.add (area);
        total += area.getWidth() * area.getHeight();
    }
    EXPECT_TRUE (covered.containsRectangle ({ 100, 100, 10, 16 }));
    EXPECT_TRUE (covered.containsRectangle ({ 0, 0, 15, 15 }));
    EXPECT_TRUE (covered.containsRectangle ({ 100, 0, 10, 10 }));
    EXPECT_TRUE (covered.containsRectangle ({ 0, 100, 10, 10 }));
    EXPECT_EQ (total, 15 * 15 + 2 * 10 * 10 + 10 * 16); // the fifth joined its neighbour only
}

TEST (LayerCanvas, FramesAfterTheFirstAllocateNothing)
{
    const Scene scene;
    LayerCanvas canvas;
    canvas.setSize (kWidth, kHeight, 2.0f);
    const auto under = canvas.makeLayer ([] (juce::Graphics& g) { g.fillAll (theme::towerTop); });
    const auto frame = [&]
    {
        canvas.copyFrom (under);
        scene.paint (canvas);
        canvas.stamp (velmora::ui::GlowSprites::Shape::disc, { 30.0f, 30.0f }, 2.0f, juce::Colours::white);
    };
    frame(); // the first use makes the glyph tables and the sprite masks

    // Set up after the warm-up frame, so the count holds the three repeated frames and not the
    // scene, the layer or the first use.
    velmora::robustness::ScopedRealtimeTrap trap;
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ (trap.counts().allocations, 0);
}

} // namespace

