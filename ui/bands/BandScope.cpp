/*
 * Turns a band's state into two waveforms drawn on a cached canvas. setData() takes the state and
 * asks for a repaint when it has visibly moved; the paint that follows reaches render(), which
 * skips the work if the canvas already holds exactly this state, size and scale. Otherwise it
 * copies the still panel, samples both curves and strokes them over it. The curve helpers read the
 * same fields, so what is drawn is the latest state, even where it lies within a tolerance.
 */
#include "ui/bands/BandScope.h"

#include "dsp/HarmonicEngine.h"
#include "ui/Theme.h"

#include <cmath>

namespace velmora::ui
{

namespace
{
    constexpr int kCleanType = 10;
    // 97 points span 96 steps, so the last point lands on the right edge and on the end of the
    // second period.
    constexpr int kSteps = BandScope::numPoints - 1;
}

void BandScope::setData (int newType, float newDrive, float newGainDb, float newLevel, float newLevelMeter,
                         float newHeat, juce::Colour newColour, float newPhase)
{
    type = newType;
    drive = newDrive;
    gainDb = newGainDb;
    level = newLevel;
    levelMeter = newLevelMeter;
    heat = newHeat;
    colour = newColour;
    phase = newPhase;

    // A NaN difference never exceeds a tolerance; a value that turns NaN is
    // still shown once because it no longer compares equal.
    const auto moved = [] (float now, float shown, float tolerance)
    {
        return std::abs (now - shown) > tolerance || (std::isnan (now) != std::isnan (shown));
    };

    // Compared with the state of the last repaint request, not of the last call, so a slow drift
    // adds up until it crosses its tolerance.
    const bool changed = ! painted.valid
                      || type != painted.type || colour != painted.colour
                      || moved (drive, painted.drive, 0.001f) || moved (gainDb, painted.gainDb, 0.001f)
                      || moved (level, painted.level, 0.0001f) || moved (levelMeter, painted.levelMeter, 0.0001f)
                      || moved (phase, painted.phase, 0.0001f)
                      || moved (heat, painted.heat, 0.002f);
    if (changed)
    {
        // What the next paint shows: the reference for the next tolerance.
        painted = { type, drive, gainDb, level, levelMeter, heat, phase, colour, true };
        ++repaintRequests;
        repaint();
    }
}

bool BandScope::isActive() const noexcept
{
    return gainDb > 0.0f && type != kCleanType;
}

float BandScope::amplitude() const noexcept
{
    return levelMeter > 0.0f ? juce::jlimit (0.05f, 2.0f, level) : 0.8f;
}

float BandScope::inputSample (int i) const noexcept
{
    // Point 12 at phase 0 is sin(pi/2) = 1, the first crest; a growing phase moves the wave to the
    // right.
    return std::sin (4.0f * juce::MathConstants<float>::pi * (float) i / (float) kSteps - phase);
}

float BandScope::outputSample (int i) const noexcept
{
    float out = amplitude() * inputSample (i);
    if (isActive())
        out = dsp::shapeCurve (type, out, drive);
    // A non-finite sample becomes 0 here, before it could spoil the peak that scales the whole
    // curve.
    return std::isfinite (out) ? out : 0.0f;
}

BandScope::BandScope()
{
    // Three floats per point (a marker, x and y) and a few spare, so building the paths need not
    // allocate.
    input.preallocateSpace (3 * numPoints + 8);
    output.preallocateSpace (3 * numPoints + 8);
}

void BandScope::paintPanel (juce::Graphics& g) const
{
    const float w = (float) getWidth(), h = (float) getHeight();
    g.setColour (theme::inputFill);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 10.0f);
    g.setColour (theme::accent.withAlpha (0.08f));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 10.0f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.fillRect (1.0f, h * 0.5f, w - 2.0f, 1.0f);
}

void BandScope::render (float scale)
{
    const Painted now { type, drive, gainDb, level, levelMeter, heat, phase, colour, true };
    if (canvas.isValid() && now.sameAs (rendered) && scale == renderedScale && getWidth() == renderedWidth
        && getHeight() == renderedHeight)
        return;
    rendered = now;
    renderedScale = scale;
    renderedWidth = getWidth();
    renderedHeight = getHeight();

    const float w = (float) getWidth(), h = (float) getHeight();
    canvas.setSize (getWidth(), getHeight(), scale);
    canvas.copyFrom (panel.get (getLocalBounds(), scale, 0, [this] (juce::Graphics& layer) { paintPanel (layer); }));

    const bool active = isActive();

    float outputs[numPoints];
    // Starts above 0 so that an output of zeros divides to a flat middle line.
    float peak = 0.000001f;
    for (int i = 0; i < numPoints; ++i)
    {
        outputs[i] = outputSample (i);
        peak = juce::jmax (peak, std::abs (outputs[i]));
    }

    const float mid = h * 0.5f;
    // At a height of 40 px this is (20 - 6) * 0.92 = 12.88 px each way, which leaves room for the
    // glow.
    const float amp = (h * 0.5f - 6.0f) * 0.92f;
    input.clear();
    output.clear();
    for (int i = 0; i < numPoints; ++i)
    {
        const float x = (float) i * w / (float) kSteps;
        const float yIn = mid - amp * inputSample (i);
        // Divided by its own peak, the output fills the same height as the input, so level and
        // drive show in the shape rather than the size.
        const float yOut = mid - amp * outputs[i] / peak;
        if (i == 0)
        {
            input.startNewSubPath (x, yIn);
            output.startNewSubPath (x, yOut);
        }
        else
        {
            input.lineTo (x, yIn);
            output.lineTo (x, yOut);
        }
    }

    canvas.setClip (getLocalBounds().reduced (1));

    juce::Colour c = colour;
    if (active)
    {
        const float dashes[] { 3.0f, 3.0f };
        juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createDashedStroke (dashed, input, dashes, 2);
        canvas.fillPath (dashed, juce::Colours::white.withAlpha (0.22f));
        c = theme::heatColour (juce::jmax (heat, 0.2f));
    }

    const juce::PathStrokeType glow (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const juce::PathStrokeType line (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    canvas.strokePath (output, glow, c.withAlpha (0.25f));
    canvas.strokePath (output, line, c);
    canvas.resetClip();
}

} // namespace velmora::ui
