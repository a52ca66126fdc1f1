#pragma once

// A window peer without a window: it gives a top-level component the same
// repaint road a real desktop window gives it (every Component::repaint of the
// tree ends in the peer's repaint), records the invalidated areas instead of
// posting them to a window system, and paints them on request into an image
// with JUCE's software renderer, clipped to exactly those areas, as the Linux
// peer does with its back buffer.

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::bench
{

class HeadlessPeer : public juce::ComponentPeer
{
public:
    HeadlessPeer (juce::Component& component, int windowStyle);
    ~HeadlessPeer() override;

    // The areas invalidated since the last paint, in peer pixels.
    const juce::RectangleList<int>& getPendingArea() const { return pending; }

    // Pixels covered by the pending areas (each pixel counted once).
    static long long countPixels (const juce::RectangleList<int>& area);

    // Paints the pending areas into the back buffer (sized to the peer once,
    // reused afterwards) and forgets them. Returns the pixels painted.
    long long paintPending();

    // Invalidates the whole peer and paints it.
    long long paintAll();

    // Paints the given area alone (pending areas stay pending); the benchmark
    // uses it to time the part of a frame's area that each view covers.
    long long paintArea (const juce::RectangleList<int>& area);
    void discardPending() { pending.clear(); }

    // The back buffer: what a window would show after the last paint.
    const juce::Image& getBackBuffer() const { return backBuffer; }

    // ComponentPeer
    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool isNowFullScreen) override;
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    using juce::ComponentPeer::localToGlobal;
    using juce::ComponentPeer::globalToLocal;
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool shouldBeFullScreen) override { fullScreen = shouldBeFullScreen; }
    bool isFullScreen() const override { return fullScreen; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> localPos, bool) const override { return bounds.withZeroOrigin().contains (localPos); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return OptionalBorderSize { juce::BorderSize<int>() }; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void repaint (const juce::Rectangle<int>& area) override;
    void performAnyPendingRepaintsNow() override { paintPending(); }
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

private:
    juce::Rectangle<int> bounds;
    bool fullScreen = false;
    juce::RectangleList<int> pending, painting;
    juce::Image backBuffer;
};

// A top-level component that goes on the desktop through a HeadlessPeer and
// holds one child (an editor) at its own size, as a host window does.
class HeadlessWindow : public juce::Component
{
public:
    explicit HeadlessWindow (juce::Component& content);
    ~HeadlessWindow() override;

    HeadlessPeer& getHeadlessPeer() const;

    void childBoundsChanged (juce::Component* child) override;

protected:
    juce::ComponentPeer* createNewPeer (int styleFlags, void* nativeWindowToAttachTo) override;

private:
    juce::Component& content;
};

} // namespace velmora::bench
