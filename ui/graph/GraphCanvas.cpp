#include "ui/graph/GraphCanvas.h"

#include "ui/controls/LayerSize.h"

#include <cmath>

namespace velmora::ui
{

void GraphCanvas::begin (int viewWidth, int viewHeight, float newScale, juce::Rectangle<int> shown)
{
    newScale = newScale > 0.0f ? newScale : 1.0f;
    const int w = layerPixels (viewWidth, newScale);
    const int h = layerPixels (viewHeight, newScale);
    if (! image.isValid() || image.getWidth() != w || image.getHeight() != h || newScale != scale)
    {
        context.reset();
        if (! image.isValid() || image.getWidth() != w || image.getHeight() != h)
            image = juce::Image (juce::Image::RGB, w, h, true, juce::SoftwareImageType());
    }
    scale = newScale;

    shownPixels = (shown.getIntersection ({ viewWidth, viewHeight }).toFloat() * scale).getSmallestIntegerContainer().getIntersection (image.getBounds());
}

juce::Graphics& GraphCanvas::graphics()
{
    // Kept from paint to paint while the image and scale stay, and never
    // clipped: what it draws outside the part shown is never shown, and the
    // next paint lays the still pictures over its own part first. (Saving and
    // clipping its state would cost the renderer two objects a paint.)
    if (! context.has_value())
    {
        context.emplace (image);
        context->addTransform (juce::AffineTransform::scale (scale));
        context->setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    }
    return *context;
}

void GraphCanvas::fillShape (SpectrumShade& shade, const juce::Path& shape)
{
    shade.fillInto (image, shownPixels, shape);
}

void GraphCanvas::add (const GraphLayer& layer)
{
    layer.drawInto (image, shownPixels);
}

void GraphCanvas::add (const GlowSprites::Layer& layer)
{
    layer.drawInto (image, shownPixels);
}

void GraphCanvas::draw (juce::Graphics& g)
{
    if (shownPixels.isEmpty())
        return;
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale));
}

} // namespace velmora::ui
