/*
 * Stands in for a native window by collecting repaint requests and painting them into an image on
 * demand. Requests reach repaint(), which gathers them in pending until paintPending() takes the
 * whole list and draws it through paintArea(). HeadlessWindow puts a component on the desktop with
 * such a peer and keeps its own size equal to the content's.
 */
#include "bench/HeadlessPeer.h"

namespace velmora::bench
{

HeadlessPeer::HeadlessPeer (juce::Component& c, int windowStyle)
    : juce::ComponentPeer (c, windowStyle),
      bounds (c.getBounds())
{
}

HeadlessPeer::~HeadlessPeer() = default;

void HeadlessPeer::setBounds (const juce::Rectangle<int>& newBounds, bool isNowFullScreen)
{
    // Called by the component when it moves or resizes; it repaints itself.
    bounds = newBounds;
    fullScreen = isNowFullScreen;
}

void HeadlessPeer::repaint (const juce::Rectangle<int>& area)
{
    // As the window system would: nothing outside the window is ever painted.
    const auto clipped = area.getIntersection (bounds.withZeroOrigin());
    if (! clipped.isEmpty())
        pending.add (clipped);
}

long long HeadlessPeer::countPixels (const juce::RectangleList<int>& area)
{
    // RectangleList keeps its rectangles disjoint, so the sum is the union.
    long long total = 0;
    for (const auto& r : area)
        total += (long long) r.getWidth() * r.getHeight();
    return total;
}

long long HeadlessPeer::paintPending()
{
    // A view that repaints while it paints invalidates the next frame, not
    // this one.
    painting.swapWith (pending);
    // The swap left the previous contents of painting here; clearing them means that pending holds
    // only what is requested from now on.
    pending.clear();
    const auto pixels = paintArea (painting);
    painting.clear();
    return pixels;
}

long long HeadlessPeer::paintArea (const juce::RectangleList<int>& area)
{
    if (area.isEmpty())
        return 0;

    // A new size starts from a transparent image and the old pixels are lost, so the picture is
    // complete again only once the whole area has been painted.
    if (backBuffer.getWidth() != bounds.getWidth() || backBuffer.getHeight() != bounds.getHeight())
        backBuffer = juce::Image (juce::Image::ARGB, juce::jmax (1, bounds.getWidth()), juce::jmax (1, bounds.getHeight()), true,
                                  juce::SoftwareImageType());

    // The area becomes the renderer's clip, so handlePaint leaves pixels outside it as the last
    // paint left them.
    juce::LowLevelGraphicsSoftwareRenderer context (backBuffer, {}, area);
    handlePaint (context);
    return countPixels (area);
}

long long HeadlessPeer::paintAll()
{
    // Joins whatever is already pending; overlaps are merged, so no pixel is counted twice.
    repaint (bounds.withZeroOrigin());
    return paintPending();
}

//==============================================================================
HeadlessWindow::HeadlessWindow (juce::Component& c) : content (c)
{
    setOpaque (true);
    addAndMakeVisible (content);
    // Sized before addToDesktop, because the peer takes its initial bounds from this component
    // when it is created.
    setSize (juce::jmax (1, content.getWidth()), juce::jmax (1, content.getHeight()));
    addToDesktop (0);
    setVisible (true);
}

HeadlessWindow::~HeadlessWindow()
{
    // Deletes the peer while the window is still whole. The content is then only detached, since
    // the window does not own it.
    removeFromDesktop();
    removeChildComponent (&content);
}

HeadlessPeer& HeadlessWindow::getHeadlessPeer() const
{
    auto* peer = dynamic_cast<HeadlessPeer*> (getPeer());
    jassert (peer != nullptr);
    return *peer;
}

void HeadlessWindow::childBoundsChanged (juce::Component* child)
{
    // Follows the content when it resizes itself; the new size reaches the peer through setBounds,
    // and the next paint replaces the back buffer.
    if (child == &content)
        setSize (juce::jmax (1, content.getWidth()), juce::jmax (1, content.getHeight()));
}

juce::ComponentPeer* HeadlessWindow::createNewPeer (int styleFlags, void*)
{
    // Ownership passes to the component, which deletes the peer when it leaves the desktop.
    return new HeadlessPeer (*this, styleFlags);
}

} // namespace velmora::bench
