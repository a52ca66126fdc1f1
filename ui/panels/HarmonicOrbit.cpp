/*
 * Draws a panel with four petals for the harmonics of one band, plus its even/odd balance and
 * distortion, and folds it to a small bar on a click. setData is the gate for new measurements: it
 * drops changes too small to see, and otherwise stores the values, rebuilds the petal paths and
 * asks for a repaint. Painting has two tiers: a still image cached under stillKey holds the frame,
 * captions and button, and the expanded form copies it to a canvas and draws the petals and
 * readouts on top. Whatever the still image shows must therefore be part of that key. Hit testing,
 * hover and painting follow the same collapsed flag.
 */
#include "ui/panels/HarmonicOrbit.h"

#include "plugin/Parameters.h"
#include "ui/Theme.h"
#include "ui/controls/KeyboardFocus.h"
#include "ui/controls/ReadoutFormat.h"

#include <cmath>

namespace velmora::ui
{

namespace
{
    // Largest change that setData may ignore, on a 0..1 scale. For a petal it means 0.004 * 30 =
    // 0.12 px of length, or 0.004 * 56 = about 0.22 dB.
    constexpr float kTolerance = 0.004f;
    const juce::Point<float> orbitCentre { 60.0f, 80.0f };

    const juce::Colour panelFill { 0xe60a0b1e };
    const juce::Colour ringColour { 0xffa0aaff };

    // The reactive zone of the expanded form: its button grown by 4 px.
    const juce::Rectangle<float> expandedReactiveZone { 196.0f, 2.0f, 38.0f, 30.0f };

    // Angles in radians, clockwise on screen from the positive x axis.
    juce::Point<float> polarPoint (juce::Point<float> centre, float angle, float radius)
    {
        return { centre.x + radius * std::cos (angle), centre.y + radius * std::sin (angle) };
    }

    // A band that is off never has a signal. For one that is on, either a distortion above 0.005 %
    // or a tiny sum of harmonics is enough, so petals can show while the readout is still dim.
    bool showsSignal (bool on, const BandDisplay& d)
    {
        const float sum = d.harmonics[0] + d.harmonics[1] + d.harmonics[2] + d.harmonics[3];
        return on && (d.thd > 0.005f || sum > 0.00001f);
    }

    // The distortion readout: 0 for a band that is off, never below 0.
    float shownThd (bool on, const BandDisplay& d)
    {
        return on ? juce::jmax (d.thd, 0.0f) : 0.0f;
    }

    // What the distortion readout shows, as a number (equal keys, equal
    // texts): whole percent from 10 %, else tenths rounded as the text is.
    int thdReadoutKey (float v)
    {
        // Whole percents get negative keys to stay apart from the tenths: 12.4 gives -13 and 1.2
        // gives 12. Without the sign, "12%" and "1.2%" would share a key.
        if (v >= 10.0f)
            return -1 - juce::roundToInt (v);
        return (int) std::floor ((double) v * 10.0 + 0.5);
    }

    // The even share that the percentages show, or -1 for the dashes.
    int balanceReadoutKey (bool on, const BandDisplay& d)
    {
        return showsSignal (on, d) ? juce::roundToInt (juce::jlimit (0.0f, 1.0f, d.evenOdd) * 100.0f) : -1;
    }

    juce::String percentText (float v)
    {
        // The switch at 10 has to match the one in thdReadoutKey, because the finished texts are
        // looked up by that key.
        return (v >= 10.0f ? juce::String (juce::roundToInt (v)) : formatFixed (v, 1)) + "%";
    }

    const juce::String& enDash()
    {
        static const juce::String dash = juce::String::charToString ((juce::juce_wchar) 0x2013);
        return dash;
    }

    // The limit itself counts as near. A NaN on either side compares false and so counts as a
    // change.
    bool near (float a, float b) { return std::abs (a - b) <= kTolerance; }
}

// The dash texts are laid out with percentFont, so that font has to be declared before them in the
// class: members are initialised in order of declaration, not in the order of this list.
HarmonicOrbit::HarmonicOrbit()
    : numberFont (theme::makeFont (11.0f, 3)),
      percentFont (theme::monoFont (12.0f, true)),
      thdFont (theme::monoFont (17.0f, true)),
      dashLeft (enDash(), percentFont, { 124.0f, 86.0f, 50.0f, 14.0f }, juce::Justification::centredLeft),
      dashRight (enDash(), percentFont, { 178.0f, 86.0f, 50.0f, 14.0f }, juce::Justification::centredRight)
{
    refuseKeyboardFocus (*this);
    setTooltip ("Harmonics H2 to H5 of the selected band, measured relative to its fundamental");

    // Two dashed inner rings: dashes of 2 px with gaps of 3 px, 1 px wide.
    const float dashes[] { 2.0f, 3.0f };
    for (const float radius : { 22.0f, 34.0f })
    {
        juce::Path ring, dashed;
        ring.addEllipse (orbitCentre.x - radius, orbitCentre.y - radius, 2.0f * radius, 2.0f * radius);
        // The result is the outline of the dashes as a shape, which is why paintStill fills this
        // path instead of stroking it. Doing it here keeps the dashing out of every repaint.
        juce::PathStrokeType (1.0f).createDashedStroke (dashed, ring, dashes, 2);
        dashedRings.addPath (dashed);
    }

    // setData returns early when the first data match the defaults, so without this call the
    // petals would still be empty paths at the first paint.
    rebuildPetals();
}

// Reads bandOn and display, so it has to run after either changes. Without a signal every petal
// gets level 0 and keeps its shortest length.
void HarmonicOrbit::rebuildPetals()
{
    const bool signal = hasSignal();
    for (int k = 0; k < 4; ++k)
        makePetal (petals[k], orbitCentre, k, signal ? petalLevel (display.harmonics[k]) : 0.0f);
}

//==============================================================================
float HarmonicOrbit::petalLevel (float ratio)
{
    // Written as a negated comparison so that NaN ends here too, along with zero and negative
    // ratios that have no usable logarithm.
    if (! (ratio > 0.000001f))
        return 0.0f;
    // Maps -60 dB to 0 and -4 dB to 1. A ratio of 0.1 is -20 dB, which gives 40 / 56 = 0.71.
    return juce::jlimit (0.0f, 1.0f, (20.0f * std::log10 (ratio) + 60.0f) / 56.0f);
}

bool HarmonicOrbit::hasSignal() const
{
    return showsSignal (bandOn, display);
}

juce::Rectangle<float> HarmonicOrbit::getButtonBounds() const
{
    // The collapsed button hangs on the right edge and so needs the width that belongs to the
    // collapsed form; the expanded one has a fixed place.
    if (collapsed)
        return { (float) getWidth() - 32.0f, 6.0f, 26.0f, 22.0f };
    return { 200.0f, 6.0f, 30.0f, 22.0f };
}

bool HarmonicOrbit::inReactiveZone (juce::Point<float> position) const
{
    return collapsed || expandedReactiveZone.contains (position);
}

//==============================================================================
void HarmonicOrbit::setData (int newBand, int newType, bool newOn, const BandDisplay& newDisplay)
{
    // Distortion is in percent and is scaled down by ten, so it may move by 0.04 % before the
    // tolerance is passed.
    bool same = newBand == band && newType == type && newOn == bandOn
             && near (newDisplay.evenOdd, display.evenOdd)
             && near (newDisplay.thd * 0.1f, display.thd * 0.1f)
             && near (newDisplay.heat, display.heat);

    // Compares petal levels, not raw ratios: going from 0.001 to 0.003 is within the tolerance as
    // a ratio, yet lengthens the petal by about 5 px.
    for (int k = 0; k < 4 && same; ++k)
        same = near (petalLevel (newDisplay.harmonics[k]), petalLevel (display.harmonics[k]));

    // A signal that appears or goes changes the bar, the percentages and the
    // petal colours, the readout changes colour at 0.005 %, and a readout
    // text can change by one digit, even when every value moved less than
    // its tolerance: otherwise a steady band could keep a stale digit.
    same = same && showsSignal (newOn, newDisplay) == hasSignal()
                && (shownThd (newOn, newDisplay) > 0.005f) == (shownThd (bandOn, display) > 0.005f)
                && thdReadoutKey (shownThd (newOn, newDisplay)) == thdReadoutKey (shownThd (bandOn, display))
                && balanceReadoutKey (newOn, newDisplay) == balanceReadoutKey (bandOn, display);

    // The stored values stay as they were last accepted, so a slow drift adds up against them
    // until it passes the tolerance.
    if (same)
        return;

    band = newBand;
    type = newType;
    bandOn = newOn;
    display = newDisplay;
    rebuildPetals();

    if (! collapsed)
        repaint();
}

// Does not call onCollapsedChanged; mouseDown does that, so a change made from code stays silent.
void HarmonicOrbit::setCollapsed (bool shouldBeCollapsed)
{
    if (shouldBeCollapsed == collapsed)
        return;

    // Set before the bounds, since the hit zone and the button's place depend on it. The top left
    // corner stays where it is.
    collapsed = shouldBeCollapsed;
    setBounds (getX(), getY(),
               collapsed ? kCollapsedWidth : kExpandedWidth,
               collapsed ? kCollapsedHeight : kExpandedHeight);
    repaint();
}

//==============================================================================
bool HarmonicOrbit::hitTest (int x, int y)
{
    // Outside the zone the expanded panel takes no mouse events, and they go to whatever lies
    // behind it.
    return inReactiveZone ({ (float) x, (float) y });
}

void HarmonicOrbit::mouseMove (const juce::MouseEvent& event)
{
    const bool inside = inReactiveZone (event.position);
    // Only crossing the edge of the zone costs a repaint, not every movement inside it.
    if (inside == buttonHover)
        return;

    buttonHover = inside;
    setMouseCursor (inside ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void HarmonicOrbit::mouseExit (const juce::MouseEvent&)
{
    if (! buttonHover)
        return;

    buttonHover = false;
    repaint();
}

void HarmonicOrbit::mouseDown (const juce::MouseEvent& event)
{
    // Expanded, only the button with its 4 px margin reacts; collapsed, a click anywhere opens the
    // panel.
    if (! collapsed && ! getButtonBounds().expanded (4.0f).contains (event.position))
        return;

    setCollapsed (! collapsed);
    // Runs after the flag and the bounds have changed, so the listener gets the new state and can
    // lay out around the new size.
    if (onCollapsedChanged)
        onCollapsedChanged (collapsed);
}

juce::String HarmonicOrbit::getTooltip()
{
    return getTooltipAt (getMouseXYRelative());
}

juce::String HarmonicOrbit::getTooltipAt (juce::Point<int> position)
{
    if (! collapsed && position.x >= 120 && position.y >= 106)
        return "Distortion of this band's boost";
    return SettableTooltipClient::getTooltip();
}

//==============================================================================
void HarmonicOrbit::makePetal (juce::Path& petal, juce::Point<float> centre, int k, float level)
{
    // Quarter turns starting at the top: k = 0 gives -90 degrees, k = 1 gives 0, which points
    // right.
    const float angle = (float) k * juce::MathConstants<float>::halfPi - juce::MathConstants<float>::halfPi;
    // From 17 px at level 0 to 47 px at level 1, just past the outer ring's radius of 46.
    const float length = 17.0f + 30.0f * level;

    petal.clear();
    petal.startNewSubPath (polarPoint (centre, angle - 0.42f, 12.0f));
    // Two mirrored curves meet at the tip. Their control points sit at 85 % of the length and
    // slightly inside the base's angle, which keeps the petal wide until near its end.
    petal.quadraticTo (polarPoint (centre, angle - 0.336f, 0.85f * length), polarPoint (centre, angle, length));
    petal.quadraticTo (polarPoint (centre, angle + 0.336f, 0.85f * length), polarPoint (centre, angle + 0.42f, 12.0f));
    petal.closeSubPath();
}

juce::int64 HarmonicOrbit::stillKey() const noexcept
{
    // Bit 0 is the hover, bit 1 the form, bits 2 to 7 the band and the rest the type, so bands 0
    // to 63 stay distinct. Hovered, expanded, band 3 and type 2 give 1 + 12 + 512 = 525. Anything
    // new that the still image reads must be added, or an outdated image stays on show.
    return (buttonHover ? 1 : 0) | (collapsed ? 2 : 0) | ((juce::int64) band << 2) | ((juce::int64) type << 8);
}

void HarmonicOrbit::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds();
    if (collapsed)
    {
        still.draw (g, area, stillKey(), [this] (juce::Graphics& layer) { paintCollapsed (layer); });
        return;
    }

    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    canvas.setSize (getWidth(), getHeight(), scale);
    // The still image goes in first, since the petals and readouts are drawn over it.
    canvas.copyFrom (still.get (area, scale, stillKey(), [this] (juce::Graphics& layer) { paintStill (layer); }));
    drawOrbit (orbitCentre);
    paintDetails();
    canvas.draw (g);
}

// Serves both forms: the collapsed one stops after the button, and paintCollapsed then adds its
// own dot and title.
void HarmonicOrbit::paintStill (juce::Graphics& g) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const float corner = collapsed ? 12.0f : 14.0f;

    g.setColour (panelFill);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);
    g.setColour (theme::accent.withAlpha ((juce::uint8) 41));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), corner, 1.0f);

    // Collapse button: a minus when expanded, a plus when collapsed.
    const auto button = getButtonBounds();
    const float bx = button.getX(), bw = button.getWidth();
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (buttonHover ? 26 : 13)));
    g.fillRoundedRectangle (button, 7.0f);
    g.setColour (theme::accent.withAlpha ((juce::uint8) (buttonHover ? 89 : 51)));
    g.drawRoundedRectangle (bx + 0.5f, 6.5f, juce::jmax (bw - 1.0f, 0.0f), 21.0f, 7.0f, 1.0f);

    const float cx = bx + bw * 0.5f;
    g.setColour (buttonHover ? theme::text : theme::textMuted);
    g.fillRoundedRectangle (cx - 6.0f, 16.0f, 12.0f, 2.0f, 1.0f);
    if (collapsed)
    {
        // Crosses the bar above at the same centre, y = 17, and so turns the minus into a plus.
        g.fillRoundedRectangle (cx - 1.0f, 11.0f, 2.0f, 12.0f, 1.0f);
        return;
    }

    theme::drawCaption (g, "HARMONIC ORBIT", { 12.0f, 9.0f, 180.0f, 14.0f }, theme::textSoft, 10.5f,
                        juce::Justification::centredLeft, 0.14f);

    // Two dashed inner rings and a plain outer one.
    g.setColour (ringColour.withAlpha ((juce::uint8) 20));
    g.fillPath (dashedRings);
    g.setColour (ringColour.withAlpha ((juce::uint8) 41));
    g.drawEllipse (orbitCentre.x - 46.0f, orbitCentre.y - 46.0f, 92.0f, 92.0f, 1.0f);

    // Clamped because it indexes the table of type names below; an out-of-range type shows the
    // first or last name.
    const int typeIndex = juce::jlimit (0, (int) params::saturationTypes.size() - 1, type);
    g.setFont (theme::makeFont (12.0f, 1));
    g.setColour (theme::textMuted);
    g.drawText ("Band " + juce::String (band + 1) + juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 "))
                    + params::saturationTypes[(size_t) typeIndex].name,
                juce::Rectangle<float> (124.0f, 34.0f, 114.0f, 16.0f), juce::Justification::centredLeft, false);

    theme::drawCaption (g, "EVEN / ODD", { 124.0f, 58.0f, 104.0f, 12.0f }, theme::textDim, 10.0f,
                        juce::Justification::centredLeft, 0.12f);
    theme::drawCaption (g, "BAND THD", { 124.0f, 114.0f, 70.0f, 12.0f }, theme::textDim, 10.0f,
                        juce::Justification::centredLeft, 0.12f);
}

void HarmonicOrbit::paintCollapsed (juce::Graphics& g) const
{
    paintStill (g);
    g.setColour (theme::bandColour (band));
    g.fillEllipse (12.0f, (float) getHeight() * 0.5f - 4.0f, 8.0f, 8.0f);
    theme::drawCaption (g, "HARMONIC ORBIT", { 26.0f, 0.0f, 120.0f, (float) getHeight() }, theme::textSoft, 10.5f,
                        juce::Justification::centredLeft, 0.14f);
}

void HarmonicOrbit::paintDetails()
{
    if (hasSignal())
    {
        const float balance = juce::jlimit (0.0f, 1.0f, display.evenOdd);
        const float even = 104.0f * balance;
        // Bar widths share 104 px with a 2 px gap: a balance of 0.75 gives 78 + 2 + 24. At 1 the
        // odd part comes out at -2, and the width checks below skip it.
        const float odd = 102.0f - even;

        if (even > 0.5f)
            canvas.fillRoundedRectangle ({ 124.0f, 74.0f, even, 7.0f }, 3.5f, theme::amber);
        if (odd > 0.5f)
            canvas.fillRoundedRectangle ({ 124.0f + even + 2.0f, 74.0f, odd, 7.0f }, 3.5f, theme::lightBlue);

        const int evenPercent = juce::roundToInt (balance * 100.0f);
        canvas.drawText (evenTexts.get (evenPercent, [&]
        {
            return TextRun (juce::String (evenPercent) + "%", percentFont, { 124.0f, 86.0f, 50.0f, 14.0f },
                            juce::Justification::centredLeft);
        }), theme::warm);
        // Keyed by the even percentage as well, which fixes the odd one: 76 always goes with 24,
        // so the pair adds up to 100.
        canvas.drawText (oddTexts.get (evenPercent, [&]
        {
            return TextRun (juce::String (100 - evenPercent) + "%", percentFont, { 178.0f, 86.0f, 50.0f, 14.0f },
                            juce::Justification::centredRight);
        }), theme::skyBlue);
    }
    else
    {
        canvas.fillRoundedRectangle ({ 124.0f, 74.0f, 104.0f, 7.0f }, 3.5f, theme::well);
        canvas.drawText (dashLeft, theme::textDim);
        canvas.drawText (dashRight, theme::textDim);
    }

    // Text, key and colour all start from this one value, so a band that is off reads as a dim
    // zero whatever was last measured.
    const float value = shownThd (bandOn, display);
    canvas.drawText (thdTexts.get (thdReadoutKey (value), [&]
    {
        return TextRun (percentText (value), thdFont, { 154.0f, 109.0f, 74.0f, 20.0f }, juce::Justification::centredRight);
    }), value > 0.005f ? theme::heatColour (juce::jmax (display.heat, 0.3f)) : theme::textDim);
}

// The petals were built around orbitCentre and the number texts are keyed by band alone, so the
// centre passed in has to be that same point.
void HarmonicOrbit::drawOrbit (juce::Point<float> centre)
{
    const float cx = centre.x, cy = centre.y;

    // Petals: H2 up, H3 right, H4 down, H5 left.
    const bool signal = hasSignal();
    const juce::PathStrokeType glowStroke (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const juce::PathStrokeType outlineStroke (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    for (int k = 0; k < 4; ++k)
    {
        const float level = signal ? petalLevel (display.harmonics[k]) : 0.0f;
        const auto& petal = petals[k];
        // The band's heat sets the hue and a long petal adds up to 0.2: heat 0.5 with level 0.7
        // gives 0.64. The lower limit keeps a cold band's petals tinted.
        const auto base = signal ? theme::heatColour (juce::jlimit (0.12f, 1.0f, 0.2f * level + display.heat))
                                 : theme::accent;
        if (signal)
            canvas.strokePath (petal, glowStroke, base.withAlpha ((juce::uint8) 46));

        canvas.fillPath (petal, base.withAlpha ((juce::uint8) (signal ? 153 : 31)));
        canvas.strokePath (petal, outlineStroke, signal ? base : base.withAlpha ((juce::uint8) 102));
    }

    // Core glow, brighter while the band is on.
    const auto bandColour = theme::bandColour (band);
    const auto coreAlpha = (juce::uint8) (bandOn ? 230 : 77);
    const float radius = 13.0f + 6.0f * juce::jlimit (0.0f, 1.0f, display.heat);
    juce::ColourGradient glow (juce::Colours::white.withAlpha (coreAlpha), cx, cy,
                               bandColour.withAlpha ((juce::uint8) 0), cx + radius, cy, true);
    // Holds full strength up to 35 % of the radius before fading out. The disc drawn next covers
    // the middle, so what remains visible is a halo that widens with the heat.
    glow.addColour (0.35, bandColour.withAlpha (coreAlpha));
    canvas.fillEllipse ({ cx - radius, cy - radius, 2.0f * radius, 2.0f * radius }, glow);

    canvas.fillEllipse ({ cx - 10.0f, cy - 10.0f, 20.0f, 20.0f }, theme::surface);
    canvas.drawEllipse ({ cx - 10.0f, cy - 10.0f, 20.0f, 20.0f }, 2.0f, bandColour);

    canvas.drawText (numbers.get (band, [&]
    {
        return TextRun (juce::String (band + 1), numberFont, { cx - 10.0f, cy - 9.5f, 20.0f, 20.0f },
                        juce::Justification::centred);
    }), juce::Colours::white);
}

} // namespace velmora::ui
