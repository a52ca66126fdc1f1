// velmora_compare_pictures: compares two pictures of the editor pixel by
// pixel and says whether they match within a tolerance.
//
//   velmora_compare_pictures [--levels 8] [--share 0.98] [--diff diff.png] REFERENCE.png CANDIDATE.png
//
// A pixel matches when each of its four channels lies within --levels (of
// 255) of the reference's. The pictures match when they have the same size
// and at least --share of their pixels match. --diff writes a picture of the
// mismatched pixels (red) over a darkened reference. Exit status 0 when they
// match, 1 when not, 2 on bad arguments or unreadable files.

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace
{
juce::Image load (const juce::String& path)
{
    return juce::ImageFileFormat::loadFrom (juce::File::getCurrentWorkingDirectory().getChildFile (path))
        .convertedToFormat (juce::Image::ARGB);
}

// The largest difference between two pixels over their four channels.
int largestDifference (juce::PixelARGB a, juce::PixelARGB b)
{
    return std::max ({ std::abs ((int) a.getRed() - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()),
                       std::abs ((int) a.getAlpha() - (int) b.getAlpha()) });
}

int usage (const char* message)
{
    std::cerr << message << "\nusage: velmora_compare_pictures [--levels 8] [--share 0.98] [--diff OUT.png] REFERENCE.png CANDIDATE.png\n";
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    int levels = 8;
    double share = 0.98;
    juce::String diffPath;
    juce::StringArray files;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        const bool hasValue = i + 1 < argc;
        if (arg == "--levels" && hasValue)
            levels = juce::String (argv[++i]).getIntValue();
        else if (arg == "--share" && hasValue)
            share = juce::String (argv[++i]).getDoubleValue();
        else if (arg == "--diff" && hasValue)
            diffPath = argv[++i];
        else if (! arg.startsWith ("--"))
            files.add (arg);
        else
            return usage (("unknown or incomplete argument: " + arg).toRawUTF8());
    }
    if (files.size() != 2)
        return usage ("two pictures are needed");
    if (levels < 0 || levels > 255 || ! (share >= 0.0 && share <= 1.0))
        return usage ("--levels lies in 0..255 and --share in 0..1");

    const auto reference = load (files[0]);
    const auto candidate = load (files[1]);
    if (! reference.isValid() || ! candidate.isValid())
        return usage ("a picture could not be read");
    if (reference.getBounds() != candidate.getBounds())
    {
        std::cout << files[1] << ": " << candidate.getWidth() << " x " << candidate.getHeight() << " against "
                  << reference.getWidth() << " x " << reference.getHeight() << ": sizes differ\n";
        return 1;
    }

    const juce::Image::BitmapData ref (reference, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData cand (candidate, juce::Image::BitmapData::readOnly);
    juce::Image diff;
    if (diffPath.isNotEmpty())
        diff = juce::Image (juce::Image::ARGB, reference.getWidth(), reference.getHeight(), false);

    long long matching = 0;
    int worst = 0;
    for (int y = 0; y < reference.getHeight(); ++y)
    {
        for (int x = 0; x < reference.getWidth(); ++x)
        {
            const auto a = ref.getPixelColour (x, y).getPixelARGB();
            const auto b = cand.getPixelColour (x, y).getPixelARGB();
            const int difference = largestDifference (a, b);
            const bool match = difference <= levels;
            matching += match ? 1 : 0;
            worst = std::max (worst, difference);
            if (diff.isValid())
                diff.setPixelAt (x, y, match ? juce::Colour (a.getRed() / 4, a.getGreen() / 4, a.getBlue() / 4)
                                             : juce::Colours::red);
        }
    }

    const double total = (double) reference.getWidth() * reference.getHeight();
    const double matched = (double) matching / total;
    const bool ok = matched >= share;
    std::cout << files[1] << ": " << juce::String (100.0 * matched, 3) << " % of "
              << (long long) total << " pixels within " << levels << " levels (needed "
              << juce::String (100.0 * share, 1) << " %), largest difference " << worst << ": "
              << (ok ? "match" : "DIFFERENT") << "\n";

    if (diff.isValid())
    {
        juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile (diffPath);
        out.deleteFile();
        juce::FileOutputStream stream (out);
        juce::PNGImageFormat png;
        if (! stream.openedOk() || ! png.writeImageToStream (diff, stream))
            return usage ("the difference picture could not be written");
    }
    return ok ? 0 : 1;
}
