#include "ui/panels/AirTower.h"

#include "plugin/Parameters.h"
#include "ui/Theme.h"
#include "ui/bands/Sparkle.h"
#include "ui/controls/KeyboardFocus.h"
#include "ui/controls/LiveChildImage.h"
#include "ui/controls/ReadoutFormat.h"

#include <climits>
#include <cmath>
#include <memory>

namespace velmora::ui
{

namespace
{
    const juce::Colour frost { 0xffbfe9ff };
    const juce::Colour lilac { 0xffe6c8ff };

    juce::RangedAudioParameter& airParameter (juce::AudioProcessorValueTreeState& parameters, const char* id)
    {
        auto* parameter = parameters.getParameter (id);
        jassert (parameter != nullptr);
        return *parameter;
    }

    // What the readout shows, as a number: the whole dB above the floor, one
    // value for the dash below it. Equal keys, equal texts.
    int readoutKey (float db)
    {
        return db > AirTower::kAudibleDb ? juce::roundToInt (db) : INT_MIN;
    }

    juce::Font shimmerLabelFont() { return theme::makeFont (10.0f, 2, 0.14f); }
}

AirTower::AirTower (juce::AudioProcessorValueTreeState& parameters)
    : midColumn (airParameter (parameters, params::id::airMid), "MID AIR", "5 kHz+",
                 juce::Colour (0xff9d4cf4), juce::Colour (0xfff08cff), juce::Colour (0xffe7a6ff), 3),
      highColumn (airParameter (parameters, params::id::airHigh), "HIGH AIR", "10 kHz+",
                  juce::Colour (0xff4c7bf0), juce::Colour (0xffb6ecff), frost, 12)
{
    refuseKeyboardFocus (*this);
    addAndMakeVisible (midColumn);
    addAndMakeVisible (highColumn);
    // The columns twinkle on every frame; the rest of the tower is kept as
    // one image.
    auto image = std::make_unique<LiveChildImage> (*this);
    image->addLiveChild (midColumn);
    image->addLiveChild (highColumn);
    setCachedComponentImage (image.release());
    setPaintingIsUnclipped (true); // the image keeps the painting within the bounds
    // The tower paints what the main view shows under its rounded corners,
    // so the main view need not paint under it.
    setOpaque (true);
    midColumn.setTooltip ("Mid Air: presence sparkle from about 5 kHz. Drag, scroll, double-click: reset");
    highColumn.setTooltip ("High Air: silky top end from about 10 kHz. Drag, scroll, double-click: reset");
}

AirTower::~AirTower()
{
    // The image knows the live columns, which go before the base does.
    setCachedComponentImage (nullptr);
}

void AirTower::moved()
{
    // The backdrop under the corners depends on where the tower stands.
    repaint();
}

void AirTower::resized()
{
    const auto w = (float) getWidth();
    midColumn.setBounds (juce::roundToInt (w * 0.294f) - 40, 48, 80, 280);
    highColumn.setBounds (juce::roundToInt (w * 0.706f) - 40, 48, 80, 280);

    outline.clear();
    outline.addRoundedRectangle (0.0f, 0.0f, w, (float) getHeight(), 16.0f);
}

juce::String AirTower::readoutText (float db)
{
    if (db > kAudibleDb)
        return formatSigned ((float) juce::roundToInt (db), 0) + " dB";
    return juce::String::charToString ((juce::juce_wchar) 0x2013);
}

void AirTower::tick (float airLevel, float dt)
{
    const float db = std::isfinite (airLevel) && airLevel > 0.0f
                         ? juce::jmax (-100.0f, 20.0f * std::log10 (airLevel))
                         : -100.0f;

    // The readout moves in whole dB and only while it shows a number: below
    // the floor every level reads as the same dash.
    if (readoutKey (db) != readoutKey (airDb))
    {
        airDb = db;
        repaint (0, getHeight() - kReadoutStrip, getWidth(), kReadoutStrip);
    }

    if (db <= kAudibleDb)
        return;

    shimmerPhase = std::fmod (shimmerPhase + 3.0f * dt, kPhaseWrap);
    midColumn.setPhase (shimmerPhase);
    highColumn.setPhase (shimmerPhase);
}

void AirTower::paint (juce::Graphics& g)
{
    // The backdrop under the corners follows the tower's place in the main view.
    backdrop.draw (g, getLocalBounds(), getY(), [this] (juce::Graphics& layer) { paintBackdrop (layer); });
    // The columns repaint over the backdrop on every frame; the readout only
    // when its strip is painted.
    if (g.clipRegionIntersects ({ 0, getHeight() - kReadoutStrip, getWidth(), kReadoutStrip }))
        paintReadout (g);
}

void AirTower::paintBackdrop (juce::Graphics& g) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // Under the rounded corners: the main view's backdrop at this place.
    theme::fillBackdrop (g, getLocalBounds().toFloat(), (float) getY());
    g.setGradientFill (juce::ColourGradient (theme::towerTop, 0.0f, 0.0f, theme::towerBottom, 0.0f, h, false));
    g.fillPath (outline);

    {
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (outline);

        const juce::Colour cyanGlow (0xff3cb2f2);
        g.setGradientFill (juce::ColourGradient (cyanGlow.withAlpha (0.16f), w * 0.5f, 0.3f * h,
                                                 cyanGlow.withAlpha (0.0f), w * 0.5f + 150.0f, 0.3f * h, true));
        g.fillRect (0.0f, 0.0f, w, h);

        const juce::Colour magentaGlow (0xffd43cf0);
        g.setGradientFill (juce::ColourGradient (magentaGlow.withAlpha (0.12f), 0.2f * w, 0.7f * h,
                                                 magentaGlow.withAlpha (0.0f), 0.2f * w + 120.0f, 0.7f * h, true));
        g.fillRect (0.0f, 0.0f, w, h);

        // The clip rounds the stripe's ends.
        g.setGradientFill (juce::ColourGradient (theme::bandColourAt (0.0f), 0.0f, 0.0f,
                                                 theme::bandColourAt (1.0f), w, 0.0f, false));
        g.fillRect (0.0f, 0.0f, w, 4.0f);
    }

    g.setColour (theme::accentWithAlpha (0.1f));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 16.0f, 1.0f);

    // Title row.
    drawSparkle (g, { 22.0f, 27.0f }, 9.0f, frost);
    theme::drawCaption (g, "AIR", { 38.0f, 12.0f, 60.0f, 30.0f }, theme::text, 13.0f,
                        juce::Justification::centredLeft, 0.3f);
    g.setColour (theme::textDim);
    g.setFont (theme::makeFont (11.0f, 1));
    g.drawText ("exciter", juce::Rectangle<float> (w - 80.0f, 12.0f, 70.0f, 30.0f),
                juce::Justification::centredRight, false);

    // Background sparkles, kept off the columns' wells.
    const auto mid = midColumn.getBounds().toFloat();
    const auto high = highColumn.getBounds().toFloat();
    const auto onColumn = [] (juce::Rectangle<float> column, float x, float y)
    {
        return x >= column.getX() + 8.0f && x < column.getRight() - 8.0f
            && y >= column.getY() && y < column.getBottom();
    };

    juce::Random random (42);
    for (int i = 0; i < 34; ++i)
    {
        const float r1 = random.nextFloat();
        const float r2 = random.nextFloat();
        const float r3 = random.nextFloat();
        const float r4 = random.nextFloat();

        float x = r1 * w;
        const float y = 58.0f + 200.0f * r2;
        if (onColumn (mid, x, y) || onColumn (high, x, y))
            continue;

        const float size = 0.8f + 5.0f * r3 * r3 * r3 * r3;
        // Whole inside the tower's border at its left and right edges too.
        const float reach = (size > 3.0f ? size : 0.6f * size) + 1.0f;
        x = juce::jlimit (reach, w - reach, x);
        const auto colour = (i % 2 == 1) ? lilac : frost;

        if (size > 3.0f)
        {
            drawSparkle (g, { x, y }, size, colour.withAlpha (0.7f));
        }
        else
        {
            const float d = 1.2f * size;
            g.setColour (colour.withAlpha (0.2f + 0.5f * r4));
            g.fillEllipse (x - d * 0.5f, y - d * 0.5f, d, d);
        }
    }
}

void AirTower::paintReadout (juce::Graphics& g) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // The shimmer readout, label and value centred as a group.
    const auto labelFont = shimmerLabelFont();
    const float labelWidth = labelFont.getStringWidthFloat ("SHIMMER");
    const auto valueText = readoutText (airDb);
    const auto valueFont = theme::monoFont (11.0f, true);
    const float valueWidth = valueFont.getStringWidthFloat (valueText);
    const float x0 = (w - (labelWidth + 6.0f + valueWidth)) * 0.5f;
    const float rowY = h - 44.0f;

    theme::drawCaption (g, "SHIMMER", { x0, rowY, juce::jmax (0.0f, labelWidth + 4.0f), 16.0f }, theme::textDim,
                        10.0f, juce::Justification::centredLeft, 0.14f);
    g.setColour (frost);
    g.setFont (valueFont);
    g.drawText (valueText, juce::Rectangle<float> (x0 + labelWidth + 6.0f, rowY, juce::jmax (0.0f, valueWidth + 4.0f), 16.0f),
                juce::Justification::centredLeft, false);
}

} // namespace velmora::ui
