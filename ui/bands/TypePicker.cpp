/*
 * Lets the user see and change a band's saturation type, by menu or wheel. Both routes end in
 * setType, which writes the parameter and leaves the picker's own copy alone; the attachment then
 * reports the new value to typeChanged, which updates the copy, the tooltip and the look. The gain
 * comes in separately through setGainDb and decides, together with the type, between the hot, cut
 * and plain looks. Repaints go through repaintShown, so the recorded look stays in step with what
 * was last asked for.
 */
#include "ui/bands/TypePicker.h"

#include "plugin/Parameters.h"
#include "ui/Theme.h"
#include "ui/controls/ControlDrawing.h"
#include "ui/controls/ParameterBinding.h"
#include "ui/controls/ReadoutFormat.h"

#include <cmath>

namespace velmora::ui
{

namespace
{
    // The highest type index, so it serves as the upper clamp for table lookups as well as the
    // test for the one type that never looks hot.
    constexpr int kCleanType = 10;
    constexpr int kNumTypes = 11;

    const juce::Colour hotFill { 0xffff8c30 };
    const juce::Colour hotCurve { 0xffffb46a };
    const juce::Colour plainCurve { 0xff8f95c8 };

    juce::RangedAudioParameter& typeParameterOf (juce::AudioProcessorValueTreeState& state, int band)
    {
        auto* parameter = state.getParameter (params::bandId (band, params::field::type));
        jassert (parameter != nullptr);
        return *parameter;
    }

    // The gain in whole hundredths of a dB, as its 0.01 dB step shows it.
    int hundredths (float dB)
    {
        // Rounding makes a stored 0.0099993 count as 1 and 0.004 as 0. A non-finite gain counts as
        // 0, so it is neither hot nor cut.
        return std::isfinite (dB) ? juce::roundToInt (dB * 100.0f) : 0;
    }
}

//==============================================================================
TypeItem::TypeItem (int t, juce::Colour bandColour, bool current)
    : type (t), colour (bandColour), isCurrent (current)
{
}

void TypeItem::getIdealSize (int& idealWidth, int& idealHeight)
{
    // The paint code uses fixed offsets that rely on this height: the 28 px well runs from y 6 to
    // 34, which centres it in 40.
    idealWidth = 270;
    idealHeight = 40;
}

void TypeItem::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // The type indexes the name table below, so it is clamped first.
    const int shownType = juce::jlimit (0, kCleanType, type);

    if (isItemHighlighted())
    {
        g.setColour (colour.withAlpha (0.22f));
        g.fillRect (getLocalBounds());
    }
    if (isCurrent)
    {
        g.setColour (colour);
        g.fillRoundedRectangle (2.5f, h * 0.5f - 12.0f, 3.0f, 24.0f, 1.5f);
    }

    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.fillRoundedRectangle (12.0f, 6.0f, 28.0f, 28.0f, 7.0f);
    drawCurveThumb (g, { 16.0f, 10.0f, 20.0f, 20.0f }, shownType, shownType == kCleanType ? plainCurve : hotCurve, 1.5f);

    g.setFont (theme::makeFont (13.5f, 2));
    g.setColour (isCurrent ? colour.brighter (0.6f) : theme::text);
    g.drawText (params::saturationTypes[(size_t) shownType].name,
                juce::Rectangle<float> (50.0f, 4.0f, juce::jmax (0.0f, w - 56.0f), 18.0f),
                juce::Justification::centredLeft, false);

    g.setFont (theme::makeFont (11.0f, 1));
    g.setColour (shownType == kCleanType ? theme::textDim : theme::warm.withAlpha (0.85f));
    g.drawText (saturationTag (shownType), juce::Rectangle<float> (50.0f, 21.0f, juce::jmax (0.0f, w - 56.0f), 14.0f),
                juce::Justification::centredLeft, false);
}

//==============================================================================
TypePicker::TypePicker (juce::AudioProcessorValueTreeState& s, int bandIndex)
    : state (s),
      band (bandIndex),
      typeParam (&typeParameterOf (s, bandIndex)),
      attachment (*typeParam, [this] (float plain) { typeChanged (plain); }, nullptr)
{
    // Runs typeChanged once with the current value, so that the type and tooltip are right before
    // the first paint.
    attachment.sendInitialUpdate();
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

bool TypePicker::isHot() const noexcept
{
    return hundredths (gainDb) > 0 && type != kCleanType;
}

bool TypePicker::isCut() const noexcept
{
    // -0.05 dB is not yet a cut, -0.06 dB is.
    return hundredths (gainDb) < -5;
}

void TypePicker::repaintShown()
{
    // Recorded before the repaint, because setGainDb measures the next gain against these two
    // flags.
    shownHot = isHot();
    shownCut = isCut();
    ++repaintRequests;
    repaint();
}

void TypePicker::typeChanged (float plainValue)
{
    // Paint indexes the type table without a check of its own, so the range 0 to 10 is guaranteed
    // here; a non-finite value becomes type 0.
    type = std::isfinite (plainValue) ? juce::jlimit (0, kCleanType, juce::roundToInt (plainValue)) : 0;
    const auto& info = params::saturationTypes[(size_t) type];
    setTooltip (juce::String (info.name) + ": " + info.description + ". Alt/Shift while choosing: every band");
    repaintShown();
}

void TypePicker::setGainDb (float newGainDb)
{
    gainDb = newGainDb;
    // Called every frame, so a move from 3 to 4 dB costs nothing; a move from 0 to 0.01 dB
    // repaints if the type saturates.
    if (isHot() != shownHot || isCut() != shownCut)
        repaintShown();
}

void TypePicker::setType (int t, bool allBands)
{
    for (int i = 0; i < params::kNumBands; ++i)
    {
        if (i != band && ! allBands)
            continue;
        auto* parameter = state.getParameter (params::bandId (i, params::field::type));
        if (parameter == nullptr)
            continue;
        const auto& range = parameter->getNormalisableRange();
        // Snapped in plain units first, then normalised, since the parameter takes values from 0
        // to 1.
        const float normalised = range.convertTo0to1 (range.snapToLegalValue ((float) t));
        parameter->beginChangeGesture();
        parameter->setValue (normalised);
        // setValue alone tells no listener; this call informs the host and the attachments,
        // including this picker's own.
        parameter->sendValueChangedMessageToListeners (normalised);
        parameter->endChangeGesture();
    }
}

juce::PopupMenu TypePicker::buildMenu()
{
    const auto colour = theme::bandColour (band);
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    menu.addSectionHeader ("Saturation   (Alt/Shift: all bands)");
    // Ids start at 1 because a popup menu returns 0 when dismissed; handleMenuResult subtracts the
    // 1 again.
    for (int i = 0; i < kNumTypes; ++i)
        menu.addCustomItem (i + 1, std::make_unique<TypeItem> (i, colour, i == type), nullptr,
                            params::saturationTypes[(size_t) i].name);
    return menu;
}

void TypePicker::handleMenuResult (juce::Component::SafePointer<TypePicker> picker, int result,
                                   juce::ModifierKeys modifiers)
{
    if (picker == nullptr || result <= 0)
        return;
    const bool allBands = modifiers.isAltDown() || modifiers.isShiftDown() || modifiers.isCtrlDown();
    picker->setType (result - 1, allBands);
}

void TypePicker::showMenu()
{
    // The menu is asynchronous and may outlast the picker, so the callback holds a pointer that
    // turns null on deletion.
    juce::Component::SafePointer<TypePicker> safe (this);
    buildMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (getWidth()),
                               [safe] (int result)
                               {
                                   // The modifiers are read as the choice arrives, so keys held
                                   // only while opening the menu don't count.
                                   handleMenuResult (safe, result, juce::ModifierKeys::getCurrentModifiersRealtime());
                               });
}

void TypePicker::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaintShown();
}

void TypePicker::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaintShown();
}

void TypePicker::mouseDown (const juce::MouseEvent&)
{
    showMenu();
}

void TypePicker::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const float steps = ParameterBinding::wheelSteps (wheel);
    if (steps == 0.0f)
        return;
    // Wheel up goes towards type 0, one type per event however large the step. At either end the
    // clamp returns the current type and no gesture is sent.
    const int next = juce::jlimit (0, kCleanType, steps > 0.0f ? type - 1 : type + 1);
    if (next != type)
        setType (next, false);
}

void TypePicker::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const bool hot = isHot(), cut = isCut();

    if (hot)
        g.setGradientFill (juce::ColourGradient (hotFill.withAlpha (0.13f), 0.0f, 0.0f,
                                                 hotFill.withAlpha (0.03f), 0.0f, h, false));
    else
        g.setColour (theme::fieldFill);
    // Filled with whichever gradient or flat colour was set just above.
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 10.0f);

    if (hot)
        g.setColour (stripOrange.withAlpha (hovered ? 0.8f : 0.55f));
    else
        g.setColour (theme::accentWithAlpha (hovered ? 0.3f : 0.14f));
    // Inset by half a pixel so that the 1 px stroke lies wholly inside the bounds.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 10.0f, 1.0f);

    const float wellY = (h - 26.0f) * 0.5f;
    g.setColour (juce::Colours::white.withAlpha (0.04f));
    g.fillRoundedRectangle (8.0f, wellY, 26.0f, 26.0f, 7.0f);
    drawCurveThumb (g, { 11.0f, wellY + 3.0f, 20.0f, 20.0f }, type, hot ? hotCurve : plainCurve, 1.6f);

    g.setColour (theme::text);
    g.setFont (theme::makeFont (12.5f, 2));
    g.drawText (params::saturationTypes[(size_t) type].name,
                juce::Rectangle<float> (42.0f, 4.0f, juce::jmax (0.0f, w - 62.0f), 15.0f),
                juce::Justification::centredLeft, false);

    g.setColour (hot ? theme::warm : theme::textDim);
    g.setFont (theme::makeFont (11.0f, 1));
    // During a cut the type's own tag gives way to the cut tag, while name and curve still show
    // the chosen type.
    g.drawText (cut ? joinTag ("cut", "clean") : saturationTag (type),
                juce::Rectangle<float> (42.0f, 18.0f, juce::jmax (0.0f, w - 60.0f), 14.0f),
                juce::Justification::centredLeft, false);

    juce::Path chevron;
    // Spans w - 17 to w - 9, clear of the name, which ends at w - 20.
    chevron.addTriangle (w - 17.0f, h * 0.5f - 2.0f, w - 9.0f, h * 0.5f - 2.0f, w - 13.0f, h * 0.5f + 3.0f);
    g.setColour (theme::textDim);
    g.fillPath (chevron);
}

} // namespace velmora::ui
