// Laying pixels over others must give exactly what the pixels' own blend
// gives, on RGB and ARGB rows of any length (the fast paths take several
// pixels at a time, the rest one by one), for clear, opaque and partly
// covered pixels; the area forms clip to both images.

#include "ui/controls/PixelRows.h"

#include <gtest/gtest.h>

#include <random>

using namespace velmora::ui;

namespace
{
// Premultiplied ARGB: a run of clear, a run of opaque, then mixed alphas.
juce::Image sourceRow (int width, std::mt19937& random)
{
    juce::Image image (juce::Image::ARGB, width, 1, true);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int x = 0; x < width; ++x)
    {
        const int kind = (x / 5) % 3;
        const auto alpha = (juce::uint8) (kind == 0 ? 0 : kind == 1 ? 255 : random() % 256);
        const auto channel = [&] { return (juce::uint8) (alpha == 0 ? 0 : random() % (alpha + 1)); };
        auto* p = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, 0));
        *p = juce::PixelARGB (alpha, channel(), channel(), channel());
    }
    return image;
}

juce::Image destinationRow (juce::Image::PixelFormat format, int width, std::mt19937& random)
{
    juce::Image image (format, width, 1, false);
    for (int x = 0; x < width; ++x)
        image.setPixelAt (x, 0, juce::Colour ((juce::uint32) random() | 0xff000000u));
    return image;
}

template <typename Pixel>
void expectBlendOfEachPixel (juce::Image::PixelFormat format)
{
    std::mt19937 random (7);
    for (int width = 0; width <= 37; ++width)
    {
        const auto source = sourceRow (width, random);
        auto destination = destinationRow (format, width, random);
        auto expected = destination.createCopy();
        {
            const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
            juce::Image::BitmapData to (expected, juce::Image::BitmapData::readWrite);
            for (int x = 0; x < width; ++x)
                reinterpret_cast<Pixel*> (to.getPixelPointer (x, 0))->blend (*reinterpret_cast<const juce::PixelARGB*> (from.getPixelPointer (x, 0)));
        }

        if (width > 0)
            pixelRows::blendArea (destination, {}, source, source.getBounds());
        for (int x = 0; x < width; ++x)
            ASSERT_EQ (destination.getPixelAt (x, 0).getARGB(), expected.getPixelAt (x, 0).getARGB())
                << "width " << width << " at " << x;
    }
}
} // namespace

TEST (PixelRows, BlendsExactlyAsEachPixelWould)
{
    expectBlendOfEachPixel<juce::PixelRGB> (juce::Image::RGB);
    expectBlendOfEachPixel<juce::PixelARGB> (juce::Image::ARGB);
}

TEST (PixelRows, AreasClipToBothImages)
{
    juce::Image to (juce::Image::RGB, 10, 10, true);
    juce::Image from (juce::Image::RGB, 6, 6, false);
    from.clear (from.getBounds(), juce::Colours::white);

    // Asked for more than the source has, placed partly off the destination.
    pixelRows::copyArea (to, { 7, -2 }, from, { -1, 0, 8, 8 });
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
        {
            const bool inside = x >= 8 && y < 4; // source x 0..1 lands at 8..9, source y 2..5 at 0..3
            EXPECT_EQ (to.getPixelAt (x, y), inside ? juce::Colours::white : juce::Colours::black) << x << ", " << y;
        }

    // Nothing left: nothing happens.
    pixelRows::copyArea (to, { 20, 20 }, from, from.getBounds());
    pixelRows::blendArea (to, { 0, 0 }, juce::Image (juce::Image::ARGB, 4, 4, true), { 10, 10, 4, 4 });
}
