// The main menu and the save dialog as the header reaches them: the menu
// button opens the main menu, its items act on the editor, and "Save
// preset..." names, saves, lists and loads a user preset or reports a folder
// that cannot be written.

#include <gtest/gtest.h>

#include "plugin/Parameters.h"
#include "presets/PresetManager.h"
#include "tests/plugin/ProcessorTestSupport.h"
#include "tests/presets/OpenerTestSupport.h"
#include "tests/robustness/TemporaryHome.h"
#include "tests/ui/RepaintCounter.h"
#include "tests/ui/controls/DesktopMouse.h"
#include "tests/ui/panels/PanelTestSupport.h"
#include "ui/MainView.h"
#include "ui/VelmoraEditor.h"

#include <memory>

using velmora::ui::Header;
using velmora::ui::MainView;

namespace
{
class MainMenuTest : public ::testing::Test
{
protected:
    MainView& makeView (const juce::File& folder)
    {
        velmora::test::useUserPresetFolder (processor, folder);
        view = std::make_unique<MainView> (processor);
        view->stopTimer();
        view->setVisible (true);
        return *view;
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.apvts.getParameter (id); }

    juce::Component::SafePointer<MainView> safeView() { return view.get(); }
    juce::Component::SafePointer<Header> safeHeader() { return &view->header; }

    static int modalCount() { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }

    // The dialog's button with the given text, or null.
    static juce::TextButton* findButton (juce::AlertWindow& dialog, const juce::String& text)
    {
        for (auto* child : dialog.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                if (button->getButtonText() == text)
                    return button;
        return nullptr;
    }

    velmora::test::ScopedSettingsFile settings;
    velmora::presettest::ScratchFolder userFolder;
    VelmoraProcessor processor;
    std::unique_ptr<MainView> view;
};
}

TEST_F (MainMenuTest, HeaderMenuButtonOpensTheMainMenu)
{
    auto& v = makeView (userFolder.get());
    const int before = modalCount();
    const juce::Point<float> menuButton (1150.0f, 20.0f);
    v.header.mouseDown (velmora::test::makeMouseEvent (v.header, menuButton, menuButton));
    EXPECT_EQ (modalCount(), before + 1);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
}

TEST_F (MainMenuTest, InitCopyAndSwitchFromTheMenu)
{
    auto& v = makeView (userFolder.get());
    auto& presets = *processor.presetManager;
    presets.loadPreset (4);
    v.header.refresh();
    ASSERT_NE (v.header.getShownName(), "Init");

    MainView::handleMainMenuResult (safeView(), MainView::menuInitPreset);
    EXPECT_EQ (v.header.getShownName(), "Init"); // shown at once
    EXPECT_EQ (v.header.getShownCategory(), "");

    // Copy A to B, change A, switch: B holds the copied value.
    auto& gain = parameter (velmora::params::bandId (1, "gain"));
    gain.setValueNotifyingHost (0.75f);
    MainView::handleMainMenuResult (safeView(), MainView::menuCopySlot);
    gain.setValueNotifyingHost (0.25f);
    MainView::handleMainMenuResult (safeView(), MainView::menuSwitchSlot);
    EXPECT_EQ (processor.activeSlot, 1);
    EXPECT_EQ (v.header.getShownSlot(), 1);
    EXPECT_FLOAT_EQ (gain.getValue(), 0.75f);
    MainView::handleMainMenuResult (safeView(), MainView::menuSwitchSlot);
    EXPECT_FLOAT_EQ (gain.getValue(), 0.25f);

    // "Save preset..." from the main menu opens the dialog.
    MainView::handleMainMenuResult (safeView(), MainView::menuSavePreset);
    EXPECT_NE (v.saveDialog.getComponent(), nullptr);
}

TEST_F (MainMenuTest, SaveDialogTexts)
{
    auto& v = makeView (userFolder.get());
    processor.presetManager->loadPreset (9);
    const auto loadedName = processor.presetManager->getCurrentName();

    // "Save preset..." in the header's preset menu asks the view for the dialog.
    Header::handlePresetMenuResult (safeHeader(), Header::presetMenuSave);
    auto* dialog = v.saveDialog.getComponent();
    ASSERT_NE (dialog, nullptr);

    EXPECT_EQ (dialog->getName(), "Save Preset");
    EXPECT_EQ (dialog->getDescription(), "Save Preset. Name your preset"); // title and message
    EXPECT_EQ (dialog->getAlertType(), juce::MessageBoxIconType::NoIcon);
    EXPECT_EQ (dialog->getTextEditorContents ("name"), loadedName);
    EXPECT_FALSE (dialog->getTextEditor ("name")->getPasswordCharacter() != 0);
    EXPECT_EQ (dialog->getNumButtons(), 2);

    auto* save = findButton (*dialog, "Save");
    auto* cancel = findButton (*dialog, "Cancel");
    ASSERT_NE (save, nullptr);
    ASSERT_NE (cancel, nullptr);
    EXPECT_TRUE (save->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (cancel->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));

    // Asking again raises the same dialog.
    Header::handlePresetMenuResult (safeHeader(), Header::presetMenuSave);
    EXPECT_EQ (v.saveDialog.getComponent(), dialog);
}

TEST_F (MainMenuTest, SavedPresetIsListedAndLoads)
{
    auto& v = makeView (userFolder.get());
    auto& presets = *processor.presetManager;

    // A distinctive setting to save.
    auto& freq = parameter (velmora::params::bandId (2, "freq"));
    freq.setValueNotifyingHost (0.37f);

    v.showSaveDialog();
    ASSERT_NE (v.saveDialog.getComponent(), nullptr);
    v.saveDialog->getTextEditor ("name")->setText ("  Glass Keys  ");
    MainView::handleSaveDialogResult (safeView(), 1);

    // The file, the list and the header all know it at once.
    EXPECT_TRUE (userFolder.child ("Glass Keys.velmorapreset").existsAsFile());
    EXPECT_EQ (v.header.getShownName(), "Glass Keys");
    EXPECT_EQ (v.header.getShownCategory(), "User");
    EXPECT_TRUE (presets.getCategories().contains ("User"));

    // The header's preset menu lists it under "User", ticked.
    int userId = 0;
    const auto menu = v.header.buildPresetMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu == nullptr || item.text != "User")
            continue;
        EXPECT_TRUE (item.isTicked);
        for (juce::PopupMenu::MenuItemIterator sub (*item.subMenu, false); sub.next();)
            if (sub.getItem().text == "Glass Keys")
            {
                userId = sub.getItem().itemID;
                EXPECT_TRUE (sub.getItem().isTicked);
            }
    }
    ASSERT_GT (userId, 0);

    // Another preset, then the saved one again from the menu.
    Header::handlePresetMenuResult (safeHeader(), 1);
    EXPECT_NE (v.header.getShownName(), "Glass Keys");
    EXPECT_NE (freq.getValue(), 0.37f);

    Header::handlePresetMenuResult (safeHeader(), userId);
    EXPECT_EQ (v.header.getShownName(), "Glass Keys");
    EXPECT_NEAR (freq.getValue(), 0.37f, 1.0e-6f);
}

TEST_F (MainMenuTest, BlankNameDoesNothing)
{
    auto& v = makeView (userFolder.get());
    v.showSaveDialog();
    ASSERT_NE (v.saveDialog.getComponent(), nullptr);
    v.saveDialog->getTextEditor ("name")->setText ("   ");

    const int before = modalCount();
    MainView::handleSaveDialogResult (safeView(), 1);
    EXPECT_EQ (modalCount(), before); // no message either
    EXPECT_EQ (userFolder.listNames().size(), 0);
    EXPECT_EQ (v.header.getShownName(), "Init");

    // Cancel saves nothing, whatever the field holds.
    v.saveDialog->getTextEditor ("name")->setText ("Kept Out");
    MainView::handleSaveDialogResult (safeView(), 0);
    EXPECT_EQ (userFolder.listNames().size(), 0);
}

TEST_F (MainMenuTest, FolderThatCannotBeWrittenShowsTheFailure)
{
    // A plain file where the folder should be: nothing can be saved in it.
    const auto blocked = userFolder.child ("not-a-folder");
    ASSERT_TRUE (blocked.replaceWithText ("x"));
    auto& v = makeView (blocked);

    v.showSaveDialog();
    ASSERT_NE (v.saveDialog.getComponent(), nullptr);
    v.saveDialog->getTextEditor ("name")->setText ("Lost Preset");

    const int before = modalCount();
    MainView::handleSaveDialogResult (safeView(), 1);
    ASSERT_EQ (modalCount(), before + 1);

    auto* box = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    ASSERT_NE (box, nullptr);
    EXPECT_NE (box, v.saveDialog.getComponent());
    EXPECT_EQ (box->getName(), "Save Preset");
    EXPECT_EQ (box->getDescription(), "Save Preset. Could not save the preset."); // title and message
    EXPECT_EQ (box->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (box->getNumButtons(), 1);
    // Not themed: the framework's default look, no associated component.
    EXPECT_EQ (&box->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
    EXPECT_EQ (v.header.getShownName(), "Init");
    EXPECT_FALSE (blocked.getChildFile ("Lost Preset.velmorapreset").exists());

    delete box;
}

TEST_F (MainMenuTest, ShowUserPresetsFolderLeavesNoChildProcess)
{
    // A fake opener in a home of its own: nothing real opens, and the user's
    // documents stay untouched.
    velmora::robustness::TemporaryHome home;
    velmora::presettest::FakeOpener opener;
    makeView (userFolder.get());
    const auto folder = velmora::PresetManager::getUserPresetFolder();
    ASSERT_TRUE (folder.isAChildOf (home.folder()));

    for (int use = 0; use < 2; ++use)
    {
        SCOPED_TRACE (use);
        const auto before = velmora::presettest::childProcesses();
        opener.forgetRun();
        MainView::handleMainMenuResult (safeView(), MainView::menuShowPresetFolder);

        EXPECT_TRUE (folder.isDirectory());
        EXPECT_EQ (opener.waitForRun(), juce::StringArray (juce::String ("1"), folder.getFullPathName(), "clean"));
        EXPECT_EQ (velmora::presettest::childrenLeftAfter (before), std::vector<int>())
            << "the opener is left as a child of the host";
    }
}

namespace
{
// A processor for a shown editor at scale 1: a private settings file, a work
// area that fits every size and user presets in a scratch folder.
class MainMenuInTheEditor : public ::testing::Test
{
protected:
    MainMenuInTheEditor()
    {
        velmora::test::useUserPresetFolder (processor, userFolder.get());
        processor.uiScale = 1.0f;
    }

    velmora::test::ScopedSettingsFile settings;
    velmora::test::ScopedWorkArea area { juce::Rectangle<int> (0, 0, 2560, 1440) };
    velmora::presettest::ScratchFolder userFolder;
    VelmoraProcessor processor;
};
}

// The menu as the user meets it: opened by the header's menu button in a
// shown editor, each item picked with the keys in the real popup window, its
// result delivered through the menu's own callback. ("Show user presets
// folder" is left out: it starts the desktop's file browser.)
TEST_F (MainMenuInTheEditor, EveryItemActsThroughTheOpenMenu)
{
    auto editor = std::make_unique<VelmoraEditor> (processor);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    auto& view = editor->getMainView();
    view.stopTimer();
    auto& header = view.header;

    // The newest menu window on the desktop, or null.
    const auto openMenu = []() -> juce::Component*
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
                return c;
        return nullptr;
    };
    const auto press = [] (juce::Component& menu, int key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            menu.keyPressed (juce::KeyPress (key));
    };

    // Opens the main menu from the header and picks its n-th item (1 = the
    // first that can be chosen); a sub-item n of the size submenu when given.
    const auto pick = [&] (int item, int sizeItem = 0)
    {
        const auto button = header.getLayout().menuButton.getCentre();
        header.mouseDown (velmora::test::makeMouseEvent (header, button, button));
        auto* menu = openMenu();
        ASSERT_NE (menu, nullptr) << "the main menu did not open";
        press (*menu, juce::KeyPress::downKey, item);
        if (sizeItem > 0)
        {
            press (*menu, juce::KeyPress::rightKey); // opens the submenu at its first item
            auto* sizes = openMenu();
            ASSERT_NE (sizes, nullptr);
            ASSERT_NE (sizes, menu) << "the size submenu did not open";
            press (*sizes, juce::KeyPress::downKey, sizeItem - 1);
            press (*sizes, juce::KeyPress::returnKey);
        }
        else
        {
            press (*menu, juce::KeyPress::returnKey);
        }
        velmora::test::runMessageLoop();
        EXPECT_EQ (openMenu(), nullptr) << "the menu stayed open";
    };

    auto& presets = *processor.presetManager;
    presets.loadPreset (4);
    header.refresh();
    ASSERT_NE (header.getShownName(), "Init");
    const auto loadedName = header.getShownName();

    {
        SCOPED_TRACE ("Save preset...");
        pick (1);
        auto* dialog = view.saveDialog.getComponent();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getTextEditorContents ("name"), loadedName);
        dialog->exitModalState (0); // Cancel
        velmora::test::runMessageLoop();
        EXPECT_EQ (view.saveDialog.getComponent(), nullptr);
        EXPECT_EQ (userFolder.listNames().size(), 0);
    }
    {
        SCOPED_TRACE ("Init preset");
        pick (2);
        EXPECT_EQ (presets.getCurrentName(), "Init");
        EXPECT_EQ (header.getShownName(), "Init");
    }
    auto& gain = *processor.apvts.getParameter (velmora::params::bandId (1, "gain"));
    {
        SCOPED_TRACE ("Switch to B, then Copy B to A");
        gain.setValueNotifyingHost (0.75f);
        pick (4);
        EXPECT_EQ (processor.activeSlot, 1);
        EXPECT_EQ (header.getShownSlot(), 1);
        gain.setValueNotifyingHost (0.3f);
        pick (5); // "Copy B to A" while B is active
        pick (4); // "Switch to A"
        EXPECT_EQ (processor.activeSlot, 0);
        EXPECT_NEAR (gain.getValue(), 0.3f, 1.0e-6f);
    }
    {
        SCOPED_TRACE ("Show Harmonic Orbit");
        ASSERT_FALSE (view.orbit.isCollapsed());
        pick (6);
        EXPECT_TRUE (view.orbit.isCollapsed());
        EXPECT_EQ (settings.read ("orbitCollapsed"), "1");
        pick (6);
        EXPECT_FALSE (view.orbit.isCollapsed());
        EXPECT_EQ (settings.read ("orbitCollapsed"), "0");
    }
    {
        SCOPED_TRACE ("UI Size");
        struct Case { int sizeItem; float scale; };
        for (const auto& c : { Case { 4, 1.5f }, Case { 1, 0.75f }, Case { 2, 1.0f } })
        {
            pick (7, c.sizeItem);
            EXPECT_FLOAT_EQ (editor->getScale(), c.scale);
            EXPECT_FLOAT_EQ (header.getUiScale(), c.scale);
        }
    }

    juce::PopupMenu::dismissAllActiveMenus();
    editor.reset();
}

// The save dialog as a user types into it: opened from the main menu of a
// shown editor, it holds the keyboard focus in its name field with the
// offered name selected, so what is typed replaces that name and Return
// saves under it. The keys enter at whichever window the display gives the
// keyboard focus to. Asked for again while it is open, the dialog comes
// back the same way.
TEST_F (MainMenuInTheEditor, SaveDialogTakesTheTypingThroughTheWindow)
{
    auto& presets = *processor.presetManager;
    presets.loadPreset (4);
    const auto offeredName = presets.getCurrentName();
    ASSERT_NE (offeredName, "Init");

    auto editor = std::make_unique<VelmoraEditor> (processor);
    auto& view = editor->getMainView();
    view.stopTimer();
    view.header.refresh();
    auto mouse = std::make_unique<velmora::test::DesktopMouse> (*editor, juce::Rectangle<int> (0, 0, 1200, 900),
                                                                juce::Point<int>());

    // The window that holds the display's keyboard focus, which is where a
    // user's key presses arrive.
    const auto focusedWindow = []() -> juce::ComponentPeer*
    {
        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
            if (auto* peer = juce::ComponentPeer::getPeer (i); peer->isFocused())
                return peer;
        return nullptr;
    };
    const auto type = [] (juce::ComponentPeer& window, const juce::String& text)
    {
        for (auto character : text)
            window.handleKeyPress (juce::KeyPress ((int) character, {}, character));
    };
    // The dialog is up with its name field focused and the whole name
    // selected; returns the window the keys go to.
    const auto expectNameFieldReady = [&] (const juce::String& shownName) -> juce::ComponentPeer*
    {
        auto* dialog = view.saveDialog.getComponent();
        EXPECT_NE (dialog, nullptr);
        if (dialog == nullptr)
            return nullptr;
        auto* field = dialog->getTextEditor ("name");
        EXPECT_EQ (field->getText(), shownName);
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), field)
            << "focused: " << (juce::Component::getCurrentlyFocusedComponent() != nullptr
                                   ? juce::Component::getCurrentlyFocusedComponent()->getName() : "nothing");
        EXPECT_EQ (field->getHighlightedRegion(), juce::Range<int> (0, shownName.length()));
        EXPECT_EQ (focusedWindow(), dialog->getPeer());
        return focusedWindow();
    };

    // Main menu, then its first item, "Save preset...", with the keys.
    mouse->click (view.header.getLayout().menuButton.getCentre(), {}, &view.header);
    mouse->peer()->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
    mouse->peer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    velmora::test::runMessageLoop();

    {
        SCOPED_TRACE ("first showing");
        auto* window = expectNameFieldReady (offeredName);
        ASSERT_NE (window, nullptr);
        type (*window, "Night Drive");
        EXPECT_EQ (view.saveDialog->getTextEditorContents ("name"), "Night Drive");
        window->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        velmora::test::runMessageLoop(); // the button's click, then the modal callback
        velmora::test::runMessageLoop();

        EXPECT_EQ (view.saveDialog.getComponent(), nullptr);
        EXPECT_EQ (userFolder.listNames(), juce::StringArray ("Night Drive.velmorapreset"));
        EXPECT_EQ (presets.getCurrentName(), "Night Drive");
    }

    {
        SCOPED_TRACE ("brought to the front a second time");
        // Opened straight from the view; what is typed at once counts too.
        view.showSaveDialog();
        auto* dialog = view.saveDialog.getComponent();
        ASSERT_NE (dialog, nullptr);
        auto* window = expectNameFieldReady ("Night Drive");
        ASSERT_NE (window, nullptr);

        // The user moves on in the dialog (Tab to its buttons, the caret to
        // the end of the name), then "Save preset..." is asked for again.
        window->handleKeyPress (juce::KeyPress (juce::KeyPress::tabKey));
        ASSERT_NE (juce::Component::getCurrentlyFocusedComponent(), dialog->getTextEditor ("name"));
        dialog->getTextEditor ("name")->setCaretPosition (3);
        Header::handlePresetMenuResult (&view.header, Header::presetMenuSave);
        EXPECT_EQ (view.saveDialog.getComponent(), dialog);

        window = expectNameFieldReady ("Night Drive");
        ASSERT_NE (window, nullptr);
        type (*window, "Second Take");
        EXPECT_EQ (dialog->getTextEditorContents ("name"), "Second Take");
        window->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        velmora::test::runMessageLoop();
        velmora::test::runMessageLoop();

        EXPECT_EQ (view.saveDialog.getComponent(), nullptr);
        EXPECT_TRUE (userFolder.child ("Second Take.velmorapreset").existsAsFile());
        EXPECT_EQ (userFolder.listNames().size(), 2);
        EXPECT_EQ (presets.getCurrentName(), "Second Take");
    }

    juce::PopupMenu::dismissAllActiveMenus();
    mouse.reset();
    editor.reset();
    velmora::test::runMessageLoop();
}

// Closing the editor while the main menu is open does no harm: an item
// picked afterwards in a menu still on screen reaches nothing.
TEST_F (MainMenuInTheEditor, ClosingTheEditorWithTheMenuOpen)
{
    ASSERT_EQ (processor.activeSlot, 0);

    auto editor = std::make_unique<VelmoraEditor> (processor);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    auto& header = editor->getMainView().header;
    const auto button = header.getLayout().menuButton.getCentre();
    header.mouseDown (velmora::test::makeMouseEvent (header, button, button));

    juce::Component::SafePointer<juce::Component> menu;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu")
            menu = c;
    ASSERT_NE (menu.getComponent(), nullptr);
    for (int i = 0; i < 4; ++i) // "Switch to B"
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

    editor.reset();
    velmora::test::runMessageLoop();

    // Closing the editor closes its menu; were it still there, choosing its
    // item would act on nothing.
    EXPECT_EQ (menu.getComponent(), nullptr);
    if (menu != nullptr)
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    velmora::test::runMessageLoop();

    EXPECT_EQ (processor.activeSlot, 0);
    juce::PopupMenu::dismissAllActiveMenus();
    velmora::test::runMessageLoop();
}

// Without a window manager nothing redraws the editor where a closed window
// was unless the editor asks for it: when the save dialog, the failure box,
// the main menu or another of the editor's menus closes, the view repaints
// all that lay under it.
TEST_F (MainMenuInTheEditor, WhatAClosingWindowCoveredIsRepainted)
{
    const auto blocked = userFolder.child ("not-a-folder"); // saving there fails
    ASSERT_TRUE (blocked.replaceWithText ("x"));
    velmora::test::useUserPresetFolder (processor, blocked);

    auto editor = std::make_unique<VelmoraEditor> (processor);
    editor->setTopLeftPosition (360, 150); // under the screen's centre, where boxes open
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    auto& view = editor->getMainView();
    view.stopTimer();

    const auto modalCount = [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); };
    const auto topModal = [] { return juce::ModalComponentManager::getInstance()->getModalComponent (0); };

    // Closes the window with `close`, then checks that everything of the
    // editor it covered was asked to repaint.
    const auto expectUncoveredRepainted = [&] (juce::Component& window, const std::function<void()>& close)
    {
        const auto covered = editor->getLocalArea (nullptr, window.getScreenBounds()).getIntersection (editor->getLocalBounds());
        ASSERT_FALSE (covered.isEmpty()) << "the window does not lie over the editor";

        velmora::test::RepaintCounter repaints (*editor);
        close();
        velmora::test::runMessageLoop();
        EXPECT_TRUE (repaints.areas.containsRectangle (covered))
            << "covered " << covered.toString() << ", repainted " << repaints.areas.getBounds().toString();
    };

    {
        SCOPED_TRACE ("save dialog");
        view.showSaveDialog();
        auto* dialog = view.saveDialog.getComponent();
        ASSERT_NE (dialog, nullptr);
        expectUncoveredRepainted (*dialog, [dialog] { dialog->exitModalState (0); });
        EXPECT_EQ (view.saveDialog.getComponent(), nullptr);
    }
    {
        SCOPED_TRACE ("failure box");
        view.showSaveDialog();
        ASSERT_NE (view.saveDialog.getComponent(), nullptr);
        view.saveDialog->getTextEditor ("name")->setText ("Lost Preset");
        const int before = modalCount();
        MainView::handleSaveDialogResult (&view, 1);
        ASSERT_EQ (modalCount(), before + 1);
        auto* box = topModal();
        ASSERT_NE (box, view.saveDialog.getComponent());
        view.saveDialog->exitModalState (0);
        velmora::test::runMessageLoop();
        expectUncoveredRepainted (*box, [box] { box->exitModalState (0); });
        EXPECT_EQ (modalCount(), before - 1);
    }
    // Opens a menu with a press on a component; null unless a menu opened.
    const auto openMenu = [&] (juce::Component& component, juce::Point<float> at) -> juce::Component*
    {
        component.mouseDown (velmora::test::makeMouseEvent (component, at, at));
        auto* menu = topModal();
        return menu != nullptr && menu->getName() == "menu" ? menu : nullptr;
    };
    // Picks the menu's n-th item with the keys (0: dismisses it).
    const auto pick = [] (juce::Component& menu, int item)
    {
        for (int i = 0; i < item; ++i)
            menu.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu.keyPressed (juce::KeyPress (item > 0 ? juce::KeyPress::returnKey : juce::KeyPress::escapeKey));
    };

    {
        SCOPED_TRACE ("main menu, Show Harmonic Orbit");
        auto* menu = openMenu (view.header, view.header.getLayout().menuButton.getCentre());
        ASSERT_NE (menu, nullptr);
        const bool collapsed = view.orbit.isCollapsed();
        expectUncoveredRepainted (*menu, [&] { pick (*menu, 6); });
        EXPECT_NE (view.orbit.isCollapsed(), collapsed);
    }
    {
        SCOPED_TRACE ("header's preset menu, dismissed");
        auto* menu = openMenu (view.header, view.header.getLayout().presetBox.getCentre());
        ASSERT_NE (menu, nullptr);
        expectUncoveredRepainted (*menu, [&] { pick (*menu, 0); });
    }
    {
        SCOPED_TRACE ("type picker's menu, its first type");
        auto& picker = view.towers[2]->picker;
        auto* menu = openMenu (picker, picker.getLocalBounds().getCentre().toFloat());
        ASSERT_NE (menu, nullptr);
        expectUncoveredRepainted (*menu, [&] { pick (*menu, 1); });
    }

    juce::PopupMenu::dismissAllActiveMenus();
    editor.reset();
    velmora::test::runMessageLoop();
}
