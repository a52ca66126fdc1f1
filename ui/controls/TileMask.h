#pragma once

// Which tiles of an image were drawn in: a coarse map kept beside a picture
// that is cleared and drawn again in parts, so that clearing it and drawing it
// over a view touch only the tiles that hold something. The drawn area is
// given back as few rectangles: runs of tiles along each row of tiles, joined
// across short gaps and down the rows while they stay the same, which costs
// a clip less than the blank pixels it would skip. Nothing is allocated once
// the map has its size. Message thread only.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace velmora::ui
{

class TileMask
{
public:
    static constexpr int kTileWidth = 32, kTileHeight = 8; // device pixels
    static constexpr int kJoinGap = 128;                   // device pixels of blank between runs drawn anyway

    // Covers an image of this many pixels, with no tile marked.
    void reset (int imageWidth, int imageHeight);

    // Marks the tiles a rectangle of pixels touches (clipped to the image).
    void mark (juce::Rectangle<int> pixels);
    void clear();

    bool isEmpty() const noexcept { return marked == 0; }
    // The pixels of the marked tiles (within the image), and their bounds.
    long long getMarkedPixels() const noexcept;
    juce::Rectangle<int> getBounds() const noexcept;

    // Calls f with each rectangle of pixels of the marked tiles (the rows of
    // a tile row in one rectangle per run of marked tiles, unjoined).
    template <typename Function>
    void forEachMarkedRun (Function&& f) const
    {
        for (int ty = 0; ty < tilesDown; ++ty)
            for (int tx = 0; tx < tilesAcross;)
            {
                if (! isMarked (tx, ty))
                {
                    ++tx;
                    continue;
                }
                const int start = tx;
                while (tx < tilesAcross && isMarked (tx, ty))
                    ++tx;
                f (tileRun (start, tx, ty));
            }
    }

    // The marked area in view coordinates, for pixels at a device scale over
    // a view area starting at an origin: replaces the list's rectangles.
    void toViewArea (juce::RectangleList<int>& area, float scale, juce::Point<int> origin);

private:
    bool isMarked (int tx, int ty) const noexcept { return tiles[(size_t) (ty * tilesAcross + tx)] != 0; }
    juce::Rectangle<int> tileRun (int startTile, int endTile, int ty) const noexcept;

    int width = 0, height = 0, tilesAcross = 0, tilesDown = 0;
    int marked = 0;
    std::vector<unsigned char> tiles;
    std::vector<juce::Range<int>> runs, previousRuns; // scratch of toViewArea, its storage kept
};

} // namespace velmora::ui
