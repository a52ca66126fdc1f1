#pragma once

// The plug-in's editor. It owns the look-and-feel, the root view and a
// tooltip window, and does one thing itself: scaling. The root view is always
// laid out in its own 1200 x 900 space and drawn through one scale transform;
// the editor's size is that space times a scale of 0.5 to 2 at 4:3.

#include <juce_audio_processors/juce_audio_processors.h>

#include "ui/LookAndFeel.h"
#include "ui/MainView.h"

#include <optional>

class VelmoraProcessor;

class VelmoraEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int kBaseWidth = 1200;
    static constexpr int kBaseHeight = 900;
    static constexpr float kMinScale = 0.5f;
    static constexpr float kMaxScale = 2.0f;
    // The resize corner's side at scale 1, in pixels (JUCE's own size).
    static constexpr float kResizerSize = 18.0f;

    explicit VelmoraEditor (VelmoraProcessor& processor);
    ~VelmoraEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Clamps to 0.5..2 and sets the size (rounded) at the current position.
    void setScale (float scale);
    float getScale() const;

    // The scale limited to what fits a display's work area with a margin of
    // 40 px across and 90 px down, never below 0.5: the display that shows
    // the given component, else the primary one. Unchanged when there is no
    // display or its work area is empty.
    static float fitScaleToDisplay (float scale, const juce::Component* shownOn = nullptr);
    static float fitScaleToArea (float scale, juce::Rectangle<int> workArea);

    // The work area a size is fitted to: the user area of the display that
    // shows the given component (the primary display's while it is not on
    // screen), or the override (tests); std::nullopt when there is none.
    static std::optional<juce::Rectangle<int>> getWorkArea (const juce::Component* shownOn = nullptr);
    static void setWorkAreaOverride (std::optional<juce::Rectangle<int>> area);

    // Settings file value "uiScaleB2": written with three decimals; read as
    // 1 when missing or not above 0.
    static void saveScale (float scale);
    static float loadScale();

    velmora::ui::MainView& getMainView() { return view; }
    bool isScaleDirty() const { return scaleDirty; }
    juce::Component& getResizeCorner() { return resizer; }

private:
    void applyPickedScale (float scale);
    void keepStandaloneWindowOnScreen();

    VelmoraProcessor& processorRef;
    velmora::ui::VelmoraLookAndFeel lookAndFeel;
    velmora::ui::MainView view;
    // The editor's own resize corner in place of JUCE's fixed 18 px one: it
    // grows and shrinks with the view, so that at every scale it stays in
    // the margin beside the bottom bar instead of covering its QUALITY box.
    juce::ResizableCornerComponent resizer { this, getConstrainer() };
    juce::TooltipWindow tooltipWindow;
    bool ready = false;
    bool scaleDirty = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraEditor)
};
