// The header, the orbit and the air tower inside the whole editor, with a
// preset loaded and audio run through the processor: what the meters bring
// reaches each of them, and the editor is pictured at 0.5, 1 and 2.

#include <gtest/gtest.h>

#include "plugin/Parameters.h"
#include "tests/ui/panels/PanelTestSupport.h"
#include "ui/VelmoraEditor.h"

#include <cmath>

namespace
{
void setPlain (VelmoraProcessor& processor, const juce::String& id, float value)
{
    auto* p = processor.apvts.getParameter (id);
    ASSERT_NE (p, nullptr) << id;
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// About a second of a bright chord with some noise, in blocks of 512.
void runAudio (VelmoraProcessor& processor, int blocks)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    processor.setPlayConfigDetails (2, 2, rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (7);
    double t = 0.0;
    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < blockSize; ++i, t += 1.0 / rate)
        {
            const auto s = (float) (0.25 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t)
                                    + 0.15 * std::sin (2.0 * juce::MathConstants<double>::pi * 1760.0 * t)
                                    + 0.08 * std::sin (2.0 * juce::MathConstants<double>::pi * 6400.0 * t))
                         + 0.02f * (random.nextFloat() * 2.0f - 1.0f);
            buffer.setSample (0, i, s);
            buffer.setSample (1, i, s);
        }
        processor.processBlock (buffer, midi);
    }
}
}

TEST (PanelsInEditor, PresetAndAudioReachTheHeaderOrbitAndAirTower)
{
    velmora::test::ScopedSettingsFile settings;
    velmora::test::ScopedWorkArea area (juce::Rectangle<int> (0, 0, 2560, 1440));
    velmora::presettest::ScratchFolder userFolder;
    VelmoraProcessor processor;
    velmora::test::useUserPresetFolder (processor, userFolder.get());

    auto& presets = *processor.presetManager;
    presets.loadPreset (22);
    const auto presetName = presets.getCurrentName();

    // Push the selected band and the air into heat, so that every panel has
    // something to show.
    setPlain (processor, velmora::params::bandId (0, "gain"), 12.0f);
    setPlain (processor, velmora::params::bandId (0, "on"), 1.0f);
    setPlain (processor, velmora::params::id::airMid, 60.0f);
    setPlain (processor, velmora::params::id::airHigh, 80.0f);
    setPlain (processor, velmora::params::id::driveMode, 2.0f);

    for (const float scale : { 1.0f, 0.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        VelmoraEditor editor (processor);
        editor.setScale (scale);
        auto& view = editor.getMainView();
        view.stopTimer();

        // Audio and frames interleaved, as the host and the timer would.
        for (int frame = 0; frame < 30; ++frame)
        {
            runAudio (processor, 3);
            view.tick (0.033f);
        }

        EXPECT_EQ (view.header.getShownName(), presetName);
        EXPECT_GT (view.header.getSmoothedThd(), 0.05f);      // a hot output
        EXPECT_TRUE (view.orbit.hasSignal());                  // band 1 makes harmonics
        EXPECT_GT (view.airTower.getAirDb(), velmora::ui::AirTower::kAudibleDb);
        EXPECT_GT (view.airTower.getShimmerPhase(), 0.0f);
        EXPECT_FLOAT_EQ (view.header.getUiScale(), scale);

        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        velmora::test::writePng (image, "editor-audio-scale-" + juce::String (scale) + ".png");

        // Each panel is drawn where the layout puts it: brighter than the
        // backdrop beside it.
        const auto at = [scale] (int x, int y, int w, int h)
        {
            return juce::Rectangle<int> (juce::roundToInt ((float) x * scale), juce::roundToInt ((float) y * scale),
                                         juce::jmax (1, juce::roundToInt ((float) w * scale)),
                                         juce::jmax (1, juce::roundToInt ((float) h * scale)));
        };
        const float backdrop = velmora::test::meanBrightness (image, at (1188, 60, 10, 300));
        EXPECT_GT (velmora::test::meanBrightness (image, at (16, 21, 150, 17)), backdrop + 0.05f);   // logo
        EXPECT_GT (velmora::test::meanBrightness (image, at (196, 13, 223, 34)), backdrop + 0.02f);  // preset box
        EXPECT_GT (velmora::test::meanBrightness (image, at (28 + 20, 94 + 40, 80, 80)), backdrop + 0.03f); // orbit petals
        EXPECT_GT (velmora::test::meanBrightness (image, at (1086 + 10, 496 + 20, 60, 180)), backdrop + 0.1f); // high air fill
    }
}
