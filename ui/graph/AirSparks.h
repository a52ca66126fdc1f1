#pragma once

// The sparks that drift over the top right of the equaliser graph while the
// air section works: a fixed pool of 220, born from two areas (mid air, pink;
// high air, cyan) at rates that grow with the air amounts and the measured air
// level, drawn as small four-pointed stars. The random sequence is seeded
// once, so the same input and frame times give the same sparks. Message
// thread only; nothing is allocated after construction.

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/GlowSprites.h"

namespace velmora::ui
{

struct AirSpark
{
    float x = 0.0f, y = 0.0f;       // pixels
    float vx = 0.0f, vy = 0.0f;     // pixels per second
    float age = 0.0f, life = 0.0f;  // seconds
    float size = 0.0f;              // pixels
    float phase = 0.0f;             // radians
    float alpha = 0.0f;             // 0..1
    juce::Colour colour;
    bool active = false;
};

class AirSparks
{
public:
    static constexpr int kPoolSize = 220;
    static constexpr juce::int64 kSeed = 24301;
    static const juce::Colour midColour;
    static const juce::Colour highColour;

    // The air meter (linear) as a position: 0 at -60 dB (and for 0 or a value
    // that is not finite), 1 at -12 dB.
    static float levelPosition (float airLevel);

    // An air amount in percent as 0..1 (not finite: 0).
    static float amountFraction (float percent);

    // Whether new sparks are born: some air amount is up and the air section
    // is measurably working. Silence therefore lets the pool run empty, and a
    // graph with nothing else moving stops repainting.
    static bool shouldSpawn (float midAmount, float highAmount, float level);

    // Whether the graph must step the pool this frame (sparks to spawn or to fly).
    bool needsUpdate (float midAmount, float highAmount, float level) const;

    // Spawns from the two areas at their rates (accumulated over frames), then
    // moves and ages every live spark. Amounts and level are 0..1.
    void update (float dt, float midAmount, float highAmount, float level,
                 juce::Rectangle<float> midArea, juce::Rectangle<float> highArea);

    // Takes the first free spark of the pool and gives it its start; a full
    // pool spawns nothing and draws no random number.
    void spawn (juce::Rectangle<float> area, float amount, float level, juce::Colour colour, bool high);

    // Each live spark as a glow disc, a star and a white core: drawn as
    // paths, or stamped as sprites into a layer.
    void paint (juce::Graphics& g);
    void stamp (GlowSprites::Layer& layer) const;

    int getNumLive() const noexcept { return liveSparks; }
    const AirSpark& operator[] (int index) const { return sparks[index]; }

private:
    // Calls show (spark, strength, star radius) for every live spark that is
    // visible this frame, in pool order.
    template <typename Function>
    void forEachShown (Function&& show) const;

    AirSpark sparks[kPoolSize];
    juce::Random random { kSeed };
    float midAccumulator = 0.0f;
    float highAccumulator = 0.0f;
    int liveSparks = 0;
    juce::Path star; // rebuilt for each spark, its storage kept

public:
    float getMidAccumulator() const noexcept { return midAccumulator; }
    float getHighAccumulator() const noexcept { return highAccumulator; }
};

} // namespace velmora::ui
