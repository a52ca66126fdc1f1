/*
 * Records which tiles of an image are marked and turns them into pixel counts, bounds or view
 * rectangles. reset() sizes the grid and must come before marking; mark() then adds areas, the
 * queries read them and clear() empties the grid for the next round. The count of marked tiles
 * lets an empty mask skip work.
 */
#include "ui/controls/TileMask.h"

#include <cmath>

namespace velmora::ui
{

void TileMask::reset (int imageWidth, int imageHeight)
{
    width = juce::jmax (0, imageWidth);
    height = juce::jmax (0, imageHeight);
    // Rounded up, so a partial tile at the right or bottom edge still gets an entry.
    tilesAcross = (width + kTileWidth - 1) / kTileWidth;
    tilesDown = (height + kTileHeight - 1) / kTileHeight;
    tiles.assign ((size_t) tilesAcross * (size_t) tilesDown, 0);
    // A row has at most one run per tile, so toViewArea() can fill both lists without allocating.
    runs.reserve ((size_t) tilesAcross);
    previousRuns.reserve ((size_t) tilesAcross);
    marked = 0;
}

void TileMask::mark (juce::Rectangle<int> pixels)
{
    pixels = pixels.getIntersection ({ width, height });
    if (pixels.isEmpty())
        return;

    // The right and bottom edges are exclusive; without the - 1 an area ending on a tile border
    // would also mark the next tile.
    const int x0 = pixels.getX() / kTileWidth, x1 = (pixels.getRight() - 1) / kTileWidth;
    const int y0 = pixels.getY() / kTileHeight, y1 = (pixels.getBottom() - 1) / kTileHeight;
    for (int ty = y0; ty <= y1; ++ty)
        for (int tx = x0; tx <= x1; ++tx)
        {
            auto& tile = tiles[(size_t) (ty * tilesAcross + tx)];
            // Counts a tile only the first time, so overlapping areas keep the count exact.
            marked += tile == 0 ? 1 : 0;
            tile = 1;
        }
}

void TileMask::clear()
{
    if (marked != 0)
        std::fill (tiles.begin(), tiles.end(), (unsigned char) 0);
    marked = 0;
}

juce::Rectangle<int> TileMask::tileRun (int startTile, int endTile, int ty) const noexcept
{
    const int x0 = startTile * kTileWidth, y0 = ty * kTileHeight;
    return juce::Rectangle<int> (x0, y0, juce::jmin (endTile * kTileWidth, width) - x0,
                                 juce::jmin (y0 + kTileHeight, height) - y0);
}

long long TileMask::getMarkedPixels() const noexcept
{
    long long total = 0;
    forEachMarkedRun ([&total] (juce::Rectangle<int> r) { total += (long long) r.getWidth() * r.getHeight(); });
    return total;
}

juce::Rectangle<int> TileMask::getBounds() const noexcept
{
    juce::Rectangle<int> bounds;
    forEachMarkedRun ([&bounds] (juce::Rectangle<int> r) { bounds = bounds.isEmpty() ? r : bounds.getUnion (r); });
    return bounds;
}

void TileMask::toViewArea (juce::RectangleList<int>& area, float scale, juce::Point<int> origin)
{
    area.clear();
    if (marked == 0)
        return;

    int previousTop = 0;
    previousRuns.clear();

    const auto addRuns = [&] (int top, int bottom)
    {
        // Rounded outwards so that no marked pixel is lost: at scale 1.5, pixels 10 to 20 become 6
        // to 14. The scale must be above zero.
        const int y0 = (int) std::floor ((float) top / scale);
        const int y1 = (int) std::ceil ((float) bottom / scale);
        for (const auto& run : previousRuns)
        {
            const int x0 = (int) std::floor ((float) run.getStart() / scale);
            const int x1 = (int) std::ceil ((float) run.getEnd() / scale);
            area.add (juce::Rectangle<int> (x0, y0, x1 - x0, y1 - y0) + origin);
        }
    };

    for (int ty = 0; ty < tilesDown; ++ty)
    {
        runs.clear();
        for (int tx = 0; tx < tilesAcross; ++tx)
        {
            if (! isMarked (tx, ty))
                continue;
            const juce::Range<int> tile (tx * kTileWidth, juce::jmin ((tx + 1) * kTileWidth, width));
            // Runs separated by at most kJoinGap pixels become one, so the area may cover unmarked
            // tiles but has fewer rectangles.
            if (! runs.empty() && tile.getStart() - runs.back().getEnd() <= kJoinGap)
                runs.back().setEnd (tile.getEnd());
            else
                runs.push_back (tile);
        }

        // Rows with equal runs grow into one band, which is added only when a row differs.
        // Unmarked rows have no runs and add nothing.
        if (runs != previousRuns)
        {
            addRuns (previousTop, ty * kTileHeight);
            previousRuns.swap (runs);
            previousTop = ty * kTileHeight;
        }
    }
    // The last band has no differing row after it, so it is added here, down to the image's real
    // height.
    addRuns (previousTop, height);
}

} // namespace velmora::ui
