#include "ui/graph/GraphLayer.h"

#include <cmath>
#include <vector>

namespace velmora::ui
{

namespace
{
    constexpr int kTileWidth = 32, kTileHeight = 8; // device pixels
    constexpr int kJoinGap = 128; // device pixels of blank between runs that are drawn anyway
}

float GraphLayer::deviceScale (juce::Graphics& g)
{
    const float s = g.getInternalContext().getPhysicalPixelScaleFactor();
    return std::isfinite (s) && s > 0.0f ? s : 1.0f;
}

bool GraphLayer::needsRedraw (juce::Rectangle<int> newBounds, float newScale) const
{
    return ! image.isValid() || newBounds != bounds || newScale != scale;
}

void GraphLayer::beginRedraw (juce::Rectangle<int> newBounds, float newScale)
{
    const int w = juce::jmax (1, (int) std::ceil ((float) newBounds.getWidth() * newScale));
    const int h = juce::jmax (1, (int) std::ceil ((float) newBounds.getHeight() * newScale));

    const auto format = contents == Contents::opaque ? juce::Image::RGB : juce::Image::ARGB;
    if (! image.isValid() || image.getWidth() != w || image.getHeight() != h || image.getFormat() != format)
        image = juce::Image (format, w, h, true, juce::SoftwareImageType());
    else
        image.clear (image.getBounds());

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

    const auto tileUsed = [&pixels, w] (int tx, int ty, int rows)
    {
        const int cols = juce::jmin (kTileWidth, w - tx);
        for (int y = ty; y < ty + rows; ++y)
        {
            const auto* line = reinterpret_cast<const juce::PixelARGB*> (pixels.getLinePointer (y)) + tx;
            for (int x = 0; x < cols; ++x)
                if (line[x].getAlpha() != 0)
                    return true;
        }
        return false;
    };

    // Runs of used tiles along each row of tiles, joined across short gaps
    // and down the rows while they stay the same: the clip the picture is
    // drawn through then has few rectangles, which costs less than the
    // blank pixels it would skip.
    std::vector<juce::Range<int>> runs, previousRuns;
    int previousTop = 0;

    const auto addRuns = [this] (const std::vector<juce::Range<int>>& rowRuns, int top, int bottom)
    {
        const int y0 = (int) std::floor ((float) top / scale);
        const int y1 = (int) std::ceil ((float) bottom / scale);
        for (const auto& run : rowRuns)
        {
            const int x0 = (int) std::floor ((float) run.getStart() / scale);
            const int x1 = (int) std::ceil ((float) run.getEnd() / scale);
            usedArea.add (juce::Rectangle<int> (x0, y0, x1 - x0, y1 - y0) + bounds.getPosition());
        }
    };

    for (int ty = 0; ty < h; ty += kTileHeight)
    {
        const int rows = juce::jmin (kTileHeight, h - ty);
        runs.clear();

        for (int tx = 0; tx < w; tx += kTileWidth)
        {
            if (! tileUsed (tx, ty, rows))
                continue;

            const juce::Range<int> tile (tx, juce::jmin (tx + kTileWidth, w));
            if (! runs.empty() && tile.getStart() - runs.back().getEnd() <= kJoinGap)
                runs.back().setEnd (tile.getEnd());
            else
                runs.push_back (tile);
        }

        if (runs != previousRuns)
        {
            addRuns (previousRuns, previousTop, ty);
            previousRuns = runs;
            previousTop = ty;
        }
    }
    addRuns (previousRuns, previousTop, h);
}

void GraphLayer::draw (juce::Graphics& g, float opacity, juce::Point<float> offset) const
{
    if (usedArea.isEmpty() || ! image.isValid() || ! (opacity > 0.0f))
        return;

    juce::Graphics::ScopedSaveState saved (g);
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
