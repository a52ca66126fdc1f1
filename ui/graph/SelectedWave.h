#pragma once

// The small waveform that the equaliser graph draws over the selected band's
// node: 4.5 periods of a sine at the band's smoothed level, bent by the band's
// saturation curve for a boost, under an envelope that returns to the
// baseline at both ends. Also the smoothed band activity that drives it (and
// that the band displays read). Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::ui
{

struct BandActivity
{
    float meter = 0.0f; // 0..1: -60 dB .. 0 dB of the band level
    float level = 0.0f; // 0..4: the band level, smoothed the same way
};

struct SelectedWave
{
    static constexpr int kSegments = 120;
    static constexpr float kPhaseSpeed = 2.4f;          // radians per second
    static constexpr float kPhasePeriod = 402.12387f;   // 128 pi
    static constexpr int kCleanType = 10;

    // Follows a band's level meter: half the gap per frame up, 0.12 down; both
    // fields snap to 0 once the meter falls below 0.002. A level that is not
    // finite counts as 0.
    static void stepActivity (BandActivity& activity, float bandLevel);

    // The phase advanced by one frame, kept in [0, 128 pi).
    static float advancePhase (float phase, float dt);

    // What the wave is drawn from.
    struct Input
    {
        float gainDb = 0.0f;
        float q = 0.71f;
        int type = 0;               // saturation type, rounded
        float drive = 1.0f;         // the band's display drive (used when shaping)
        juce::Point<float> node;    // the band's node
        float zeroDbY = 0.0f;       // y of 0 dB
        float width = 1168.0f;      // the graph's width
        BandActivity activity;
        float phase = 0.0f;
    };

    // Whether the wave is bent by the saturation curve: a boost of any type but "Clean".
    static bool isShaped (const Input& in) { return in.gainDb > 0.0f && in.type != kCleanType; }

    // Rebuilds the wave path in place (121 points).
    static void buildPath (const Input& in, juce::Path& path);

    // Draws the three strokes of the wave in the band's colour, or in heat
    // colours when shaped.
    static void paint (juce::Graphics& g, const juce::Path& path, bool shaped, juce::Colour bandColour);
};

} // namespace velmora::ui
