#pragma once

// The editor's single root view: a fixed 1200 x 900 coordinate space that
// holds every other view at a fixed place, paints the backdrop and the glow
// around the selected band, owns the band selection, the main menu and the
// save dialog, and runs the editor's only clock, a 33 ms timer whose tick
// smooths the meter snapshot into one display record per band and drives
// every child that animates.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/BandDisplay.h"
#include "ui/bands/BandTower.h"
#include "ui/graph/EqGraph.h"
#include "ui/controls/CachedLayer.h"
#include "ui/panels/Header.h"
#include "ui/panels/AirTower.h"
#include "ui/panels/HarmonicOrbit.h"
#include "ui/panels/BottomBar.h"

#include <functional>
#include <memory>

class VelmoraProcessor;

namespace velmora::ui
{

class MainView : public juce::Component,
                 public juce::Timer
{
public:
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 900;
    static constexpr int kNumBands = 5;
    static constexpr int kTimerIntervalMs = 33;

    // The orbit's expanded size, given at start when it is not collapsed.
    static constexpr int kOrbitExpandedWidth = HarmonicOrbit::kExpandedWidth;
    static constexpr int kOrbitExpandedHeight = HarmonicOrbit::kExpandedHeight;

    //------------------------------------------------------------------
    explicit MainView (VelmoraProcessor& processor);
    ~MainView() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // The frame time since the last tick in seconds, clamped to 0.001..0.1,
    // and the clock moved to nowMs.
    float advanceClock (double nowMs);

    void tick (float dt);
    void refreshBands();
    static void smoothReadout (float& value, float target);

    void selectBand (int band);
    int getSelectedBand() const { return selectedBand; }
    juce::Rectangle<int> getGlowArea (int band) const;

    void setUiScale (float scale);
    float getUiScale() const { return uiScale; }

    const BandDisplay& getBandDisplay (int band) const { return bands[juce::jlimit (0, kNumBands - 1, band)]; }

    void showMainMenu (juce::Rectangle<int> screenArea);
    static void handleMainMenuResult (juce::Component::SafePointer<MainView> view, int id);
    // Opens the dialog that names and saves a user preset, or brings the
    // open one to the front; either way its name field holds the keyboard
    // focus with the whole name selected.
    void showSaveDialog();
    static void handleSaveDialogResult (juce::Component::SafePointer<MainView> view, int result);

    // Main menu item ids.
    enum MenuId
    {
        menuSavePreset = 1,
        menuInitPreset = 2,
        menuCopySlot = 3,
        menuSwitchSlot = 4,
        menuShowPresetFolder = 5,
        menuToggleOrbit = 6,
        menuSizeBase = 100 // + percent
    };

    // Builds the main menu as it stands now (the items depend on the active
    // slot, the orbit and the scale).
    juce::PopupMenu buildMainMenu();

    std::function<void (float)> onScaleChange;

    VelmoraProcessor& processor;

    Header header { processor };
    EqGraph eqGraph;
    HarmonicOrbit orbit;
    std::unique_ptr<BandTower> towers[kNumBands];
    AirTower airTower;
    BottomBar bottomBar;

private:
    static void focusNameField (juce::AlertWindow& dialog);

    juce::RangedAudioParameter* driveModeParam = nullptr;
    juce::RangedAudioParameter* gainParams[kNumBands] {};
    juce::RangedAudioParameter* typeParams[kNumBands] {};
    juce::RangedAudioParameter* onParams[kNumBands] {};

    BandDisplay bands[kNumBands];

public:
    juce::Component::SafePointer<juce::AlertWindow> saveDialog;

private:
    int selectedBand = 0;
    double lastTickMs = 0.0;
    float uiScale = 1.0f;

    // The backdrop with the selected tower's glow, and the band it shows.
    CachedLayer backdrop;

    void paintBackdrop (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainView)
};

} // namespace velmora::ui
