#pragma once

// The embers that rise from the hot parts of the spectrum line: a fixed pool
// of 96, born at a rate that grows with the hottest heat, at points of the
// heat curve picked with a probability equal to their heat, each fading out
// as it climbs. The random sequence is seeded once, so the same input and
// frame times give the same sparks. Message thread only; nothing is
// allocated after construction.

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/GlowSprites.h"

#include <vector>

namespace velmora::ui
{

struct HeatSpark
{
    float x = 0.0f, y = 0.0f;       // pixels
    float vx = 0.0f, vy = 0.0f;     // pixels per second
    float age = 0.0f, life = 0.0f;  // seconds
    float size = 0.0f;              // radius, pixels
    float heat = 0.0f;              // 0..1
    bool active = false;
};

class HeatSparks
{
public:
    static constexpr int kPoolSize = 96;
    static constexpr juce::int64 kSeed = 58291;
    static constexpr float kSpawnHeat = 0.2f;    // hottest heat above which sparks are born
    static constexpr float kMinPointHeat = 0.3f; // a curve point below this never sparks
    static constexpr float kCeilingY = 30.0f;    // sparks die above this line

    // Where sparks start and how the heat curve lies over the axis.
    struct Field
    {
        const float* heatCurve = nullptr; // curvePoints values
        int curvePoints = 0;
        float width = 1168.0f;            // the curve spans x 0..width
        // The spectrum line's points when a spectrum is shown, else null; a
        // spark then starts at fallbackY.
        const std::vector<juce::Point<float>>* spectrumPoints = nullptr;
        float fallbackY = 0.0f;
    };

    // Whether the graph must step the pool this frame.
    bool needsUpdate (float hottestHeat) const { return hottestHeat > kSpawnHeat || liveSparks > 0; }

    void update (float dt, float hottestHeat, const Field& field);
    // Each live spark as a disc in its heat colour: filled as an ellipse, or
    // stamped as a sprite into a layer.
    void paint (juce::Graphics& g) const;
    void stamp (GlowSprites::Layer& layer) const;

    int getNumLive() const noexcept { return liveSparks; }
    const HeatSpark& operator[] (int index) const { return sparks[index]; }

private:
    void spawn (const Field& field);

    HeatSpark sparks[kPoolSize];
    juce::Random random { kSeed };
    float accumulator = 0.0f;
    int liveSparks = 0;
};

} // namespace velmora::ui
