// The window-less peer of the editor benchmark: what a component tree
// invalidates arrives at the peer in window pixels (through transforms),
// each pixel is counted once, a paint covers exactly the pending area and
// clears it, and a repaint made while painting waits for the next frame.

#include <gtest/gtest.h>

#include "bench/HeadlessPeer.h"

using velmora::bench::HeadlessPeer;
using velmora::bench::HeadlessWindow;

namespace
{
// Counts its paints and can ask for a repaint of itself while painting.
struct Probe : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.fillAll (juce::Colours::red);
        if (repaintWhilePainting)
            repaint (0, 0, 4, 4);
    }

    int paints = 0;
    bool repaintWhilePainting = false;
};

struct Content : juce::Component
{
    Content()
    {
        setOpaque (true);
        setSize (200, 100);
        addAndMakeVisible (probe);
        probe.setBounds (20, 10, 50, 40);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    Probe probe;
};
} // namespace

TEST (HeadlessPeer, CountsTheInvalidatedPixelsOnceAndPaintsOnlyThem)
{
    Content content;
    HeadlessWindow window (content);
    auto& peer = window.getHeadlessPeer();
    EXPECT_EQ (peer.getBounds().getWidth(), 200);
    EXPECT_EQ (peer.paintPending(), 200 * 100); // the first show paints everything
    EXPECT_EQ (peer.paintPending(), 0);

    // Two overlapping areas: the union, 10 x 10 + 10 x 10 - 5 x 5.
    content.probe.repaint (0, 0, 10, 10);
    content.probe.repaint (5, 5, 10, 10);
    EXPECT_EQ (HeadlessPeer::countPixels (peer.getPendingArea()), 175);
    const int paintsBefore = content.probe.paints;
    EXPECT_EQ (peer.paintPending(), 175);
    EXPECT_EQ (content.probe.paints, paintsBefore + 1);
    EXPECT_EQ (peer.getBackBuffer().getPixelAt (25, 15), juce::Colours::red);
    EXPECT_EQ (peer.getBackBuffer().getPixelAt (10, 5), juce::Colours::black); // painted at the first show only

    // Areas outside the window are cut off, as a window system would.
    content.repaint (190, 90, 40, 40);
    EXPECT_EQ (peer.paintPending(), 10 * 10);
}

TEST (HeadlessPeer, FollowsTheContentsScaleTransform)
{
    Content content;
    content.setTransform (juce::AffineTransform::scale (2.0f));
    HeadlessWindow window (content);
    auto& peer = window.getHeadlessPeer();
    peer.paintPending();

    // A 10 x 10 area of the probe is 20 x 20 window pixels at (40 + 0, 20 + 0).
    content.probe.repaint (0, 0, 10, 10);
    ASSERT_EQ (peer.getPendingArea().getNumRectangles(), 1);
    EXPECT_EQ (peer.getPendingArea().getRectangle (0), juce::Rectangle<int> (40, 20, 20, 20));
    EXPECT_EQ (peer.paintAll(), (long long) peer.getBounds().getWidth() * peer.getBounds().getHeight());
}

TEST (HeadlessPeer, ARepaintWhilePaintingWaitsForTheNextFrame)
{
    Content content;
    HeadlessWindow window (content);
    auto& peer = window.getHeadlessPeer();
    peer.paintPending();

    content.probe.repaintWhilePainting = true;
    content.probe.repaint();
    EXPECT_EQ (peer.paintPending(), 50 * 40);
    EXPECT_EQ (HeadlessPeer::countPixels (peer.getPendingArea()), 16);
    content.probe.repaintWhilePainting = false;
    EXPECT_EQ (peer.paintPending(), 16);
    EXPECT_EQ (peer.paintPending(), 0);
}
