/*
 * Runs and draws a pool of short-lived sparks. Each frame update turns the air amounts and level
 * into births, then moves and ages the pool; paint or stamp afterwards shows what is left. Both
 * drawing routes go through forEachShown and lookOf, so they agree on which sparks are visible,
 * how strong and how large. The active flag marks a slot as taken, and update counts liveSparks
 * afresh, which needsUpdate relies on to let the last sparks finish their flight.
 */
#include "ui/graph/AirSparks.h"

#include <algorithm>
#include <cmath>

namespace velmora::ui
{

const juce::Colour AirSparks::midColour { 0xfff08cff };
const juce::Colour AirSparks::highColour { 0xff8fe4ff };

float AirSparks::levelPosition (float airLevel)
{
    // The test for a finite value above 0 keeps the logarithm defined. A level of 0.1 is -20 dB
    // and gives (-20 + 60) / 48 = 0.83.
    const float db = std::isfinite (airLevel) && airLevel > 0.0f ? std::max (20.0f * std::log10 (airLevel), -60.0f)
                                                                 : -60.0f;
    return juce::jlimit (0.0f, 1.0f, (db + 60.0f) / 48.0f);
}

float AirSparks::amountFraction (float percent)
{
    // Tested for finite first, because jlimit would hand a NaN through unchanged.
    return std::isfinite (percent) ? juce::jlimit (0.0f, 1.0f, percent / 100.0f) : 0.0f;
}

bool AirSparks::shouldSpawn (float midAmount, float highAmount, float level)
{
    return (midAmount > 0.0f || highAmount > 0.0f) && level > 0.0f;
}

bool AirSparks::needsUpdate (float midAmount, float highAmount, float level) const
{
    return shouldSpawn (midAmount, highAmount, level) || liveSparks > 0;
}

void AirSparks::update (float dt, float midAmount, float highAmount, float level,
                        juce::Rectangle<float> midArea, juce::Rectangle<float> highArea)
{
    // Below the air meter's floor nothing is born and the accumulators keep
    // their fractions; live sparks still finish their flight.
    if (shouldSpawn (midAmount, highAmount, level))
    {
        // Births per second, times dt. The amount counts twice, inside the rate and as a factor,
        // so an amount of 0 adds nothing. At level 1 and amount 1 this is 105 a second, or 1.75 in
        // a frame of 1/60 s; the 0.75 waits for the next frame.
        midAccumulator += (70.0f * level + 10.0f + 25.0f * midAmount) * dt * midAmount;
        highAccumulator += (85.0f * level + 12.0f + 30.0f * highAmount) * dt * highAmount;

        while (midAccumulator >= 1.0f)
        {
            // Taken off before spawn, which may find the pool full; such a birth is dropped
            // instead of piling up for later.
            midAccumulator -= 1.0f;
            spawn (midArea, midAmount, level, midColour, false);
        }
        while (highAccumulator >= 1.0f)
        {
            highAccumulator -= 1.0f;
            spawn (highArea, highAmount, level, highColour, true);
        }
    }

    // Recounted after the births, so new sparks are included and already take their first step in
    // this call.
    liveSparks = 0;
    for (auto& s : sparks)
    {
        if (! s.active)
            continue;

        s.age += dt;
        if (s.life <= s.age)
        {
            s.active = false;
            continue;
        }
        s.x += s.vx * dt;
        s.y += s.vy * dt;
        // Applied once per call whatever dt is, so the slowing of the rise follows the number of
        // frames.
        s.vy *= 0.985f;
        s.phase += 14.0f * dt;
        ++liveSparks;
    }
}

void AirSparks::spawn (juce::Rectangle<float> area, float amount, float level, juce::Colour colour, bool high)
{
    auto* free = std::find_if (std::begin (sparks), std::end (sparks), [] (const AirSpark& s) { return ! s.active; });
    if (free == std::end (sparks))
        return;

    // Nine draws in a fixed order, so the sequence repeats for the same input.
    float r[9];
    for (auto& v : r)
        v = random.nextFloat();

    auto& s = *free;
    // Powers below 1 push the draws towards the right edge, and the 1.4 below pushes them towards
    // the top: a draw of 0.5 lands at 0.38 of the height.
    s.x = area.getX() + area.getWidth() * std::pow (r[0], high ? 0.7f : 0.9f);
    s.y = area.getY() + area.getHeight() * std::pow (r[1], 1.4f);
    s.vx = (r[2] - 0.5f) * 10.0f;
    s.vy = -(14.0f * r[3] + 4.0f) * (level + 0.6f);
    s.age = 0.0f;
    // Never below 0.45 s, so lookOf can divide by it.
    s.life = r[4] * (high ? 0.9f : 1.3f) + 0.45f;
    s.size = r[5] * (high ? 3.6f : 4.6f) * (0.45f * amount + 0.55f) + (high ? 2.2f : 3.0f);
    s.phase = r[6] * juce::MathConstants<float>::twoPi;
    s.alpha = (0.4f * r[7] + 0.6f) * juce::jlimit (0.25f, 1.0f, 0.4f * amount + 0.35f + 0.45f * level);
    s.colour = colour.interpolatedWith (juce::Colours::white, 0.5f * r[8] + 0.35f);
    s.active = true;
}

namespace
{
    // What one spark shows this frame: its strength c (0 when hidden) and
    // the star's radius.
    struct SparkLook
    {
        float strength = 0.0f, radius = 0.0f;
    };

    SparkLook lookOf (const AirSpark& s)
    {
        const float t = s.age / s.life;
        // Rises from 0 at birth to 1 at half the life and back, so sparks fade in and out without
        // a jump.
        const float e = std::sin (t * juce::MathConstants<float>::pi);
        const float b = (0.3f * std::sin (s.phase) + 0.7f) * e * s.alpha;
        if (b < 0.0f)
            return {};
        const float c = std::min (b, 1.0f);
        if (c < 0.02f)
            return {};
        return { c, (0.4f * e + 0.6f) * s.size };
    }

    constexpr float kGlowRadius = 1.3f;  // of the star's radius
    constexpr float kGlowAlpha = 0.16f;
    constexpr float kCoreRadius = 0.192f;
}

template <typename Function>
void AirSparks::forEachShown (Function&& show) const
{
    for (const auto& s : sparks)
    {
        if (! s.active)
            continue;

        const auto look = lookOf (s);
        if (look.strength > 0.0f)
            show (s, look.strength, look.radius);
    }
}

void AirSparks::paint (juce::Graphics& g)
{
    forEachShown ([this, &g] (const AirSpark& s, float c, float r)
    {
        // Glow.
        const float glow = kGlowRadius * r;
        g.setColour (s.colour.withAlpha (kGlowAlpha * c));
        g.fillEllipse (s.x - glow, s.y - glow, 2.0f * glow, 2.0f * glow);

        // Four-pointed star, each quarter bowed in towards the centre.
        star.clear();
        GlowSprites::addStarPath (star, { s.x, s.y }, r, 0.16f);
        g.setColour (s.colour.withAlpha (c));
        g.fillPath (star);

        // Core.
        const float core = kCoreRadius * r;
        g.setColour (juce::Colours::white.withAlpha (c));
        g.fillEllipse (s.x - core, s.y - core, 2.0f * core, 2.0f * core);
    });
}

void AirSparks::stamp (GlowSprites::Layer& layer) const
{
    // Same radii and alphas as paint, with the star as a sprite; a change to one look belongs in
    // both.
    forEachShown ([&layer] (const AirSpark& s, float c, float r)
    {
        const juce::Point<float> centre (s.x, s.y);
        layer.add (GlowSprites::Shape::disc, centre, kGlowRadius * r, s.colour.withAlpha (kGlowAlpha * c));
        layer.add (GlowSprites::Shape::slimSparkle, centre, r, s.colour.withAlpha (c));
        layer.add (GlowSprites::Shape::disc, centre, kCoreRadius * r, juce::Colours::white.withAlpha (c));
    });
}

} // namespace velmora::ui
