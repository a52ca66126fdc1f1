/*
 * Turns the hottest heat into a spark count over time, places each new spark on the heat curve and
 * moves the pool. Slots are reused through their active flag, so nothing is ever erased. paint and
 * stamp only read the pool and share one colour rule, so both show a spark in the same colour.
 */
#include "ui/graph/HeatSparks.h"

#include "ui/Theme.h"

#include <algorithm>
#include <cmath>

namespace velmora::ui
{

namespace
{
    constexpr int kAttempts = 8;
    constexpr float kRatePerHeat = 26.0f; // sparks per second at heat 1
}

void HeatSparks::update (float dt, float hottestHeat, const Field& field)
{
    // Whole sparks are born and the fraction carries over: heat 0.5 at 60 frames a second adds
    // about 0.22 a frame, a spark roughly every fifth frame.
    accumulator += (hottestHeat > kSpawnHeat ? kRatePerHeat * hottestHeat : 0.0f) * dt;

    while (accumulator >= 1.0f)
    {
        accumulator -= 1.0f;
        spawn (field);
    }

    // Recounted on each update, because needsUpdate relies on it to keep stepping until the last
    // spark dies.
    liveSparks = 0;
    for (auto& s : sparks)
    {
        if (! s.active)
            continue;

        s.age += dt;
        if (s.life <= s.age || s.y < kCeilingY)
        {
            s.active = false;
            continue;
        }
        s.y += s.vy * dt;
        s.x += s.vx * dt;
        ++liveSparks;
    }
}

void HeatSparks::spawn (const Field& field)
{
    if (field.heatCurve == nullptr || field.curvePoints < 2)
        return;

    // Bounded, so a cold curve cannot stall the frame; a birth that finds no point or no free slot
    // is dropped.
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        // A point is taken with a probability equal to its heat.
        const int j = random.nextInt (field.curvePoints);
        const float h = field.heatCurve[j];
        if (h < kMinPointHeat)
            continue;
        if (h < random.nextFloat())
            continue;

        auto* free = std::find_if (std::begin (sparks), std::end (sparks), [] (const HeatSpark& s) { return ! s.active; });
        if (free == std::end (sparks))
            return;

        auto& s = *free;
        // The jitter of half a point can put x slightly outside 0..width, hence the clamped index
        // below.
        s.x = ((float) j + random.nextFloat() - 0.5f) * field.width / (float) (field.curvePoints - 1);

        float baseY = field.fallbackY;
        if (field.spectrumPoints != nullptr && ! field.spectrumPoints->empty())
        {
            const auto& points = *field.spectrumPoints;
            const int last = (int) points.size() - 1;
            baseY = points[(size_t) juce::jlimit (0, last, juce::roundToInt ((float) last * s.x / field.width))].y;
        }

        s.y = baseY + (random.nextFloat() - 0.5f) * 26.0f;
        s.age = 0.0f;
        s.vx = (random.nextFloat() - 0.5f) * 8.0f;
        // Negative is upwards, 10 to 36 pixels per second.
        s.vy = -(random.nextFloat() * 26.0f + 10.0f);
        s.life = random.nextFloat() * 1.6f + 1.0f;
        s.heat = h;
        s.active = true;
        s.size = random.nextFloat() * 1.6f + 0.8f;
        return;
    }
}

namespace
{
    // A spark's colour this frame: its heat colour, fading in and out over its life.
    juce::Colour colourOf (const HeatSpark& s)
    {
        // Brightest near t = 0.36; from about t = 0.71 the sine stays at zero.
        const float t = s.age / s.life;
        const float a = juce::jlimit (0.0f, 1.0f, std::sin (std::min (1.4f * t, 1.0f) * juce::MathConstants<float>::pi)
                                                      * (1.0f - t) * 1.3f);
        return theme::heatColour (s.heat).withAlpha (0.85f * a);
    }
}

void HeatSparks::paint (juce::Graphics& g) const
{
    for (const auto& s : sparks)
    {
        if (! s.active)
            continue;

        g.setColour (colourOf (s));
        g.fillEllipse (s.x - s.size, s.y - s.size, 2.0f * s.size, 2.0f * s.size);
    }
}

void HeatSparks::stamp (GlowSprites::Layer& layer) const
{
    for (const auto& s : sparks)
        if (s.active)
            layer.add (GlowSprites::Shape::disc, { s.x, s.y }, s.size, colourOf (s));
}

} // namespace velmora::ui
