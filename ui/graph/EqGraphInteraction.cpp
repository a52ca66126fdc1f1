// The EQ graph's mouse handling: hit tests of nodes and width handles, node
// and width drags with their change gestures, the wheel on Q, the resets, the
// band selection and the value bubble over the hovered or dragged node.

#include "ui/graph/EqGraph.h"

#include "plugin/Parameters.h"
#include "ui/Theme.h"
#include "ui/controls/ControlDrawing.h"
#include "ui/controls/ParameterBinding.h"
#include "ui/controls/ReadoutFormat.h"
#include "ui/graph/PlainValue.h"

#include <cmath>

namespace velmora::ui
{

namespace
{
    constexpr float kNodeRadius = 16.0f;  // hover, press and double-click
    constexpr float kWheelRadius = 70.0f;
    constexpr float kHandleRadius = 9.0f;

    // Shift or Ctrl: the editor's fine adjustment.
    bool isFine (const juce::ModifierKeys& mods)
    {
        return ParameterBinding::fineFactor (mods) < 1.0f;
    }

    float clampToRange (const juce::RangedAudioParameter& parameter, float value)
    {
        const auto& range = parameter.getNormalisableRange();
        return juce::jlimit (range.start, range.end, value);
    }

    // The parameter back at its default, inside a gesture of its own.
    void resetToDefault (juce::RangedAudioParameter& parameter)
    {
        parameter.beginChangeGesture();
        parameter.setValueNotifyingHost (parameter.getDefaultValue());
        parameter.endChangeGesture();
    }
}

//==============================================================================
int EqGraph::hitHandle (juce::Point<float> position) const
{
    // Only the selected band has handles, and only while it is enabled.
    if (! isBandOn (selectedBand))
        return hitNone;

    if (position.getDistanceFrom (handlePosition (selectedBand, false)) < kHandleRadius)
        return hitLowerHandle;
    if (position.getDistanceFrom (handlePosition (selectedBand, true)) < kHandleRadius)
        return hitUpperHandle;
    return hitNone;
}

int EqGraph::nearestNode (juce::Point<float> position, float radius) const
{
    // From the top band down, strictly closer only: ties go to the higher
    // band, and the selected band gets 2 pixels of head start.
    int nearest = -1;
    float best = radius;

    for (int band = kNumBands - 1; band >= 0; --band)
    {
        const float distance = position.getDistanceFrom (nodePosition (band)) - (band == selectedBand ? 2.0f : 0.0f);
        if (distance < best)
        {
            best = distance;
            nearest = band;
        }
    }

    return nearest;
}

void EqGraph::setSelectedBand (int band)
{
    band = juce::jlimit (0, kNumBands - 1, band);
    if (band != selectedBand)
    {
        selectedBand = band;
        requestRepaint();
    }
}

void EqGraph::selectAndNotify (int band)
{
    setSelectedBand (band);
    if (onBandSelect)
        onBandSelect (selectedBand);
}

//==============================================================================
void EqGraph::mouseMove (const juce::MouseEvent& e)
{
    const int part = hitHandle (e.position);
    const int band = part != hitNone ? -1 : nearestNode (e.position, kNodeRadius);

    if (band == hoverBand && part == hoverPart)
        return;

    hoverBand = band;
    hoverPart = part;
    setMouseCursor (part != hitNone ? juce::MouseCursor::LeftRightResizeCursor
                    : band >= 0     ? juce::MouseCursor::DraggingHandCursor
                                    : juce::MouseCursor::NormalCursor);
    requestRepaint();
}

void EqGraph::mouseExit (const juce::MouseEvent&)
{
    if (dragBand >= 0 || (hoverBand < 0 && hoverPart == hitNone))
        return;

    hoverBand = -1;
    hoverPart = hitNone;
    requestRepaint();
}

void EqGraph::mouseDown (const juce::MouseEvent& e)
{
    // A drag whose release never arrived ends before anything new starts.
    endDrag();

    const int part = hitHandle (e.position);
    if (part == hitLowerHandle || part == hitUpperHandle)
    {
        dragBand = selectedBand;
        dragPart = part;
        bandParams[dragBand].q->beginChangeGesture();
        requestRepaint();
        return;
    }

    const int band = nearestNode (e.position, kNodeRadius);
    if (band < 0)
        return;

    selectAndNotify (band);

    if (e.mods.isAltDown())
    {
        resetBand (band);
        return;
    }

    const auto& bp = bandParams[band];
    dragBand = band;
    dragPart = hitNode;
    dragFine = isFine (e.mods);
    lastMouse = e.position;
    dragFrequency = plainValue (*bp.freq);
    dragGain = plainValue (*bp.gain);
    grabOffset = nodeValuePosition (band) - e.position;
    bp.freq->beginChangeGesture();
    bp.gain->beginChangeGesture();
    requestRepaint();
}

void EqGraph::mouseDrag (const juce::MouseEvent& e)
{
    if (dragBand < 0)
        return;

    const auto& bp = bandParams[dragBand];

    if (dragPart == hitLowerHandle || dragPart == hitUpperHandle)
    {
        // Both handles set one symmetric width; the mouse's height is ignored.
        const float octaves = juce::jmax (std::abs (std::log2 (frequencyAtX (e.position.x) / plainValue (*bp.freq))), 0.02f);
        setPlainValue (*bp.q, clampToRange (*bp.q, 1.1f / (2.0f * octaves)));
        return;
    }

    const auto delta = e.position - lastMouse;
    lastMouse = e.position;

    if (! isFine (e.mods))
    {
        dragFine = false;
        dragNodeTo();
        return;
    }

    // A fifth of the octaves and decibels the mouse moved over; a shelf node
    // sits at half its gain, so its gain moves twice as far.
    dragFine = true;
    const float fine = ParameterBinding::fineFactor (e.mods);
    const float pixelsPerOctave = kAxisWidth / std::log2 (1000.0f);
    const float k = isShelf (dragBand) ? 2.0f : 1.0f;
    dragFrequency = clampToRange (*bp.freq, dragFrequency * std::pow (2.0f, fine * delta.x / pixelsPerOctave));
    dragGain = clampToRange (*bp.gain, dragGain - fine * k * delta.y / pixelsPerDb());
    setPlainValue (*bp.freq, dragFrequency);
    setPlainValue (*bp.gain, dragGain);

    // A later coarse move carries on from where the node now is.
    grabOffset = nodeValuePosition (dragBand) - e.position;
}

void EqGraph::dragNodeTo()
{
    if (dragBand < 0 || dragPart != hitNode)
        return;

    const auto& bp = bandParams[dragBand];
    const auto target = lastMouse + grabOffset;

    const float hz = clampToRange (*bp.freq, 20.0f * std::pow (1000.0f, juce::jlimit (0.0f, kAxisWidth, target.x) / kAxisWidth));
    float db = juce::jlimit (bottomDb, topDb, dbAtY (target.y));
    if (isShelf (dragBand))
        db *= 2.0f;
    db = clampToRange (*bp.gain, db);

    if (std::abs (hz - dragFrequency) > 1.0e-4f * dragFrequency)
    {
        setPlainValue (*bp.freq, hz);
        dragFrequency = hz;
    }

    if (std::abs (db - dragGain) > 1.0e-4f)
    {
        setPlainValue (*bp.gain, db);
        dragGain = db;
    }
}

void EqGraph::mouseUp (const juce::MouseEvent& e)
{
    if (dragBand < 0)
        return;

    endDrag();
    mouseMove (e);
    requestRepaint();
}

void EqGraph::endDrag()
{
    if (dragBand < 0)
        return;

    const auto& bp = bandParams[dragBand];
    if (dragPart == hitNode)
    {
        bp.freq->endChangeGesture();
        bp.gain->endChangeGesture();
    }
    else if (dragPart == hitLowerHandle || dragPart == hitUpperHandle)
    {
        bp.q->endChangeGesture();
    }

    dragBand = -1;
    dragPart = hitNone;
    dragFine = false;
    updateRangeTarget();
}

void EqGraph::resetBand (int band)
{
    const auto& bp = bandParams[band];
    resetToDefault (*bp.freq);
    resetToDefault (*bp.gain);
    resetToDefault (*bp.q);
}

void EqGraph::mouseDoubleClick (const juce::MouseEvent& e)
{
    const int band = nearestNode (e.position, kNodeRadius);
    if (band < 0 || e.mods.isAltDown())
        return;

    auto& gain = *bandParams[band].gain;

    if (dragBand == band && dragPart == hitNode)
    {
        // Inside the drag's own gesture; the drag goes on from 0 dB.
        dragGain = 0.0f;
        setPlainValue (gain, 0.0f);
        grabOffset = nodeValuePosition (band) - lastMouse;
        return;
    }

    gain.beginChangeGesture();
    setPlainValue (gain, 0.0f);
    gain.endChangeGesture();
}

void EqGraph::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const int band = dragBand >= 0 ? dragBand
                   : hoverBand >= 0 ? hoverBand
                                    : nearestNode (e.position, kWheelRadius);
    if (band < 0)
        return;

    // The editor's wheel law; 0 when the event is too small to count.
    const float steps = ParameterBinding::wheelSteps (wheel);
    if (steps == 0.0f)
        return;

    // A wheel step during a width drag of the same band joins its gesture.
    auto& q = *bandParams[band].q;
    const bool joinsDrag = dragBand == band && (dragPart == hitLowerHandle || dragPart == hitUpperHandle);

    if (! joinsDrag)
        q.beginChangeGesture();
    // A quarter octave of Q per step, a twentieth with fine.
    setPlainValue (q, clampToRange (q, plainValue (q) * std::pow (2.0f, steps * 0.25f * ParameterBinding::fineFactor (e.mods))));
    if (! joinsDrag)
        q.endChangeGesture();

    hoverBand = band;
    requestRepaint();
}

//==============================================================================
void EqGraph::drawReadout (juce::Graphics& g)
{
    const int band = dragBand >= 0 ? dragBand : hoverBand;
    if (band < 0)
        return;

    const auto& bp = bandParams[band];
    const auto node = nodePosition (band);
    const auto colour = theme::bandColour (band);

    const float bx = juce::jlimit (6.0f, 978.0f, node.x - 92.0f);
    const bool below = node.y - 92.0f < 4.0f;
    const float by = below ? node.y + 34.0f : node.y - 92.0f;

    const float l = juce::jlimit (bx + 16.0f, bx + 168.0f, node.x);
    const float base = below ? by + 0.5f : by + 57.5f;
    const float tip = below ? by - 10.0f : by + 68.0f;

    bubble.clear();
    bubble.addRoundedRectangle (bx, by, 184.0f, 58.0f, 12.0f);
    bubble.addTriangle (l - 8.0f, base, l, tip, l + 8.0f, base);
    g.setColour (juce::Colour (0xf20e1028));
    g.fillPath (bubble);
    g.setColour (colour.withAlpha ((juce::uint8) 0xb2));
    g.strokePath (bubble, juce::PathStrokeType (1.0f));

    const float gain = plainValue (*bp.gain);
    g.setFont (valueFont);
    g.setColour (juce::Colours::white);
    g.drawText (formatFrequency (plainValue (*bp.freq)), juce::Rectangle<float> (bx + 14.0f, by + 10.0f, 100.0f, 18.0f),
                juce::Justification::centredLeft, false);
    g.setColour (gain > 0.0f ? theme::heatColour (0.55f) : theme::textSoft);
    g.drawText (formatSigned (gain, 1) + " dB", juce::Rectangle<float> (bx + 70.0f, by + 10.0f, 100.0f, 18.0f),
                juce::Justification::centredRight, false);

    const int type = juce::jlimit (0, (int) params::saturationTypes.size() - 1, juce::roundToInt (plainValue (*bp.type)));
    g.setFont (detailFont);
    g.setColour (theme::textMuted);
    g.drawText ("Q " + formatFixed (plainValue (*bp.q), 2) + juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 "))
                    + params::saturationTypes[(size_t) type].name,
                juce::Rectangle<float> (bx + 14.0f, by + 34.0f, 110.0f, 15.0f), juce::Justification::centredLeft, false);

    // The hint lights up while a fine drag is under way.
    static const juce::String hint ("fine 0.1 dB");
    const float w = hintWidth;
    const auto hintColour = dragBand >= 0 && dragPart == hitNode && dragFine ? juce::Colours::white : theme::cyan;
    g.setColour (hintColour);
    g.drawText (hint, juce::Rectangle<float> (bx + 168.0f - w - 2.0f, by + 34.0f, w + 2.0f, 15.0f),
                juce::Justification::centredRight, false);
    drawArrowGlyph (g, { bx + 158.0f - w, by + 41.5f }, 9.0f, hintColour);
}

} // namespace velmora::ui
