/*
 * Joins one band's parameters to its controls and keeps their per-frame state. The buttons reach
 * their parameters through attachments, while tick() polls the on, type and gain parameters and
 * passes the result, with the display record, down to the scope, picker and fader. bandOn and
 * selected are the tower's own copies: they change what paint() draws, so a change goes through
 * repaintTower(), whereas the moving scope and fader repaint themselves beside the cached image.
 */
#include "ui/bands/BandTower.h"

#include "dsp/HarmonicEngine.h"
#include "plugin/Parameters.h"
#include "ui/Theme.h"
#include "ui/controls/ControlDrawing.h"
#include "ui/controls/KeyboardFocus.h"
#include "ui/bands/TowerGlow.h"
#include "ui/controls/LiveChildImage.h"

#include <cmath>

namespace velmora::ui
{

namespace
{
    constexpr int kCleanType = 10;
    // 64 whole turns of 2 pi, so wrapping the phase leaves the sine where it was and no jump
    // shows.
    constexpr float kPhaseWrap = 402.12387f; // 128 pi
    constexpr float kPhaseSpeed = 2.4f;      // rad/s

    juce::RangedAudioParameter& parameterOf (juce::AudioProcessorValueTreeState& state, int band, const char* field)
    {
        auto* parameter = state.getParameter (params::bandId (band, field));
        jassert (parameter != nullptr); // every band 0..4 has all its fields
        return *parameter;
    }

    float plainValue (const juce::RangedAudioParameter& parameter)
    {
        // The clamp leaves a NaN as it is, which is why tick() tests the type before rounding it.
        return parameter.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getValue()));
    }

    juce::StringArray channelLabels() { return { "ST", "L", "R", "M", "S" }; }
}

void BandTower::PressListener::mouseDown (const juce::MouseEvent&)
{
    if (tower.onSelect)
        tower.onSelect (tower.band);
}

// Members are initialised in the order they are declared, and gainParam must be set before the
// fader that dereferences it, so the parameter pointers have to stay declared ahead of the
// controls.
BandTower::BandTower (juce::AudioProcessorValueTreeState& state, int bandIndex)
    : band (bandIndex),
      onParam (&parameterOf (state, bandIndex, params::field::on)),
      typeParam (&parameterOf (state, bandIndex, params::field::type)),
      gainParam (&parameterOf (state, bandIndex, params::field::gain)),
      badge (bandIndex),
      soloToggle ("S", theme::bandColour (bandIndex).brighter (0.3f)),
      listenToggle (juce::String (juce::CharPointer_UTF8 ("\xce\x94")), stripOrange),
      picker (state, bandIndex),
      fader (*gainParam, bandIndex),
      frequencyField (parameterOf (state, bandIndex, params::field::freq), DragField::Kind::Frequency,
                      theme::bandColour (bandIndex)),
      qField (parameterOf (state, bandIndex, params::field::q), DragField::Kind::Q, theme::bandColour (bandIndex)),
      channelStrip (parameterOf (state, bandIndex, params::field::channel), channelLabels(),
                    ChoiceStrip::Style::Segmented, theme::bandColour (bandIndex))
{
    refuseKeyboardFocus (*this);
    scope.setInterceptsMouseClicks (false, false);

    // The attachments are declared after the buttons they listen to, so they are destroyed first
    // and detach from live buttons.
    onAttachment = std::make_unique<ButtonAttachment> (state, params::bandId (band, params::field::on), badge);
    soloAttachment = std::make_unique<ButtonAttachment> (state, params::bandId (band, params::field::solo), soloToggle);
    listenAttachment = std::make_unique<ButtonAttachment> (state, params::bandId (band, params::field::listen), listenToggle);

    for (auto* child : std::initializer_list<juce::Component*> { &badge, &soloToggle, &listenToggle, &scope, &picker,
                                                                 &fader, &frequencyField, &qField, &channelStrip })
        addAndMakeVisible (child);

    soloToggle.setTooltip ("Solo: hear only this band");
    listenToggle.setTooltip (juce::String (juce::CharPointer_UTF8 ("\xce\x94"))
                             + " listen: hear only the harmonics this band adds");
    channelStrip.setTooltip ("Channel: Stereo, Left, Right, Mid or Side");
    channelStrip.fontSize = 11.5f;

    addMouseListener (&pressListener, true);

    // The scope and the fader move on every frame; the rest of the tower is
    // kept as one image.
    auto image = std::make_unique<LiveChildImage> (*this);
    image->addLiveChild (scope);
    image->addLiveChild (fader);
    setCachedComponentImage (image.release());
    setPaintingIsUnclipped (true); // the image keeps the painting within the bounds
    // The tower paints what the main view shows under its rounded corners,
    // so the main view need not paint under it.
    setOpaque (true);

    // Taken here so that the first tick() finds no false change; the look must still be set, since
    // the children start at full alpha.
    bandOn = onParam->getValue() > 0.5f;
    updateEnabledLook();
}

BandTower::~BandTower()
{
    // The image knows the live children, which go before the base does.
    setCachedComponentImage (nullptr);
    removeMouseListener (&pressListener);
}

juce::String BandTower::shapeCaption (int bandIndex)
{
    switch (static_cast<dsp::FilterShape> (dsp::filterShapeForBand (bandIndex)))
    {
        case dsp::FilterShape::LowShelf:  return "Low";
        case dsp::FilterShape::HighShelf: return "High";
        case dsp::FilterShape::Bell:
        default:                          return "Bell";
    }
}

void BandTower::repaintTower()
{
    ++repaintRequests;
    repaint();
}

void BandTower::updateEnabledLook()
{
    const float alpha = bandOn ? 1.0f : 0.4f;
    // The badge is left out: it shows the off state by itself and stays at full strength as the
    // way back on.
    for (auto* child : std::initializer_list<juce::Component*> { &soloToggle, &listenToggle, &scope, &picker, &fader,
                                                                 &frequencyField, &qField, &channelStrip })
        child->setAlpha (alpha);
    repaintTower();
}

void BandTower::tick (const BandDisplay& display, float displayDrive, float dt)
{
    const bool on = onParam->getValue() > 0.5f;
    if (on != bandOn)
    {
        bandOn = on;
        updateEnabledLook();
    }

    const float typeValue = plainValue (*typeParam);
    // A value of 3.4 gives type 3 and 12 would give 10; a NaN, which has no meaningful rounding,
    // gives 0.
    const int type = std::isfinite (typeValue) ? juce::jlimit (0, kCleanType, juce::roundToInt (typeValue)) : 0;
    const float gainDb = plainValue (*gainParam);
    const bool heatActive = on && gainDb > 0.0f && type != kCleanType;

    // At 60 frames a second each step is 2.4 / 60 = 0.04 rad; with the band off or no metered
    // level the wave stands still.
    if (display.levelMeter > 0.0f && on)
        phase = std::fmod (phase + kPhaseSpeed * dt, kPhaseWrap);

    // An off band passes a level meter of 0, so the scope falls back to its fixed amplitude of 0.8
    // instead of following the signal.
    scope.setData (type, displayDrive, gainDb, display.level, on ? display.levelMeter : 0.0f, display.heat,
                   theme::bandColour (band), phase);
    picker.setGainDb (gainDb);
    fader.setHeat (display, heatActive);
}

void BandTower::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;
    selected = shouldBeSelected;
    // The fader marks its handle itself; the repaint below is for the tower's glow and ring, which
    // sit in the cached image.
    fader.setSelected (selected);
    repaintTower();
}

void BandTower::moved()
{
    // The backdrop under the corners depends on where the tower stands.
    repaint();
}

void BandTower::resized()
{
    const int w = getWidth();
    const int iw = w - 20;
    // The frequency field takes 1 / 1.7 of the row after the 6 px gap. At w = 200: iw = 180, fw =
    // 174 / 1.7 = 102, and Q gets x 118 and width 72, ending at 190, 10 px from the edge.
    const int fw = juce::roundToInt ((float) (iw - 6) / 1.7f);

    badge.setBounds (10, 13, 28, 28);
    listenToggle.setBounds (w - 38, 13, 28, 28);
    soloToggle.setBounds (w - 70, 13, 28, 28);
    scope.setBounds (10, 48, iw, 40);
    picker.setBounds (10, 94, iw, 36);
    fader.setBounds (10, 136, iw, 174);
    frequencyField.setBounds (10, 316, fw, 30);
    qField.setBounds (fw + 16, 316, iw - fw - 6, 30);
    channelStrip.setBounds (10, 352, iw, 28);
}

void BandTower::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const auto colour = theme::bandColour (band);

    // Under the rounded corners: the main view's backdrop at this place, and
    // the selection's glow. The body covers the rest.
    const auto bounds = getLocalBounds().toFloat();
    theme::fillBackdrop (g, bounds, (float) getY());
    if (selected)
        drawTowerGlow (g, bounds, colour);

    juce::Path body;
    body.addRoundedRectangle (0.0f, 0.0f, w, h, 16.0f);
    g.setGradientFill (juce::ColourGradient (theme::towerTop, 0.0f, 0.0f, theme::towerBottom, 0.0f, h, false));
    g.fillPath (body);

    {
        // Clipping to the body makes the 4 px stripe follow the rounded corners; the saved state
        // lifts the clip again before the outline is drawn.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (body);
        g.setColour (bandOn ? colour : colour.withAlpha (0.35f));
        g.fillRect (0.0f, 0.0f, w, 4.0f);
    }

    if (selected)
    {
        g.setColour (colour);
        g.drawRoundedRectangle (bounds.reduced (1.0f), 15.0f, 2.0f);
    }
    else
    {
        g.setColour (theme::accent.withAlpha (0.1f));
        g.drawRoundedRectangle (bounds.reduced (0.5f), 16.0f, 1.0f);
    }

    // updateEnabledLook() dims the children but not the tower's own alpha, so paint() dims the
    // icon, caption and stripe by colour.
    drawShapeIcon (g, { 45.0f, 19.0f, 24.0f, 16.0f }, band, bandOn ? colour : theme::textDim);

    g.setColour (bandOn ? theme::text : theme::textDim);
    g.setFont (theme::makeFont (13.5f, 2));
    g.drawText (shapeCaption (band), juce::Rectangle<float> (76.0f, 12.0f, 50.0f, 30.0f),
                juce::Justification::centredLeft, false);
}

} // namespace velmora::ui
