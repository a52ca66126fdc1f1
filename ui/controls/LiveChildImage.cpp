#include "ui/controls/LiveChildImage.h"

#include "ui/controls/LayerSize.h"
#include "ui/controls/PixelRows.h"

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
    drawnOver.resize (live.size());
    composed.resize (live.size());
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
    composite = {};
    for (auto& c : composed)
        c.whole = false;
}

bool LiveChildImage::compose (CanvasComponent& child, juce::Rectangle<int> drawn)
{
    auto& state = composed[(size_t) (std::find (live.begin(), live.end(), &child) - live.begin())];
    const auto origin = child.getPosition().toFloat() * scale;
    const juce::Point<int> at (juce::roundToInt (origin.x), juce::roundToInt (origin.y));
    const bool aligned = std::abs (origin.x - (float) at.x) < 0.001f && std::abs (origin.y - (float) at.y) < 0.001f;
    const bool shown = child.isVisible() && child.getAlpha() > 0.0f;
    const bool drawsItself = shown && (! aligned || ! child.isOnlyItsCanvas());

    // The still pixels under the child first, also when the child then draws
    // itself over the composite: its canvas from an earlier frame must not
    // show through.
    const auto area = (child.getBounds().getIntersection (drawn).toFloat() * scale)
                          .getSmallestIntegerContainer()
                          .getIntersection (image.getBounds());
    if (area.isEmpty())
        return ! drawsItself;
    const auto opacity = juce::Colours::black.withAlpha (child.getAlpha()).getAlpha();
    if (drawsItself || ! shown)
    {
        copyStill (area);
        state.whole = false;
        return ! drawsItself;
    }
    const auto& canvas = child.renderCanvas (scale);
    if (! canvas.isValid())
    {
        copyStill (area);
        state.whole = false;
        return true;
    }

    // The canvas over the still pixels, as an image draw with the child's
    // alpha blends it: where it changed, when the composite holds the rest.
    auto source = canvas.getImage(); // shares the pixels
    const auto changes = child.takeCanvasChanges();
    if (state.whole && state.at == at && state.opacity == opacity)
    {
        for (const auto& changed : changes)
        {
            const auto part = (changed + at).getIntersection (area);
            copyStill (part);
            blendCanvas (source, at, part, opacity);
        }
    }
    else
    {
        copyStill (area);
        blendCanvas (source, at, area, opacity);
    }
    const auto whole = (child.getBounds().toFloat() * scale).getSmallestIntegerContainer().getIntersection (image.getBounds());
    state = { area == whole, at, opacity };
    return true;
}

void LiveChildImage::blendCanvas (juce::Image& source, juce::Point<int> at, juce::Rectangle<int> pixelArea,
                                  juce::uint8 opacity)
{
    const auto target = pixelArea.getIntersection (source.getBounds() + at);
    if (target.isEmpty())
        return;
    const juce::Image::BitmapData from (source, target.getX() - at.x, target.getY() - at.y, target.getWidth(),
                                        target.getHeight(), juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (composite, target.getX(), target.getY(), target.getWidth(), target.getHeight(),
                                juce::Image::BitmapData::readWrite);
    pixelRows::blend (to, from, opacity);
}

void LiveChildImage::copyStill (juce::Rectangle<int> pixelArea)
{
    if (pixelArea.isEmpty())
        return;
    const juce::Image::BitmapData from (image, pixelArea.getX(), pixelArea.getY(), pixelArea.getWidth(),
                                        pixelArea.getHeight(), juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (composite, pixelArea.getX(), pixelArea.getY(), pixelArea.getWidth(),
                                pixelArea.getHeight(), juce::Image::BitmapData::writeOnly);
    pixelRows::copy (to, from);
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
    const int w = layerPixels (bounds.getWidth(), newScale);
    const int h = layerPixels (bounds.getHeight(), newScale);
    // An opaque owner covers its bounds: its images are kept without alpha,
    // and drawing the composite is a plain copy.
    const auto format = owner.isOpaque() ? juce::Image::RGB : juce::Image::ARGB;
    if (! image.isValid() || image.getWidth() != w || image.getHeight() != h || image.getFormat() != format
        || newScale != scale)
    {
        image = juce::Image (format, w, h, true);
        composite = juce::Image (format, w, h, true);
        scale = newScale;
        invalid = bounds;
        for (auto& c : composed)
            c.whole = false;
    }

    if (! invalid.isEmpty())
    {
        const auto repainted = (invalid.getBounds().toFloat() * scale).getSmallestIntegerContainer()
                                   .getIntersection (image.getBounds());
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

        // Elsewhere the composite holds the still pixels already, or a live
        // child's, which are brought up to date before they are drawn.
        copyStill (repainted);
        for (size_t i = 0; i < live.size(); ++i)
            if ((live[i]->getBounds().toFloat() * scale).getSmallestIntegerContainer().intersects (repainted))
                composed[i].whole = false;
    }

    // Live children whose area is drawn this time go into the composite;
    // those that cannot draw themselves over it.
    const auto drawn = g.getClipBounds();
    for (size_t i = 0; i < live.size(); ++i)
        if (g.clipRegionIntersects (live[i]->getBounds()))
            drawnOver[i] = ! compose (*live[i], drawn);

    g.setOpacity (1.0f);
    g.drawImageTransformed (composite, juce::AffineTransform::scale (1.0f / scale));

    for (size_t i = 0; i < live.size(); ++i)
    {
        if (drawnOver[i] && live[i]->isVisible())
        {
            // The owner may paint unclipped: what a child draws stays within the owner.
            juce::Graphics::ScopedSaveState saved (g);
            if (g.reduceClipRegion (owner.getLocalBounds()))
                live[i]->drawAt (g, live[i]->getPosition());
        }
    }
}

} // namespace velmora::ui
