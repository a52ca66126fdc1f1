/*
 * Computes and draws the equaliser graph: band curves, their combined response, the nodes and the
 * layers they are painted in. tick is the driver: it looks for changed parameters, rebuilds the
 * curves, eases the dB range, updates the moving parts and asks for a repaint if something moved.
 * topDb and bottomDb are the shared vertical scale; the paths are stored in pixels, so a change of
 * either needs rebuildPaths before the next paint. paint draws everything directly or puts it
 * together from cached layers, each redrawn when the inputs it was drawn from differ.
 */
#include "ui/graph/EqGraph.h"

#include "dsp/HarmonicEngine.h"
#include "plugin/Parameters.h"
#include "plugin/VelmoraProcessor.h"
#include "ui/Theme.h"
#include "ui/controls/KeyboardFocus.h"
#include "ui/graph/DashedLine.h"
#include "ui/graph/HeatDisplay.h"
#include "ui/graph/PlainValue.h"

#include <array>
#include <cmath>

namespace velmora::ui
{

namespace
{
    constexpr double kPi = 3.14159265358979323846;

    constexpr float kHandleReach = 8.0f;

    // Curves may run a little past the plot before they are cut off.
    constexpr float kCurveTop = 20.0f, kCurveBottom = 348.0f;

    const juce::Colour gridColour { 0xffa0aaff };

    // Axis x of curve point k: two pixels apart, the last two both at the edge.
    float curvePointX (int k)
    {
        // The width 1168 appears again in rebuildCurves, which turns this x back into a frequency;
        // the two must stay equal.
        return (float) juce::jmin (2 * k, 1168);
    }

    // "+18" .. "0" .. "-12", made once.
    const juce::String& dbLabel (int db)
    {
        static const auto labels = []
        {
            std::array<juce::String, 31> texts;
            // Index i stands for i - 12 dB: 0 is "-12", 12 is "0" and 30 is "+18". juce::String
            // writes the minus sign itself, so the plus alone is added.
            for (int i = 0; i < 31; ++i)
                texts[(size_t) i] = i > 12 ? "+" + juce::String (i - 12) : juce::String (i - 12);
            return texts;
        }();
        return labels[(size_t) juce::jlimit (0, 30, db + 12)];
    }
}

//==============================================================================
double EqGraph::Biquad::magnitudeDb (double w) const
{
    const double c1 = std::cos (w), s1 = std::sin (w);
    const double c2 = std::cos (2.0 * w), s2 = std::sin (2.0 * w);

    // Numerator and denominator at the angle w, split into real and imaginary parts. The imaginary
    // parts carry the opposite sign to response, which does not matter once they are squared.
    const double numRe = b0 + b1 * c1 + b2 * c2, numIm = b1 * s1 + b2 * s2;
    const double denRe = 1.0 + a1 * c1 + a2 * c2, denIm = a1 * s1 + a2 * s2;
    const double num = numRe * numRe + numIm * numIm;
    const double den = denRe * denRe + denIm * denIm;
    // Both limits keep the division and the logarithm defined; a complete null reads as -240 dB.
    return 10.0 * std::log10 (juce::jmax (num / juce::jmax (den, 1.0e-24), 1.0e-24));
}

std::complex<double> EqGraph::Biquad::response (double w) const
{
    // Keeps the phase that magnitudeDb throws away; rebuildCurves needs it to add bands together.
    const std::complex<double> z1 = std::polar (1.0, -w), z2 = z1 * z1;
    return (b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2);
}

//==============================================================================
EqGraph::EqGraph (VelmoraProcessor& p) : processor (p)
{
    refuseKeyboardFocus (*this);
    auto& store = processor.apvts;

    for (int band = 0; band < kNumBands; ++band)
    {
        auto& bp = bandParams[band];
        // slots and fields are matched by position, so both lists must keep the same order and the
        // loop below their length.
        juce::RangedAudioParameter** slots[] { &bp.on, &bp.freq, &bp.gain, &bp.q, &bp.type, &bp.channel };
        const char* fields[] { params::field::on, params::field::freq, params::field::gain,
                               params::field::q, params::field::type, params::field::channel };

        for (int i = 0; i < 6; ++i)
        {
            *slots[i] = store.getParameter (params::bandId (band, fields[i]));
            jassert (*slots[i] != nullptr);
            // The position in this list is also the index into watchedValues and into the values
            // of LayerInputs, so both need room for six entries per band plus the drive mode.
            watchedParams.push_back (*slots[i]);
        }
    }

    driveModeParam = store.getParameter (params::id::driveMode);
    // The two air amounts are looked up but not watched, so a change to them does not rebuild the
    // curves.
    airMidParam = store.getParameter (params::id::airMid);
    airHighParam = store.getParameter (params::id::airHigh);
    watchedParams.push_back (driveModeParam);

    // Normalised values lie in 0..1, so -1 makes the first checkParameters see each parameter as
    // changed.
    watchedValues.assign ((size_t) kNumWatched, -1.0f);
    heatCurve.assign ((size_t) kNumHeatPoints, 0.0f);
    spectrumPoints.reserve (512);

    // A path stores three floats for each point, its marker and x and y. The fill has two points
    // more than the curve and a closing marker, so this room is enough and later rebuilds need not
    // allocate.
    for (auto& path : bandFill)
        path.preallocateSpace (3 * (kNumCurvePoints + 3));
    for (auto& path : bandLine)
        path.preallocateSpace (3 * kNumCurvePoints + 1);
    totalLine.preallocateSpace (3 * kNumCurvePoints + 1);

    // Built once around the origin and moved into place by a translation for each handle.
    diamondShape.addRectangle (-5.0f, -5.0f, 10.0f, 10.0f);
    diamondShape.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi / 4.0f));

    axisFont = theme::makeFont (11.0f);
    nodeFont = theme::makeFont (11.5f, 3);
    valueFont = theme::monoFont (14.0f, true);
    detailFont = theme::makeFont (11.0f);
    // Measured with the size and spacing drawGrid uses for the title; the subtitle is placed from
    // this width, so the two must change together.
    titleWidth = theme::makeFont (10.5f, 2, 0.16f).getStringWidthFloat ("EQ");
    hintWidth = detailFont.getStringWidthFloat ("fine 0.1 dB");

    // Promises that paint covers every pixel. drawBackdrop fills the whole rectangle first, which
    // keeps that promise.
    setOpaque (true);
    // Cached, every paint is one picture of exactly the view's size, so the
    // renderer need not clip to the bounds first; drawn directly, the paint
    // clips itself.
    setPaintingIsUnclipped (true);

    // Must come before rebuildCurves, which reads the sample rate stored here.
    checkParameters();
    rebuildCurves();
}

EqGraph::~EqGraph()
{
    // A drag still open when the editor closes must not leave the host
    // waiting for the end of its gestures.
    endDrag();
}

void EqGraph::setLayerCaching (bool shouldCache)
{
    // The layers keep what they were drawn from, so a cache switched back on
    // redraws only what has changed meanwhile.
    layerCaching = shouldCache;
    repaint();
}

void EqGraph::requestRepaint()
{
    // Counts requests, not paints; several requests may end in one paint.
    ++repaintRequests;
    repaint();
}

//==============================================================================
float EqGraph::xForFrequency (float hz)
{
    // Equal frequency ratios take equal widths: 20 Hz is at 0, 2 kHz at two thirds and 20 kHz at
    // the full width. The limits keep the logarithm away from 0 and the result on the axis.
    return kAxisWidth * std::log (juce::jlimit (20.0f, 20000.0f, hz) / 20.0f) / std::log (1000.0f);
}

float EqGraph::frequencyAtX (float x)
{
    // Undoes xForFrequency, but without limits: an x outside the axis gives a frequency outside 20
    // Hz..20 kHz.
    return 20.0f * std::pow (1000.0f, x / kAxisWidth);
}

float EqGraph::pixelsPerDb() const
{
    // The range counts as at least 1 dB, so dbAtY never divides by an endless scale.
    return kPlotHeight / juce::jmax (topDb - bottomDb, 1.0f);
}

float EqGraph::yForDb (float db) const
{
    // y grows downwards, so topDb lies at kPlotTop and lower gains lie further down.
    return kPlotTop + (topDb - db) * pixelsPerDb();
}

float EqGraph::dbAtY (float y) const
{
    return topDb - (y - kPlotTop) / pixelsPerDb();
}

juce::Point<float> EqGraph::nodeValuePosition (int band) const
{
    const auto& bp = bandParams[band];
    const float gain = plainValue (*bp.gain);

    // A shelf reaches its full gain only far from its corner; its node sits
    // at half the gain, where the corner is.
    return { xForFrequency (plainValue (*bp.freq)), yForDb (isShelf (band) ? gain * 0.5f : gain) };
}

juce::Point<float> EqGraph::nodePosition (int band) const
{
    const auto value = nodeValuePosition (band);
    // Limited for display alone; nodeValuePosition keeps the true place, which may lie outside the
    // plot while the range is still opening.
    return { juce::jlimit (kNodeReach, kAxisWidth - kNodeReach, value.x),
             juce::jlimit (kPlotTop, kPlotBottom, value.y) };
}

float EqGraph::handleOffset (int band) const
{
    // Distance of a handle from its node in octaves, smaller for a higher q: 0.55 gives 1 octave,
    // and anything below 0.1 stops at 5.5 octaves.
    return 1.1f / (2.0f * juce::jmax (plainValue (*bandParams[band].q), 0.1f));
}

juce::Point<float> EqGraph::handlePosition (int band, bool upper) const
{
    const auto node = nodePosition (band);
    const float offset = handleOffset (band) * (upper ? 1.0f : -1.0f);
    // Starts from the band's real frequency, not from the node's limited x. At 1 kHz with q 0.55
    // the handles stand at 500 Hz and 2 kHz.
    const float hz = plainValue (*bandParams[band].freq) * std::pow (2.0f, offset);
    // Kept far enough inside that the whole diamond (half-diagonal 7.1 plus
    // its stroke) shows.
    return { juce::jlimit (kHandleReach, kAxisWidth - kHandleReach, xForFrequency (hz)), node.y };
}

bool EqGraph::isBandOn (int band) const
{
    return bandParams[band].on->getValue() > 0.5f;
}

bool EqGraph::isShelf (int band) const
{
    // The shape follows from the band's index; the band's type parameter is not asked.
    return dsp::filterShapeForBand (band) != (int) dsp::FilterShape::Bell;
}

//==============================================================================
bool EqGraph::checkParameters()
{
    bool changed = false;

    // Runs through the whole list even after a change is found. Stopping early would leave the
    // other new values to be reported on later ticks, with a rebuild for each.
    for (size_t i = 0; i < watchedParams.size(); ++i)
    {
        const float value = watchedParams[i]->getValue();
        if (std::abs (value - watchedValues[i]) > 1.0e-7f)
        {
            watchedValues[i] = value;
            changed = true;
        }
    }

    const double sampleRate = processor.sampleRate.load();
    // A new sample rate moves the curves even when no parameter has changed, so it counts as a
    // change by itself.
    if (std::abs (sampleRate - watchedSampleRate) > 0.5)
    {
        watchedSampleRate = sampleRate;
        return true;
    }

    return changed;
}

EqGraph::Biquad EqGraph::makeBiquad (int band, double sampleRate) const
{
    // Written as a negated test so that a NaN also falls back to 48 kHz.
    if (! (sampleRate > 0.0))
        sampleRate = 48000.0;

    const auto& bp = bandParams[band];
    double f = plainValue (*bp.freq);
    // Keeps the corner below half the sample rate, where the filter formulas stop being usable: at
    // 44.1 kHz the highest corner is 21609 Hz.
    f = f < 10.0 ? 10.0 : juce::jmin (f, 0.49 * sampleRate);
    const double q = juce::jmax ((double) plainValue (*bp.q), 0.05);
    // The square root of the linear gain, hence 40 and not 20. Boosted parts of the numerator and
    // cut parts of the denominator each give one factor A: for +12 dB A is about 2, and A squared
    // about 4, which is 12 dB again.
    const double A = std::pow (10.0, (double) plainValue (*bp.gain) / 40.0);

    const double w0 = 2.0 * kPi * f / sampleRate;
    const double c = std::cos (w0), s = std::sin (w0);
    const double alpha = s / (2.0 * q);
    // Used by both shelves; the bell needs alpha alone.
    const double shelfTerm = 2.0 * std::sqrt (A) * alpha;

    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;

    switch (dsp::filterShapeForBand (band))
    {
        case (int) dsp::FilterShape::LowShelf:
            b0 = A * ((A + 1.0) - (A - 1.0) * c + shelfTerm);
            b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * c);
            b2 = A * ((A + 1.0) - (A - 1.0) * c - shelfTerm);
            a0 = (A + 1.0) + (A - 1.0) * c + shelfTerm;
            a1 = -2.0 * ((A - 1.0) + (A + 1.0) * c);
            a2 = (A + 1.0) + (A - 1.0) * c - shelfTerm;
            break;

        case (int) dsp::FilterShape::Bell:
            b0 = 1.0 + alpha * A;
            b1 = -2.0 * c;
            b2 = 1.0 - alpha * A;
            a0 = 1.0 + alpha / A;
            a1 = -2.0 * c;
            a2 = 1.0 - alpha / A;
            break;

        case (int) dsp::FilterShape::HighShelf:
            b0 = A * ((A + 1.0) + (A - 1.0) * c + shelfTerm);
            b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * c);
            b2 = A * ((A + 1.0) + (A - 1.0) * c - shelfTerm);
            a0 = (A + 1.0) - (A - 1.0) * c + shelfTerm;
            a1 = 2.0 * ((A - 1.0) - (A + 1.0) * c);
            a2 = (A + 1.0) - (A - 1.0) * c - shelfTerm;
            break;

        // The starting coefficients pass the signal unchanged, so another shape draws a flat 0 dB
        // line.
        default:
            break;
    }

    // Divided by a0 because Biquad keeps no a0 and its formulas take it as 1.
    return { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
}

void EqGraph::rebuildCurves()
{
    const double sampleRate = watchedSampleRate > 0.0 ? watchedSampleRate : 48000.0;

    // The engine runs the bands in parallel on the same input and adds each
    // band's difference from it (H - 1) to the dry signal, so the enabled
    // bands together are 1 + the sum of their H - 1, phase included: where
    // bands overlap their dB do not add up.
    std::complex<double> total[kNumCurvePoints];
    // The 1 is the dry signal, so with no band enabled the total is 0 dB everywhere.
    std::fill (std::begin (total), std::end (total), std::complex<double> (1.0));

    for (int band = 0; band < kNumBands; ++band)
    {
        const auto biquad = makeBiquad (band, sampleRate);
        const bool on = isBandOn (band);

        for (int k = 0; k < kNumCurvePoints; ++k)
        {
            const double hz = 20.0 * std::pow (1000.0, (double) curvePointX (k) / 1168.0);
            const double w = 2.0 * kPi * hz / sampleRate;
            // From half the sample rate upwards a digital filter only repeats itself, so these
            // points stay at 0 dB and add nothing. At 32 kHz this concerns the part of the axis
            // from 16 kHz.
            const bool belowNyquist = w < kPi;

            // Computed for disabled bands too; being off keeps a band out of the total here and
            // out of drawBandCurves later.
            bandDb[band][k] = (float) (belowNyquist ? biquad.magnitudeDb (w) : 0.0);
            if (on && belowNyquist)
                total[k] += biquad.response (w) - 1.0;
        }
    }

    // std::norm is the squared magnitude, hence the factor 10. Two bands that each double the
    // signal in phase give 1 + 1 + 1 = 3, or 9.5 dB, where adding their dB would give 12.
    for (int k = 0; k < kNumCurvePoints; ++k)
        totalDb[k] = (float) (10.0 * std::log10 (juce::jmax (std::norm (total[k]), 1.0e-24)));

    updateRangeTarget();
    rebuildPaths();
}

void EqGraph::updateRangeTarget()
{
    // While a drag is active the range only grows at the edges.
    if (dragBand >= 0)
        return;

    // Starting both at 0 keeps the 0 dB line inside the range.
    float highest = 0.0f, lowest = 0.0f;

    for (int band = 0; band < kNumBands; ++band)
        if (isBandOn (band))
        {
            // Gains are counted besides the total curve, because overlapping boosts and cuts can
            // flatten the curve while the nodes still stand far from 0.
            const float gain = plainValue (*bandParams[band].gain);
            highest = juce::jmax (highest, gain);
            lowest = juce::jmin (lowest, gain);
        }

    for (const float db : totalDb)
    {
        highest = juce::jmax (highest, db);
        lowest = juce::jmin (lowest, db);
    }

    // At least 2 dB of headroom, rounded outwards to a multiple of 3, then limited: a highest
    // value of +8 gives 3 * ceil(10 / 3) = 12, and a flat curve gives the smallest top of 9.
    targetTopDb = juce::jlimit (9.0f, 18.0f, 3.0f * std::ceil ((highest + 2.0f) / 3.0f));
    targetBottomDb = juce::jlimit (-12.0f, -6.0f, 3.0f * std::floor ((lowest - 2.0f) / 3.0f));
}

bool EqGraph::animateRange (float dt)
{
    // Fine drags are left out: they neither open the range nor have their gain worked out again
    // when it moves.
    const bool nodeDrag = dragBand >= 0 && dragPart == hitNode && ! dragFine;

    // A node pushed against the top or bottom edge opens the range.
    if (nodeDrag)
    {
        // Where the node would be under the pointer, allowing for the point at which it was
        // grabbed.
        const float y = lastMouse.y + grabOffset.y;
        // The target stays just ahead of the present top, so the range opens by 14 dB a second,
        // about 0.23 dB in a frame of 1/60 s, for as long as the node is held at the edge.
        if (y < 42.0f && topDb < 18.0f)
            targetTopDb = juce::jmin (topDb + 14.0f * dt, 18.0f);
        else if (y > 320.0f && bottomDb > -12.0f)
            targetBottomDb = juce::jmax (bottomDb - 14.0f * dt, -12.0f);
    }

    const float topGap = std::abs (targetTopDb - topDb);
    const float bottomGap = std::abs (targetBottomDb - bottomDb);

    if (topGap < 0.01f && bottomGap < 0.01f)
    {
        // Already at the target: returning false here lets a still graph stop repainting. A gap
        // between this and 0.01 dB is closed exactly below, with one last rebuild.
        if (topGap < 1.0e-6f && bottomGap < 1.0e-6f)
            return false;

        topDb = targetTopDb;
        bottomDb = targetBottomDb;
    }
    else
    {
        // In a drag the range takes its target at once, since the target itself moves in small
        // steps. Otherwise it closes the gap with a time constant of 90 ms, about 17 % in a frame
        // of 1/60 s.
        const float g = dragBand >= 0 ? 1.0f : 1.0f - std::exp (-dt / 0.09f);
        topDb += (targetTopDb - topDb) * g;
        bottomDb += (targetBottomDb - bottomDb) * g;
    }

    // The same mouse position now stands for another gain.
    if (nodeDrag)
        dragNodeTo();

    rebuildPaths();
    return true;
}

void EqGraph::rebuildPaths()
{
    const float y0 = yForDb (0.0f);
    const auto curveY = [this] (float db) { return juce::jlimit (kCurveTop, kCurveBottom, yForDb (db)); };

    for (int band = 0; band < kNumBands; ++band)
    {
        auto& fill = bandFill[band];
        auto& line = bandLine[band];
        fill.clear();
        line.clear();

        // The fill starts and ends on the 0 dB line, so it covers the area between that line and
        // the curve, above it for a boost and below it for a cut.
        fill.startNewSubPath (0.0f, y0);
        for (int k = 0; k < kNumCurvePoints; ++k)
        {
            const juce::Point<float> point (curvePointX (k), curveY (bandDb[band][k]));
            fill.lineTo (point);
            if (k == 0)
                line.startNewSubPath (point);
            else
                line.lineTo (point);
        }
        fill.lineTo (kAxisWidth, y0);
        fill.closeSubPath();
    }

    totalLine.clear();
    totalLine.startNewSubPath (0.0f, curveY (totalDb[0]));
    for (int k = 1; k < kNumCurvePoints; ++k)
        totalLine.lineTo (curvePointX (k), curveY (totalDb[k]));

    // Lets the cached layers notice new paths without comparing their points.
    ++pathsVersion;
}

//==============================================================================
void EqGraph::tick (float dt)
{
    // Comes first because the later steps build on it: rebuildCurves sets the range target that
    // animateRange then follows.
    const bool curvesRebuilt = checkParameters();
    if (curvesRebuilt)
        rebuildCurves();

    const bool rangeMoved = animateRange (dt);
    const bool heatChanged = updateBandHeat (dt, curvesRebuilt);
    const bool spectrumRebuilt = updateSpectrum();

    if (heatChanged)
        updateHeatCurve();

    // These results are stored before they are tested. Calling the updates inside the condition
    // below would skip the rest after the first true one.
    const bool waveMoved = updateActivityAndWave (dt);
    const bool airMoved = updateAirSparks (dt);
    const bool sparksMoved = updateHeatSparks (dt);

    if (curvesRebuilt || rangeMoved || spectrumRebuilt || heatChanged || waveMoved || airMoved || sparksMoved)
        requestRepaint();
}

//==============================================================================
bool EqGraph::LayerInputs::operator== (const LayerInputs& other) const
{
    // Compared exactly on purpose: these are copies of the same stored values, and even a small
    // step of the range has to redraw the layer.
    return std::equal (std::begin (values), std::end (values), std::begin (other.values))
        && pathsVersion == other.pathsVersion && topDb == other.topDb && bottomDb == other.bottomDb
        && selectedBand == other.selectedBand && hoverBand == other.hoverBand && hoverPart == other.hoverPart
        && dragBand == other.dragBand && dragPart == other.dragPart;
}

EqGraph::LayerInputs EqGraph::currentLayerInputs (bool withPointer) const
{
    LayerInputs in;
    // Read live, so that a value written by a drag shows before the next tick.
    for (size_t i = 0; i < watchedParams.size(); ++i)
        in.values[i] = watchedParams[i]->getValue();
    in.pathsVersion = pathsVersion;
    in.topDb = topDb;
    in.bottomDb = bottomDb;
    in.selectedBand = selectedBand;
    // Without the pointer these fields keep their defaults, so layers that do not show hovering or
    // dragging are not redrawn for it.
    if (withPointer)
    {
        in.hoverBand = hoverBand;
        in.hoverPart = hoverPart;
        in.dragBand = dragBand;
        in.dragPart = dragPart;
    }
    return in;
}

void EqGraph::updateLayers (float scale)
{
    const auto bounds = getLocalBounds();

    // The frame contains the main view's backdrop, which depends on this view's y, so a vertical
    // move makes it stale even at the same size.
    if (frameLayer.needsRedraw (bounds, scale) || frameY != getY())
    {
        frameY = getY();
        frameLayer.redraw (bounds, scale, [this] (juce::Graphics& g) { drawFrame (g); });
    }

    const auto curves = currentLayerInputs (false);
    if (curvesLayer.needsRedraw (bounds, scale) || curves != curvesInputs)
    {
        // The inputs are remembered with each redraw; without that the layer would be drawn again
        // on every paint.
        curvesInputs = curves;
        curvesLayer.redraw (bounds, scale, [this] (juce::Graphics& g)
        {
            drawGrid (g, false);
            drawBandCurves (g);
        });
    }

    const auto response = currentLayerInputs (true);
    if (responseLayer.needsRedraw (bounds, scale) || response != responseInputs)
    {
        responseInputs = response;
        responseLayer.redraw (bounds, scale, [this] (juce::Graphics& g) { drawResponse (g); });
    }

    // The markers follow the band parameters, the caption the hottest point.
    const float captionFrequency = hottestHeat > HeatDisplay::kCaptionHeat ? hottestFrequency : 0.0f;
    const auto strip = bounds.withTop (kHeatStripTop);
    if (stripLayer.needsRedraw (strip, scale) || curves != stripInputs || captionFrequency != stripCaptionFrequency)
    {
        stripInputs = curves;
        stripCaptionFrequency = captionFrequency;
        stripLayer.redraw (strip, scale, [this] (juce::Graphics& g) { drawStripLabels (g); });
    }

    // Made once about x 0 and moved to the hottest frequency when drawn.
    const auto glow = HeatDisplay::glowBounds (0.0f).getSmallestIntegerContainer();
    if (glowLayer.needsRedraw (glow, scale))
        glowLayer.redraw (glow, scale, [] (juce::Graphics& g) { HeatDisplay::drawGlowShape (g, 0.0f, 1.0f); });

    // The surface and glow under the spectrum, still while the glow is:
    // the glow moves in whole device pixels and fades in the renderer's
    // 256 opacity steps, so most frames find it where it was.
    const auto glowLevel = juce::Colours::black.withAlpha (HeatDisplay::hottestGlowAlpha (hottestHeat)).getAlpha();
    // An invisible glow counts as standing at 0, so its movement does not redraw the base.
    const float glowX = glowLevel > 0 ? hottestGlowX (scale) : 0.0f;
    if (baseLayer.needsRedraw (bounds, scale) || glowLevel != baseGlowLevel || glowX != baseGlowX)
    {
        baseGlowLevel = glowLevel;
        baseGlowX = glowX;
        baseLayer.redraw (bounds, scale, [this] (juce::Graphics& g)
        {
            g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            drawBackdrop (g);
        });
    }
}

void EqGraph::paint (juce::Graphics& g)
{
    if (layerCaching)
    {
        // Remembered for the drawing steps, which can leave out what lies outside it.
        shownArea = g.getClipBounds();
        return paintFromLayers (g);
    }

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (getLocalBounds());
    shownArea = g.getClipBounds();

    // Back to front. paintFromLayers follows the same order with layers in place of some steps, so
    // a new step or a changed order belongs in both.
    drawBackdrop (g);
    drawSpectrumFill (g);
    drawGrid (g, true);
    drawBandCurves (g);
    drawSpectrumLineAndSparks (g);
    drawSelectedWave (g);
    drawResponse (g);
    HeatDisplay::drawHeatBands (g, heatCurve.data(), (int) heatCurve.size());
    drawStripLabels (g);
    drawReadout (g);
    drawFrame (g);
}

void EqGraph::paintFromLayers (juce::Graphics& g)
{
    const float scale = GraphLayer::deviceScale (g);
    updateLayers (scale);

    // Put together in the canvas over what this paint shows: the still
    // layers laid in pixel for pixel, the moving parts drawn between them,
    // then the whole drawn with one copy. The canvas lands on the device
    // pixel grid; a view placed between device pixels rounds it rather
    // than resampling.
    canvas.begin (getWidth(), getHeight(), scale, shownArea);
    auto& cg = canvas.graphics();
    canvas.add (baseLayer);
    drawSpectrumFill (cg);
    // The frequency lines run through the whole plot; filled directly they
    // cost less than the picture's tiles would.
    drawFrequencyLines (cg);
    canvas.add (curvesLayer);
    drawSpectrumLineAndSparks (cg);
    canvas.add (liveLayer);
    drawSelectedWave (cg);
    canvas.add (responseLayer);
    // A paint of part of the plot (under the orbit, a hovered node) leaves the strip alone.
    if (shownArea.getBottom() > kHeatStripTop)
        HeatDisplay::drawHeatBands (cg, heatCurve.data(), (int) heatCurve.size());
    canvas.add (stripLayer);
    drawReadout (cg);
    canvas.add (frameLayer);

    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    canvas.draw (g);
}

void EqGraph::drawBackdrop (juce::Graphics& g)
{
    // The whole area in the surface colour; the main view's backdrop outside
    // the rounded corners comes with the frame, laid over everything last.
    g.setColour (theme::surface);
    g.fillRect (getLocalBounds());
    drawHottestGlow (g);
}

void EqGraph::drawFrame (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    // The main view's backdrop, continued outside the rounded rectangle.
    juce::Path outside;
    // With the even-odd rule the area inside both shapes drops out, which leaves just the four
    // corners outside the rounded rectangle.
    outside.setUsingNonZeroWinding (false);
    outside.addRectangle (bounds);
    outside.addRoundedRectangle (bounds, 16.0f);
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (outside);
        // Passing this view's y continues the backdrop at the right height, so no seam shows at
        // the corners.
        theme::fillBackdrop (g, bounds, (float) getY());
    }

    const float w = bounds.getWidth(), h = bounds.getHeight();
    g.setColour (theme::accent.withAlpha ((juce::uint8) 0x1c));
    // Set in by half a pixel so that the one-pixel line lies fully inside the bounds; the lower
    // limit of 0 covers a view that has no size yet.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 16.0f, 1.0f);
}

void EqGraph::drawFrequencyLines (juce::Graphics& g)
{
    // 100 Hz, 1 kHz and 10 kHz stronger than the other multiples.
    static const auto lines = []
    {
        // Built once, since the positions depend on constants alone. List 0 gets 100 Hz, 1 kHz and
        // 10 kHz; list 1 gets the other 25 lines from 20 Hz to 20 kHz, and 10 Hz falls off the
        // axis.
        std::array<juce::RectangleList<float>, 2> lists;
        for (const float base : { 10.0f, 100.0f, 1000.0f, 10000.0f })
            for (int j = 1; j <= 9; ++j)
            {
                const float hz = (float) j * base;
                if (hz >= 20.0f && hz <= 20000.0f)
                    lists[j == 1 ? 0 : 1].addWithoutMerging ({ xForFrequency (hz), kPlotTop, 1.0f, kPlotHeight });
            }
        return lists;
    }();

    // One rectangle at a time: the renderer fills a single rectangle through
    // a rectangular clip directly, where a list becomes an edge table.
    const auto fill = [&g] (const juce::RectangleList<float>& list, float alpha)
    {
        g.setColour (gridColour.withAlpha (alpha));
        for (const auto& line : list)
            g.fillRect (line);
    };
    fill (lines[0], 0.1f);
    fill (lines[1], 0.04f);
}

void EqGraph::drawGrid (juce::Graphics& g, bool withFrequencyLines)
{
    // Left out for the cached curves layer, because paintFromLayers draws these lines itself;
    // drawing them here too would make them twice as strong.
    if (withFrequencyLines)
        drawFrequencyLines (g);

    g.setFont (axisFont);

    // A range of +9 to -6 dB gets a line every 3 dB, the full +18 to -12 one every 6 dB. Counting
    // down from 18, both steps land on 0.
    const int step = topDb - bottomDb <= 18.5f ? 3 : 6;
    gridDashes.clear();

    for (int db = 18; db >= -12; db -= step)
    {
        // The small tolerance keeps a line that lies exactly on the edge of the range in spite of
        // rounding.
        if ((float) db > topDb + 0.01f || (float) db < bottomDb - 0.01f)
            continue;

        const float y = yForDb ((float) db);
        if (db != 0)
        {
            // Only collected here and filled in one call after the loop; the 0 dB line is solid
            // and drawn at once.
            addDashedLine (gridDashes, 0.0f, kAxisWidth, y, 2.0f, 4.0f);
        }
        else
        {
            g.setColour (gridColour.withAlpha ((juce::uint8) 0x29));
            g.fillRect (juce::Rectangle<float> (0.0f, y, kAxisWidth, 1.0f));
        }

        // Set for each label, because the 0 dB line changes the colour.
        g.setColour (theme::axisText);
        g.drawText (dbLabel (db),
                    juce::Rectangle<float> (1118.0f, y - 16.0f, 40.0f, 13.0f),
                    juce::Justification::bottomRight, false);
    }

    g.setColour (gridColour.withAlpha ((juce::uint8) 0x0d));
    g.fillPath (gridDashes);

    struct Label { float hz; juce::String text; };
    static const Label labels[] {
        { 20.0f, "20" }, { 50.0f, "50" }, { 100.0f, "100" }, { 200.0f, "200" }, { 500.0f, "500" },
        { 1000.0f, "1k" }, { 2000.0f, "2k" }, { 5000.0f, "5k" }, { 10000.0f, "10k" }, { 20000.0f, "20k" },
    };

    g.setColour (theme::axisText);
    for (const auto& label : labels)
    {
        // Keeps the outer labels readable: 20 Hz lies at x 0, but its text is centred at 12.
        const float x = juce::jlimit (12.0f, 1154.0f, xForFrequency (label.hz));
        g.drawText (label.text, juce::Rectangle<float> (x - 25.0f, 330.0f, 50.0f, 14.0f),
                    juce::Justification::centred, false);
    }

    static const juce::String title ("EQ"), subtitle (juce::CharPointer_UTF8 ("\xc2\xb7 SPECTRUM"));
    theme::drawCaption (g, title, { 14.0f, 10.0f, titleWidth + 4.0f, 14.0f }, theme::textSoft, 10.5f,
                        juce::Justification::centredLeft, 0.16f);
    theme::drawCaption (g, subtitle,
                        { titleWidth + 24.0f, 10.0f, 120.0f, 14.0f }, theme::textDim, 10.5f,
                        juce::Justification::centredLeft, 0.16f);
}

void EqGraph::drawBandCurves (juce::Graphics& g)
{
    if (g.isClipEmpty())
        return;

    for (int band = 0; band < kNumBands; ++band)
    {
        if (! isBandOn (band) || bandFill[band].isEmpty())
            continue;

        const bool selected = band == selectedBand;
        const float s = selected ? 1.0f : 0.7f;
        const auto colour = theme::bandColour (band);

        const auto area = bandFill[band].getBounds();
        const float y1 = area.getY();
        // A flat curve has no height, so the gradient gets at least one pixel between its two
        // ends.
        const float y2 = juce::jmax (area.getBottom(), y1 + 1.0f);
        const bool boost = plainValue (*bandParams[band].gain) >= 0.0f;
        const auto strong = colour.withAlpha (0.42f * s), faint = colour.withAlpha (0.05f * s);

        // The strong end lies at the far side of the curve and the faint one at the 0 dB line: on
        // top for a boost, at the bottom for a cut.
        g.setGradientFill (juce::ColourGradient (boost ? strong : faint, 0.0f, y1,
                                                 boost ? faint : strong, 0.0f, y2, false));
        g.fillPath (bandFill[band]);

        g.setColour (colour.withAlpha (selected ? 0.9f : 0.55f));
        g.strokePath (bandLine[band], juce::PathStrokeType (selected ? 1.6f : 1.0f, juce::PathStrokeType::mitered,
                                                            juce::PathStrokeType::butt));
    }
}

void EqGraph::drawResponse (juce::Graphics& g)
{
    if (! totalLine.isEmpty())
    {
        const auto stroke = [] (float width)
        {
            return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        };

        // Two wide, faint strokes under the main one give the line a soft edge; they must come
        // first or they would veil it.
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0f));
        g.strokePath (totalLine, stroke (7.0f));
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1a));
        g.strokePath (totalLine, stroke (4.2f));

        juce::ColourGradient gradient (juce::Colour (0xfff0d8ff), 0.0f, 0.0f,
                                       juce::Colour (0xffd8f2ff), kAxisWidth, 0.0f, false);
        gradient.addColour (0.5, juce::Colours::white);
        g.setGradientFill (gradient);
        g.strokePath (totalLine, stroke (2.4f));
    }

    // drawNode sets no font of its own and depends on this one.
    g.setFont (nodeFont);

    // The selected node last, so that it lies on top.
    for (int band = 0; band < kNumBands; ++band)
        if (band != selectedBand)
            drawNode (g, band);
    drawNode (g, selectedBand);
}

void EqGraph::drawNode (juce::Graphics& g, int band)
{
    const auto node = nodePosition (band);
    const bool on = isBandOn (band);
    const bool selected = band == selectedBand;
    const bool active = band == hoverBand || band == dragBand;
    const auto colour = theme::bandColour (band);

    // Handles and glow come before the disc, so the node covers the inner ends of the guides. A
    // band that is off shows no handles.
    if (selected && on)
    {
        for (const bool upper : { false, true })
        {
            const auto handle = handlePosition (band, upper);
            const int part = upper ? hitUpperHandle : hitLowerHandle;

            guideDashes.clear();
            // addDashedLine runs from left to right and adds nothing when its start is not before
            // its end, so the ends are sorted for the lower handle.
            addDashedLine (guideDashes, juce::jmin (node.x, handle.x), juce::jmax (node.x, handle.x),
                           node.y - 0.6f, 2.0f, 3.0f);
            g.setColour (colour.withAlpha ((juce::uint8) 0xcc));
            g.fillPath (guideDashes);

            const auto at = juce::AffineTransform::translation (handle);
            g.setColour (hoverPart == part || dragPart == part ? colour.withAlpha ((juce::uint8) 0x80)
                                                               : juce::Colour (0xff0b0d22));
            g.fillPath (diamondShape, at);
            g.setColour (colour);
            g.strokePath (diamondShape, juce::PathStrokeType (1.6f, juce::PathStrokeType::mitered,
                                                              juce::PathStrokeType::butt), at);
        }

        // Radial, reaching full transparency 30 pixels from the centre, which is the radius of the
        // ellipse below, so no edge shows.
        g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8) 0x52), node,
                                                 colour.withAlpha ((juce::uint8) 0), node.translated (30.0f, 0.0f),
                                                 true));
        g.fillEllipse (node.x - 30.0f, node.y - 30.0f, 60.0f, 60.0f);
        g.setColour (colour.withAlpha ((juce::uint8) 0x80));
        g.drawEllipse (node.x - 19.0f, node.y - 19.0f, 38.0f, 38.0f, 1.2f);
    }

    // The selected node already has its ring and larger disc, so the hover halo is for the others.
    if (active && ! selected)
    {
        g.setColour (colour.withAlpha ((juce::uint8) 0x4c));
        g.fillEllipse (node.x - 16.0f, node.y - 16.0f, 32.0f, 32.0f);
    }

    const float radius = selected ? 13.0f : 11.0f;
    const juce::Rectangle<float> disc (node.x - radius, node.y - radius, 2.0f * radius, 2.0f * radius);

    // A filled disc means selected and on; a selected band that is off keeps the dark disc and
    // differs by its size.
    g.setColour (selected && on ? colour : juce::Colour (0xff0d0f26));
    g.fillEllipse (disc);
    g.setColour (on ? colour : colour.withAlpha ((juce::uint8) 0x59));
    g.drawEllipse (disc.reduced (0.2f), 2.4f);

    g.setColour (on ? (selected ? juce::Colours::white : colour.brighter (0.15f))
                    : theme::textDim.withAlpha ((juce::uint8) 0x99));
    static const juce::String numbers[kNumBands] { "1", "2", "3", "4", "5" };
    g.drawText (numbers[band], disc.translated (0.0f, 0.5f), juce::Justification::centred, false);
}

} // namespace velmora::ui
