#pragma once

// A line of text laid out once, as Graphics::drawText lays it out in an area,
// for a LayerCanvas to draw many times; and a small cache of the runs of a
// readout whose text takes one of a few values.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>
#include <vector>

namespace velmora::ui
{

// A line of text laid out as Graphics::drawText lays it out in an area, kept
// for drawing many times.
class TextRun
{
public:
    TextRun() = default;
    TextRun (const juce::String& text, const juce::Font& font, juce::Rectangle<float> area,
             juce::Justification justification);

    struct Glyph
    {
        int number;
        float x, y; // baseline origin, view coordinates
    };

    const juce::Font& getFont() const noexcept { return font; }
    const std::vector<Glyph>& getGlyphs() const noexcept { return glyphs; }
    bool isEmpty() const noexcept { return glyphs.empty(); }

private:
    juce::Font font;
    std::vector<Glyph> glyphs;
};

// The runs of one readout, each laid out the first time its text shows and
// kept while it is among the last few: a key stands for the text (a number
// the readout shows), so a steady readout lays nothing out.
class TextRunCache
{
public:
    static constexpr int kSize = 32;

    // The run for a key, made by make() (returning a TextRun) when missing.
    template <typename Make>
    const TextRun& get (int key, Make&& make)
    {
        for (auto& entry : entries)
            if (entry.run.has_value() && entry.key == key)
                return *entry.run;
        auto& entry = entries[(size_t) next];
        next = (next + 1) % kSize;
        entry.run = make();
        entry.key = key;
        return *entry.run;
    }

    void clear()
    {
        for (auto& entry : entries)
            entry.run.reset();
        next = 0;
    }

private:
    struct Entry
    {
        int key = 0;
        std::optional<TextRun> run; // made when first used
    };
    std::array<Entry, kSize> entries;
    int next = 0;
};

} // namespace velmora::ui
