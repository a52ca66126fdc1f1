#include "ui/graph/SpectrumLine.h"

#include <juce_dsp/juce_dsp.h>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmora::ui
{

namespace
{
    alignas (32) const float laneRamp[] { 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f };

    // The share of a pixel whose centre lies a distance from the middle of a
    // band of a half width, across a straight edge: the overlap of the pixel's
    // span [d - 0.5, d + 0.5] with the band's [-h, h]. (The four-row pass
    // below works out the same.)
    [[maybe_unused]] inline float bandCoverage (float distance, float halfWidth)
    {
        const float overlap = std::min (distance + 0.5f, halfWidth) - std::max (distance - 0.5f, -halfWidth);
        return std::clamp (overlap, 0.0f, 1.0f);
    }
}

bool SpectrumLine::setCurve (const juce::Path& curve, float newScale)
{
    scale = newScale > 0.0f ? newScale : 1.0f;
    xs.clear();
    ys.clear();

    // Each curve cut into as few equal lines as keep every chord within a
    // small fraction of a device pixel of it: a curve bent by d (its second
    // difference) and cut into n lines strays d / (4 n^2) from the chords
    // (a cubic's control polygon, whose bends bound it, by 3 d / (4 n^2)).
    constexpr float tolerance = 0.15f;
    const auto cuts = [] (float bend, float factor)
    {
        const float n = std::ceil (std::sqrt (factor * bend / (4.0f * tolerance)));
        return n < 64.0f ? juce::jmax (1, (int) n) : 64; // a curve bent by NaN is refused point by point
    };
    // Far beyond any view, a point is refused rather than rasterised (its
    // rows would not fit an int).
    const auto usable = [] (float v) { return std::abs (v) < 1.0e6f; };
    const auto add = [this, usable] (float x, float y)
    {
        if (! (x >= xs.back()) || ! usable (x) || ! usable (y))
            return false;
        xs.push_back (x);
        ys.push_back (y);
        return true;
    };

    for (juce::Path::Iterator it (curve); it.next();)
    {
        const juce::Point<float> p1 (it.x1 * scale, it.y1 * scale), p2 (it.x2 * scale, it.y2 * scale),
            p3 (it.x3 * scale, it.y3 * scale);
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
                if (! xs.empty() || ! usable (p1.x) || ! usable (p1.y))
                    return false; // a second piece, or nowhere
                xs.push_back (p1.x);
                ys.push_back (p1.y);
                break;

            case juce::Path::Iterator::lineTo:
                if (! add (p1.x, p1.y))
                    return false;
                break;

            case juce::Path::Iterator::quadraticTo:
            {
                const juce::Point<float> p0 (xs.back(), ys.back());
                const int n = cuts ((p0 - p1 * 2.0f + p2).getDistanceFromOrigin(), 1.0f);
                for (int k = 1; k <= n; ++k)
                {
                    const float t = (float) k / (float) n, u = 1.0f - t;
                    const auto q = p0 * (u * u) + p1 * (2.0f * t * u) + p2 * (t * t);
                    if (! add (q.x, q.y))
                        return false;
                }
                break;
            }

            case juce::Path::Iterator::cubicTo:
            {
                const juce::Point<float> p0 (xs.back(), ys.back());
                const float bend = std::max ((p0 - p1 * 2.0f + p2).getDistanceFromOrigin(),
                                             (p1 - p2 * 2.0f + p3).getDistanceFromOrigin());
                const int n = cuts (bend, 3.0f);
                for (int k = 1; k <= n; ++k)
                {
                    const float t = (float) k / (float) n, u = 1.0f - t;
                    const auto q = p0 * (u * u * u) + p1 * (3.0f * t * u * u) + p2 * (3.0f * t * t * u) + p3 * (t * t * t);
                    if (! add (q.x, q.y))
                        return false;
                }
                break;
            }

            case juce::Path::Iterator::closePath:
            default:
                return false;
        }
    }
    return xs.size() >= 2;
}

void SpectrumLine::prepareCover()
{
    if (coverScale == scale)
        return;
    coverScale = scale;
    for (size_t i = 0; i < std::size (strokes); ++i)
        halfWidths[i] = 0.5f * strokes[i].width * scale;
    coverReach = halfWidths[0] + 0.5f; // no stroke covers a pixel whose centre lies farther
}

void SpectrumLine::prepareColumns (int width, const juce::ColourGradient& heat)
{
    first = last = 0;
    prepareCover();
    colours.resize ((size_t) juce::jmax (0, width));
    if (width <= 0)
        return;

    // The renderer takes a gradient's colour at each pixel's centre from a
    // table as long as the gradient is in device pixels.
    const float x1 = heat.point1.x, length = heat.point2.x - heat.point1.x;
    const int entries = juce::jmax (2, (int) std::ceil (std::abs (length) * scale));
    lookup.resize ((size_t) entries);
    heat.createLookupTable (lookup.data(), entries);

    for (int x = 0; x < width; ++x)
    {
        const float t = length != 0.0f ? (((float) x + 0.5f) / scale - x1) / length : 0.0f;
        colours[(size_t) x] = lookup[(size_t) juce::jlimit (0, entries - 1, juce::roundToInt (t * (float) (entries - 1)))];
    }
}

juce::Range<int> SpectrumLine::renderColumn (juce::Image::BitmapData& pixels, int x)
{
    const size_t points = xs.size();
    if (points < 2)
        return {};

    const auto colour = colours[(size_t) x];
    if (colour.getAlpha() == 0)
        return {};

    const float reach = coverReach;
    const float centreX = (float) x + 0.5f;

    // The segments within reach of the column: x runs left to right.
    const size_t segments = points - 1;
    while (first < segments && xs[first + 1] < centreX - reach)
        ++first;
    last = std::max (last, first);
    while (last < segments && xs[last] <= centreX + reach)
        ++last;
    if (first >= last)
        return {};

    float top = ys[first], bottom = ys[first];
    for (size_t k = first + 1; k <= last; ++k)
    {
        top = std::min (top, ys[k]);
        bottom = std::max (bottom, ys[k]);
    }
    const int y0 = std::max (0, (int) std::floor (top - reach));
    const int y1 = std::min (pixels.height, (int) std::ceil (bottom + reach));
    if (y1 <= y0)
        return {};

    const int rows = y1 - y0;
    // Aligned for whole registers, with room for the last one.
    constexpr size_t lanes = juce::dsp::SIMDRegister<float>::size();
    const size_t padded = (size_t) rows + 2 * lanes;
    if (distances.size() < padded)
        distances.resize (padded);
    float* const rowDistances = juce::dsp::SIMDRegister<float>::getNextSIMDAlignedPtr (distances.data());
    const float far = reach * reach;
    std::fill (rowDistances, rowDistances + rows + lanes, far);

    for (size_t k = first; k < last; ++k)
    {
        const float ax = xs[k], ay = ys[k];
        const float dx = xs[k + 1] - ax, dy = ys[k + 1] - ay;
        const float length2 = dx * dx + dy * dy;
        const float inverse = length2 > 0.0f ? 1.0f / length2 : 0.0f;
        const float offsetX = centreX - ax;

        // Only the rows this segment can reach: those within reach of its
        // vertical extent, narrowed by how far it lies to the side.
        const float side = std::max ({ 0.0f, -offsetX, offsetX - dx });
        if (side >= reach)
            continue;
        const float upDown = std::sqrt (far - side * side);
        const int r0 = std::max (0, (int) std::floor (std::min (ay, ay + dy) - upDown) - y0);
        const int r1 = std::min (rows, (int) std::ceil (std::max (ay, ay + dy) + upDown) - y0);
        // Four rows at a time, from a multiple of four: the rows beyond
        // this segment's reach take distances that are never the least.
        using Lanes = juce::dsp::SIMDRegister<float>;
        const int start = r0 - r0 % (int) lanes;
        const auto sideX = Lanes::expand (offsetX), stepX = Lanes::expand (dx), stepY = Lanes::expand (dy);
        const auto zero = Lanes::expand (0.0f), one = Lanes::expand (1.0f), along = Lanes::expand (inverse);
        const auto dotX = sideX * stepX;
        auto offsetY = Lanes::fromRawArray (laneRamp) + Lanes::expand ((float) y0 + 0.5f - ay + (float) start);
        const auto down = Lanes::expand ((float) lanes);
        for (int r = start; r < r1; r += (int) lanes, offsetY += down)
        {
            const auto t = Lanes::min (Lanes::max ((dotX + offsetY * stepY) * along, zero), one);
            const auto ex = t * stepX - sideX, ey = t * stepY - offsetY;
            auto* d = rowDistances + r;
            Lanes::min (ex * ex + ey * ey, Lanes::fromRawArray (d)).copyToRawArray (d);
        }
    }

    // The three strokes over each other: what shows through all of them is
    // the product of what each lets through. Premultiplied, the column's
    // colour at its own alpha scaled to what is covered.
    const float alpha = (float) colour.getAlpha() / 255.0f;
    const float red = colour.getRed(), green = colour.getGreen(), blue = colour.getBlue();
    const float perAlpha = 1.0f / alpha;
    float weights[std::size (strokes)];
    for (size_t i = 0; i < std::size (strokes); ++i)
        weights[i] = alpha * strokes[i].alphaScale;

    int drawnTop = -1, drawnBottom = -1;
    auto* const column = pixels.getPixelPointer (x, y0);
    const auto put = [&] (int r, juce::uint32 argb)
    {
        std::memcpy (column + r * pixels.lineStride, &argb, sizeof (argb));
        if (drawnTop < 0)
            drawnTop = y0 + r;
        drawnBottom = y0 + r + 1;
    };

   #if defined (__SSE2__) || defined (_M_X64)
    // Four rows at a time; the rows past the last hold the far distance,
    // which covers nothing.
    const __m128 half = _mm_set1_ps (0.5f), zero = _mm_setzero_ps(), one = _mm_set1_ps (1.0f);
    const __m128 levels = _mm_set1_ps (255.0f), scaleToCover = _mm_set1_ps (perAlpha);
    const __m128 reds = _mm_set1_ps (red), greens = _mm_set1_ps (green), blues = _mm_set1_ps (blue);
    for (int r = 0; r < rows; r += 4)
    {
        const __m128 distance = _mm_sqrt_ps (_mm_load_ps (rowDistances + r));
        const __m128 near = _mm_add_ps (distance, half), far4 = _mm_sub_ps (distance, half);
        __m128 through = one;
        for (size_t i = 0; i < std::size (strokes); ++i)
        {
            const __m128 h = _mm_set1_ps (halfWidths[i]);
            const __m128 c = _mm_min_ps (_mm_max_ps (_mm_sub_ps (_mm_min_ps (near, h), _mm_max_ps (far4, _mm_sub_ps (zero, h))), zero), one);
            through = _mm_mul_ps (through, _mm_sub_ps (one, _mm_mul_ps (_mm_set1_ps (weights[i]), c)));
        }
        const __m128 covered = _mm_sub_ps (one, through);
        const __m128 a = _mm_add_ps (_mm_mul_ps (covered, levels), half);
        const __m128i ai = _mm_cvttps_epi32 (a);
        if (_mm_movemask_epi8 (_mm_cmpgt_epi32 (ai, _mm_setzero_si128())) == 0)
            continue;
        const __m128 k = _mm_mul_ps (covered, scaleToCover);
        const auto channel = [&] (__m128 c) { return _mm_cvttps_epi32 (_mm_min_ps (_mm_add_ps (_mm_mul_ps (c, k), half), a)); };
        const __m128i argb = _mm_or_si128 (_mm_or_si128 (_mm_slli_epi32 (ai, 24), _mm_slli_epi32 (channel (reds), 16)),
                                           _mm_or_si128 (_mm_slli_epi32 (channel (greens), 8), channel (blues)));
        alignas (16) juce::uint32 out[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (out), argb);
        for (int j = 0; j < 4 && r + j < rows; ++j)
            if ((out[j] >> 24) != 0)
                put (r + j, out[j]);
    }
   #else
    for (int r = 0; r < rows; ++r)
    {
        const float distance = std::sqrt (rowDistances[r]);
        float through = 1.0f;
        for (size_t i = 0; i < std::size (strokes); ++i)
            through *= 1.0f - weights[i] * bandCoverage (distance, halfWidths[i]);
        const float covered = 1.0f - through;
        const float a = 255.0f * covered + 0.5f;
        if ((int) a <= 0)
            continue;
        const float k = covered * perAlpha;
        const auto channel = [a, k] (float c) { return (juce::uint32) std::min (a, c * k + 0.5f); };
        put (r, ((juce::uint32) a << 24) | (channel (red) << 16) | (channel (green) << 8) | channel (blue));
    }
   #endif

    return drawnTop < 0 ? juce::Range<int>() : juce::Range<int> (drawnTop, drawnBottom);
}

} // namespace velmora::ui
