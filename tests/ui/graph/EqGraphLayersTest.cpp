// The graph's spectrum and heat layers over a playing processor: audio run
// through processBlock moves the meters and the analyser ring, the graph
// ticks with a fixed frame time. Repaints are counted until a silent graph
// goes still, the heat follows a saturating band, particles repeat, and
// pictures of a hot band and of silence are written for inspection.

#include "tests/ui/graph/GraphTestSupport.h"

#include "ui/Theme.h"
#include "tests/robustness/RealtimeTrap.h"
#include "ui/graph/BandHeat.h"

#include <cmath>

using velmora::ui::EqGraph;

namespace
{
constexpr float kDt = 1.0f / 30.0f;
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocksPerFrame = 3; // 1536 samples, about one 33 ms frame

class GraphLayers : public velmora::test::GraphFixture
{
protected:
    GraphLayers()
    {
        processor.prepareToPlay (kRate, kBlock);
        buffer.setSize (2, kBlock);
    }

    ~GraphLayers() override { processor.releaseResources(); }

    // Through the listeners, so that the processor's raw values follow.
    static void send (juce::RangedAudioParameter& p, float plain) { p.setValueNotifyingHost (p.convertTo0to1 (plain)); }

    void setGlobal (const char* id, float value)
    {
        auto* p = processor.apvts.getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        send (*p, value);
    }

    void setBand (int band, const char* field, float value) { send (parameter (band, field), value); }

    // A band boosted into saturation at its own frequency.
    void heatBand (int band, float frequency, float gain = 12.0f)
    {
        setBand (band, "freq", frequency);
        setBand (band, "gain", gain);
        setBand (band, "type", 0.0f); // Tube
        toneFrequency = frequency;
    }

    // One frame: kBlocksPerFrame blocks through the processor (a sine of
    // the given amplitude, or silence), then a graph tick.
    void frame (float amplitude)
    {
        for (int b = 0; b < kBlocksPerFrame; ++b)
        {
            for (int i = 0; i < kBlock; ++i)
            {
                const float s = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * toneFrequency
                                                              * (double) samplePosition++ / kRate);
                buffer.setSample (0, i, s);
                buffer.setSample (1, i, s);
            }
            processor.processBlock (buffer, midi);
        }
        graph.tick (kDt);
    }

    void frames (int count, float amplitude)
    {
        for (int i = 0; i < count; ++i)
            frame (amplitude);
    }

    // Frames of silence (or of nothing at all) until the graph asks for no
    // repaint over 30 frames in a row; returns how many frames that took, or
    // -1 when it never went still within the limit.
    int framesUntilStill (bool processSilence, int limit = 900)
    {
        int quiet = 0;
        for (int i = 0; i < limit; ++i)
        {
            const int before = graph.getRepaintRequestCount();
            if (processSilence)
                frame (0.0f);
            else
                graph.tick (kDt);
            quiet = graph.getRepaintRequestCount() == before ? quiet + 1 : 0;
            if (quiet == 30)
                return i + 1 - 30;
        }
        return -1;
    }

    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    double toneFrequency = 640.0;
    juce::int64 samplePosition = 0;
};

int nearestHeatPoint (float frequency)
{
    int best = 0;
    for (int j = 1; j < velmora::ui::BandHeat::kCurvePoints; ++j)
        if (std::abs (std::log (velmora::ui::BandHeat::curveFrequency (j) / frequency))
            < std::abs (std::log (velmora::ui::BandHeat::curveFrequency (best) / frequency)))
            best = j;
    return best;
}
}

TEST_F (GraphLayers, ANeverPlayedGraphStaysStillAlsoWithTheAirUp)
{
    for (const float air : { 0.0f, 100.0f })
    {
        SCOPED_TRACE (air);
        setGlobal ("air_mid", air);
        setGlobal ("air_high", air);
        EXPECT_EQ (framesUntilStill (false, 40), 0);
        EXPECT_EQ (graph.getAirSparks().getNumLive(), 0);
    }
}

TEST_F (GraphLayers, ASilentGraphStopsRepaintingOnceTheSpectrumHasFaded)
{
    struct Case { const char* name; float air; };
    const Case cases[] {
        { "air at 0", 0.0f },
        { "air up", 100.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setGlobal ("air_mid", c.air);
        setGlobal ("air_high", c.air);
        heatBand (2, 640.0f);
        frames (45, 0.5f);

        // While it plays the graph repaints on every frame.
        const int playing = graph.getRepaintRequestCount();
        frames (10, 0.5f);
        EXPECT_EQ (graph.getRepaintRequestCount(), playing + 10);
        EXPECT_TRUE (graph.getAnalyser().showsSpectrum());
        if (c.air > 0.0f)
        {
            EXPECT_GT (graph.getAirSparks().getNumLive(), 0);
        }

        // Then silence. The spectrum fades in about 2 s (1.6 dB a frame); the
        // band heat follows the engine's meters down, and the heat sparks born
        // until the hottest heat falls to 0.2 live up to 2.6 s more.
        const int still = framesUntilStill (true);
        ASSERT_GE (still, 0) << "the graph never went still";
        EXPECT_LE (still * kDt, 6.0f);
        EXPECT_FALSE (graph.getAnalyser().showsSpectrum());
        EXPECT_EQ (graph.getAirSparks().getNumLive(), 0);
        EXPECT_EQ (graph.getHeatSparks().getNumLive(), 0);
        for (int band = 0; band < EqGraph::kNumBands; ++band)
        {
            EXPECT_EQ (graph.bandHeat[band], 0.0f);
            EXPECT_EQ (graph.bandActivity[band].meter, 0.0f);
        }

        const int settled = graph.getRepaintRequestCount();
        frames (60, 0.0f);
        EXPECT_EQ (graph.getRepaintRequestCount(), settled);
    }
}

TEST_F (GraphLayers, WithTheHostStoppedTheSpectrumStillFades)
{
    frames (30, 0.5f);
    ASSERT_TRUE (graph.getAnalyser().showsSpectrum());

    // No more blocks: the ring stays empty and the bins fall on their own.
    int frame = 0;
    while (graph.getAnalyser().showsSpectrum() && frame < 200)
    {
        graph.tick (kDt);
        ++frame;
    }
    EXPECT_FALSE (graph.getAnalyser().showsSpectrum());
    EXPECT_LE (frame, 80);
    EXPECT_TRUE (graph.getSpectrumPoints().size() == 390u);
}

TEST_F (GraphLayers, AHotBandWarmsItsHarmonicsAndShowsTheHottestCaption)
{
    heatBand (2, 640.0f);
    frames (40, 0.5f);

    EXPECT_GT (graph.bandHeat[2], 0.3f);
    for (const int band : { 0, 1, 3, 4 })
        EXPECT_LT (graph.bandHeat[band], graph.bandHeat[2]);

    // Warm at F, 2F and 3F, cooler between them and cold far away.
    const auto& curve = graph.getHeatCurve();
    const float f1 = curve[(size_t) nearestHeatPoint (640.0f)];
    const float f2 = curve[(size_t) nearestHeatPoint (1280.0f)];
    const float f3 = curve[(size_t) nearestHeatPoint (1920.0f)];
    EXPECT_GT (f1, 0.3f);
    EXPECT_GT (f2, 0.6f * f1);
    EXPECT_GT (f3, 0.45f * f1);
    EXPECT_LT (curve[(size_t) nearestHeatPoint (60.0f)], 0.05f);
    EXPECT_LT (curve[(size_t) nearestHeatPoint (15000.0f)], 0.05f);

    // The hottest point is the fundamental, shown as a caption.
    EXPECT_NEAR (std::log2 (graph.getHottestFrequency() / 640.0f), 0.0f, 0.1f);
    EXPECT_GT (graph.getHottestHeat(), 0.08f);
    const auto hot = render (1.0f);
    const float x = EqGraph::xForFrequency (graph.getHottestFrequency());
    const juce::Rectangle<int> caption { juce::roundToInt (x) - 30, 372, 60, 8 };
    const juce::Rectangle<int> plain { 900, 372, 60, 8 };
    EXPECT_GT (velmora::test::meanBrightness (hot, caption), velmora::test::meanBrightness (hot, plain) + 0.03f);

    // Disabling the band: its heat falls to 0 and the caption goes.
    setBand (2, "on", 0.0f);
    frames (90, 0.5f);
    EXPECT_EQ (graph.bandHeat[2], 0.0f);
    EXPECT_LE (graph.getHottestHeat(), 0.08f);
    const auto cold = render (1.0f);
    EXPECT_NEAR (velmora::test::meanBrightness (cold, caption), velmora::test::meanBrightness (cold, plain), 0.01f);
}

TEST_F (GraphLayers, TheSelectedBandsWaveMovesOnlyWhileItsBandSounds)
{
    heatBand (2, 640.0f);
    graph.setSelectedBand (2);
    frames (20, 0.5f);
    ASSERT_GT (graph.bandActivity[2].meter, 0.5f);
    const float phase = graph.getWavePhase();
    frame (0.5f);
    EXPECT_NEAR (graph.getWavePhase(), phase + 2.4f * kDt, 1e-4f);

    // Another band selected, then disabled: its wave stands still.
    graph.setSelectedBand (0);
    setBand (0, "on", 0.0f);
    const float held = graph.getWavePhase();
    frames (5, 0.5f);
    EXPECT_EQ (graph.getWavePhase(), held);

    // Back on band 3 while the music stops: the wave moves until its meter
    // reaches 0, then stands still too.
    graph.setSelectedBand (2);
    int frame = 0;
    while (graph.bandActivity[2].meter > 0.0f && frame < 300)
    {
        const float before = graph.getWavePhase();
        this->frame (0.0f);
        if (graph.bandActivity[2].meter > 0.0f)
        {
            EXPECT_NE (graph.getWavePhase(), before) << "frame " << frame;
        }
        ++frame;
    }
    EXPECT_LT (frame, 300);
    const float still = graph.getWavePhase();
    frames (10, 0.0f);
    EXPECT_EQ (graph.getWavePhase(), still);
}

TEST_F (GraphLayers, TheFrameThatHidesTheWaveRepaintsAndThenTheGraphIsStill)
{
    // Only the band level moves, set straight into the meters: nothing else
    // in the graph has a reason to repaint.
    graph.setSelectedBand (2);
    settle();
    auto& level = processor.meters.bandLevel[2];
    level.store (0.5f);
    int repaints = graph.getRepaintRequestCount();
    for (int i = 0; i < 5; ++i)
    {
        graph.tick (kDt);
        EXPECT_EQ (graph.getRepaintRequestCount(), ++repaints);
    }

    level.store (0.0f);
    while (graph.bandActivity[2].meter > 0.0f)
    {
        graph.tick (kDt);
        EXPECT_EQ (graph.getRepaintRequestCount(), ++repaints) << "the wave moved or went";
    }
    settle (10);
    EXPECT_EQ (graph.getRepaintRequestCount(), repaints);
}

TEST_F (GraphLayers, TheSameInputAndFrameTimesGiveTheSameParticles)
{
    velmora::test::ScopedSettingsFile otherSettings;
    VelmoraProcessor otherProcessor;
    otherProcessor.prepareToPlay (kRate, kBlock);
    EqGraph other (otherProcessor);
    other.setBounds (graph.getBounds());

    for (auto* p : { &processor, &otherProcessor })
    {
        for (const auto& [id, value] : { std::pair { "air_mid", 80.0f }, std::pair { "air_high", 60.0f } })
        {
            send (*p->apvts.getParameter (id), value);
        }
        auto set = [p] (const char* field, float v) { send (*p->apvts.getParameter (velmora::params::bandId (3, field)), v); };
        set ("freq", 2500.0f);
        set ("gain", 14.0f);
    }
    toneFrequency = 2500.0;

    juce::AudioBuffer<float> otherBuffer (2, kBlock);
    for (int f = 0; f < 90; ++f)
    {
        const juce::int64 start = samplePosition;
        frame (0.4f);
        for (int b = 0; b < kBlocksPerFrame; ++b)
        {
            for (int i = 0; i < kBlock; ++i)
            {
                const float s = 0.4f * (float) std::sin (juce::MathConstants<double>::twoPi * toneFrequency
                                                         * (double) (start + b * kBlock + i) / kRate);
                otherBuffer.setSample (0, i, s);
                otherBuffer.setSample (1, i, s);
            }
            otherProcessor.processBlock (otherBuffer, midi);
        }
        other.tick (kDt);
    }

    ASSERT_GT (graph.getAirSparks().getNumLive(), 5);
    ASSERT_GT (graph.getHeatSparks().getNumLive(), 0);
    EXPECT_EQ (graph.getAirSparks().getNumLive(), other.getAirSparks().getNumLive());
    EXPECT_EQ (graph.getHeatSparks().getNumLive(), other.getHeatSparks().getNumLive());
    for (int i = 0; i < velmora::ui::AirSparks::kPoolSize; ++i)
    {
        const auto& a = graph.getAirSparks()[i];
        const auto& b = other.getAirSparks()[i];
        ASSERT_EQ (a.active, b.active) << i;
        ASSERT_EQ (a.x, b.x) << i;
        ASSERT_EQ (a.y, b.y) << i;
        ASSERT_EQ (a.colour, b.colour) << i;
    }
    for (int i = 0; i < velmora::ui::HeatSparks::kPoolSize; ++i)
    {
        const auto& a = graph.getHeatSparks()[i];
        const auto& b = other.getHeatSparks()[i];
        ASSERT_EQ (a.active, b.active) << i;
        ASSERT_EQ (a.x, b.x) << i;
        ASSERT_EQ (a.y, b.y) << i;
    }
    otherProcessor.releaseResources();
}

TEST_F (GraphLayers, SnapshotsOfAHotBandWithItsSpectrumAndOfSilence)
{
    setGlobal ("air_mid", 70.0f);
    setGlobal ("air_high", 50.0f);
    heatBand (2, 640.0f);
    graph.setSelectedBand (2);
    frames (60, 0.5f);

    const auto hot = snapshot ("graph-hot-band");
    // The spectrum's peak at the tone reaches high up the plot, in warm colours.
    const float x = EqGraph::xForFrequency (640.0f);
    const auto& points = graph.getSpectrumPoints();
    ASSERT_EQ (points.size(), 390u);
    const auto& peak = points[(size_t) juce::roundToInt (x / 3.0f)];
    EXPECT_LT (peak.y, 120.0f);
    const auto strip = hot.getPixelAt (juce::roundToInt (x), 364);
    EXPECT_GT (strip.getRed(), strip.getBlue() + 40);

    // Silence: nothing of the spectrum, the heat or the sparks remains.
    setGlobal ("air_mid", 0.0f);
    setGlobal ("air_high", 0.0f);
    ASSERT_GE (framesUntilStill (true), 0);
    const auto silent = snapshot ("graph-silence");
    const auto paleStrip = silent.getPixelAt (juce::roundToInt (x), 364);
    EXPECT_LT (paleStrip.getRed(), paleStrip.getBlue() + 10);
    EXPECT_LT (velmora::test::meanBrightness (silent, { 0, 40, 1168, 280 }),
               velmora::test::meanBrightness (hot, { 0, 40, 1168, 280 }));
}

TEST_F (GraphLayers, CachedLayersAndSpritesMatchDirectDrawingWhilePlaying)
{
    setGlobal ("air_mid", 80.0f);
    setGlobal ("air_high", 80.0f);
    heatBand (2, 640.0f);
    graph.setSelectedBand (2);
    frames (60, 0.5f);
    ASSERT_GT (graph.getAirSparks().getNumLive(), 20);
    ASSERT_GT (graph.getHottestHeat(), 0.2f);

    // Spectrum shade, spark sprites and cached layers against the paths and
    // gradients drawn directly; again after the heat, the spectrum and the
    // sparks have moved on.
    for (int round = 0; round < 2; ++round)
    {
        for (const float scale : { 0.5f, 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (round) + " at scale " + juce::String (scale));
            EXPECT_GT (shareWithin (render (scale), renderUncached (scale), 8), 0.995);
        }
        frames (7, 0.25f);
    }
}

// The graph paints without the renderer clipping it to its bounds: whether
// cached or drawn directly, nothing of it lands outside them, at scales
// where its edges fall between device pixels too.
TEST_F (GraphLayers, PaintsNothingOutsideItsBounds)
{
    setGlobal ("air_mid", 80.0f);
    setGlobal ("air_high", 80.0f);
    heatBand (2, 640.0f);
    graph.setSelectedBand (2);
    frames (40, 0.5f);

    const juce::Colour background (0xff204060);
    struct Parent : juce::Component
    {
        explicit Parent (juce::Colour c) : colour (c) {}
        void paint (juce::Graphics& g) override { g.fillAll (colour); }
        juce::Colour colour;
    } parent (background);
    parent.setSize (graph.getWidth() + 26, graph.getHeight() + 30);
    const auto placed = graph.getBounds();
    parent.addAndMakeVisible (graph);
    graph.setTopLeftPosition (13, 15);

    for (const bool cached : { true, false })
        for (const float scale : { 0.75f, 1.0f, 1.25f, 2.0f })
        {
            SCOPED_TRACE (juce::String (cached ? "cached" : "direct") + " at scale " + juce::String (scale));
            graph.setLayerCaching (cached);
            const auto image = velmora::test::renderAtScale (parent, scale, juce::Colours::black);
            // One device pixel of the edge may be shared with the parent.
            const auto inside = (graph.getBounds().toFloat() * scale).expanded (1.0f).getSmallestIntegerContainer();
            int outside = 0;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (! inside.contains (x, y) && image.getPixelAt (x, y) != background)
                        ++outside;
            EXPECT_EQ (outside, 0);
        }
    graph.setLayerCaching (true);
    parent.removeChildComponent (&graph);
    graph.setBounds (placed);
}

// A paint that shows only part of the graph (under the orbit, a hovered
// node) puts together only that part; inside it, the pixels are those of a
// paint of the whole graph, and outside it the view's pixels stay.
TEST_F (GraphLayers, APartialPaintMatchesTheWholePictureWithinItsClip)
{
    setGlobal ("air_mid", 80.0f);
    setGlobal ("air_high", 80.0f);
    heatBand (2, 640.0f);
    graph.setSelectedBand (2);
    frames (40, 0.5f);

    const juce::Colour background (0xff102030);
    for (const float scale : { 0.75f, 1.0f, 2.0f })
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        const auto whole = velmora::test::renderAtScale (graph, scale, background);
        for (const auto shown : { juce::Rectangle<int> (12, 36, 250, 135), juce::Rectangle<int> (600, 90, 61, 240),
                                  juce::Rectangle<int> (1100, 300, 68, 82) })
        {
            juce::Image part (juce::Image::ARGB, whole.getWidth(), whole.getHeight(), true);
            {
                juce::Graphics g (part);
                g.fillAll (background);
                g.addTransform (juce::AffineTransform::scale (scale));
                g.reduceClipRegion (shown);
                graph.paintEntireComponent (g, true);
            }
            const auto inside = (shown.toFloat() * scale).getSmallestIntegerContainer().reduced (1);
            EXPECT_TRUE (velmora::test::sameImage (part.getClippedImage (inside), whole.getClippedImage (inside)))
                << shown.toString();
            const auto outside = juce::Point<int> (inside.getRight() + 4, inside.getBottom() + 4);
            if (part.getBounds().contains (outside))
            {
                EXPECT_EQ (part.getPixelAt (outside.x, outside.y), background) << shown.toString();
            }
        }
    }
}

TEST_F (GraphLayers, TheCachedGlowFollowsTheHottestPointAndItsFading)
{
    // The surface and the hottest glow are kept as one picture: it must be
    // drawn again when the glow moves to another frequency and while it
    // fades. Each scale runs on its own, so that no change of scale hides a
    // stale picture.
    for (const float scale : { 1.0f, 2.0f })
    {
        const auto expectCachedGlowMatches = [&] (const char* what)
        {
            SCOPED_TRACE (juce::String (what) + " at scale " + juce::String (scale));
            const juce::Rectangle<int> glowArea (0, 40, 1168, 290);
            const auto cached = render (scale).getClippedImage (glowArea * scale);
            const auto direct = renderUncached (scale).getClippedImage (glowArea * scale);
            // The spectrum line is rasterised apart from the renderer's
            // strokes and may differ by a few levels along its edges; a
            // glow left at another place or strength differs by far more.
            EXPECT_GT (shareWithin (cached, direct, 8), 0.995);
        };

        setBand (2, "on", 1.0f);
        heatBand (2, 640.0f);
        frames (40, 0.5f);
        ASSERT_GT (graph.getHottestHeat(), 0.3f);
        const float firstHottest = graph.getHottestFrequency();
        expectCachedGlowMatches ("hot at 640 Hz");

        heatBand (2, 4000.0f);
        frames (40, 0.5f);
        ASSERT_GT (std::abs (std::log2 (graph.getHottestFrequency() / firstHottest)), 1.0f);
        expectCachedGlowMatches ("hot at 4 kHz");

        // With the band switched off its heat falls below full strength.
        setBand (2, "on", 0.0f);
        for (int i = 0; i < 30 && graph.getHottestHeat() > 0.5f; ++i)
            frame (0.5f);
        ASSERT_LT (graph.getHottestHeat(), 0.65f);
        ASSERT_GT (graph.getHottestHeat(), 0.05f);
        expectCachedGlowMatches ("fading");
    }
}

TEST_F (GraphLayers, APlayingFrameAllocatesNothing)
{
    setGlobal ("air_mid", 60.0f);
    setGlobal ("air_high", 60.0f);
    heatBand (2, 640.0f);
    graph.setSelectedBand (2);
    frames (60, 0.5f); // paths and pools warm

    // The audio of one more frame, then the tick alone under the trap.
    for (int b = 0; b < kBlocksPerFrame; ++b)
        processor.processBlock (buffer, midi);
    ASSERT_GT (processor.analyserFifo.getNumReady(), 0);
    ASSERT_GT (graph.getHottestHeat(), 0.2f);

    velmora::robustness::RealtimeCounts counts;
    {
        velmora::robustness::ScopedRealtimeTrap trap;
        graph.tick (kDt);
        counts = trap.counts();
    }
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.deallocations, 0);
    EXPECT_TRUE (graph.getAnalyser().showsSpectrum());
}

TEST (GraphLayersEditor, SnapshotsOfTheWholeEditorPlaying)
{
    velmora::test::ScopedSettingsFile settings;
    velmora::test::ScopedWorkArea area (juce::Rectangle<int> (0, 0, 2560, 1440));
    VelmoraProcessor processor;
    processor.prepareToPlay (kRate, kBlock);
    for (const auto& [id, value] : { std::pair { "b3_gain", 12.0f }, std::pair { "b3_freq", 640.0f },
                                     std::pair { "b5_gain", 6.0f }, std::pair { "air_mid", 60.0f },
                                     std::pair { "air_high", 40.0f } })
    {
        auto* p = processor.apvts.getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    VelmoraEditor editor (processor);
    auto& view = editor.getMainView();
    view.stopTimer(); // frames are stepped by hand, with a fixed frame time
    view.selectBand (2);

    // A tone with its octave, and a little noise above, through the processor.
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    juce::Random noise (11);
    juce::int64 position = 0;
    for (int frame = 0; frame < 75; ++frame)
    {
        for (int b = 0; b < kBlocksPerFrame; ++b)
        {
            for (int i = 0; i < kBlock; ++i)
            {
                const double t = (double) position++ / kRate;
                const float s = 0.4f * (float) std::sin (juce::MathConstants<double>::twoPi * 640.0 * t)
                              + 0.1f * (float) std::sin (juce::MathConstants<double>::twoPi * 110.0 * t)
                              + 0.01f * (noise.nextFloat() - 0.5f);
                buffer.setSample (0, i, s);
                buffer.setSample (1, i, s);
            }
            processor.processBlock (buffer, midi);
        }
        view.tick (kDt);
    }

    for (const float scale : { 0.5f, 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        editor.setScale (scale);
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        velmora::test::writePng (image, "editor-playing-scale-" + juce::String (scale) + ".png");

        // The heat strip under band 3 (graph at 16, 58) glows warm.
        const int x = juce::roundToInt ((16.0f + EqGraph::xForFrequency (640.0f)) * scale);
        const int y = juce::roundToInt ((58.0f + 364.0f) * scale);
        const auto strip = image.getPixelAt (x, y);
        EXPECT_GT (strip.getRed(), strip.getBlue() + 40);
    }
    processor.releaseResources();
}
