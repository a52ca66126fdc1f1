#pragma once

// The editor's top bar: the logo, the preset box (previous, name and
// category, next), the A/B box, the output distortion readout, the window
// size button and the menu button. It has no child components: every part is
// drawn in paint and found under the mouse from the same geometry. It keeps
// copies of what it shows and repaints only when one of them changes; the
// main view's frame tick calls refresh, so changes made anywhere show within
// one frame. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/CachedLayer.h"

#include <functional>
#include <memory>

class VelmoraProcessor;

namespace velmora::ui
{

// The logo drawable from the embedded SVG resource; null when it is missing
// or does not parse.
std::unique_ptr<juce::Drawable> loadLogo();

class Header : public juce::Component,
               public juce::SettableTooltipClient
{
public:
    // Hot zones, tested in this order; the first whose rectangle holds the
    // point wins (half-open rectangles).
    enum Region
    {
        none = 0,
        previousPreset,
        presetName,
        nextPreset,
        slotA,
        slotB,
        thdMeter,
        sizeButton,
        menuButton
    };

    struct Layout
    {
        juce::Rectangle<float> logo, presetBox, slotBox, thdBox, sizeButton, menuButton;
    };

    // Preset menu ids besides the entries (entry index + 1).
    static constexpr int presetMenuInit = 1000000;
    static constexpr int presetMenuSave = 1000001;

    // Slot menu ids.
    static constexpr int slotMenuSwitch = 1;
    static constexpr int slotMenuCopy = 2;

    explicit Header (VelmoraProcessor& processor);
    ~Header() override;

    // Pulls the preset name and category, the active slot and the output
    // distortion meter (one smoothing step) and repaints when anything shown
    // changed.
    void refresh();

    // The scale shown on the size button and ticked in the size menu.
    void setUiScale (float scale);
    float getUiScale() const { return uiScale; }

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    // Geometry for the current size; the distortion box follows its text.
    Layout getLayout() const;
    Region regionAt (juce::Point<float> position) const;
    static juce::String getTooltipFor (Region region);

    // The readout of the smoothed distortion: one decimal below 10 %
    // ("9.9% THD"), whole percent from 10 % ("12% THD").
    juce::String getThdText() const { return thdText (thd); }
    static juce::String thdText (float percent);

    // The three menus as they stand now, and their result handlers (which do
    // nothing once the header is gone).
    juce::PopupMenu buildPresetMenu() const;
    juce::PopupMenu buildSlotMenu() const;
    juce::PopupMenu buildSizeMenu() const;
    static void handlePresetMenuResult (juce::Component::SafePointer<Header> header, int id);
    static void handleSlotMenuResult (juce::Component::SafePointer<Header> header, int id);
    static void handleSizeMenuResult (juce::Component::SafePointer<Header> header, int id);

    // What is on show.
    const juce::String& getShownName() const { return shownName; }
    const juce::String& getShownCategory() const { return shownCategory; }
    int getShownSlot() const { return shownSlot; }
    float getSmoothedThd() const { return thd; }
    Region getHoverRegion() const { return hover; }
    bool hasLogo() const { return logo != nullptr; }


    std::function<void (juce::Rectangle<int>)> onMenu;
    std::function<void()> onSave;
    std::function<void (float)> onScale;

private:
    void showPresetMenu();
    void showSlotMenu();
    void showSizeMenu();

    // A box of the layout in screen coordinates, each edge rounded first.
    juce::Rectangle<int> boxOnScreen (juce::Rectangle<float> box) const;
    void showMenu (juce::PopupMenu menu, juce::Rectangle<float> box, int minimumWidth,
                   void (*handler) (juce::Component::SafePointer<Header>, int));


    void paintPresetBox (juce::Graphics& g, juce::Rectangle<float> box) const;
    void paintSlotBox (juce::Graphics& g, juce::Rectangle<float> box) const;
    void paintThdBox (juce::Graphics& g, juce::Rectangle<float> box) const;
    void paintSizeButton (juce::Graphics& g, juce::Rectangle<float> box) const;
    void paintMenuButton (juce::Graphics& g, juce::Rectangle<float> box) const;
    // Where the header's top edge falls in the device pixels of the window or
    // image it is drawn into, given the device pixels per header unit.
    float deviceOriginY (float devicePixelsPerUnit) const;

    // All but the distortion meter is a still layer at the device scale: it
    // changes with the preset, slot, hover region and size shown.
    juce::int64 stillKey() const;
    CachedLayer still;

    VelmoraProcessor& processor;
    std::unique_ptr<juce::Drawable> logo;
    juce::String shownName;
    juce::String shownCategory;
    int shownSlot = 0;
    float thd = 0.0f;      // smoothed output distortion, percent, 0..999
    float uiScale = 1.0f;
    Region hover = none;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Header)
};

} // namespace velmora::ui
