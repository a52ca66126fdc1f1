#pragma once

// The small oscilloscope at the top of a band tower: two periods of a sine
// scrolling with the tower's phase. While the band boosts with a saturating
// type it shows the sine as a faint dashed input and, over it, the same sine
// through the band's saturation curve in the heat colour; otherwise a plain
// sine in the band colour. Takes no mouse input.

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/CachedLayer.h"
#include "ui/controls/CanvasComponent.h"

namespace velmora::ui
{

class BandScope : public CanvasComponent
{
public:
    BandScope();

    // Stores the band's state; repaints only when a value moved beyond its
    // tolerance (compared with the values last painted).
    void setData (int type, float drive, float gainDb, float level, float levelMeter, float heat,
                  juce::Colour colour, float phase);


    static constexpr int numPoints = 97;
    // A boost with a saturating type: dashed input and shaped output.
    bool isActive() const noexcept;
    // The sine's amplitude into the curve: the level while metered, else 0.8.
    float amplitude() const noexcept;
    // Input sample i of the two periods (i = 0..96).
    float inputSample (int i) const noexcept;
    // Output sample i before it is scaled to the height (0 when not finite).
    float outputSample (int i) const noexcept;
    // How often setData asked for a repaint.
    int getRepaintRequests() const noexcept { return repaintRequests; }

    int type = 0;
    float drive = 1.0f;
    float gainDb = 0.0f;
    float level = 0.0f;
    float levelMeter = 0.0f;
    float heat = 0.0f;
    float phase = 0.0f;
    juce::Colour colour { 0x00000000 };

private:
    struct Painted
    {
        int type = -1;
        float drive = 0.0f, gainDb = 0.0f, level = 0.0f, levelMeter = 0.0f, heat = 0.0f, phase = 0.0f;
        juce::Colour colour;
        bool valid = false;

        bool sameAs (const Painted& other) const noexcept
        {
            return valid && other.valid && type == other.type && drive == other.drive && gainDb == other.gainDb
                && level == other.level && levelMeter == other.levelMeter && heat == other.heat
                && phase == other.phase && colour == other.colour;
        }
    };
    Painted painted;
    // What the canvas holds, so that a second paint of the same frame (a
    // full repaint after the frame's own) draws it again without rendering.
    Painted rendered;
    float renderedScale = 0.0f;
    int renderedWidth = 0, renderedHeight = 0;
    int repaintRequests = 0;

    // The panel is a still layer at the device scale; each frame the waves
    // are drawn over a copy of it, their paths keeping their storage.
    void paintPanel (juce::Graphics& g) const;
    void render (float scale) override;
    CachedLayer panel;
    juce::Path input, output, dashed;
};

} // namespace velmora::ui
