#pragma once

// Copies and blends between image pixels of the same area, for the views'
// cached layers and composites: whole rows copied as one block where the
// images allow it, and a premultiplied ARGB picture blended over an ARGB or
// RGB one (an opaque image kept without alpha) the way the renderer draws
// it, skipping its transparent pixels and copying its opaque runs.

#include <juce_graphics/juce_graphics.h>

#include <cstring>

namespace velmora::ui::pixelRows
{

// Replaces `to`'s pixels with `from`'s: both of one format and size.
inline void copy (juce::Image::BitmapData& to, const juce::Image::BitmapData& from) noexcept
{
    jassert (to.pixelFormat == from.pixelFormat && to.width == from.width && to.height == from.height);
    if (to.width <= 0 || to.height <= 0)
        return;
    const auto rowBytes = (size_t) to.width * (size_t) to.pixelStride;
    if ((size_t) to.lineStride == rowBytes && (size_t) from.lineStride == rowBytes)
    {
        std::memcpy (to.getLinePointer (0), from.getLinePointer (0), rowBytes * (size_t) to.height);
        return;
    }
    for (int y = 0; y < to.height; ++y)
        std::memcpy (to.getLinePointer (y), from.getLinePointer (y), rowBytes);
}

// One row of premultiplied ARGB pixels laid over a row of RGB or ARGB ones
// at full opacity, exactly as the pixels' own blend would: several pixels at
// a time where the processor allows it (PixelRows.cpp).
void overRow (juce::PixelRGB* dest, const juce::PixelARGB* src, int count) noexcept;
void overRow (juce::PixelARGB* dest, const juce::PixelARGB* src, int count) noexcept;

namespace detail
{
    inline bool isClearPair (const juce::PixelARGB* pixels) noexcept
    {
        juce::uint64 both;
        std::memcpy (&both, pixels, sizeof both);
        return both == 0;
    }

    template <typename Dest>
    void blendRows (juce::Image::BitmapData& to, const juce::Image::BitmapData& from, juce::uint8 opacity) noexcept
    {
        const int w = to.width;
        const juce::uint32 extraAlpha = (juce::uint32) opacity + 1;
        for (int y = 0; y < to.height; ++y)
        {
            const auto* src = reinterpret_cast<const juce::PixelARGB*> (from.getLinePointer (y));
            auto* dest = reinterpret_cast<Dest*> (to.getLinePointer (y));
            if (opacity == 255)
            {
                overRow (dest, src, w);
                continue;
            }
            int x = 0;
            while (x < w)
            {
                // Transparent pixels leave the destination as it is: those
                // that are all zero (as premultiplied ones are) two at a time.
                while (x + 2 <= w && isClearPair (src + x))
                    x += 2;
                while (x < w && src[x].getAlpha() == 0)
                    ++x;
                if (x == w)
                    break;
                while (x < w && src[x].getAlpha() != 0)
                {
                    dest[x].blend (src[x], extraAlpha);
                    ++x;
                }
            }
        }
    }
}

// Blends the premultiplied ARGB pixels of `from` over `to` (ARGB or RGB, of
// the same size) with an opacity.
inline void blend (juce::Image::BitmapData& to, const juce::Image::BitmapData& from, juce::uint8 opacity = 255) noexcept
{
    jassert (from.pixelFormat == juce::Image::ARGB && to.width == from.width && to.height == from.height);
    if (to.pixelFormat == juce::Image::RGB)
        detail::blendRows<juce::PixelRGB> (to, from, opacity);
    else
        detail::blendRows<juce::PixelARGB> (to, from, opacity);
}

namespace detail
{
    // The area clipped to `from`, then its place clipped to `to`: the
    // operation gets the pixels of both, unless nothing is left.
    template <typename Operation>
    void onPlacedArea (juce::Image& to, juce::Point<int> position, const juce::Image& from, juce::Rectangle<int> area,
                       Operation&& operation)
    {
        const auto within = area.getIntersection (from.getBounds());
        const auto target = (within + (position - area.getPosition())).getIntersection (to.getBounds());
        if (target.isEmpty())
            return;
        const auto source = target + (area.getPosition() - position);
        juce::Image::BitmapData t (to, target.getX(), target.getY(), target.getWidth(), target.getHeight(),
                                   juce::Image::BitmapData::readWrite);
        const juce::Image::BitmapData f (from, source.getX(), source.getY(), source.getWidth(), source.getHeight());
        operation (t, f);
    }
}

// An area of `from` (its pixels) copied or blended into `to` with the area's
// top left at a position, both clipped to their images: for pictures of one
// scale that land pixel for pixel.
inline void copyArea (juce::Image& to, juce::Point<int> position, const juce::Image& from, juce::Rectangle<int> area)
{
    detail::onPlacedArea (to, position, from, area, [] (auto& t, const auto& f) { copy (t, f); });
}

inline void blendArea (juce::Image& to, juce::Point<int> position, const juce::Image& from, juce::Rectangle<int> area)
{
    detail::onPlacedArea (to, position, from, area, [] (auto& t, const auto& f) { blend (t, f); });
}

} // namespace velmora::ui::pixelRows
