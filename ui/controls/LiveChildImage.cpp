#include "ui/controls/LiveChildImage.h"

#include <algorithm>
#include <cmath>

namespace velmora::ui
{

LiveChildImage::LiveChildImage (juce::Component& o) : owner (o)
{
}

void LiveChildImage::addLiveChild (CanvasComponent& child)
{
    live.push_back (&child);
    invalidateAll();
}

bool LiveChildImage::isLive (const juce::Component& child) const
{
    return std::find (live.begin(), live.end(), &child) != live.end();
}

bool LiveChildImage::invalidateAll()
{
    invalid = owner.getLocalBounds();
    return true;
}

bool LiveChildImage::invalidate (const juce::Rectangle<int>& area)
{
    // A live child's own repaints leave the still image as it is.
    for (const auto* child : live)
        if (child->getBounds().contains (area))
            return true;
    invalid.add (area.getIntersection (owner.getLocalBounds()));
    return true;
}

void LiveChildImage::releaseResources()
{
    image = {};
}

void LiveChildImage::paintStill (juce::Graphics& g) const
{
    // As the component tree paints the owner and its children, less the
    // live ones.
    {
        juce::Graphics::ScopedSaveState saved (g);
        owner.paint (g);
    }
    for (int i = 0; i < owner.getNumChildComponents(); ++i)
    {
        auto& child = *owner.getChildComponent (i);
        if (! child.isVisible() || isLive (child))
            continue;
        juce::Graphics::ScopedSaveState saved (g);
        if (g.reduceClipRegion (child.getBounds()))
        {
            g.setOrigin (child.getPosition());
            child.paintEntireComponent (g, false);
        }
    }
    juce::Graphics::ScopedSaveState saved (g);
    owner.paintOverChildren (g);
}

void LiveChildImage::paint (juce::Graphics& g)
{
    const float newScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto bounds = owner.getLocalBounds();
    const int w = juce::jmax (1, (int) std::ceil ((float) bounds.getWidth() * newScale - 0.001f));
    const int h = juce::jmax (1, (int) std::ceil ((float) bounds.getHeight() * newScale - 0.001f));
    if (! image.isValid() || image.getWidth() != w || image.getHeight() != h || newScale != scale)
    {
        image = juce::Image (juce::Image::ARGB, w, h, true);
        scale = newScale;
        invalid = bounds;
    }

    if (! invalid.isEmpty())
    {
        juce::Graphics still (image);
        still.addTransform (juce::AffineTransform::scale (scale));
        still.reduceClipRegion (invalid);
        auto& context = still.getInternalContext();
        context.setFill (juce::Colours::transparentBlack);
        context.fillRect (bounds, true);
        context.setFill (juce::Colours::black);
        paintStill (still);
        invalid.clear();
        ++stillPaints;
    }

    g.setOpacity (1.0f);
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale));

    for (auto* child : live)
        if (child->isVisible() && g.clipRegionIntersects (child->getBounds()))
            child->drawAt (g, child->getPosition());
}

} // namespace velmora::ui
