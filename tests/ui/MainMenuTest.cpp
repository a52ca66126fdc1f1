// The main menu and the save dialog as the header reaches them: the menu
// button opens the main menu, its items act on the editor, and "Save
// preset..." names, saves, lists and loads a user preset or reports a folder
// that cannot be written.

#include <gtest/gtest.h>

#include "plugin/Parameters.h"
#include "tests/ui/panels/PanelTestSupport.h"
#include "ui/MainView.h"

#include <memory>

using velmora::ui::Header;
using velmora::ui::MainView;

namespace
{
class MainMenuTest : public ::testing::Test
{
protected:
    MainView& makeView (const juce::File& userFolder)
    {
        velmora::test::useUserPresetFolder (processor, userFolder);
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
    EXPECT_EQ (box->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (box->getNumButtons(), 1);
    // Not themed: the framework's default look, no associated component.
    EXPECT_EQ (&box->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
    EXPECT_EQ (v.header.getShownName(), "Init");
    EXPECT_FALSE (blocked.getChildFile ("Lost Preset.velmorapreset").exists());

    delete box;
}
