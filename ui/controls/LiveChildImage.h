#pragma once

// A component's cached image for a view whose children are mostly still and
// a few live (redrawn on every frame from their own canvases): the
// component and its still children are kept as one image at the device
// pixel scale, painted again only where they were invalidated, while the
// live children draw themselves over it on every paint. Repaints of a live
// child leave the still image as it is, and a frame costs one image draw
// instead of the saved graphics states and clip regions of painting each
// child through the component tree: the live children's canvases are
// blended into a copy of the still image, which is drawn whole. While that
// copy holds a child's last canvas, only the areas the canvas changed since
// are composed again.
//
// The image covers the owner's bounds and nothing is drawn outside them, so
// the owner may be set to paint unclipped (juce::Component::
// setPaintingIsUnclipped), which spares its parent the clip region per frame
// (where the parent's clip is a simple list: drawing an image against a
// complex one costs more than the reduced clip).
//
// An opaque owner (juce::Component::setOpaque) must paint every pixel of its
// bounds: its images are then kept without alpha, so that the composite is
// drawn as a plain copy.
//
// Install with juce::Component::setCachedComponentImage. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/CanvasComponent.h"

#include <vector>

namespace velmora::ui
{

class LiveChildImage : public juce::CachedComponentImage
{
public:
    explicit LiveChildImage (juce::Component& owner);

    // A child drawn at its place on every paint, instead of through the still
    // image. Children are drawn in the order they were added, over it.
    void addLiveChild (CanvasComponent& child);

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

    // How often the still image was painted (tests follow it).
    int getStillPaints() const noexcept { return stillPaints; }

private:
    bool isLive (const juce::Component& child) const;
    void paintStill (juce::Graphics& g) const;
    // Brings a live child's area of the composite within the drawn area
    // (the owner's coordinates) up to date: the still pixels, with the
    // child's canvas blended over them. False when the child must draw
    // itself over the composite instead.
    bool compose (CanvasComponent& child, juce::Rectangle<int> drawn);
    // The still pixels of an area (device pixels) into the composite, and
    // the canvas over them.
    void copyStill (juce::Rectangle<int> pixelArea);
    void blendCanvas (juce::Image& canvas, juce::Point<int> at, juce::Rectangle<int> pixelArea, juce::uint8 opacity);

    juce::Component& owner;
    std::vector<CanvasComponent*> live;
    std::vector<char> drawnOver; // per live child, this paint
    // Per live child: whether the composite holds its whole canvas as it was
    // last taken, at that place and opacity.
    struct Composed
    {
        bool whole = false;
        juce::Point<int> at;
        juce::uint8 opacity = 0;
    };
    std::vector<Composed> composed;
    juce::Image image, composite;
    float scale = 0.0f;
    juce::RectangleList<int> invalid;
    int stillPaints = 0;
};

} // namespace velmora::ui
