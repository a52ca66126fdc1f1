#include "ui/graph/GraphCanvas.h"

#include <cmath>

namespace velmora::ui
{

void GraphCanvas::begin (int viewWidth, int viewHeight, float newScale, juce::Rectangle<int> shown)
{
    context.reset();
    scale = newScale > 0.0f ? newScale : 1.0f;
    const int w = juce::jmax (1, (int) std::ceil ((float) viewWidth * scale - 0.001f));
    const int h = juce::jmax (1, (int) std::ceil ((float) viewHeight * scale - 0.001f));
    if (! image.isValid() || image.getWidth() != w || image.getHeight() != h)
        image = juce::Image (juce::Image::RGB, w, h, true, juce::SoftwareImageType());

    shownView = shown.getIntersection ({ viewWidth, viewHeight });
    shownPixels = (shownView.toFloat() * scale).getSmallestIntegerContainer().getIntersection (image.getBounds());
}

juce::Graphics& GraphCanvas::graphics()
{
    if (! context.has_value())
    {
        context.emplace (image);
        context->addTransform (juce::AffineTransform::scale (scale));
        context->reduceClipRegion (shownView);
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
    context.reset();
    if (shownPixels.isEmpty())
        return;
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale));
}

} // namespace velmora::ui
