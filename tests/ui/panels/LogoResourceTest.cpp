// The logo resource is made, not drawn by hand: the product name set in the
// embedded Open Sans Bold, one outline path per letter, spread over the logo's
// view box and filled with the band ramp. This file holds the generator and
// checks that the committed resource is exactly what it writes.
//
// To write the resource anew:
//   VELMORA_WRITE_LOGO=resources/velmora-color.svg ./tests/velmora_tests --gtest_filter='LogoResource.*'

#include <gtest/gtest.h>

#include "VelmoraBinaryData.h"
#include "ui/Theme.h"
#include "ui/panels/Header.h"

#include <cstdlib>
#include <vector>

namespace
{
constexpr float kViewWidth = 1199.64f;
constexpr float kInkTop = -14.0f;    // the view box runs from y -20 to 116
constexpr float kInkHeight = 124.0f;

juce::String number (float v)
{
    auto text = juce::String (v, 1);
    if (text.endsWith (".0"))
        text = text.dropLastCharacters (2);
    return text == "-0" ? juce::String ("0") : text;
}

juce::String point (float x, float y) { return number (x) + " " + number (y); }

// Absolute SVG path data of a path: M, L, Q, C and Z.
juce::String svgPathData (const juce::Path& path)
{
    juce::String d;
    for (juce::Path::Iterator it (path); it.next();)
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath: d << "M" << point (it.x1, it.y1); break;
            case juce::Path::Iterator::lineTo:          d << "L" << point (it.x1, it.y1); break;
            case juce::Path::Iterator::quadraticTo:     d << "Q" << point (it.x1, it.y1) << " " << point (it.x2, it.y2); break;
            case juce::Path::Iterator::cubicTo:
                d << "C" << point (it.x1, it.y1) << " " << point (it.x2, it.y2) << " " << point (it.x3, it.y3);
                break;
            case juce::Path::Iterator::closePath:       d << "Z"; break;
        }
    }
    return d;
}

juce::String makeLogoSvg()
{
    const auto font = juce::Font (velmora::ui::theme::proportionalTypeface (3)).withHeight (100.0f);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, "VELMORA", 0.0f, 0.0f);

    std::vector<juce::Path> letters;
    juce::Rectangle<float> ink;
    float inkWidths = 0.0f;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        juce::Path letter;
        glyphs.getGlyph (i).createPath (letter);
        const auto bounds = letter.getBounds();
        ink = letters.empty() ? bounds : ink.getUnion (bounds);
        inkWidths += bounds.getWidth();
        letters.push_back (letter);
    }

    // Every letter as tall as the ink of the whole word allows, the letters
    // spread so that the word spans the view box with even gaps.
    const float scale = kInkHeight / ink.getHeight();
    const float gap = (kViewWidth - inkWidths * scale) / (float) (letters.size() - 1);

    juce::String paths;
    float x = 0.0f;
    for (auto& letter : letters)
    {
        const auto bounds = letter.getBounds();
        letter.applyTransform (juce::AffineTransform::translation (-bounds.getX(), -ink.getY())
                                   .scaled (scale)
                                   .translated (x, kInkTop));
        paths << "<path d=\"" << svgPathData (letter) << "\"/>\n";
        x += bounds.getWidth() * scale + gap;
    }

    juce::String svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1199.64\" height=\"136\" viewBox=\"0 -20 1199.64 136\" fill=\"none\">\n"
        << "<defs><linearGradient id=\"ramp\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"1199.64\" y2=\"0\">\n"
        << "<stop offset=\"0\" stop-color=\"#d43cf0\"/><stop offset=\"0.25\" stop-color=\"#9d4cf4\"/>"
        << "<stop offset=\"0.5\" stop-color=\"#7458f2\"/><stop offset=\"0.75\" stop-color=\"#4c7bf0\"/>"
        << "<stop offset=\"1\" stop-color=\"#3cb2f2\"/>\n"
        << "</linearGradient></defs>\n"
        << "<g fill=\"url(#ramp)\">\n"
        << paths
        << "</g>\n</svg>\n";
    return svg;
}
}

TEST (LogoResource, CommittedFileIsTheGeneratedOne)
{
    const auto generated = makeLogoSvg();

    if (const char* target = std::getenv ("VELMORA_WRITE_LOGO"))
    {
        juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (target));
        ASSERT_TRUE (file.replaceWithText (generated, false, false, "\n")) << file.getFullPathName();
        GTEST_SKIP() << "written to " << file.getFullPathName();
    }

    int size = 0;
    const char* data = VelmoraBinaryData::getNamedResource ("velmoracolor_svg", size);
    ASSERT_NE (data, nullptr) << "resources/velmora-color.svg is missing";
    EXPECT_EQ (juce::String::fromUTF8 (data, size), generated);
}

TEST (LogoResource, FrameAndLetters)
{
    int size = 0;
    const char* data = VelmoraBinaryData::getNamedResource ("velmoracolor_svg", size);
    ASSERT_NE (data, nullptr);
    const auto xml = juce::XmlDocument::parse (juce::String::fromUTF8 (data, size));
    ASSERT_NE (xml, nullptr);

    EXPECT_EQ (xml->getStringAttribute ("viewBox"), "0 -20 1199.64 136");
    EXPECT_EQ (xml->getStringAttribute ("width"), "1199.64");
    EXPECT_EQ (xml->getStringAttribute ("height"), "136");
    EXPECT_EQ (xml->getStringAttribute ("fill"), "none");

    auto* gradient = xml->getChildByName ("defs")->getChildByName ("linearGradient");
    ASSERT_NE (gradient, nullptr);
    EXPECT_EQ (gradient->getStringAttribute ("gradientUnits"), "userSpaceOnUse");
    juce::StringArray stops;
    for (auto* stop : gradient->getChildWithTagNameIterator ("stop"))
        stops.add (stop->getStringAttribute ("offset") + "=" + stop->getStringAttribute ("stop-color"));
    EXPECT_EQ (stops.joinIntoString (","), "0=#d43cf0,0.25=#9d4cf4,0.5=#7458f2,0.75=#4c7bf0,1=#3cb2f2");

    auto* group = xml->getChildByName ("g");
    ASSERT_NE (group, nullptr);
    EXPECT_EQ (group->getStringAttribute ("fill"), "url(#ramp)");
    EXPECT_EQ (group->getNumChildElements(), 7); // V E L M O R A

    // The drawable fills the view box: the ink spans the width, inside its height.
    const auto logo = velmora::ui::loadLogo();
    ASSERT_NE (logo, nullptr);
    const auto bounds = logo->getDrawableBounds();
    EXPECT_NEAR (bounds.getX(), 0.0f, 0.5f);
    EXPECT_NEAR (bounds.getRight(), kViewWidth, 0.5f);
    EXPECT_NEAR (bounds.getY(), kInkTop, 0.5f);
    EXPECT_NEAR (bounds.getHeight(), kInkHeight, 0.5f);
}
