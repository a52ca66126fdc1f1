#include "ui/graph/GraphLayer.h"

#include <cmath>

namespace velmora::ui
{

namespace
{
    constexpr int kTile = 16; // device pixels
}

float GraphLayer::deviceScale (juce::Graphics& g)
{
    const float s = g.getInternalContext().getPhysicalPixelScaleFactor();
    return std::isfinite (s) && s > 0.0f ? s : 1.0f;
}

bool GraphLayer::needsRedraw (juce::Rectangle<int> newBounds, float newScale) const
{
    return stale || ! image.isValid() || newBounds != bounds || newScale != scale;
}

void GraphLayer::beginRedraw (juce::Rectangle<int> newBounds, float newScale)
{
    const int w = juce::jmax (1, (int) std::ceil ((float) newBounds.getWidth() * newScale));
    const int h = juce::jmax (1, (int) std::ceil ((float) newBounds.getHeight() * newScale));

    if (! image.isValid() || image.getWidth() != w || image.getHeight() != h)
        image = juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    else
        image.clear (image.getBounds());

    bounds = newBounds;
    scale = newScale;
    stale = false;
}

void GraphLayer::findUsedArea()
{
    usedArea.clear();

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const int w = pixels.width, h = pixels.height;

    for (int ty = 0; ty < h; ty += kTile)
    {
        const int rows = juce::jmin (kTile, h - ty);
        int runStart = -1;

        // One step past the last tile closes a run that reaches the edge.
        for (int tx = 0; tx < w + kTile; tx += kTile)
        {
            bool used = false;
            if (tx < w)
            {
                const int cols = juce::jmin (kTile, w - tx);
                for (int y = ty; y < ty + rows && ! used; ++y)
                {
                    const auto* line = reinterpret_cast<const juce::PixelARGB*> (pixels.getLinePointer (y)) + tx;
                    for (int x = 0; x < cols; ++x)
                        if (line[x].getAlpha() != 0)
                        {
                            used = true;
                            break;
                        }
                }
            }

            if (used && runStart < 0)
                runStart = tx;

            if (! used && runStart >= 0)
            {
                // The run's tiles in view pixels, rounded outwards.
                const int x0 = (int) std::floor ((float) runStart / scale);
                const int x1 = (int) std::ceil ((float) juce::jmin (tx, w) / scale);
                const int y0 = (int) std::floor ((float) ty / scale);
                const int y1 = (int) std::ceil ((float) (ty + rows) / scale);
                usedArea.add (juce::Rectangle<int> (x0, y0, x1 - x0, y1 - y0) + bounds.getPosition());
                runStart = -1;
            }
        }
    }
}

void GraphLayer::draw (juce::Graphics& g, float opacity) const
{
    if (usedArea.isEmpty() || ! image.isValid() || ! (opacity > 0.0f))
        return;

    juce::Graphics::ScopedSaveState saved (g);
    if (! g.reduceClipRegion (usedArea))
        return;

    // The picture is made at the device scale, so it lands pixel for pixel;
    // a view whose device position falls between pixels rounds it.
    g.setOpacity (juce::jmin (opacity, 1.0f));
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale)
                                       .translated ((float) bounds.getX(), (float) bounds.getY()));
}

} // namespace velmora::ui
