#pragma once

// The panel right of the band towers: the two air columns ("air_mid" and
// "air_high") over a decorated backdrop with seeded sparkles, and at its foot
// the measured air level as the "SHIMMER" readout in whole dB (a dash at or
// below -70 dB). Once per frame the main view hands it the air level; while
// air is audible the tower advances a shimmer phase that makes the columns'
// sparkles twinkle. Message thread only.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/CachedLayer.h"
#include "ui/panels/AirColumn.h"

namespace velmora::ui
{

class AirTower : public juce::Component
{
public:
    // The readout's floor: at or below it the readout shows a dash and the
    // shimmer stands still.
    static constexpr float kAudibleDb = -70.0f;
    // The phase wraps at 128 pi.
    static constexpr float kPhaseWrap = 402.12387f;
    // Height of the strip at the foot that holds the readout.
    static constexpr int kReadoutStrip = 48;

    explicit AirTower (juce::AudioProcessorValueTreeState& parameters);
    ~AirTower() override;

    // Opaque: under its rounded corners it paints the main view's backdrop
    // at its place.
    void paint (juce::Graphics& g) override;
    void moved() override;
    void resized() override;

    // The linear air level of the meters and the frame time in seconds.
    // Repaints the readout strip only when its text changes.
    void tick (float airLevel, float dt);

    // The readout for a level in dB: "−12 dB" (whole dB, U+2212), or an en
    // dash at or below -70 dB.
    static juce::String readoutText (float db);

    float getAirDb() const { return airDb; }
    float getShimmerPhase() const { return shimmerPhase; }

    AirColumn midColumn;
    AirColumn highColumn;

private:
    // Everything but the readout is a still layer.
    void paintBackdrop (juce::Graphics& g) const;
    void paintReadout (juce::Graphics& g) const;
    CachedLayer backdrop;

    juce::Path outline;         // the panel's rounded outline, set when resized
    float airDb = -100.0f;      // the level on show, dB
    float shimmerPhase = 0.0f;  // radians, 0..128 pi

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AirTower)
};

} // namespace velmora::ui
