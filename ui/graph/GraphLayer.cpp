/*
 * Keeps a painted picture in a software image and lays it out again by one of two routes: draw
 * goes through a graphics context, while drawInto writes straight into another image. A redraw
 * runs beginRedraw, the caller's painting and findUsedArea, in that order. That last step records
 * what to cover in view pixels for draw and, for a transparent layer, in picture pixels for
 * drawInto, so it has to follow each repaint.
 */
#include "ui/graph/GraphLayer.h"

#include "ui/controls/LayerSize.h"
#include "ui/controls/PixelRows.h"

#include <cmath>

namespace velmora::ui
{

float GraphLayer::deviceScale (juce::Graphics& g)
{
    const float s = g.getInternalContext().getPhysicalPixelScaleFactor();
    // A NaN scale would differ from itself in needsRedraw and force a redraw at every check, and a
    // zero would break the division in draw.
    return std::isfinite (s) && s > 0.0f ? s : 1.0f;
}

bool GraphLayer::needsRedraw (juce::Rectangle<int> newBounds, float newScale) const
{
    // Bounds that merely moved count too, because usedArea is kept in view coordinates and would
    // point at the old place.
    return ! image.isValid() || newBounds != bounds || newScale != scale;
}

void GraphLayer::beginRedraw (juce::Rectangle<int> newBounds, float newScale)
{
    const int w = layerPixels (newBounds.getWidth(), newScale);
    const int h = layerPixels (newBounds.getHeight(), newScale);

    const auto format = contents == Contents::opaque ? juce::Image::RGB : juce::Image::ARGB;
    if (! image.isValid() || image.getWidth() != w || image.getHeight() != h || image.getFormat() != format)
        image = juce::Image (format, w, h, true, juce::SoftwareImageType());
    else
        image.clear (image.getBounds());

    // Stored before the painting starts, because redraw builds its transform from them.
    bounds = newBounds;
    scale = newScale;
}

void GraphLayer::findUsedArea()
{
    usedArea.clear();
    if (contents == Contents::opaque)
    {
        usedArea.add (bounds);
        return;
    }

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const int w = pixels.width, h = pixels.height;
    usedTiles.reset (w, h);

    const auto tileUsed = [&pixels] (juce::Rectangle<int> tile)
    {
        for (int y = tile.getY(); y < tile.getBottom(); ++y)
        {
            // The cast holds because beginRedraw gives transparent contents the ARGB format.
            const auto* line = reinterpret_cast<const juce::PixelARGB*> (pixels.getLinePointer (y)) + tile.getX();
            for (int x = 0; x < tile.getWidth(); ++x)
                if (line[x].getAlpha() != 0)
                    return true;
        }
        return false;
    };

    for (int ty = 0; ty < h; ty += TileMask::kTileHeight)
        for (int tx = 0; tx < w; tx += TileMask::kTileWidth)
        {
            // Tiles at the right and bottom edges are cut to the picture, so the scan doesn't read
            // past its rows.
            const auto tile = juce::Rectangle<int> (tx, ty, TileMask::kTileWidth, TileMask::kTileHeight)
                                  .getIntersection ({ w, h });
            if (tileUsed (tile))
                usedTiles.mark (tile);
        }

    usedTiles.toViewArea (usedArea, scale, bounds.getPosition());
}

void GraphLayer::drawInto (juce::Image& canvas, juce::Rectangle<int> area) const
{
    if (! image.isValid() || usedArea.isEmpty())
        return;

    // For bounds starting at x 13 and a scale of 1.25, 16.25 rounds to canvas column 16.
    const juce::Point<int> origin (juce::roundToInt ((float) bounds.getX() * scale), juce::roundToInt ((float) bounds.getY() * scale));
    const auto wanted = area - origin; // in the picture's pixels
    if (contents == Contents::opaque)
    {
        pixelRows::copyArea (canvas, wanted.getPosition() + origin, image, wanted);
        return;
    }

    usedTiles.forEachMarkedRun ([&] (juce::Rectangle<int> run)
    {
        const auto part = run.getIntersection (wanted);
        if (! part.isEmpty())
            pixelRows::blendArea (canvas, part.getPosition() + origin, image, part);
    });
}

void GraphLayer::draw (juce::Graphics& g, float opacity, juce::Point<float> offset) const
{
    if (usedArea.isEmpty() || ! image.isValid() || ! (opacity > 0.0f))
        return;

    juce::Graphics::ScopedSaveState saved (g);
    // Moved before clipping, so that the used tiles travel with the picture.
    if (! offset.isOrigin())
        g.addTransform (juce::AffineTransform::translation (offset));
    if (! g.reduceClipRegion (usedArea))
        return;

    // The picture is made at the device scale, so it lands pixel for pixel
    // (with low resampling quality set, a view whose device position falls
    // between pixels rounds it).
    g.setOpacity (juce::jmin (opacity, 1.0f));
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale)
                                       .translated ((float) bounds.getX(), (float) bounds.getY()));
}

} // namespace velmora::ui
