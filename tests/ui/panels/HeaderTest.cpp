// The header: its boxes and regions, what it shows for known states, the
// distortion readout and its smoothing, the mouse, its three menus and their
// handlers, its repaints and its pictures.

#include <gtest/gtest.h>

#include "plugin/Parameters.h"
#include "tests/ui/panels/PanelTestSupport.h"
#include "ui/panels/Header.h"

#include <limits>

using velmora::ui::Header;
using velmora::test::makeMouseEvent;

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class HeaderTest : public ::testing::Test
{
protected:
    HeaderTest()
    {
        velmora::test::useUserPresetFolder (processor, userFolder.get());
        header = std::make_unique<Header> (processor);
        header->setSize (1168, 40);
        header->setVisible (true); // a hidden component ignores repaint requests
    }

    velmora::PresetManager& presets() { return *processor.presetManager; }

    // Refreshes until the smoothed readout has settled on a steady meter.
    void settleThd (float meter)
    {
        processor.meters.totalThd.store (meter);
        for (int i = 0; i < 400; ++i)
            header->refresh();
    }

    void press (juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        header->mouseDown (makeMouseEvent (*header, at, at, mods));
    }

    // Whether a press opens a popup menu (which enters the modal state); the
    // menu is dismissed again.
    bool pressOpensMenu (juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        auto& modal = *juce::ModalComponentManager::getInstance();
        const int before = modal.getNumModalComponents();
        press (at, mods);
        const bool opened = modal.getNumModalComponents() > before;
        juce::PopupMenu::dismissAllActiveMenus();
        return opened;
    }

    void move (juce::Point<float> at) { header->mouseMove (makeMouseEvent (*header, at, at, {})); }

    // Items of a menu as "id:text" with "*" when ticked, submenus as
    // "text>" (with "*" when ticked) and separators as "-".
    static juce::String describe (const juce::PopupMenu& menu)
    {
        juce::StringArray items;
        for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                items.add ("-");
            else if (item.subMenu != nullptr)
                items.add (item.text + ">" + (item.isTicked ? "*" : ""));
            else
                items.add (juce::String (item.itemID) + ":" + item.text + (item.isTicked ? "*" : "")
                           + (item.isEnabled ? "" : "(disabled)"));
        }
        return items.joinIntoString ("|");
    }

    velmora::test::ScopedSettingsFile settings;
    velmora::presettest::ScratchFolder userFolder;
    VelmoraProcessor processor;
    std::unique_ptr<Header> header;
};

int indexOf (const velmora::PresetManager& presets, const juce::String& name)
{
    const auto& entries = presets.getPresets();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name)
            return (int) i;
    return -1;
}
}

//==============================================================================
TEST_F (HeaderTest, LayoutAtFullSize)
{
    const auto layout = header->getLayout();
    EXPECT_EQ (layout.logo, juce::Rectangle<float> (0.0f, 11.5f, 150.0f, 17.0f));
    EXPECT_EQ (layout.presetBox, juce::Rectangle<float> (180.0f, 3.0f, 223.0f, 34.0f));
    EXPECT_EQ (layout.slotBox, juce::Rectangle<float> (417.0f, 3.0f, 69.0f, 34.0f));
    EXPECT_EQ (layout.sizeButton, juce::Rectangle<float> (1040.0f, 3.0f, 78.0f, 34.0f));
    EXPECT_EQ (layout.menuButton, juce::Rectangle<float> (1130.0f, 3.0f, 38.0f, 34.0f));

    // The distortion box ends 12 px before the size button and is as wide as
    // its two texts plus 54.
    const float expectedWidth = velmora::ui::theme::makeFont (13.0f, 1).getStringWidthFloat ("Output heat")
                              + velmora::ui::theme::monoFont (13.0f, true).getStringWidthFloat ("0.0% THD") + 54.0f;
    EXPECT_FLOAT_EQ (layout.thdBox.getRight(), 1028.0f);
    EXPECT_FLOAT_EQ (layout.thdBox.getWidth(), expectedWidth);
    EXPECT_EQ (layout.thdBox.getY(), 3.0f);
    EXPECT_FALSE (header->isOpaque());
    EXPECT_EQ (header->getNumChildComponents(), 0);
}

TEST_F (HeaderTest, DistortionBoxFollowsItsReadout)
{
    // The readout font is monospaced: one character more below 10 %.
    settleThd (9.5f);
    ASSERT_EQ (header->getThdText(), "9.5% THD");
    const auto withDecimal = header->getLayout().thdBox;

    settleThd (12.0f);
    ASSERT_EQ (header->getThdText(), "12% THD");
    const auto whole = header->getLayout().thdBox;

    const float charWidth = velmora::ui::theme::monoFont (13.0f, true).getStringWidthFloat ("0");
    EXPECT_NEAR (withDecimal.getWidth() - whole.getWidth(), charWidth, 0.01f);
    EXPECT_FLOAT_EQ (withDecimal.getRight(), whole.getRight());

    // Its hot zone follows it.
    const juce::Point<float> justInside (withDecimal.getX() + 1.0f, 20.0f);
    EXPECT_EQ (header->regionAt (justInside), Header::none);
    settleThd (9.5f);
    EXPECT_EQ (header->regionAt (justInside), Header::thdMeter);
}

TEST_F (HeaderTest, RegionsAndTheirEdges)
{
    const auto thdBox = header->getLayout().thdBox;
    struct Case { float x, y; Header::Region region; };
    const Case cases[] {
        { 10.0f, 20.0f, Header::none },              // the logo is no region
        { 179.9f, 20.0f, Header::none },
        { 180.0f, 20.0f, Header::previousPreset },
        { 207.9f, 20.0f, Header::previousPreset },
        { 208.0f, 20.0f, Header::presetName },       // left + 28 is the name
        { 375.0f, 20.0f, Header::presetName },       // right - 28 is the name
        { 375.1f, 20.0f, Header::nextPreset },
        { 402.9f, 20.0f, Header::nextPreset },
        { 403.0f, 20.0f, Header::none },             // right edge excluded
        { 300.0f, 2.9f, Header::none },              // above the box
        { 300.0f, 36.9f, Header::presetName },
        { 300.0f, 37.0f, Header::none },
        { 417.0f, 20.0f, Header::slotA },
        { 451.4f, 20.0f, Header::slotA },
        { 451.5f, 20.0f, Header::slotB },            // the middle belongs to B
        { 485.9f, 20.0f, Header::slotB },
        { thdBox.getX(), 20.0f, Header::thdMeter },
        { 1027.9f, 20.0f, Header::thdMeter },
        { 1030.0f, 20.0f, Header::none },
        { 1040.0f, 20.0f, Header::sizeButton },
        { 1117.9f, 20.0f, Header::sizeButton },
        { 1125.0f, 20.0f, Header::none },
        { 1130.0f, 20.0f, Header::menuButton },
        { 1167.9f, 20.0f, Header::menuButton },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        EXPECT_EQ (header->regionAt ({ c.x, c.y }), c.region);
    }
}

TEST_F (HeaderTest, OneTooltipAndCursorPerRegion)
{
    struct Case { juce::Point<float> at; Header::Region region; const char* tooltip; bool hand; };
    const Case cases[] {
        { { 190, 20 }, Header::previousPreset, "Previous preset", true },
        { { 300, 20 }, Header::presetName, "Presets: click for the list, arrows step through them", true },
        { { 395, 20 }, Header::nextPreset, "Next preset", true },
        { { 430, 20 }, Header::slotA, "Two settings to compare. Right-click to copy one onto the other", true },
        { { 470, 20 }, Header::slotB, "Two settings to compare. Right-click to copy one onto the other", true },
        { { 1000, 20 }, Header::thdMeter, "Total harmonic distortion the plugin adds at its output", false },
        { { 1060, 20 }, Header::sizeButton, "Window size. You can also drag the bottom-right corner", true },
        { { 1150, 20 }, Header::menuButton, "Menu", true },
        { { 60, 20 }, Header::none, "", false },
    };

    EXPECT_EQ (header->getTooltip(), ""); // nothing until the mouse first moves onto a region
    velmora::test::RepaintCounter repaints (*header);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tooltip);
        const int before = repaints.count;
        move (c.at);
        EXPECT_EQ (header->getHoverRegion(), c.region);
        EXPECT_EQ (header->getTooltip(), c.tooltip);
        EXPECT_EQ (header->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor), c.hand);
        EXPECT_EQ (repaints.count, before + 1);

        // Moving within the region changes nothing.
        move (c.at + juce::Point<float> (1.0f, 1.0f));
        EXPECT_EQ (repaints.count, before + 1);
    }

    // Leaving clears the hover (one repaint) and keeps the last tooltip.
    move ({ 1150, 20 });
    const int before = repaints.count;
    header->mouseExit (makeMouseEvent (*header, { -5, 20 }, { -5, 20 }, {}));
    EXPECT_EQ (header->getHoverRegion(), Header::none);
    EXPECT_EQ (header->getTooltip(), "Menu");
    EXPECT_EQ (repaints.count, before + 1);
    header->mouseExit (makeMouseEvent (*header, { -5, 20 }, { -5, 20 }, {}));
    EXPECT_EQ (repaints.count, before + 1);
}

//==============================================================================
TEST_F (HeaderTest, ShowsNameCategoryAndSlot)
{
    // A fresh instance: "Init", no category, slot A.
    EXPECT_EQ (header->getShownName(), "Init");
    EXPECT_EQ (header->getShownCategory(), "");
    EXPECT_EQ (header->getShownSlot(), 0);

    // A loaded preset shows its name and category.
    const auto& entries = presets().getPresets();
    ASSERT_GT (entries.size(), (size_t) 20);
    presets().loadPreset (20);
    header->refresh();
    EXPECT_EQ (header->getShownName(), entries[20].name);
    EXPECT_EQ (header->getShownCategory(), entries[20].category);

    // Edited afterwards: still that preset's name and category, no repaint.
    velmora::test::RepaintCounter repaints (*header);
    auto* gain = processor.apvts.getParameter (velmora::params::bandId (2, "gain"));
    gain->setValueNotifyingHost (0.9f);
    header->refresh();
    EXPECT_EQ (header->getShownName(), entries[20].name);
    EXPECT_EQ (repaints.count, 0);

    // Slot B: the switch shows at the next refresh.
    processor.switchSlot();
    header->refresh();
    EXPECT_EQ (header->getShownSlot(), 1);

    // A host restore of another name keeps the category of the last preset
    // loaded here (the current index still names it).
    juce::MemoryBlock state;
    {
        VelmoraProcessor other;
        other.presetManager->loadPreset (3);
        other.getStateInformation (state);
    }
    processor.setStateInformation (state.getData(), (int) state.getSize());
    header->refresh();
    EXPECT_EQ (header->getShownName(), entries[3].name);
    EXPECT_EQ (header->getShownCategory(), entries[20].category);

    // "Init": no category.
    presets().loadInit();
    header->refresh();
    EXPECT_EQ (header->getShownName(), "Init");
    EXPECT_EQ (header->getShownCategory(), "");
}

TEST_F (HeaderTest, DistortionReadoutTexts)
{
    struct Case { float percent; const char* text; };
    const Case cases[] {
        { 0.0f, "0.0% THD" }, { 0.04f, "0.0% THD" }, { 0.06f, "0.1% THD" }, { 9.94f, "9.9% THD" },
        { 9.96f, "10.0% THD" }, { 10.0f, "10% THD" }, { 12.4f, "12% THD" }, { 99.6f, "100% THD" },
        { 999.0f, "999% THD" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.percent);
        EXPECT_EQ (Header::thdText (c.percent), c.text);
    }
}

TEST_F (HeaderTest, DistortionSmoothingRisesByHalfAndFallsBy12Percent)
{
    processor.meters.totalThd.store (10.0f);
    float expected = header->getSmoothedThd();
    for (const float step : { 5.0f, 7.5f, 8.75f, 9.375f })
    {
        header->refresh();
        expected = step;
        EXPECT_FLOAT_EQ (header->getSmoothedThd(), expected);
    }

    processor.meters.totalThd.store (0.0f);
    for (int i = 0; i < 5; ++i)
    {
        header->refresh();
        expected *= 0.88f;
        EXPECT_NEAR (header->getSmoothedThd(), expected, 1.0e-4f);
    }

    // It snaps to 0 below 0.01 %.
    for (int i = 0; i < 200 && header->getSmoothedThd() > 0.0f; ++i)
    {
        const float before = header->getSmoothedThd();
        header->refresh();
        if (header->getSmoothedThd() > 0.0f)
        {
            EXPECT_GE (header->getSmoothedThd(), 0.01f);
        }
        EXPECT_LT (header->getSmoothedThd(), before);
    }
    EXPECT_EQ (header->getSmoothedThd(), 0.0f);
    EXPECT_EQ (header->getThdText(), "0.0% THD");

    // Meter values that are not finite or negative count as 0, huge ones as 999.
    struct Case { float meter; float settled; };
    for (const auto& c : { Case { kInf, 0.0f }, Case { kNaN, 0.0f }, Case { -5.0f, 0.0f }, Case { 5000.0f, 999.0f } })
    {
        SCOPED_TRACE (c.meter);
        settleThd (c.meter);
        EXPECT_NEAR (header->getSmoothedThd(), c.settled, 0.01f);
    }
}

//==============================================================================
TEST_F (HeaderTest, RepaintsOnlyOnAVisibleChange)
{
    presets().loadPreset (5);
    settleThd (3.0f);
    ASSERT_EQ (header->getThdText(), "3.0% THD");

    // A still state: no repaint in 100 frames.
    velmora::test::RepaintCounter repaints (*header);
    for (int i = 0; i < 100; ++i)
        header->refresh();
    EXPECT_EQ (repaints.count, 0);

    // The meter wanders within a tenth of a percent around 3.0: still none.
    processor.meters.totalThd.store (3.04f);
    header->refresh();
    header->refresh();
    EXPECT_EQ (repaints.count, 0);

    // Across a tenth: one repaint of the whole header.
    processor.meters.totalThd.store (3.3f);
    header->refresh();
    EXPECT_EQ (repaints.count, 1);
    EXPECT_EQ (repaints.lastArea, header->getLocalBounds());
    settleThd (3.3f);

    // Name, category and slot each repaint once.
    int count = repaints.count;
    presets().loadPreset (6);
    header->refresh();
    header->refresh();
    EXPECT_EQ (repaints.count, count + 1);

    count = repaints.count;
    processor.switchSlot();
    header->refresh();
    header->refresh();
    EXPECT_EQ (repaints.count, count + 1);

    // A new scale repaints; the same scale again does not.
    count = repaints.count;
    header->setUiScale (1.5f);
    header->setUiScale (1.5f);
    EXPECT_EQ (repaints.count, count + 1);
}

//==============================================================================
TEST_F (HeaderTest, ArrowsStepAndWrap)
{
    const auto& entries = presets().getPresets();
    const int count = (int) entries.size();

    // From "Init" (no entry) previous goes to the last entry, next to the first.
    press ({ 190, 20 });
    EXPECT_EQ (header->getShownName(), entries[(size_t) count - 1].name);
    press ({ 395, 20 });
    EXPECT_EQ (header->getShownName(), entries[0].name); // wrapped forward
    press ({ 395, 20 });
    EXPECT_EQ (header->getShownName(), entries[1].name);

    // The right button acts like the left one on the arrows.
    press ({ 190, 20 }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (header->getShownName(), entries[0].name);
    press ({ 190, 20 });
    EXPECT_EQ (header->getShownName(), entries[(size_t) count - 1].name); // wrapped back
}

TEST_F (HeaderTest, SlotLettersSwitchAndTheRightButtonOpensTheMenu)
{
    // A press on the active slot does nothing.
    press ({ 430, 20 });
    EXPECT_EQ (processor.activeSlot, 0);

    // On the other slot it switches at once; the letters follow in the same call.
    press ({ 470, 20 });
    EXPECT_EQ (processor.activeSlot, 1);
    EXPECT_EQ (header->getShownSlot(), 1);
    press ({ 470, 20 });
    EXPECT_EQ (processor.activeSlot, 1);
    press ({ 430, 20 });
    EXPECT_EQ (processor.activeSlot, 0);

    // The right button opens the slot menu and switches nothing.
    EXPECT_TRUE (pressOpensMenu ({ 470, 20 }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (processor.activeSlot, 0);
    EXPECT_TRUE (pressOpensMenu ({ 430, 20 }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (processor.activeSlot, 0);
}

TEST_F (HeaderTest, PressesOpenTheirMenus)
{
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    struct Case { juce::Point<float> at; juce::ModifierKeys mods; bool opens; const char* what; };
    const Case cases[] {
        { { 300, 20 }, left, true, "preset name" },
        { { 1060, 20 }, left, true, "size button" },
        { { 300, 20 }, right, true, "preset name, right button" },
        { { 1060, 20 }, right, true, "size button, right button" },
        { { 1000, 20 }, left, false, "distortion box" },
        { { 60, 20 }, left, false, "logo" },
        { { 1150, 20 }, left, false, "menu button (the owner opens the main menu)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (pressOpensMenu (c.at, c.mods), c.opens);
    }
}

TEST_F (HeaderTest, MenuButtonHandsOverItsScreenRectangle)
{
    // The header inside a view drawn at twice its size: the rectangle follows
    // the transform.
    juce::Component view;
    view.setBounds (0, 0, 1200, 900);
    view.addAndMakeVisible (*header);
    header->setBounds (16, 10, 1168, 40);
    view.setTransform (juce::AffineTransform::scale (2.0f));

    juce::Rectangle<int> received;
    int calls = 0;
    header->onMenu = [&] (juce::Rectangle<int> area) { received = area; ++calls; };
    press ({ 1150, 20 });
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (received, juce::Rectangle<int> (2 * (16 + 1130), 2 * (10 + 3), 2 * 38, 2 * 34));

    // Without a callback nothing happens.
    header->onMenu = nullptr;
    press ({ 1150, 20 });
    EXPECT_EQ (calls, 1);
    view.removeChildComponent (header.get());
}

TEST_F (HeaderTest, MenusAreAsWideAsTheirBoxesAtEveryScale)
{
    // The popup window is scaled like the header; its minimum width is the
    // box's own width, so on screen it is at least as wide as the box and not
    // twice as wide at 200 %.
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        juce::Component view;
        view.setBounds (0, 0, 1200, 900);
        view.addAndMakeVisible (*header);
        header->setBounds (16, 10, 1168, 40);
        view.setTransform (juce::AffineTransform::scale (scale));
        view.addToDesktop (0);
        view.setVisible (true);

        auto& desktop = juce::Desktop::getInstance();
        const int windowsBefore = desktop.getNumComponents();
        press ({ 1060, 20 }); // the size menu
        ASSERT_EQ (desktop.getNumComponents(), windowsBefore + 1);

        auto* menuWindow = desktop.getComponent (desktop.getNumComponents() - 1);
        const float onScreenWidth = (float) menuWindow->getWidth() * menuWindow->getDesktopScaleFactor()
                                  / desktop.getGlobalScaleFactor();
        EXPECT_GE (onScreenWidth, 78.0f * scale - 1.0f);
        EXPECT_LT (onScreenWidth, 2.0f * 78.0f * scale);

        juce::PopupMenu::dismissAllActiveMenus();
        view.removeChildComponent (header.get());
        view.removeFromDesktop();
    }
}

//==============================================================================
TEST_F (HeaderTest, PresetMenuItemsIdsAndTicks)
{
    const auto& entries = presets().getPresets();
    const auto categories = presets().getCategories();
    EXPECT_EQ (categories.joinIntoString (","), "Basics,Vocals,Guitars,Drums,Bass,Keys & Synths,Mix Bus,Master");

    // Fresh: "Init" ticked, no submenu ticked.
    EXPECT_EQ (describe (header->buildPresetMenu()),
               "1000000:Init*|1000001:Save preset...|-|Basics>|Vocals>|Guitars>|Drums>|Bass>|Keys & Synths>|Mix Bus>|Master>");

    // Every entry sits in its category's submenu, in list order, with id index + 1.
    presets().loadPreset (30);
    const auto menu = header->buildPresetMenu();
    int seen = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu == nullptr)
            continue;

        bool holdsCurrent = false;
        int previousId = 0;
        for (juce::PopupMenu::MenuItemIterator sub (*item.subMenu, false); sub.next();)
        {
            const auto& entry = sub.getItem();
            const auto index = (size_t) entry.itemID - 1;
            ASSERT_LT (index, entries.size());
            EXPECT_EQ (entries[index].name, entry.text);
            EXPECT_EQ (entries[index].category, item.text);
            EXPECT_GT (entry.itemID, previousId);
            EXPECT_EQ (entry.isTicked, index == 30);
            holdsCurrent = holdsCurrent || index == 30;
            previousId = entry.itemID;
            ++seen;
        }
        EXPECT_EQ (item.isTicked, holdsCurrent) << item.text;
        EXPECT_EQ (item.isTicked, item.text == entries[30].category) << item.text;
    }
    EXPECT_EQ (seen, (int) entries.size());
    EXPECT_TRUE (describe (menu).startsWith ("1000000:Init|1000001:Save preset...|-|"));
}

TEST_F (HeaderTest, PresetMenuResults)
{
    juce::Component::SafePointer<Header> safe (header.get());
    int saves = 0;
    header->onSave = [&saves] { ++saves; };

    // An entry id loads entry id - 1 and shows it at once.
    const auto& entries = presets().getPresets();
    Header::handlePresetMenuResult (safe, 12 + 1);
    EXPECT_EQ (presets().getCurrentIndex(), 12);
    EXPECT_EQ (header->getShownName(), entries[12].name);
    EXPECT_EQ (header->getShownCategory(), entries[12].category);

    // Dismissed, or an id that names no entry: nothing changes.
    Header::handlePresetMenuResult (safe, 0);
    Header::handlePresetMenuResult (safe, (int) entries.size() + 5);
    EXPECT_EQ (presets().getCurrentIndex(), 12);

    // "Save preset..." only asks the owner.
    Header::handlePresetMenuResult (safe, Header::presetMenuSave);
    EXPECT_EQ (saves, 1);
    EXPECT_EQ (presets().getCurrentIndex(), 12);
    header->onSave = nullptr;
    Header::handlePresetMenuResult (safe, Header::presetMenuSave); // unset: skipped

    // "Init": name "Init", no category, "Init" ticked and no submenu ticked.
    Header::handlePresetMenuResult (safe, Header::presetMenuInit);
    EXPECT_EQ (header->getShownName(), "Init");
    EXPECT_EQ (header->getShownCategory(), "");
    EXPECT_FALSE (describe (header->buildPresetMenu()).contains (">*"));
    EXPECT_TRUE (describe (header->buildPresetMenu()).startsWith ("1000000:Init*"));

    // A result after the header went does nothing.
    header.reset();
    Header::handlePresetMenuResult (safe, 12 + 1);
    Header::handleSlotMenuResult (safe, Header::slotMenuSwitch);
    Header::handleSizeMenuResult (safe, 150);
    EXPECT_EQ (processor.activeSlot, 0);
}

TEST_F (HeaderTest, SlotMenuFollowsTheActiveSlot)
{
    EXPECT_EQ (describe (header->buildSlotMenu()), "1:Switch to B|2:Copy A to B");

    juce::Component::SafePointer<Header> safe (header.get());
    Header::handleSlotMenuResult (safe, Header::slotMenuSwitch);
    EXPECT_EQ (processor.activeSlot, 1);
    EXPECT_EQ (header->getShownSlot(), 1);
    EXPECT_EQ (describe (header->buildSlotMenu()), "1:Switch to A|2:Copy B to A");

    // Copy stores the live settings in the other slot.
    auto* gain = processor.apvts.getParameter (velmora::params::bandId (0, "gain"));
    gain->setValueNotifyingHost (0.8f);
    Header::handleSlotMenuResult (safe, Header::slotMenuCopy);
    EXPECT_EQ (processor.activeSlot, 1);
    Header::handleSlotMenuResult (safe, Header::slotMenuSwitch);
    EXPECT_EQ (processor.activeSlot, 0);
    EXPECT_FLOAT_EQ (gain->getValue(), 0.8f);

    // Every result refreshes, a dismissed menu too.
    processor.meters.totalThd.store (100.0f);
    const float before = header->getSmoothedThd();
    Header::handleSlotMenuResult (safe, 0);
    EXPECT_GT (header->getSmoothedThd(), before);
    EXPECT_EQ (processor.activeSlot, 0);
}

TEST_F (HeaderTest, SizeMenuTicksAndResults)
{
    EXPECT_EQ (describe (header->buildSizeMenu()), "75:75 %|100:100 %*|125:125 %|150:150 %|200:200 %");

    struct Case { float scale; const char* ticked; };
    const Case cases[] {
        { 0.99f, "100 %" }, { 1.13f, "" }, { 1.27f, "125 %" }, { 1.28f, "" }, { 2.0f, "200 %" },
        { 0.5f, "" }, { 0.73f, "75 %" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        header->setUiScale (c.scale);
        juce::StringArray ticked;
        const auto menu = header->buildSizeMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
            if (it.getItem().isTicked)
                ticked.add (it.getItem().text);
        EXPECT_EQ (ticked.joinIntoString (","), c.ticked);
    }

    juce::Component::SafePointer<Header> safe (header.get());
    float picked = 0.0f;
    header->onScale = [&picked] (float s) { picked = s; };
    for (const auto& [id, scale] : { std::pair { 75, 0.75f }, std::pair { 150, 1.5f }, std::pair { 200, 2.0f } })
    {
        Header::handleSizeMenuResult (safe, id);
        EXPECT_FLOAT_EQ (picked, scale);
    }
    picked = 0.0f;
    Header::handleSizeMenuResult (safe, 0);
    EXPECT_EQ (picked, 0.0f);
}

//==============================================================================
TEST_F (HeaderTest, PicturesOfKnownStates)
{
    using velmora::test::colourDistance;
    namespace theme = velmora::ui::theme;

    ASSERT_TRUE (header->hasLogo());

    // Fresh: "Init", slot A, a cool readout.
    auto image = velmora::test::renderOnBackdrop (*header, 1.0f, 10.0f);
    velmora::test::writePng (image, "header-fresh-scale-1.png");
    const auto layout = header->getLayout();
    const auto dot = juce::Point<int> (juce::roundToInt (layout.thdBox.getX() + 18.0f), 20);
    EXPECT_LE (colourDistance (image.getPixelAt (dot.x, dot.y), theme::textDim), 12);
    EXPECT_LE (colourDistance (image.getPixelAt (425, 12), theme::violet), 40);   // A is lit
    EXPECT_LE (colourDistance (image.getPixelAt (458, 12), theme::insetPanel), 6); // B is not

    // The logo's ink lies in its rectangle.
    EXPECT_GT (velmora::test::meanBrightness (image, { 0, 12, 150, 16 }), 0.08f);
    EXPECT_LT (velmora::test::meanBrightness (image, { 152, 0, 26, 40 }), 0.06f);

    // A preset with its category, slot B and a hot output.
    presets().loadPreset (indexOf (presets(), presets().getPresets()[22].name));
    processor.switchSlot();
    settleThd (12.4f);
    ASSERT_EQ (header->getThdText(), "12% THD");

    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        image = velmora::test::renderOnBackdrop (*header, scale, 10.0f);
        velmora::test::writePng (image, "header-scale-" + juce::String ((int) scale) + ".png");

        const auto hot = theme::heatColour (velmora::ui::thdMeterPosition (12.4f));
        const auto hotLayout = header->getLayout();
        const auto at = [scale] (float x, float y) { return juce::Point<int> (juce::roundToInt (x * scale), juce::roundToInt (y * scale)); };
        const auto hotDot = at (hotLayout.thdBox.getX() + 18.0f, 20.0f);
        EXPECT_LE (colourDistance (image.getPixelAt (hotDot.x, hotDot.y), hot), 12);
        const auto lit = at (458.0f, 12.0f), unlit = at (425.0f, 12.0f);
        EXPECT_LE (colourDistance (image.getPixelAt (lit.x, lit.y), theme::violet), 40);
        EXPECT_LE (colourDistance (image.getPixelAt (unlit.x, unlit.y), theme::insetPanel), 6);
    }
}
