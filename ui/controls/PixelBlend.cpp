/*
 * Moves a rectangle of pixels from one locked bitmap to another, either as a plain replacement or
 * composited by source alpha. Both entry points check the formats, let clipAreas trim the request
 * to what both bitmaps hold, and then work row by row. They take position and area by value, so
 * the trimming does not reach the caller.
 */
#include "ui/controls/PixelBlend.h"

#include <cstring>

namespace velmora::ui::PixelBlend
{

namespace
{
    // The area clipped to the source, then its place clipped to the
    // destination; false when nothing is left.
    bool clipAreas (const juce::Image::BitmapData& destination, juce::Point<int>& position,
                    const juce::Image::BitmapData& source, juce::Rectangle<int>& area)
    {
        // Whatever is cut from the left or top of one rectangle must shift the other equally, or
        // the pixels would land displaced. Take area (-2, 0, 10, 10), an 8 x 8 source, position
        // (-3, 5) and a 12 x 12 destination: the source clip moves position to (-1, 5), the
        // destination clip moves it to (0, 5), and area ends as (1, 0, 7, 7).
        const auto within = area.getIntersection ({ source.width, source.height });
        position += within.getPosition() - area.getPosition();
        const auto placed = juce::Rectangle<int> (position.x, position.y, within.getWidth(), within.getHeight())
                                .getIntersection ({ destination.width, destination.height });
        area = placed.withPosition (within.getPosition() + (placed.getPosition() - position));
        position = placed.getPosition();
        return ! placed.isEmpty();
    }

    template <typename DestPixel>
    void overRows (juce::Image::BitmapData& destination, juce::Point<int> position,
                   const juce::Image::BitmapData& source, juce::Rectangle<int> area)
    {
        for (int y = 0; y < area.getHeight(); ++y)
        {
            const auto* from = reinterpret_cast<const juce::PixelARGB*> (source.getPixelPointer (area.getX(), area.getY() + y));
            auto* to = reinterpret_cast<DestPixel*> (destination.getPixelPointer (position.x, position.y + y));
            for (int x = 0; x < area.getWidth(); ++x)
            {
                // Source colours are premultiplied, so blending adds them to the destination
                // scaled by the remaining alpha: 128 keeps about half of it. The two extremes need
                // no such arithmetic.
                const auto alpha = from[x].getAlpha();
                if (alpha == 0)
                    continue;
                if (alpha == 255)
                    to[x].set (from[x]);
                else
                    to[x].blend (from[x]);
            }
        }
    }
}

void copy (juce::Image::BitmapData& destination, juce::Point<int> position,
           const juce::Image::BitmapData& source, juce::Rectangle<int> area)
{
    jassert (destination.pixelFormat == source.pixelFormat);
    if (destination.pixelFormat != source.pixelFormat || ! clipAreas (destination, position, source, area))
        return;
    // Computed after clipAreas, which has shrunk the width. Rows are copied one at a time because
    // each bitmap has its own line stride; memcpy also requires that the two regions do not
    // overlap.
    const auto bytes = (size_t) area.getWidth() * (size_t) source.pixelStride;
    for (int y = 0; y < area.getHeight(); ++y)
        std::memcpy (destination.getPixelPointer (position.x, position.y + y),
                     source.getPixelPointer (area.getX(), area.getY() + y), bytes);
}

void over (juce::Image::BitmapData& destination, juce::Point<int> position,
           const juce::Image::BitmapData& source, juce::Rectangle<int> area)
{
    jassert (source.pixelFormat == juce::Image::ARGB);
    if (source.pixelFormat != juce::Image::ARGB || ! clipAreas (destination, position, source, area))
        return;
    // The pixel type is chosen once here rather than per pixel; a destination of another format is
    // left unchanged.
    if (destination.pixelFormat == juce::Image::RGB)
        overRows<juce::PixelRGB> (destination, position, source, area);
    else if (destination.pixelFormat == juce::Image::ARGB)
        overRows<juce::PixelARGB> (destination, position, source, area);
}

} // namespace velmora::ui::PixelBlend
