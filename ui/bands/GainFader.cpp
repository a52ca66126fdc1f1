/*
 * Shows and edits one band's gain, with meters for the harmonics and heat it adds. Mouse events go
 * to the parameter binding, whose change callback is repaintShown(); setHeat(), fed on each frame,
 * calls the same method when a meter would visibly change. That method notes what is about to be
 * shown, and setHeat() measures the next change against those notes. render() then builds the
 * picture from two cached layers with the bar between them and the meters on top, redrawing as
 * little as it can; the drag bubble is drawn afterwards, outside the canvas.
 */
#include "ui/bands/GainFader.h"

#include "ui/Theme.h"
#include "ui/controls/ControlDrawing.h"
#include "ui/controls/KeyboardFocus.h"
#include "ui/controls/ReadoutFormat.h"

#include <cmath>

namespace velmora::ui
{

namespace
{
    // The handle travels from y 11 (+18 dB) to y 161 (-12 dB), 5 px per dB:
    // its body (22 px) and shadow (2 px below) stay whole inside the
    // fader's 174 px at both ends, while the rail reaches a little past them.
    constexpr float kTravelTop = 11.0f, kTravelLength = 150.0f;
    constexpr float kZeroY = kTravelTop + 0.6f * kTravelLength; // 0 dB at y 101
    // The drag is slower than the handle: without the fine mode 18 px of movement change the gain
    // by 1 dB, which moves the handle 5 px.
    constexpr float kPixelsPerDb = 18.0f;
    constexpr float kWheelDb = 0.5f;
    constexpr int kMaxEmbers = 10;

    const juce::Colour tickColour { 0xffa0aaff };
    const juce::Colour bubbleColour { 0xff1a1d44 };

    int wholePercent (float heat) { return juce::roundToInt (heat * 100.0f); }
}

GainFader::GainFader (juce::RangedAudioParameter& parameter, int bandIndex)
    : band (bandIndex),
      binding (parameter, [this] { repaintShown(); },
               [] (float base, juce::Point<float> movement, float fineFactor)
               { return base + movement.y / kPixelsPerDb * fineFactor; },
               [] (float base, float steps, float fineFactor)
               { return base + steps * kWheelDb * fineFactor; }),
      readoutFont (theme::monoFont (20.0f, true)),
      heatFont (theme::monoFont (12.0f, true))
{
    refuseKeyboardFocus (*this);
    binding.sendInitialUpdate();
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setTooltip ("Gain: boosts add harmonics, cuts stay clean. Drag, scroll, Shift/Ctrl: fine, double-click: 0 dB");
}

GainFader::~GainFader() = default; // the binding closes an open drag gesture

float GainFader::yForDb (float dB)
{
    // 6 dB gives 11 + (1 - 18 / 30) * 150 = 71. Nothing is clamped here: callers that pass the
    // parameter's value limit it to -12..18 first.
    return kTravelTop + (1.0f - (dB + 12.0f) / 30.0f) * kTravelLength;
}

float GainFader::barLevel (float ratio)
{
    // Written as a negation so that a NaN, as well as 0 or a negative ratio, gives an empty bar
    // instead of reaching the logarithm.
    if (! (ratio > 0.000001f))
        return 0.0f;
    // Maps -60 dB to 0 and -4 dB to 1: a ratio of 0.01 is -40 dB, which gives 20 / 56 = 0.36.
    return juce::jlimit (0.0f, 1.0f, (20.0f * std::log10 (ratio) + 60.0f) / 56.0f);
}

GainFader::Bubble GainFader::bubbleFor (float handleY, float height)
{
    // The bubble is 44 px high and centred on the handle until an edge stops it. With the handle
    // at 11 in a height of 174 the top stays at 0 and the tip at 11; with the handle at 161 the
    // top stops at 130 while the tip follows to 161. The tip keeps 8 px from both ends of the
    // bubble, so that the pointer's half-height of 7 px fits.
    const float top = juce::jlimit (0.0f, juce::jmax (0.0f, height - 44.0f), handleY - 22.0f);
    return { top, juce::jlimit (top + 8.0f, top + 36.0f, handleY) };
}

int GainFader::barDirection (float dB)
{
    // Works in hundredths of a dB and treats one hundredth as zero: 0.01 dB draws no bar, 0.02 dB
    // draws a boost. A NaN counts as 0.
    const int hundredths = std::isfinite (dB) ? juce::roundToInt (dB * 100.0f) : 0;
    return hundredths > 1 ? 1 : (hundredths < -1 ? -1 : 0);
}

bool GainFader::showsHarmonics() const
{
    float harmonicSum = 0.0f;
    for (const float ratio : display.harmonics)
        harmonicSum += ratio;
    return heatActive && (display.thd > 0.005f || harmonicSum > 0.00001f);
}

// Call this instead of repaint() after a change to heat, selection or drag state: with stale notes
// setHeat() would compare against a picture no longer on screen.
void GainFader::repaintShown()
{
    shown.heatActive = heatActive;
    shown.harmonics = showsHarmonics();
    shown.heat = display.heat;
    shown.heatPercent = wholePercent (display.heat);
    shown.embers = emberCount (display.heat);
    for (int i = 0; i < 4; ++i)
        shown.bars[i] = barLevel (display.harmonics[i]);
    ++repaintRequests;
    repaint();
}

void GainFader::setHeat (const BandDisplay& newDisplay, bool newHeatActive)
{
    // Stored even when no repaint follows, so that a repaint for another reason draws the newest
    // values.
    display = newDisplay;
    heatActive = newHeatActive;

    // The number is tested besides the tolerance because 0.494 to 0.496 is a step of only 0.002
    // but turns 49 into 50; the ember count is tested likewise.
    bool changed = heatActive != shown.heatActive
                || showsHarmonics() != shown.harmonics
                || std::abs (display.heat - shown.heat) > 0.006f
                || wholePercent (display.heat) != shown.heatPercent
                || emberCount (display.heat) != shown.embers;
    for (int i = 0; i < 4 && ! changed; ++i)
        changed = std::abs (barLevel (display.harmonics[i]) - shown.bars[i]) > 0.006f;

    if (changed)
        repaintShown();
}

void GainFader::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;
    selected = shouldBeSelected;
    repaintShown();
}

void GainFader::endDrag()
{
    binding.endDrag();
}

void GainFader::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isAltDown())
    {
        binding.resetToDefault();
        return;
    }
    fine = ParameterBinding::fineFactor (e.mods) < 1.0f;
    binding.beginDrag (e.position);
    repaintShown();
}

void GainFader::mouseDrag (const juce::MouseEvent& e)
{
    if (! binding.isDragging())
        return;
    const bool wasFine = fine;
    fine = ParameterBinding::fineFactor (e.mods) < 1.0f;
    binding.mouseDrag (e);

    // The bubble's hint shows the fine mode: a step that changes the mode but
    // not the value (at a range end, or too small to move it) still shows it.
    if (fine != wasFine)
        repaintShown();
}

void GainFader::mouseUp (const juce::MouseEvent&)
{
    binding.endDrag();
    fine = false;
    repaintShown();
}

void GainFader::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isAltDown())
        return;
    // An open drag gesture is closed first, so that the write to 0 dB is a gesture of its own
    // rather than one nested in the drag.
    if (binding.endDrag())
    {
        fine = false;
        repaintShown();
    }
    binding.setValueAsCompleteGesture (0.0f);
}

void GainFader::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    binding.mouseWheelMove (e, wheel);
}

int GainFader::emberCount (float heat)
{
    return heat > 0.05f ? juce::roundToInt (heat * 10.0f) : 0;
}

int GainFader::placeEmbers (int bandIndex, float heat, float handleY, Ember* out, int maxEmbers)
{
    const int count = juce::roundToInt (heat * 10.0f);
    // The seed depends on the band alone, so the embers keep their places relative to the handle
    // from frame to frame, and a rising heat adds new ones without moving those already there.
    juce::Random random (bandIndex * 13 + 7);
    int drawn = 0;
    for (int i = 0; i < count; ++i)
    {
        // All four draws happen for a skipped ember too, so the others keep their places.
        const float x = random.nextFloat() * 30.0f + 16.0f;
        const float y = handleY - 4.0f - random.nextFloat() * 26.0f;
        const float s = random.nextFloat() * 1.3f + 0.8f;
        const float alpha = random.nextFloat() * 0.6f + 0.3f;
        // With the handle at its top, y 11, an ember starts at y 7 or higher up, so none is drawn
        // and the result is 0. The second test keeps the writes inside the caller's array.
        if (y > 8.0f && drawn < maxEmbers)
            out[drawn++] = { x, y, s, alpha };
    }
    return drawn;
}

// Nothing here may depend on gain, selection or heat: render() caches this layer under the
// constant key 0, so a changing value would stay as it was first drawn.
void GainFader::paintRail (juce::Graphics& g) const
{
    g.setColour (theme::inputFill);
    g.fillRoundedRectangle (8.0f, 6.0f, 46.0f, 162.0f, 10.0f);
    g.setColour (theme::accentWithAlpha (0.12f));
    g.drawRoundedRectangle (8.5f, 6.5f, 45.0f, 161.0f, 10.0f, 1.0f);

    g.setFont (theme::makeFont (9.5f, 1));
    for (int n = 18; n >= -12; n -= 6)
    {
        const float y = yForDb ((float) n);
        g.setColour (tickColour.withAlpha (0.3f));
        g.fillRect (58.0f, y, n % 12 == 0 ? 8.0f : 4.0f, 1.0f);
        g.setColour (theme::axisText);
        g.drawText (formatSigned ((float) (n), 0), juce::Rectangle<float> (69.0f, y - 6.0f, 26.0f, 12.0f),
                    juce::Justification::centredLeft, false);
    }
}

// May depend on the gain and the selection, which are in the layer's key in render(), but not on
// the heat: a part that used it would stay frozen until the gain or selection changed.
void GainFader::paintStill (juce::Graphics& g, float value) const
{
    const float w = (float) getWidth();
    const float handleY = yForDb (juce::jlimit (-12.0f, 18.0f, value));
    const auto bandColour = theme::bandColour (band);

    // Zero line.
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.fillRect (8.0f, kZeroY, 46.0f, 1.0f);

    // Handle.
    const float hy = handleY - 11.0f;
    const juce::Rectangle<float> body (4.0f, hy, 54.0f, 22.0f);
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.fillRoundedRectangle (body.translated (0.0f, 2.0f), 7.0f);
    g.setColour (theme::textBright);
    g.fillRoundedRectangle (body, 7.0f);
    if (selected)
    {
        g.setColour (bandColour);
        g.drawRoundedRectangle (body.reduced (1.0f), 7.0f, 2.0f);
    }
    else
    {
        g.setColour (juce::Colours::white);
        g.drawRoundedRectangle (body.reduced (0.5f), 7.0f, 1.0f);
    }
    g.setColour (theme::textFaint);
    g.fillRoundedRectangle (16.0f, handleY - 1.0f, 30.0f, 2.0f, 1.0f);

    g.setFont (theme::makeFont (11.0f, 1));
    g.setColour (theme::textDim);
    g.drawText ("dB gain", juce::Rectangle<float> (w - 110.0f, 27.0f, 110.0f, 13.0f),
                juce::Justification::centredRight, false);

    // Harmonic rows: labels and wells.
    for (int i = 0; i < 4; ++i)
    {
        const float rowY = 56.0f + 17.0f * (float) i;
        g.setFont (theme::makeFont (10.5f, 1));
        g.setColour (theme::textDim);
        g.drawText ("H" + juce::String (i + 2), juce::Rectangle<float> (94.0f, rowY - 1.0f, 22.0f, 13.0f),
                    juce::Justification::centredLeft, false);
        g.setColour (theme::well);
        // paintMeters() fills these wells using the same numbers, so both places have to change
        // together.
        g.fillRoundedRectangle (116.0f, rowY + 1.0f, w - 116.0f, 9.0f, 3.0f);
    }

    // Heat meter: caption and well.
    theme::drawCaption (g, "HEAT", { 94.0f, 131.0f, 50.0f, 12.0f }, theme::textDim, 10.0f,
                        juce::Justification::centredLeft, 0.14f);
    g.setColour (theme::well);
    g.fillRoundedRectangle (94.0f, 146.0f, w - 94.0f, 6.0f, 3.0f);
}

void GainFader::paintBar (float value, float heat)
{
    const float handleY = yForDb (juce::jlimit (-12.0f, 18.0f, value));
    const float topOfBar = juce::jmin (kZeroY, handleY);
    const float barLength = std::abs (kZeroY - handleY);
    const int direction = barDirection (value);

    if (direction > 0)
    {
        // No heat still gives 0.08 * 1.3 = 0.104, a faint warmth; 0.5 gives 0.65, and from about
        // 0.77 upward the colour stays at 1.
        const float hv = juce::jmin (juce::jmax (0.08f, heat) * 1.3f, 1.0f);
        juce::ColourGradient gradient (theme::heatColour (0.0f), 0.0f, kZeroY,
                                       theme::heatColour (hv), 0.0f, handleY, false);
        gradient.addColour (0.45, theme::heatColour (0.6f * hv));
        auto glow = gradient;
        glow.multiplyOpacity (0.25f);
        if (barLength + 6.0f > 0.0f)
            canvas.fillRoundedRectangle ({ 9.0f, topOfBar - 3.0f, 44.0f, barLength + 6.0f }, 8.0f, glow);
        canvas.fillRoundedRectangle ({ 12.0f, topOfBar, 38.0f, barLength }, 6.0f, gradient);

        if (heat > 0.05f)
        {
            Ember embers[kMaxEmbers];
            const int n = placeEmbers (band, heat, handleY, embers, kMaxEmbers);
            const auto emberColour = theme::heatColour (heat);
            for (int i = 0; i < n; ++i)
                canvas.stamp (GlowSprites::Shape::disc, { embers[i].x, embers[i].y }, embers[i].radius,
                              emberColour.withAlpha (embers[i].alpha));
        }
    }
    else if (direction < 0)
    {
        canvas.fillRoundedRectangle ({ 12.0f, topOfBar, 38.0f, barLength }, 6.0f,
                                     theme::bandColour (band).withAlpha (0.55f));
    }
}

void GainFader::paintMeters (float value, float heat)
{
    const float w = (float) getWidth();
    const bool boost = barDirection (value) > 0;

    // Readout: its text follows the gain, its colour the heat.
    if (! hasReadout || CachedLayer::keyOf (value) != readoutValue)
    {
        // The text is laid out again when the gain changes; its colour is given at drawing time,
        // so a change of heat alone needs no new layout.
        readout = TextRun (formatSigned (value, 1), readoutFont, { w - 110.0f, 5.0f, 110.0f, 22.0f },
                           juce::Justification::centredRight);
        readoutValue = CachedLayer::keyOf (value);
        hasReadout = true;
    }
    // Between startDrawnArea() and getDrawnArea() the canvas notes what was drawn. render()
    // restores these areas before the next frame's meters, so anything new drawn outside the three
    // brackets would be left behind in later frames.
    canvas.startDrawnArea();
    canvas.drawText (readout, boost ? (heatActive ? theme::heatColour (juce::jmax (heat, 0.3f)) : theme::text)
                                    : theme::textSoft);
    meterAreas[readoutArea] = canvas.getDrawnArea();

    // Harmonic rows: the bars over their wells.
    canvas.startDrawnArea();
    const bool show = showsHarmonics();
    for (int i = 0; i < 4; ++i)
    {
        const float rowY = 56.0f + 17.0f * (float) i;
        const float level = show ? barLevel (display.harmonics[i]) : 0.0f;
        // At least 3 px wide, so an empty row still shows a stub. With a level of 0.5 and a heat
        // of 0.3 the colour is taken at 0.1 + 0.3 = 0.4.
        canvas.fillRoundedRectangle ({ 116.0f, rowY + 1.0f, juce::jmax (level * (w - 116.0f), 3.0f), 9.0f }, 3.0f,
                                     show ? theme::heatColour (juce::jlimit (0.12f, 1.0f, 0.2f * level + heat))
                                          : theme::accent.withAlpha (0.18f));
    }
    meterAreas[rowsArea] = canvas.getDrawnArea();

    // Heat meter: the number and the bar.
    canvas.startDrawnArea();
    const bool warm = heat > 0.005f;
    const int percent = wholePercent (heat);
    const auto& text = heatTexts.get (percent, [&]
    {
        return TextRun (juce::String (percent), heatFont, { w - 40.0f, 130.0f, 40.0f, 14.0f },
                        juce::Justification::centredRight);
    });
    canvas.drawText (text, warm ? theme::heatColour (heat) : theme::textDim);
    if (warm)
        canvas.fillRoundedRectangle ({ 94.0f, 146.0f, juce::jmax ((w - 94.0f) * heat, 6.0f), 6.0f }, 3.0f,
                                     theme::heatColour (heat));
    meterAreas[heatArea] = canvas.getDrawnArea();
}

void GainFader::paintBubble (juce::Graphics& g, float value) const
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float handleY = yForDb (juce::jlimit (-12.0f, 18.0f, value));
    const auto bandColour = theme::bandColour (band);

    const auto [top, tipY] = bubbleFor (handleY, h);
    juce::Path pointer;
    pointer.addTriangle (64.0f, tipY, 72.0f, tipY - 7.0f, 72.0f, tipY + 7.0f);
    g.setColour (bubbleColour);
    g.fillPath (pointer);
    g.fillRoundedRectangle (71.0f, top, w - 71.0f, 44.0f, 9.0f);
    g.setColour (bandColour);
    g.drawRoundedRectangle (71.5f, top + 0.5f, juce::jmax (w - 72.0f, 0.0f), 43.0f, 9.0f, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (theme::monoFont (15.0f, true));
    g.drawText (formatSigned (value, 2), juce::Rectangle<float> (80.0f, top + 5.0f, w - 83.0f, 18.0f),
                juce::Justification::centredLeft, false);

    const auto hint = fine ? juce::Colours::white : theme::cyan;
    drawArrowGlyph (g, { 85.0f, top + 31.0f }, 9.0f, hint);
    g.setColour (hint);
    g.setFont (theme::makeFont (10.5f, 1));
    g.drawText (joinTag ("fine", "0.01 dB"), juce::Rectangle<float> (92.0f, top + 24.0f, w - 93.0f, 14.0f),
                juce::Justification::centredLeft, false);
}

juce::Rectangle<int> GainFader::barArea (float value)
{
    // The bar with its glow, and the embers that rise up to 30 px above the
    // handle, with a margin for their soft edges.
    const float handleY = yForDb (juce::jlimit (-12.0f, 18.0f, value));
    const float top = juce::jmin (kZeroY, handleY) - 3.0f;
    const float bottom = juce::jmax (kZeroY, handleY) + 3.0f;
    // At 6 dB the handle is at 71: the embers take the top to 71 - 34 - 3 = 34 and the bottom is
    // 101 + 3 + 3 = 107. paintBar() is clipped to this area, so it has to cover whatever that
    // method draws.
    return juce::Rectangle<float>::leftTopRightBottom (4.0f, juce::jmin (top, handleY - 34.0f) - 3.0f, 58.0f,
                                                       bottom + 3.0f)
        .getSmallestIntegerContainer();
}

void GainFader::render (float scale)
{
    const float value = binding.getValue();
    const float heat = heatActive ? display.heat : 0.0f;
    const auto area = getLocalBounds();

    if (getWidth() != laidOutWidth)
    {
        // The runs are laid out for the width.
        hasReadout = false;
        heatTexts.clear();
        laidOutWidth = getWidth();
    }
    const bool madeAnew = canvas.setSize (getWidth(), getHeight(), scale);

    // The rail with the handle, labels and wells over it changes only with
    // the gain, the selection and the scale: kept composed. The bar goes
    // between the two, so its area is composed again on every frame; the
    // meters over the still layer restore what they drew last time.
    const auto& railLayer = rail.get (area, scale, 0, [this] (juce::Graphics& layer) { paintRail (layer); });
    // The lowest bit carries the selection, so the same gain selected and unselected has two
    // different keys.
    const juce::int64 stillKey = (CachedLayer::keyOf (value) << 1) | (selected ? 1 : 0);
    const auto& stillLayer = still.get (area, scale, stillKey, [this, value] (juce::Graphics& layer) { paintStill (layer, value); });
    // The paint counters tell whether either layer was drawn anew since the last composing; then
    // the canvas's base is out of date as well, and clearing holdsComposed forces a full copy.
    if (! composed.fits (canvas.getImage()) || still.getPaints() != composedStillPaints || rail.getPaints() != composedRailPaints)
    {
        composed.setSize (getWidth(), getHeight(), scale);
        composed.copyFrom (railLayer);
        composed.blend (stillLayer);
        composedStillPaints = still.getPaints();
        composedRailPaints = rail.getPaints();
        holdsComposed = false;
    }
    if (madeAnew || ! holdsComposed)
        canvas.copyFrom (composed.getImage());
    else
        for (const auto& drawn : meterAreas)
            canvas.copyFrom (composed.getImage(), drawn);
    holdsComposed = true;

    // No clearing is needed at 0 dB: a gain change redraws the still layer and so brings the full
    // copy above, which removes the old bar.
    if (barDirection (value) != 0)
    {
        const auto bar = barArea (value);
        const auto pixels = canvas.toDeviceArea (bar);
        // Copying the rail erases the last frame's bar; the clip is lifted before the still layer
        // is blended, which puts the handle and zero line back on top.
        canvas.copyFrom (railLayer, pixels);
        canvas.setClip (bar);
        paintBar (value, heat);
        canvas.resetClip();
        canvas.blend (stillLayer, pixels);
    }
    paintMeters (value, heat);
}

void GainFader::paint (juce::Graphics& g)
{
    CanvasComponent::paint (g);
    if (binding.isDragging())
        paintBubble (g, binding.getValue());
}

bool GainFader::isOnlyItsCanvas() const
{
    return ! binding.isDragging(); // the drag bubble is drawn over the canvas
}

void GainFader::drawAt (juce::Graphics& g, juce::Point<int> position)
{
    CanvasComponent::drawAt (g, position);
    if (binding.isDragging())
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (position);
        // JUCE applies a component's alpha around paint(), but not around a direct call like this
        // one, so the bubble gets its own layer at that alpha.
        const bool dimmed = getAlpha() < 1.0f;
        if (dimmed)
            g.beginTransparencyLayer (getAlpha());
        paintBubble (g, binding.getValue());
        if (dimmed)
            g.endTransparencyLayer();
    }
}

} // namespace velmora::ui
