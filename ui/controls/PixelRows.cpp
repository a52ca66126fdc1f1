/*
 * Lays a row of premultiplied ARGB pixels over an RGB or ARGB row, four pixels at a time where SSE
 * is compiled in. Each group is first sorted by its alphas: clear groups are skipped, opaque ones
 * stored directly and only mixed ones go through the blend arithmetic. The one to three pixels
 * left over go to the scalar loop, which also takes the whole row when no vector path applies.
 * Both rows must hold count pixels; neither needs any alignment.
 */
#include "ui/controls/PixelRows.h"

#include <cstring>

// SSE2 is in every x86-64 processor; the 3-byte path's byte shuffles need
// SSSE3, compiled for it alone and taken when the processor has it.
#if (defined (__x86_64__) || defined (_M_X64)) && (defined (__GNUC__) || defined (__clang__))
 #define VELMORA_PIXEL_ROWS_SSE 1
 #include <emmintrin.h>
 #include <tmmintrin.h>
#else
 #define VELMORA_PIXEL_ROWS_SSE 0
#endif

namespace velmora::ui::pixelRows
{

namespace
{
    // The pixels' own blend, one at a time: transparent ones skipped, opaque
    // ones copied.
    template <typename Dest>
    void overEach (Dest* dest, const juce::PixelARGB* src, int count) noexcept
    {
        for (int x = 0; x < count; ++x)
        {
            const auto alpha = src[x].getAlpha();
            if (alpha == 255)
                dest[x].set (src[x]);
            else if (alpha != 0)
                dest[x].blend (src[x]);
        }
    }

   #if VELMORA_PIXEL_ROWS_SSE
    // Four pixels of both as 8-bit channels in the same order (B, G, R, A):
    // each channel becomes src + (dest x (256 - src alpha)) >> 8, saturated,
    // which is what PixelARGB::blend and PixelRGB::blend compute.
    inline __m128i overFour (__m128i d, __m128i s) noexcept
    {
        // Channels are widened to 16 bits because dest x (256 - alpha) reaches 255 x 256 = 65280,
        // which still fits unsigned. For example src 100 with alpha 128 over dest 200 gives 100 +
        // (200 x 128 >> 8) = 200.
        const __m128i zero = _mm_setzero_si128();
        const __m128i full = _mm_set1_epi16 (256);
        const __m128i sLow = _mm_unpacklo_epi8 (s, zero), sHigh = _mm_unpackhi_epi8 (s, zero);
        const __m128i dLow = _mm_unpacklo_epi8 (d, zero), dHigh = _mm_unpackhi_epi8 (d, zero);
        // The two shuffles copy each pixel's alpha word over all four of its channels, so one
        // subtraction gives the factor for the whole pixel.
        const __m128i kLow = _mm_sub_epi16 (full, _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (sLow, 0xff), 0xff));
        const __m128i kHigh = _mm_sub_epi16 (full, _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (sHigh, 0xff), 0xff));
        const __m128i low = _mm_add_epi16 (sLow, _mm_srli_epi16 (_mm_mullo_epi16 (dLow, kLow), 8));
        const __m128i high = _mm_add_epi16 (sHigh, _mm_srli_epi16 (_mm_mullo_epi16 (dHigh, kHigh), 8));
        // A sum is at most 255 + 255 = 510, positive as a signed word, so the pack clamps it to
        // 255 instead of wrapping.
        return _mm_packus_epi16 (low, high);
    }

    // 0 when all four are clear, 1 when all four are opaque, else 2.
    inline int alphaKind (__m128i s) noexcept
    {
        // Only the alpha byte survives the shift, so a pixel with alpha 0 counts as clear whatever
        // its colour bytes hold.
        const __m128i alphas = _mm_srli_epi32 (s, 24);
        if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (alphas, _mm_setzero_si128())) == 0xffff)
            return 0;
        if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (alphas, _mm_set1_epi32 (255))) == 0xffff)
            return 1;
        return 2;
    }

    // May only be called once hasSsse3() has returned true: on a processor without SSSE3 the byte
    // shuffles are illegal instructions.
    __attribute__ ((target ("ssse3"))) void overRowRgbSsse3 (juce::PixelRGB* dest, const juce::PixelARGB* src, int count) noexcept
    {
        static_assert (sizeof (juce::PixelRGB) == 3 && sizeof (juce::PixelARGB) == 4);
        // Four 3-byte pixels spread to 4-byte ones and back.
        const __m128i spread = _mm_setr_epi8 (0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
        // Drops every fourth byte, so the alpha that overFour computes for an RGB destination is
        // never stored.
        const __m128i pack = _mm_setr_epi8 (0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
        auto* bytes = reinterpret_cast<unsigned char*> (dest);
        int x = 0;
        for (; x + 4 <= count; x += 4)
        {
            const __m128i s = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (src + x));
            const int kind = alphaKind (s);
            if (kind == 0)
                continue;
            unsigned char* d = bytes + 3 * x;
            int tail;
            __m128i result;
            if (kind == 1)
                result = _mm_shuffle_epi8 (s, pack);
            else
            {
                // Four RGB pixels are 12 bytes, read as 8 + 4: a 16-byte load could run past the
                // end of the row.
                std::memcpy (&tail, d + 8, 4);
                const __m128i packed = _mm_unpacklo_epi64 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (d)),
                                                           _mm_cvtsi32_si128 (tail));
                result = _mm_shuffle_epi8 (overFour (_mm_shuffle_epi8 (packed, spread), s), pack);
            }
            // Written as 8 + 4 bytes for the same reason: a full 16-byte store would overwrite the
            // next pixels with the zeros that pack leaves at the top.
            _mm_storel_epi64 (reinterpret_cast<__m128i*> (d), result);
            tail = _mm_cvtsi128_si32 (_mm_srli_si128 (result, 8));
            std::memcpy (d + 8, &tail, 4);
        }
        overEach (dest + x, src + x, count - x);
    }

    void overRowArgbSse2 (juce::PixelARGB* dest, const juce::PixelARGB* src, int count) noexcept
    {
        int x = 0;
        for (; x + 4 <= count; x += 4)
        {
            const __m128i s = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (src + x));
            const int kind = alphaKind (s);
            if (kind == 0)
                continue;
            auto* d = reinterpret_cast<__m128i*> (dest + x);
            // An opaque group replaces the destination without reading it; a mixed one blends the
            // destination's alpha by the same formula as its colours.
            _mm_storeu_si128 (d, kind == 1 ? s : overFour (_mm_loadu_si128 (d), s));
        }
        overEach (dest + x, src + x, count - x);
    }

    bool hasSsse3() noexcept
    {
        // The processor is asked once, on the first call; later rows only read the stored answer.
        static const bool has = __builtin_cpu_supports ("ssse3");
        return has;
    }
   #endif
}

void overRow (juce::PixelRGB* dest, const juce::PixelARGB* src, int count) noexcept
{
   #if VELMORA_PIXEL_ROWS_SSE
    if (hasSsse3())
        return overRowRgbSsse3 (dest, src, count);
   #endif
    overEach (dest, src, count);
}

void overRow (juce::PixelARGB* dest, const juce::PixelARGB* src, int count) noexcept
{
   #if VELMORA_PIXEL_ROWS_SSE
    return overRowArgbSse2 (dest, src, count);
   #else
    overEach (dest, src, count);
   #endif
}

} // namespace velmora::ui::pixelRows
