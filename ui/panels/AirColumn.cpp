/*
 * Draws one vertical percentage control and passes its mouse input to a parameter binding. The
 * binding holds the value and asks for a repaint through its callback, while the phase comes in
 * separately and moves only the sparkles. Each render reads the value once and derives everything
 * from it: the well at the back, the sparkles over it, the handle and texts on top. The fill
 * height, sparkle positions and handle all go through the same fraction and top helpers, so they
 * move together.
 */
#include "ui/panels/AirColumn.h"

#include "ui/Theme.h"
#include "ui/controls/KeyboardFocus.h"

#include <cmath>

namespace velmora::ui
{

namespace
{
    // The well: 52 x 206 from y 6, so its floor is at y 212.
    constexpr float kWellWidth = 52.0f;
    constexpr float kWellTop = 6.0f;
    constexpr float kWellHeight = 206.0f;
    constexpr float kWellFloor = kWellTop + kWellHeight;

    float wellX (float width) { return (width - kWellWidth) * 0.5f; }
    float fillFraction (float valuePercent) { return juce::jlimit (0.0f, 1.0f, valuePercent / 100.0f); }
    // The y of the fill's upper edge, which falls as the value rises: fraction 0 gives 212, 0.25
    // gives 160.5 and 1 gives 6.
    float fillTop (float fraction) { return (1.0f - fraction) * kWellHeight + kWellTop; }
}

AirColumn::AirColumn (juce::RangedAudioParameter& p, const juce::String& titleText, const juce::String& subtitleText,
                      juce::Colour low, juce::Colour high, juce::Colour titleCol, int sparkleSeed)
    : title (titleText),
      subtitle (subtitleText),
      lowColour (low),
      highColour (high),
      titleColour (titleCol),
      seed (sparkleSeed),
      binding (p, [this] { repaint(); },
               // 206 px upward (the well's height) span the whole range.
               [] (float base, juce::Point<float> movement, float fine)
               { return base + movement.y * 100.0f / kWellHeight * fine; },
               [] (float base, float steps, float fine) { return base + steps * fine; })
{
    refuseKeyboardFocus (*this);
    // The two lambdas above don't clamp: from 90, a 50 px drag upward returns about 114.3.
    binding.setLimits (0.0f, 100.0f);
    binding.sendInitialUpdate();
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

// The binding ends a drag left open.
AirColumn::~AirColumn() = default;

void AirColumn::setPhase (float newPhase)
{
    // Stored even when no repaint follows, so the next paint for another reason uses the latest
    // phase.
    phase = newPhase;
    if (binding.getValue() > 0.5f)
        repaint();
}

//==============================================================================
// Press and release change nothing on screen: the value's callback repaints.
void AirColumn::mouseDown (const juce::MouseEvent& event)
{
    binding.mouseDown (event);
}

void AirColumn::mouseDrag (const juce::MouseEvent& event)
{
    binding.mouseDrag (event);
}

void AirColumn::mouseUp (const juce::MouseEvent&)
{
    binding.mouseUp();
}

void AirColumn::mouseDoubleClick (const juce::MouseEvent&)
{
    // An open drag is closed first, so the reset doesn't fall inside it.
    binding.endDrag();
    binding.resetToDefault();
}

void AirColumn::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    binding.mouseWheelMove (event, wheel);
}

//==============================================================================
int AirColumn::makeSparkles (float valuePercent, float twinklePhase, int sparkleSeed, float width, Sparkles& out)
{
    const float f = fillFraction (valuePercent);
    const float top = fillTop (f);
    const float filledHeight = kWellFloor - top;
    const float x0 = wellX (width);
    // An empty well still gets some sparkles: 0.15 x 26 = 3.9, rounded to 4. A value of 50 gives
    // 13 and 100 gives 26, which just fills the array.
    const int count = juce::roundToInt (juce::jmax (f, 0.15f) * (float) kMaxSparkles);

    // With the same seed, sparkle i gets the same five numbers at any value, so a rising value
    // adds sparkles at the end of the sequence.
    juce::Random random (sparkleSeed);
    for (int i = 0; i < count; ++i)
    {
        // All five numbers are drawn for every sparkle, shown or not, so the
        // pattern keeps its places.
        const float r1 = random.nextFloat();
        const float r2 = random.nextFloat();
        const float r3 = random.nextFloat();
        const float r4 = random.nextFloat();
        const float r5 = random.nextFloat();

        auto& s = out[(size_t) i];
        s.x = x0 + 4.0f + 44.0f * r1;
        // Spreads them from 60 px above the fill's edge down to y 192. At 50 the edge is at 109,
        // so they lie between 49 and 192.
        s.y = top - 60.0f + r2 * (filledHeight + 40.0f);
        // The cube keeps most sparkles small: r3 = 0.5 gives 1.75 px, and only r3 above about 0.75
        // passes 3.5 px.
        s.size = 1.0f + 6.0f * r3 * r3 * r3;
        const float brightness = 0.3f + 0.6f * r4;
        // Swings between 0.3 and 1. The speed factor lies between 1 and 2 and is rarely whole, so
        // a phase wrapped at two pi would make the sparkles jump.
        const float twinkle = 0.65f + 0.35f * std::sin ((1.0f + r5) * twinklePhase + (float) i);
        s.alpha = twinkle * brightness * (f > 0.0f ? 1.0f : 0.35f);
        s.shown = s.y >= 10.0f && s.y <= 208.0f;
    }
    return count;
}

void AirColumn::paintWell (juce::Graphics& g, float value) const
{
    const float x0 = wellX ((float) getWidth());

    g.setColour (theme::inputFill);
    g.fillRoundedRectangle (x0, kWellTop, kWellWidth, kWellHeight, 14.0f);
    g.setColour (theme::accentWithAlpha (0.14f));
    g.drawRoundedRectangle (x0 + 0.5f, kWellTop + 0.5f, kWellWidth - 1.0f, kWellHeight - 1.0f, 14.0f, 1.0f);

    // The fill with its glow; the body ends 5 px above the floor.
    const float top = fillTop (fillFraction (value));
    // At 50 this is 212 - 109 - 5 = 98 px. Values below about 2.9 leave 1 px or less, and neither
    // glow nor body is drawn.
    const float bodyHeight = juce::jmax (0.0f, kWellFloor - top - 5.0f);
    if (bodyHeight > 1.0f)
    {
        // Spans the whole well, not the fill, so a given height keeps its colour and a low fill
        // shows only the lower end.
        const juce::ColourGradient gradient (lowColour, 0.0f, kWellFloor, highColour, 0.0f, kWellTop, false);

        auto glow = gradient;
        glow.multiplyOpacity (0.3f);
        g.setGradientFill (glow);
        g.fillRoundedRectangle (x0 + 2.0f, top - 3.0f, 48.0f, juce::jmax (0.0f, bodyHeight + 6.0f), 12.0f);

        auto body = gradient;
        body.multiplyOpacity (0.85f);
        g.setGradientFill (body);
        g.fillRoundedRectangle (x0 + 5.0f, top, 42.0f, bodyHeight, 10.0f);
    }
}

void AirColumn::paintHandle (juce::Graphics& g, float value) const
{
    const auto w = (float) getWidth();
    const float top = fillTop (fillFraction (value));

    // The handle overhangs the well by 4 px on each side.
    g.setColour (theme::textBright);
    // Centred on the fill's edge except near the ends, where the clamp holds it: at 0 its top is
    // 202 instead of 204, at 100 it is 0 instead of -2.
    g.fillRoundedRectangle (wellX (w) - 4.0f, juce::jlimit (0.0f, 202.0f, top - 8.0f), 60.0f, 16.0f, 6.0f);

    g.setColour (juce::Colours::white);
    g.setFont (theme::monoFont (17.0f, true));
    g.drawText (juce::String (juce::roundToInt (value)) + "%", juce::Rectangle<float> (0.0f, 222.0f, w, 20.0f),
                juce::Justification::centred, false);

    theme::drawCaption (g, title, { 0.0f, 243.0f, w, 13.0f }, titleColour, 10.5f, juce::Justification::centred, 0.16f);

    g.setColour (theme::textDim);
    g.setFont (theme::makeFont (11.0f, 1));
    g.drawText (subtitle, juce::Rectangle<float> (0.0f, 258.0f, w, 14.0f), juce::Justification::centred, false);
}

void AirColumn::render (float scale)
{
    const float value = binding.getValue();
    const auto area = getLocalBounds();
    // The key carries the value but not the phase, so nothing that moves with the phase belongs in
    // the two layer painters.
    const auto key = CachedLayer::keyOf (value);

    canvas.setSize (getWidth(), getHeight(), scale);
    canvas.copyFrom (well.get (area, scale, key, [this, value] (juce::Graphics& layer) { paintWell (layer, value); }));

    // The array is reused between paints, so entries from the count onward may be left from an
    // earlier, higher value.
    const int count = makeSparkles (value, phase, seed, (float) getWidth(), sparkles);
    for (int i = 0; i < count; ++i)
    {
        const auto& s = sparkles[(size_t) i];
        if (! s.shown)
            continue;
        if (s.size > 3.5f)
            canvas.stamp (GlowSprites::Shape::sparkle, { s.x, s.y }, s.size, juce::Colours::white.withAlpha (s.alpha));
        else
            canvas.stamp (GlowSprites::Shape::disc, { s.x, s.y }, 0.5f * s.size,
                          juce::Colours::white.withAlpha (0.8f * s.alpha));
    }

    canvas.blend (handle.get (area, scale, key, [this, value] (juce::Graphics& layer) { paintHandle (layer, value); }));
}

} // namespace velmora::ui
