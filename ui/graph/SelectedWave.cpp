/*
 * Turns a band's level into a moving waveform. The caller keeps the activity and the phase between
 * frames: stepActivity and advancePhase move them on, buildPath combines them with the node and
 * gain into a path, and paint strokes it. The meter sets the height, while the level sets how far
 * into the saturation curve the sine reaches.
 */
#include "ui/graph/SelectedWave.h"

#include "dsp/HarmonicEngine.h"
#include "ui/Theme.h"
#include "ui/graph/BandHeat.h"

#include <algorithm>
#include <cmath>

namespace velmora::ui
{

void SelectedWave::stepActivity (BandActivity& activity, float bandLevel)
{
    // Level 1 is 0 dB and gives a meter of 1; level 0.1 is -20 dB and gives 0.67.
    const float m = std::isfinite (bandLevel) ? juce::jlimit (0.0f, 4.0f, bandLevel) : 0.0f;
    const float t = m > 0.0f ? juce::jlimit (0.0f, 1.0f, (std::max (20.0f * std::log10 (m), -60.0f) + 60.0f) / 60.0f)
                             : 0.0f;
    // The meter alone picks the speed for both fields, so they rise and fall together.
    const float c = t > activity.meter ? 0.5f : 0.12f;
    activity.meter += (t - activity.meter) * c;
    activity.level += (m - activity.level) * c;
    if (activity.meter < 0.002f)
        activity = {};
}

float SelectedWave::advancePhase (float phase, float dt)
{
    // The period is 64 whole turns, so the sine does not jump at the wrap.
    return std::fmod (phase + kPhaseSpeed * dt, kPhasePeriod);
}

void SelectedWave::buildPath (const Input& in, juce::Path& path)
{
    constexpr float pi = juce::MathConstants<float>::pi;

    // The width is taken as log2 (1000), about 10 octaves: at 1168 pixels, a one-octave band gives
    // about 64.
    const float halfWidth = juce::jlimit (40.0f, 120.0f,
                                          0.55f * BandHeat::bandwidthOctaves (in.q) * in.width / std::log2 (1000.0f));
    const float offset = std::abs (in.node.y - in.zeroDbY);
    const float amplitude = std::max (0.42f * offset, 12.0f);
    // Keeps 6 pixels free at either side; the limits stay in order only if the width is at least 2
    // * halfWidth + 12.
    const float centre = juce::jlimit (halfWidth + 6.0f, in.width - 6.0f - halfWidth, in.node.x);
    const float middle = (in.node.y + in.zeroDbY) * 0.5f;
    // With 0 dB at y 200, a boost node at 100 gives baseline 155, while one at 190 gives 194, held
    // half an amplitude off the line.
    const float baseline = in.gainDb > 0.0f ? std::min (in.zeroDbY - amplitude * 0.5f, middle + 0.05f * offset)
                         : in.gainDb < 0.0f ? std::max (in.zeroDbY + amplitude * 0.5f, middle)
                                            : in.zeroDbY - amplitude - 6.0f;

    const bool shaped = isShaped (in);
    float shapedValues[kSegments + 1];
    float rawPeak = 0.0f, shapedPeak = 0.0f;
    for (int i = 0; i <= kSegments; ++i)
    {
        const float raw = std::sin (2.0f * pi * 4.5f * (float) i / (float) kSegments - in.phase) * in.activity.level;
        float s = shaped ? dsp::shapeCurve (in.type, raw, in.drive) : raw;
        if (! std::isfinite (s))
            s = 0.0f;
        shapedValues[i] = s;
        rawPeak = std::max (rawPeak, std::abs (raw));
        shapedPeak = std::max (shapedPeak, std::abs (s));
    }
    // Scales the peak to 1 whatever the drive. The floors avoid dividing by zero in silence and
    // limit how far a nearly flattened wave is blown up.
    const float norm = std::max (0.05f * std::max (rawPeak, 1e-9f), std::max (shapedPeak, 1e-9f));

    path.clear();
    for (int i = 0; i <= kSegments; ++i)
    {
        const float x = centre - halfWidth + 2.0f * halfWidth * (float) i / (float) kSegments;
        // sin (pi) comes out a hair below 0 in floats, where the power has no value.
        const float envelope = std::pow (std::max (std::sin (pi * (float) i / (float) kSegments), 0.0f), 0.7f);
        const float y = baseline - envelope * (shapedValues[i] / norm) * in.activity.meter * amplitude;
        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
}

void SelectedWave::paint (juce::Graphics& g, const juce::Path& path, bool shaped, juce::Colour bandColour)
{
    const auto inner = shaped ? theme::heatColour (0.75f) : bandColour.brighter (0.4f);
    const auto core = shaped ? juce::Colour (0xffffd9a8) : bandColour.brighter (0.7f);
    const auto stroke = [&g, &path] (juce::Colour colour, float width)
    {
        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    };
    // Widest and faintest first, so the thin bright core ends up on top of its halo.
    stroke (inner.withAlpha ((juce::uint8) 0x24), 5.0f);
    stroke (inner.withAlpha ((juce::uint8) 0x38), 2.8f);
    stroke (core.withAlpha ((juce::uint8) 0xd9), 1.3f);
}

} // namespace velmora::ui
