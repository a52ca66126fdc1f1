#include "ui/controls/TextRun.h"

namespace velmora::ui
{

TextRun::TextRun (const juce::String& text, const juce::Font& f, juce::Rectangle<float> area,
                  juce::Justification justification)
    : font (f)
{
    // As Graphics::drawText arranges a line in an area (without an ellipsis).
    juce::GlyphArrangement arrangement;
    arrangement.addCurtailedLineOfText (font, text, 0.0f, 0.0f, area.getWidth(), false);
    arrangement.justifyGlyphs (0, arrangement.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(),
                               area.getHeight(), justification);
    // The arrangement holds a glyph per glyph of the font's layout of the
    // text, in order; the numbers come from that same layout.
    juce::Array<int> numbers;
    juce::Array<float> offsets;
    font.getGlyphPositions (text, numbers, offsets);
    for (int i = 0; i < arrangement.getNumGlyphs() && i < numbers.size(); ++i)
    {
        const auto& glyph = arrangement.getGlyph (i);
        if (! glyph.isWhitespace())
            glyphs.push_back ({ numbers[i], glyph.getLeft(), glyph.getBaselineY() });
    }
}

} // namespace velmora::ui
