/*
 * Builds small vector drawings from proportions of the size or rectangle passed in, while stroke
 * widths stay fixed in pixels and do not grow with it. The band icon and the curve thumbnail take
 * their shape from the dsp functions, so they follow what those return for a band or a type.
 * drawCurveThumb lays out the frame and strokes the path that makeCurvePath samples and scales.
 */
#include "ui/controls/ControlDrawing.h"

#include "dsp/HarmonicEngine.h"

#include <cmath>

namespace velmora::ui
{

namespace
{
    // An even number of steps puts a sample exactly on the centre: i = 24 gives x = 24 * 2 / 48 -
    // 1 = 0.
    constexpr int kCurveSteps = 48;
    constexpr int kBitType = 7;
}

// The head takes the upper half and the shaft the lower. For s = 10 at (50, 50) the tip is at y =
// 45, the head is 9 wide at y = 50, and the shaft is 4.4 wide and ends at y = 55.
void drawArrowGlyph (juce::Graphics& g, juce::Point<float> centre, float s, juce::Colour colour)
{
    const float cx = centre.x, cy = centre.y;

    juce::Path arrow;
    arrow.startNewSubPath (cx, cy - s * 0.5f);
    arrow.lineTo (cx + 0.45f * s, cy);
    arrow.lineTo (cx + 0.22f * s, cy);
    arrow.lineTo (cx + 0.22f * s, cy + s * 0.5f);
    arrow.lineTo (cx - 0.22f * s, cy + s * 0.5f);
    arrow.lineTo (cx - 0.22f * s, cy);
    arrow.lineTo (cx - 0.45f * s, cy);
    arrow.closeSubPath();

    g.setColour (colour);
    g.strokePath (arrow, juce::PathStrokeType (1.1f, juce::PathStrokeType::mitered,
                                               juce::PathStrokeType::rounded));
}

void drawShapeIcon (juce::Graphics& g, juce::Rectangle<float> r, int band, juce::Colour colour)
{
    // Maps grid units to r, with j growing downwards, so the smaller j is the raised side of a
    // shelf. In a 48 x 32 rectangle, (8, 5) lands 16 right of and 10 below the corner.
    const auto at = [r] (float i, float j)
    {
        return juce::Point<float> (r.getX() + i * r.getWidth() / 24.0f, r.getY() + j * r.getHeight() / 16.0f);
    };

    juce::Path path;
    switch (static_cast<dsp::FilterShape> (dsp::filterShapeForBand (band)))
    {
        case dsp::FilterShape::LowShelf:
            path.startNewSubPath (at (2, 5));
            path.lineTo (at (8, 5));
            path.quadraticTo (at (11, 5), at (13, 11));
            path.lineTo (at (22, 11));
            break;

        case dsp::FilterShape::Bell:
            path.startNewSubPath (at (2, 13));
            path.quadraticTo (at (8, 13), at (10, 8));
            // The control point at j = 2 is not reached: the curve peaks halfway at j = 0.25 * 8 +
            // 0.5 * 2 + 0.25 * 8 = 5, level with the raised side of the shelves.
            path.quadraticTo (at (12, 2), at (14, 8));
            path.quadraticTo (at (16, 13), at (22, 13));
            break;

        case dsp::FilterShape::HighShelf:
            path.startNewSubPath (at (2, 11));
            path.lineTo (at (11, 11));
            path.quadraticTo (at (14, 11), at (16, 5));
            path.lineTo (at (22, 5));
            break;

        default:
            // Returns before the stroke, so any other shape leaves the graphics untouched.
            return;
    }

    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved,
                                              juce::PathStrokeType::rounded));
}

juce::Path makeCurvePath (int type, juce::Rectangle<float> r, float drive)
{
    float values[kCurveSteps + 1];
    // Starts just above zero so that a curve of zeros divides cleanly and comes out as a flat
    // middle line.
    float peak = 0.000001f;

    for (int i = 0; i <= kCurveSteps; ++i)
    {
        const float x = (float) i * 2.0f / (float) kCurveSteps - 1.0f;
        const float v = dsp::shapeCurve (type, x, drive);
        // One infinite or NaN sample would otherwise spoil the peak or put an invalid point in the
        // path.
        values[i] = std::isfinite (v) ? v : 0.0f;
        peak = juce::jmax (peak, std::abs (values[i]));
    }

    const float middle = r.getY() + r.getHeight() * 0.5f;
    const float reach = r.getHeight() * 0.5f - 1.5f;

    juce::Path path;
    for (int i = 0; i <= kCurveSteps; ++i)
    {
        const float x = r.getX() + (float) i * r.getWidth() / (float) kCurveSteps;
        // One factor serves both halves, so an asymmetric curve keeps its proportions and only its
        // larger side reaches the limit. With r from y = 0 to 40, middle is 20 and reach 18.5, so
        // a positive peak lands at y = 1.5.
        const float y = middle - (values[i] / peak) * reach;
        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
    return path;
}

void drawCurveThumb (juce::Graphics& g, juce::Rectangle<float> r, int type, juce::Colour colour,
                     float thickness)
{
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.fillRect (juce::Rectangle<float> (r.getX(), r.getY() + r.getHeight() * 0.5f - 0.5f, r.getWidth(), 1.0f));
    g.fillRect (juce::Rectangle<float> (r.getX() + r.getWidth() * 0.5f - 0.5f, r.getY(), 1.0f, r.getHeight()));

    const auto inner = juce::Rectangle<float> (r.getX() + 1.0f, r.getY() + 1.0f,
                                               juce::jmax (0.0f, r.getWidth() - 2.0f),
                                               juce::jmax (0.0f, r.getHeight() - 2.0f));
    // The path is normalised to its peak, so the drive changes how bent the curve looks, not how
    // tall it is.
    const float drive = type == kBitType ? 9.0f : 3.0f;

    g.setColour (colour);
    g.strokePath (makeCurvePath (type, inner, drive),
                  juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

} // namespace velmora::ui
