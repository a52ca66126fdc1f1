// The editor's scale: where it starts (processor, settings file, display),
// how resizes keep 4:3 within the limits, and where the scale is remembered.

#include <gtest/gtest.h>

#include "plugin/VelmoraProcessor.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/SizeMenu.h"
#include "ui/VelmoraEditor.h"

#include <memory>

using velmora::test::ScopedSettingsFile;
using velmora::test::ScopedWorkArea;

namespace
{
class EditorScale : public ::testing::Test
{
protected:
    std::unique_ptr<VelmoraEditor> openEditor()
    {
        return std::make_unique<VelmoraEditor> (processor);
    }

    ScopedSettingsFile settings;
    VelmoraProcessor processor;
};
}

TEST_F (EditorScale, FreshEditorOpensAtBaseSizeAndStoresTheScale)
{
    ScopedWorkArea area (juce::Rectangle<int> (0, 0, 1920, 1080));
    ASSERT_FLOAT_EQ (processor.uiScale.load(), 0.0f);

    auto editor = openEditor();
    EXPECT_EQ (editor->getWidth(), 1200);
    EXPECT_EQ (editor->getHeight(), 900);
    EXPECT_FLOAT_EQ (editor->getScale(), 1.0f);
    EXPECT_FLOAT_EQ (processor.uiScale.load(), 1.0f);
    EXPECT_FLOAT_EQ (editor->getMainView().getUiScale(), 1.0f);

    // Opening and closing without a resize writes nothing.
    editor.reset();
    EXPECT_FALSE (settings.contains ("uiScaleB2"));
}

TEST_F (EditorScale, OpeningSizeFromSettingsAndWorkArea)
{
    struct Case
    {
        const char* stored;                // "uiScaleB2", nullptr when missing
        juce::Rectangle<int> workArea;
        int width, height;
        const char* what;
    };
    const Case cases[] {
        { "1.500", { 0, 0, 1920, 1040 }, 1267, 950, "fitted to the height: (1040 - 90) / 900" },
        { "1.500", { 0, 0, 2560, 1440 }, 1800, 1350, "fits as stored" },
        { "3.000", { 0, 0, 5120, 2880 }, 2400, 1800, "above 2 clamps to 2" },
        { "0.200", { 0, 0, 1920, 1080 }, 600, 450, "below 0.5 clamps to 0.5" },
        { nullptr, { 0, 0, 800, 500 }, 600, 450, "fit below 0.5 clamps to 0.5" },
        { "-1", { 0, 0, 1920, 1080 }, 1200, 900, "not above 0 reads as 1" },
        { "0", { 0, 0, 1920, 1080 }, 1200, 900, "zero reads as 1" },
        { "big", { 0, 0, 1920, 1080 }, 1200, 900, "text without a number reads as 1" },
        { "1.250", { 100, 50, 1300, 1200 }, 1260, 945, "fitted to the width: (1300 - 40) / 1200" },
        { "1.500", { 0, 0, 0, 1080 }, 1800, 1350, "an empty work area is not fitted" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        processor.uiScale.store (0.0f);
        ScopedSettingsFile file;
        if (c.stored != nullptr)
            file.write ("uiScaleB2", c.stored);
        ScopedWorkArea area (c.workArea);

        auto editor = openEditor();
        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);
        EXPECT_FLOAT_EQ (processor.uiScale.load(), (float) c.width / 1200.0f);
    }
}

TEST_F (EditorScale, ProcessorScaleBeatsTheSettingsFile)
{
    settings.write ("uiScaleB2", "0.750");
    ScopedWorkArea area (juce::Rectangle<int> (0, 0, 2560, 1440));
    processor.uiScale.store (1.25f);

    auto editor = openEditor();
    EXPECT_EQ (editor->getWidth(), 1500);
    EXPECT_EQ (editor->getHeight(), 1125);
    EXPECT_FLOAT_EQ (processor.uiScale.load(), 1.25f);

    // The processor's own scale is still fitted to a small screen.
    editor.reset();
    ScopedWorkArea laptop (juce::Rectangle<int> (0, 0, 1366, 728));
    editor = openEditor();
    EXPECT_EQ (editor->getHeight(), 728 - 90);
    EXPECT_EQ (editor->getWidth(), juce::roundToInt (1200.0f * (728.0f - 90.0f) / 900.0f));
    // The stored scale is a request: the fit at opening does not replace it.
    EXPECT_FLOAT_EQ (processor.uiScale.load(), 1.25f);
}

TEST_F (EditorScale, ResizesKeepAspectAndLimitsAndReachTheProcessor)
{
    ScopedWorkArea area (juce::Rectangle<int> (0, 0, 2560, 1440));
    auto editor = openEditor();

    struct Case { juce::Rectangle<int> request; };
    const Case cases[] {
        { { 0, 0, 1800, 1350 } }, { { 0, 0, 1000, 900 } }, { { 0, 0, 100, 80 } },
        { { 0, 0, 5000, 4000 } }, { { 0, 0, 1600, 600 } }, { { 0, 0, 640, 1700 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.request.toString());
        editor->setBoundsConstrained (c.request);
        const int w = editor->getWidth(), h = editor->getHeight();
        EXPECT_GE (w, 600);
        EXPECT_LE (w, 2400);
        EXPECT_GE (h, 450);
        EXPECT_LE (h, 1800);
        EXPECT_NEAR ((double) w / (double) h, 4.0 / 3.0, 0.005);
        EXPECT_FLOAT_EQ (processor.uiScale.load(), (float) w / 1200.0f);

        // The root view keeps its own space and is scaled to fill the editor.
        auto& view = editor->getMainView();
        EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (0, 0, 1200, 900));
        EXPECT_EQ (editor->getLocalArea (&view, view.getLocalBounds()).getWidth(), w);
        EXPECT_FLOAT_EQ (view.getUiScale(), (float) w / 1200.0f);
    }
}

// The resize corner keeps off the bottom bar's QUALITY box at every scale:
// it neither draws over the box nor takes presses inside it, and it stays at
// the editor's bottom-right corner, which stays resizable.
TEST_F (EditorScale, ResizeCornerKeepsOffTheQualityBox)
{
    ScopedWorkArea area (juce::Rectangle<int> (0, 0, 2560, 1440));
    auto editor = openEditor();
    editor->setVisible (true); // hit tests find only visible components
    EXPECT_TRUE (editor->isResizable());

    juce::Component* corner = nullptr;
    for (auto* child : editor->getChildren())
        if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
            corner = child;
    ASSERT_NE (corner, nullptr);

    auto& bar = editor->getMainView().bottomBar;
    for (const float scale : { 0.5f, 0.75f, 1.0f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        editor->setScale (scale);
        EXPECT_TRUE (corner->isVisible());
        EXPECT_EQ (corner->getRight(), editor->getWidth());
        EXPECT_EQ (corner->getBottom(), editor->getHeight());
        EXPECT_GE (corner->getWidth(), 9);

        const auto box = editor->getLocalArea (&bar, bar.captions[2].area.toNearestInt());
        ASSERT_EQ (juce::String (bar.captions[2].text), "QUALITY");

        // Presses in the box reach the box, not the corner.
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (editor->getComponentAt (x, y) == corner)
                    FAIL() << "the corner takes a press at " << x << ", " << y;

        // The box looks the same with and without the corner.
        const auto with = editor->createComponentSnapshot (box, true, 1.0f);
        corner->setVisible (false);
        const auto without = editor->createComponentSnapshot (box, true, 1.0f);
        corner->setVisible (true);
        EXPECT_TRUE (velmora::test::sameImage (with, without));
    }
}

TEST_F (EditorScale, CornerDragKeepsAspectAndIsSavedAtClose)
{
    ScopedWorkArea area (juce::Rectangle<int> (0, 0, 2560, 1440));
    auto editor = openEditor();

    juce::ResizableCornerComponent* corner = nullptr;
    for (auto* child : editor->getChildren())
        if (auto* c = dynamic_cast<juce::ResizableCornerComponent*> (child))
            corner = c;
    ASSERT_NE (corner, nullptr);
    juce::Component& handle = *corner; // the mouse handlers are public on the base
    EXPECT_EQ (corner->getRight(), editor->getWidth());
    EXPECT_EQ (corner->getBottom(), editor->getHeight());

    // Drag the corner by (+600, +450) towards 1800 x 1350.
    const juce::Point<float> start (5.0f, 5.0f);
    handle.mouseDown (velmora::test::makeMouseEvent (*corner, start, start));
    handle.mouseDrag (velmora::test::makeMouseEvent (*corner, start + juce::Point<float> (600.0f, 450.0f), start,
                                                      juce::ModifierKeys::leftButtonModifier, true));
    handle.mouseUp (velmora::test::makeMouseEvent (*corner, start + juce::Point<float> (600.0f, 450.0f), start,
                                                    juce::ModifierKeys(), true));

    EXPECT_EQ (editor->getWidth(), 1800);
    EXPECT_EQ (editor->getHeight(), 1350);
    EXPECT_FLOAT_EQ (processor.uiScale.load(), 1.5f); // at once
    EXPECT_FALSE (settings.contains ("uiScaleB2"));     // not yet
    EXPECT_TRUE (editor->isScaleDirty());

    // A lopsided drag still lands on 4:3.
    handle.mouseDown (velmora::test::makeMouseEvent (*corner, start, start));
    handle.mouseDrag (velmora::test::makeMouseEvent (*corner, start + juce::Point<float> (-900.0f, 10.0f), start,
                                                      juce::ModifierKeys::leftButtonModifier, true));
    handle.mouseUp (velmora::test::makeMouseEvent (*corner, start, start, juce::ModifierKeys(), true));
    EXPECT_NEAR ((double) editor->getWidth() / editor->getHeight(), 4.0 / 3.0, 0.005);
    EXPECT_GE (editor->getWidth(), 600);
    EXPECT_GE (editor->getHeight(), 450);

    editor->setBoundsConstrained ({ 0, 0, 1800, 1350 });

    editor.reset();
    EXPECT_EQ (settings.read ("uiScaleB2"), "1.500");
}

TEST_F (EditorScale, MenuPickResizesAndSavesAtOnce)
{
    ScopedWorkArea area (juce::Rectangle<int> (0, 0, 3840, 2160)); // every pick fits
    auto editor = openEditor();
    auto& view = editor->getMainView();
    ASSERT_TRUE (view.onScaleChange != nullptr);

    struct Case { float pick; int width, height; const char* text; };
    const Case cases[] {
        { 1.25f, 1500, 1125, "1.250" }, { 2.0f, 2400, 1800, "2.000" },
        { 0.75f, 900, 675, "0.750" }, { 9.0f, 2400, 1800, "2.000" }, { 0.1f, 600, 450, "0.500" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pick);
        view.onScaleChange (c.pick);
        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);
        EXPECT_EQ (settings.read ("uiScaleB2"), c.text);
        EXPECT_FLOAT_EQ (processor.uiScale.load(), (float) c.width / 1200.0f);
        EXPECT_FALSE (editor->isScaleDirty());
    }

    // Closing right after a pick writes nothing more: change the file behind
    // the editor's back and check that the close leaves it alone.
    view.onScaleChange (1.25f);
    settings.write ("uiScaleB2", "0.900");
    editor.reset();
    EXPECT_EQ (settings.read ("uiScaleB2"), "0.900");
}

// A size picked from either menu is fitted to the work area as the opening
// size is: the window, header and all, stays on the screen; the header shows
// and the settings keep the size applied.
TEST_F (EditorScale, MenuPickIsFittedToTheWorkArea)
{
    struct Case
    {
        juce::Rectangle<int> workArea;
        int menuId;                        // main menu id, 100 + percent
        int width, height;
        const char* text;
        const char* what;
    };
    const Case cases[] {
        { { 0, 0, 1920, 1200 }, 300, 1200, 900, "1.000", "200 %: (1200 - 90) / 900 = 1.233, the largest listed size below is 100 %" },
        { { 0, 0, 1920, 1200 }, 250, 1200, 900, "1.000", "150 % is above the fit as well" },
        { { 0, 0, 1920, 1200 }, 200, 1200, 900, "1.000", "100 % fits as picked" },
        { { 0, 0, 1920, 1200 }, 175, 900, 675, "0.750", "75 % fits as picked" },
        { { 0, 0, 2560, 1440 }, 300, 1800, 1350, "1.500", "200 %: (1440 - 90) / 900 = 1.5, a listed size" },
        { { 0, 0, 2560, 1340 }, 300, 1500, 1125, "1.250", "200 %: (1340 - 90) / 900 = 1.389, down to 125 %" },
        { { 0, 0, 1366, 728 }, 225, 851, 638, "0.709", "125 % on a laptop: (728 - 90) / 900, below every listed size" },
        { { 0, 0, 1300, 1200 }, 300, 1200, 900, "1.000", "fitted to the width: (1300 - 40) / 1200 = 1.05, down to 100 %" },
        { { 0, 0, 800, 500 }, 200, 600, 450, "0.500", "never below half size" },
        { { 0, 0, 0, 1200 }, 300, 2400, 1800, "2.000", "an empty work area is not fitted" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (const bool fromHeader : { false, true })
        {
            SCOPED_TRACE (fromHeader ? "header's size menu" : "main menu");
            ScopedWorkArea large (juce::Rectangle<int> (0, 0, 3840, 2160));
            processor.uiScale.store (0.5f);
            auto editor = openEditor();
            ASSERT_EQ (editor->getWidth(), 600);

            ScopedWorkArea area (c.workArea);
            auto& view = editor->getMainView();
            if (fromHeader)
                velmora::ui::Header::handleSizeMenuResult (&view.header, c.menuId - velmora::ui::MainView::menuSizeBase);
            else
                velmora::ui::MainView::handleMainMenuResult (&view, c.menuId);

            EXPECT_EQ (editor->getWidth(), c.width);
            EXPECT_EQ (editor->getHeight(), c.height);
            EXPECT_FLOAT_EQ (view.header.getUiScale(), (float) c.width / 1200.0f);
            EXPECT_EQ (settings.read ("uiScaleB2"), c.text);
            EXPECT_FLOAT_EQ (processor.uiScale.load(), (float) c.width / 1200.0f);
            EXPECT_FALSE (editor->isScaleDirty());
        }
    }
}

// On the screen, without a fake area: a pick of 200 % keeps the window on the
// display that shows it.
TEST_F (EditorScale, MenuPickOnScreenStaysOnItsDisplay)
{
    processor.uiScale.store (0.5f);
    auto editor = openEditor();
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (editor->getScreenBounds());
    ASSERT_NE (display, nullptr);
    const auto area = display->userArea;
    ASSERT_GE (area.getHeight(), 450 + 90) << "the display is too small for this test";

    editor->getMainView().onScaleChange (2.0f);
    EXPECT_LE (editor->getHeight(), area.getHeight() - 90);
    EXPECT_LE (editor->getWidth(), area.getWidth() - 40);
    // The largest listed size that fits (on the test display's 1920 x 1200:
    // 100 %), or the fitted scale on a display too small for any of them.
    const float fitted = VelmoraEditor::fitScaleToArea (2.0f, area);
    const float expected = velmora::ui::largestListedScaleWithin (fitted).value_or (fitted);
    EXPECT_EQ (editor->getWidth(), juce::roundToInt (1200.0f * expected));
}

// The standalone program's window is the program's own: after a pick that
// makes it reach past the work area it is moved back inside. A host's window
// is left where the host put it.
TEST (EditorScaleInAWindow, PickKeepsOnlyTheStandaloneWindowOnScreen)
{
    ScopedSettingsFile settings;
    const juce::Rectangle<int> workArea (0, 0, 1920, 1200);
    ScopedWorkArea area (workArea);
    for (const auto type : { juce::AudioProcessor::wrapperType_Standalone, juce::AudioProcessor::wrapperType_VST3 })
    {
        const bool standalone = type == juce::AudioProcessor::wrapperType_Standalone;
        SCOPED_TRACE (standalone ? "standalone" : "VST3");
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        VelmoraProcessor processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        processor.uiScale.store (0.75f);

        juce::DocumentWindow window ("Velmora", juce::Colours::black, juce::DocumentWindow::closeButton);
        auto* editor = new VelmoraEditor (processor);
        window.setContentOwned (editor, true);
        window.setTopLeftPosition (359, 300); // low on the screen, with room at 75 %
        window.setVisible (true);
        ASSERT_TRUE (workArea.contains (window.getBounds()));

        editor->getMainView().onScaleChange (2.0f); // fitted to 100 %, which reaches past the bottom here
        ASSERT_EQ (editor->getHeight(), 900);
        if (standalone)
        {
            EXPECT_TRUE (workArea.contains (window.getBounds())) << window.getBounds().toString();
            EXPECT_EQ (window.getX(), 359); // it had room across
        }
        else
        {
            EXPECT_EQ (window.getPosition(), juce::Point<int> (359, 300));
            EXPECT_GT (window.getBottom(), workArea.getBottom());
        }
    }
}

TEST_F (EditorScale, ScaleTravelsWithThePluginState)
{
    ScopedWorkArea area (juce::Rectangle<int> (0, 0, 2560, 1440));
    {
        auto editor = openEditor();
        editor->setScale (1.5f);
    }
    EXPECT_FLOAT_EQ (processor.uiScale.load(), 1.5f);

    juce::MemoryBlock state;
    processor.getStateInformation (state);

    VelmoraProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FLOAT_EQ (restored.uiScale.load(), 1.5f);

    // A new editor of the restored instance reopens at its own size even
    // though the shared settings file says otherwise.
    settings.write ("uiScaleB2", "0.750");
    VelmoraEditor editor (restored);
    EXPECT_EQ (editor.getWidth(), 1800);
    EXPECT_EQ (editor.getHeight(), 1350);
}

TEST (EditorSettingsFile, LocationMatchesTheStandaloneWrapper)
{
    const auto options = velmora::ui::makeUiSettingsOptions();
    EXPECT_EQ (options.applicationName, "Velmora");
    EXPECT_EQ (options.filenameSuffix, ".settings");
    EXPECT_EQ (options.osxLibrarySubFolder, "Application Support");
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
   #if JUCE_LINUX || JUCE_BSD
    EXPECT_EQ (options.getDefaultFile(), juce::File ("~/.config/Velmora.settings"));
   #endif
    EXPECT_EQ (velmora::ui::getUiSettingsFile(), options.getDefaultFile());
}

TEST (EditorSettingsFile, StoreKeepsOtherKeysAndReadsBack)
{
    ScopedSettingsFile settings;
    // Keys that the standalone wrapper keeps in the same file.
    settings.write ("filterState", "abc");
    settings.write ("shouldMuteInput", "1");

    velmora::ui::storeUiSetting ("orbitCollapsed", true);
    velmora::ui::storeUiSetting ("uiScaleB2", "1.250");

    EXPECT_EQ (settings.read ("orbitCollapsed"), "1");
    EXPECT_EQ (settings.read ("uiScaleB2"), "1.250");
    EXPECT_EQ (settings.read ("filterState"), "abc");
    EXPECT_EQ (settings.read ("shouldMuteInput"), "1");

    EXPECT_TRUE (velmora::ui::loadUiSettingBool ("orbitCollapsed", false));
    EXPECT_DOUBLE_EQ (velmora::ui::loadUiSettingDouble ("uiScaleB2", 1.0), 1.25);
    EXPECT_FLOAT_EQ (VelmoraEditor::loadScale(), 1.25f);

    velmora::ui::storeUiSetting ("orbitCollapsed", false);
    EXPECT_EQ (settings.read ("orbitCollapsed"), "0");
    EXPECT_FALSE (velmora::ui::loadUiSettingBool ("orbitCollapsed", true));
}

TEST (EditorSettingsFile, MissingOrUnreadableFileReadsAsDefaults)
{
    ScopedSettingsFile settings;
    EXPECT_FLOAT_EQ (VelmoraEditor::loadScale(), 1.0f);
    EXPECT_FALSE (velmora::ui::loadUiSettingBool ("orbitCollapsed", false));

    settings.file.replaceWithText ("<<< not xml");
    EXPECT_FLOAT_EQ (VelmoraEditor::loadScale(), 1.0f);
    EXPECT_FALSE (velmora::ui::loadUiSettingBool ("orbitCollapsed", false));

    // A write to an unwritable place fails quietly.
    velmora::ui::setUiSettingsFileOverride (juce::File ("/proc/velmora-cannot-exist/Velmora.settings"));
    velmora::ui::storeUiSetting ("uiScaleB2", "1.000");
    EXPECT_FLOAT_EQ (VelmoraEditor::loadScale(), 1.0f);
}

TEST (EditorSettingsFile, ScaleTextHasThreeDecimals)
{
    ScopedSettingsFile settings;
    struct Case { float scale; const char* text; };
    for (const auto& c : { Case { 0.75f, "0.750" }, Case { 2.0f, "2.000" }, Case { 1.25f, "1.250" },
                           Case { 1.0556f, "1.056" }, Case { 0.5f, "0.500" } })
    {
        SCOPED_TRACE (c.text);
        VelmoraEditor::saveScale (c.scale);
        EXPECT_EQ (settings.read ("uiScaleB2"), c.text);
    }
}

// The standalone program keeps one object of the settings file open and
// writes it whole when it quits; it lends that object to the editor's
// settings. Every access then goes through it, a change reaches the disk at
// once, and the object's own later saves keep the editor's keys.
TEST (EditorSettingsFile, LentObjectTakesEveryAccess)
{
    ScopedSettingsFile freshFile; // where a fresh object per access would go
    const juce::TemporaryFile heldFile (".settings");
    const auto options = velmora::ui::makeUiSettingsOptions();
    juce::PropertiesFile held (heldFile.getFile(), options);
    held.setValue ("filterState", "abc");

    static juce::PropertySet* lent = nullptr;
    lent = &held;
    struct LentSource
    {
        LentSource() { velmora::ui::setUiSettingsSource ([]() { return lent; }); }
        ~LentSource() { velmora::ui::setUiSettingsSource (nullptr); }
    } source;

    const auto onDisk = [&] (const char* key)
    {
        return juce::PropertiesFile (heldFile.getFile(), options).getValue (key, "(missing)");
    };

    velmora::ui::storeUiSetting ("orbitCollapsed", true);
    VelmoraEditor::saveScale (1.25f);
    EXPECT_EQ (held.getValue ("orbitCollapsed"), "1");
    EXPECT_EQ (held.getValue ("uiScaleB2"), "1.250");
    EXPECT_EQ (onDisk ("orbitCollapsed"), "1");
    EXPECT_EQ (onDisk ("uiScaleB2"), "1.250");
    EXPECT_EQ (onDisk ("filterState"), "abc");

    // The owner's own whole-file save keeps them.
    held.setValue ("windowX", 12);
    EXPECT_TRUE (held.saveIfNeeded());
    EXPECT_EQ (onDisk ("orbitCollapsed"), "1");
    EXPECT_EQ (onDisk ("uiScaleB2"), "1.250");

    // Reads take what the object holds, saved or not.
    held.setValue ("uiScaleB2", "0.750");
    EXPECT_FLOAT_EQ (VelmoraEditor::loadScale(), 0.75f);
    EXPECT_TRUE (velmora::ui::loadUiSettingBool ("orbitCollapsed", false));
    EXPECT_FALSE (freshFile.file.exists());

    // A source with nothing to lend (no holder yet, or no longer) leaves each
    // access to a fresh object of the file.
    lent = nullptr;
    velmora::ui::storeUiSetting ("orbitCollapsed", false);
    EXPECT_EQ (freshFile.read ("orbitCollapsed"), "0");
    EXPECT_EQ (held.getValue ("orbitCollapsed"), "1");
}
