// One session on the whole editor, driven as a user drives it: the editor
// sits in a window on the (virtual) desktop, audio runs through processBlock
// between frames, and synthetic mouse and key events go through JUCE's own
// dispatch. Menus are answered through the result handlers their popups
// call. After every step the parameters, the preset name and the texts the
// views show are checked, and so is every host gesture: each one begun is
// ended exactly once, and no gesture reaches a parameter the step should
// leave alone.

#include <gtest/gtest.h>

#include "plugin/Parameters.h"
#include "plugin/VelmoraProcessor.h"
#include "presets/PresetManager.h"
#include "tests/plugin/ProcessorTestSupport.h"
#include "tests/ui/GestureRecorder.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/DesktopMouse.h"
#include "ui/MainView.h"
#include "ui/VelmoraEditor.h"
#include "ui/controls/ReadoutFormat.h"

#include "ui/bands/BandTower.h"
#include "ui/panels/BottomBar.h"

#include <functional>
#include <map>

using velmora::params::bandId;
using velmora::test::DesktopMouse;
using velmora::test::GestureRecorder;
using velmora::ui::MainView;

namespace
{

// The first component of type T in the tree under root (depth first) for
// which the test holds.
template <typename T>
T* findComponent (juce::Component& root, const std::function<bool (T&)>& test = {})
{
    for (auto* child : root.getChildren())
    {
        if (auto* match = dynamic_cast<T*> (child))
            if (! test || test (*match))
                return match;
        if (auto* inner = findComponent<T> (*child, test))
            return inner;
    }
    return nullptr;
}

class EditorSessionTest : public ::testing::Test
{
protected:
    EditorSessionTest()
    {
        processor.prepareToPlay (48000.0, 512);
        processor.uiScale = 1.0f;
        editor = std::make_unique<VelmoraEditor> (processor);
        view().stopTimer(); // frames are stepped below, between blocks of audio
        mouse = std::make_unique<DesktopMouse> (*editor, juce::Rectangle<int> (0, 0, 1200, 900), juce::Point<int>());
        signal = velmora::test::makeSignal (2, 1584, 48000.0, 0.3f);
        runFrames (30);
        presetsBefore = userPresetFiles();
    }

    ~EditorSessionTest() override
    {
        mouse.reset();
        editor.reset();
        processor.releaseResources();
        // Whatever the session saved goes again, even after a failed step.
        for (const auto& file : userPresetFiles())
            if (! presetsBefore.contains (file))
                file.deleteFile();
    }

    juce::Array<juce::File> userPresetFiles() const
    {
        return processor.presetManager->getActiveUserPresetFolder().findChildFiles (juce::File::findFiles, false);
    }

    MainView& view() { return editor->getMainView(); }

    // Frames of the running editor: one 33 ms block of audio, then the tick.
    void runFrames (int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            velmora::test::processInBlocks (processor, signal, 512);
            view().tick (0.033f);
        }
    }

    float plain (const juce::String& id) { return velmora::test::plainValue (processor, id); }

    juce::String presetName() const { return processor.presetManager->getCurrentName(); }

    // The preset name as the preset manager holds it and as the header shows it.
    void expectPresetName (const juce::String& name)
    {
        EXPECT_EQ (presetName(), name);
        EXPECT_EQ (view().header.getShownName(), name);
    }

    // Every gesture of the step begun and ended once; the parameters that
    // took a gesture are exactly the expected ones, each with the expected
    // number of gestures. Values sent outside a gesture are allowed only when
    // the step replaces the whole state (an A/B switch).
    void expectGestures (const std::map<juce::String, int>& expected, bool stateReplaced = false)
    {
        for (const auto& id : recorder.touchedParameters())
        {
            SCOPED_TRACE (id);
            const auto& record = recorder.of (id);
            EXPECT_FALSE (record.open);
            EXPECT_EQ (record.begins, record.ends);
            EXPECT_EQ (record.nestedBegins, 0);
            EXPECT_EQ (record.unmatchedEnds, 0);
            if (! stateReplaced)
            {
                EXPECT_EQ (record.valuesOutsideGesture, 0);
            }

            const auto it = expected.find (id);
            EXPECT_EQ (record.gestures(), it != expected.end() ? it->second : 0);
        }
        for (const auto& [id, gestures] : expected)
            EXPECT_EQ (recorder.of (id).gestures(), gestures) << id;
        recorder.clear();
    }

    // Keys go to the target first and then up its parents until one takes
    // them, as the window's key dispatch does for the focused component.
    static void pressKey (juce::Component& target, const juce::KeyPress& key)
    {
        for (auto* c = &target; c != nullptr; c = c->getParentComponent())
            if (c->keyPressed (key))
                return;
    }

    static void typeText (juce::Component& target, const juce::String& text)
    {
        for (auto character : text)
            pressKey (target, juce::KeyPress ((int) character, {}, character));
    }

    velmora::test::ScopedSettingsFile settings;
    velmora::test::ScopedWorkArea workArea { juce::Rectangle<int> (0, 0, 2560, 1440) };
    VelmoraProcessor processor;
    GestureRecorder recorder { processor };
    std::unique_ptr<VelmoraEditor> editor;
    std::unique_ptr<DesktopMouse> mouse;
    juce::AudioBuffer<float> signal;
    juce::Array<juce::File> presetsBefore;
};

} // namespace

TEST_F (EditorSessionTest, OneSessionLikeAUser)
{
    auto& v = view();
    auto& graph = v.eqGraph;
    auto& header = v.header;
    auto& orbit = v.orbit;
    auto& presets = *processor.presetManager;
    recorder.clear();

    //--------------------------------------------------------------------------
    {
        SCOPED_TRACE ("drag band 3's node on the graph");
        const float freqBefore = plain (bandId (2, "freq"));
        const float gainBefore = plain (bandId (2, "gain"));
        const auto node = graph.nodePosition (2);
        mouse->press (node, {}, &graph);
        for (int step = 1; step <= 6; ++step)
        {
            mouse->drag (node + juce::Point<float> (10.0f * (float) step, -8.0f * (float) step), &graph);
            runFrames (1);
        }
        mouse->release (node + juce::Point<float> (60.0f, -48.0f), &graph);
        runFrames (2);

        // The node follows the pointer: the frequency is the one under it
        // (the axis is fixed); the gain rose with it.
        EXPECT_NEAR (plain (bandId (2, "freq")), velmora::ui::EqGraph::frequencyAtX (node.x + 60.0f),
                     velmora::ui::EqGraph::frequencyAtX (node.x + 60.0f) * 1.0e-3f);
        EXPECT_GT (plain (bandId (2, "freq")), freqBefore);
        EXPECT_GT (plain (bandId (2, "gain")), gainBefore + 1.0f);
        EXPECT_EQ (v.getSelectedBand(), 2);
        EXPECT_EQ (graph.getSelectedBand(), 2);
        EXPECT_EQ (orbit.getBand(), 2); // "Band 3 · ..." in the orbit
        expectPresetName ("Init");
        expectGestures ({ { bandId (2, "freq"), 1 }, { bandId (2, "gain"), 1 } });
    }

    //--------------------------------------------------------------------------
    velmora::ui::BandTower* towers[MainView::kNumBands] {};
    for (int i = 0; i < MainView::kNumBands; ++i)
        towers[i] = v.towers[i].get();

    {
        {
            SCOPED_TRACE ("switch band 2 off on its tower");
            auto& tower = *towers[1];
            ASSERT_TRUE (tower.badge.getToggleState());
            mouse->click (tower.badge.getLocalBounds().getCentre().toFloat(), {}, &tower.badge);
            runFrames (1);

            EXPECT_EQ (plain (bandId (1, "on")), 0.0f);
            EXPECT_FALSE (tower.badge.getToggleState());
            EXPECT_FALSE (tower.isBandOn());
            EXPECT_FLOAT_EQ (tower.picker.getAlpha(), 0.4f); // the tower's controls dim
            EXPECT_EQ (v.getSelectedBand(), 1);              // a press on a tower selects its band
            EXPECT_EQ (orbit.getBand(), 1);
            EXPECT_FALSE (orbit.isBandOn());
            expectPresetName ("Init");
            expectGestures ({ { bandId (1, "on"), 1 } });
        }

        {
            SCOPED_TRACE ("pick Tape for band 4 with the picker");
            constexpr int tape = 3;
            auto& picker = towers[3]->picker;
            float typesBefore[MainView::kNumBands];
            for (int b = 0; b < MainView::kNumBands; ++b)
                typesBefore[b] = plain (bandId (b, "type"));
            // A press opens the type menu; choosing "Tape" answers with its id
            // (type + 1), with the modifiers held at that moment.
            mouse->click (picker.getLocalBounds().getCentre().toFloat(), {}, &picker);
            EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "the type menu did not open";
            velmora::test::runMessageLoop();
            velmora::ui::TypePicker::handleMenuResult (&picker, tape + 1, {});
            runFrames (1);

            EXPECT_EQ (plain (bandId (3, "type")), (float) tape);
            EXPECT_EQ (picker.getType(), tape);
            EXPECT_EQ (v.getSelectedBand(), 3);
            EXPECT_EQ (orbit.getBand(), 3);
            EXPECT_EQ (orbit.getType(), tape); // "Band 4 · Tape"
            expectPresetName ("Init");
            for (int b : { 0, 1, 2, 4 })
                EXPECT_EQ (plain (bandId (b, "type")), typesBefore[b]) << b;
            expectGestures ({ { bandId (3, "type"), 1 } });

            SCOPED_TRACE ("and for all bands with the modifier");
            mouse->click (picker.getLocalBounds().getCentre().toFloat(), {}, &picker);
            EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "the type menu did not open";
            velmora::test::runMessageLoop();
            velmora::ui::TypePicker::handleMenuResult (&picker, tape + 1, juce::ModifierKeys::shiftModifier);
            runFrames (1);

            std::map<juce::String, int> everyBand;
            for (int b = 0; b < MainView::kNumBands; ++b)
            {
                EXPECT_EQ (plain (bandId (b, "type")), (float) tape) << b;
                EXPECT_EQ (towers[b]->picker.getType(), tape) << b;
                everyBand[bandId (b, "type")] = 1; // one gesture per band, band 4's too
            }
            expectPresetName ("Init");
            expectGestures (everyBand);
        }

        {
            SCOPED_TRACE ("type 2.5k into band 1's frequency field");
            auto& field = towers[0]->frequencyField;
            mouse->doubleClick (field.getLocalBounds().getCentre().toFloat(), {}, &field);
            auto* editorField = field.getEditor();
            ASSERT_NE (editorField, nullptr);
            ASSERT_TRUE (editorField->isVisible());
            EXPECT_EQ (editorField->getText(), field.getValueText());

            typeText (*editorField, "2.5k"); // replaces the selected text
            pressKey (*editorField, juce::KeyPress (juce::KeyPress::returnKey));
            velmora::test::runMessageLoop(); // the posted removal of the inline editor
            runFrames (1);

            EXPECT_NEAR (plain (bandId (0, "freq")), 2500.0f, 0.01f);
            EXPECT_EQ (field.getEditor(), nullptr);
            EXPECT_EQ (field.getValueText(), velmora::ui::formatFrequency (2500.0f));
            EXPECT_EQ (v.getSelectedBand(), 0);
            EXPECT_EQ (orbit.getBand(), 0);
            expectPresetName ("Init");
            // Each press of the double-click opens and closes an empty
            // gesture; the typed value is one more.
            expectGestures ({ { bandId (0, "freq"), 3 } });
        }
    }

    //--------------------------------------------------------------------------
    {
        SCOPED_TRACE ("move mix on the bottom bar");
        auto& mix = v.bottomBar.mixSlider;
        const float before = plain ("mix");
        const juce::Point<float> start (mix.getRailX() + mix.getRailLength() * 0.5f, mix.getHeight() * 0.5f);
        mouse->press (start, {}, &mix);
        for (int step = 1; step <= 3; ++step)
        {
            mouse->drag (start + juce::Point<float> (10.0f * (float) step, 0.0f), &mix);
            runFrames (1);
        }
        mouse->release (start + juce::Point<float> (30.0f, 0.0f), &mix);
        runFrames (1);

        // 30 pixels to the right: a tenth of the range, 10 %.
        EXPECT_NEAR (plain ("mix"), before + 10.0f, 0.11f);
        EXPECT_NEAR (mix.getValue(), plain ("mix"), 1.0e-4f);
        EXPECT_EQ (velmora::ui::BottomBar::formatPercent (mix.getValue()), juce::String (juce::roundToInt (plain ("mix"))) + "%");
        expectPresetName ("Init");
        expectGestures ({ { "mix", 1 } });
    }

    //--------------------------------------------------------------------------
    {
        SCOPED_TRACE ("collapse and expand the orbit");
        ASSERT_FALSE (orbit.isCollapsed());
        mouse->click (orbit.getButtonBounds().getCentre(), {}, &orbit);
        EXPECT_TRUE (orbit.isCollapsed());
        EXPECT_EQ (orbit.getBounds(), juce::Rectangle<int> (28, 94, 176, 34));
        EXPECT_EQ (settings.read ("orbitCollapsed"), "1");
        runFrames (1);

        mouse->click ({ 40.0f, 17.0f }, {}, &orbit); // anywhere on the strip
        EXPECT_FALSE (orbit.isCollapsed());
        EXPECT_EQ (orbit.getBounds(), juce::Rectangle<int> (28, 94, 240, 138));
        EXPECT_EQ (settings.read ("orbitCollapsed"), "0");
        EXPECT_EQ (orbit.getBand(), v.getSelectedBand());
        expectPresetName ("Init");
        expectGestures ({});
    }

    //--------------------------------------------------------------------------
    // What the session has set up so far; the saved preset must bring it back.
    std::map<juce::String, float> edited;
    for (const auto& id : { bandId (2, "freq"), bandId (2, "gain"), bandId (1, "on"), bandId (0, "freq"),
                            juce::String ("mix") })
        edited[id] = plain (id);
    for (int b = 0; b < MainView::kNumBands; ++b)
        edited[bandId (b, "type")] = plain (bandId (b, "type"));

    const juce::String savedName ("Session " + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()));
    {
        SCOPED_TRACE ("save a preset through the main menu's dialog");
        // The menu button opens the main menu; its "Save preset..." item
        // answers with id 1.
        const auto menuButton = header.getLayout().menuButton;
        mouse->click (menuButton.getCentre(), {}, &header);
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "the main menu did not open";
        velmora::test::runMessageLoop();
        MainView::handleMainMenuResult (&v, MainView::menuSavePreset);

        auto* dialog = v.saveDialog.getComponent();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getTextEditorContents ("name"), ""); // "Init" offers an empty name
        auto* field = dialog->getTextEditor ("name");
        ASSERT_NE (field, nullptr);
        typeText (*field, savedName);
        pressKey (*field, juce::KeyPress (juce::KeyPress::returnKey));
        velmora::test::runMessageLoop(); // the button's click, then the modal callback
        velmora::test::runMessageLoop();

        EXPECT_EQ (v.saveDialog.getComponent(), nullptr);
        expectPresetName (savedName);
        EXPECT_EQ (header.getShownCategory(), "User");
        const int index = presets.getCurrentIndex();
        ASSERT_TRUE (juce::isPositiveAndBelow (index, (int) presets.getPresets().size()));
        const auto savedFile = presets.getPresets()[(size_t) index].file;
        EXPECT_TRUE (savedFile.existsAsFile());
        EXPECT_FALSE (presetsBefore.contains (savedFile));
        expectGestures ({});
    }

    //--------------------------------------------------------------------------
    {
        SCOPED_TRACE ("load Init from the main menu");
        MainView::handleMainMenuResult (&v, MainView::menuInitPreset);
        runFrames (1);

        expectPresetName ("Init");
        EXPECT_EQ (header.getShownCategory(), "");
        std::map<juce::String, int> expected;
        for (const auto& [id, value] : edited)
        {
            auto& p = velmora::test::parameter (processor, id);
            const float defaultValue = p.convertFrom0to1 (p.getDefaultValue());
            EXPECT_NEAR (plain (id), defaultValue, 1.0e-3f) << id;
            if (std::abs (value - defaultValue) > 1.0e-3f)
                expected[id] = 1; // a preset gives every parameter it changes one gesture
        }
        expectGestures (expected);
    }

    //--------------------------------------------------------------------------
    {
        SCOPED_TRACE ("load the saved preset back from the header's preset list");
        const auto& list = presets.getPresets();
        int index = -1;
        for (size_t i = 0; i < list.size(); ++i)
            if (! list[i].isFactory && list[i].name == savedName)
                index = (int) i;
        ASSERT_GE (index, 0);

        // A click on the preset name opens the list; choosing the entry
        // answers with its index + 1.
        const auto presetBox = header.getLayout().presetBox;
        mouse->click (presetBox.getCentre(), {}, &header);
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "the preset list did not open";
        velmora::test::runMessageLoop();
        velmora::ui::Header::handlePresetMenuResult (&header, index + 1);
        runFrames (1);

        expectPresetName (savedName);
        EXPECT_EQ (header.getShownCategory(), "User");
        std::map<juce::String, int> expected;
        for (const auto& [id, value] : edited)
        {
            EXPECT_NEAR (plain (id), value, std::abs (value) * 1.0e-4f + 1.0e-4f) << id;
            auto& p = velmora::test::parameter (processor, id);
            if (std::abs (value - p.convertFrom0to1 (p.getDefaultValue())) > 1.0e-3f)
                expected[id] = 1;
        }
        expectGestures (expected);
    }

    //--------------------------------------------------------------------------
    {
        SCOPED_TRACE ("switch to slot B and back");
        const auto slotBox = header.getLayout().slotBox;
        const juce::Point<float> cellA (slotBox.getX() + slotBox.getWidth() * 0.25f, slotBox.getCentreY());
        const juce::Point<float> cellB (slotBox.getX() + slotBox.getWidth() * 0.75f, slotBox.getCentreY());

        mouse->click (cellB, {}, &header);
        runFrames (1);
        EXPECT_EQ (processor.activeSlot, 1);
        EXPECT_EQ (header.getShownSlot(), 1);
        expectPresetName (savedName); // the first switch takes the live settings along
        for (const auto& [id, value] : edited)
            EXPECT_NEAR (plain (id), value, std::abs (value) * 1.0e-4f + 1.0e-4f) << id;

        // An edit in B: Alt-click resets band 3 on the graph.
        mouse->click (graph.nodePosition (2), juce::ModifierKeys::altModifier, &graph);
        runFrames (1);
        auto& freq = velmora::test::parameter (processor, bandId (2, "freq"));
        EXPECT_NEAR (plain (bandId (2, "freq")), freq.convertFrom0to1 (freq.getDefaultValue()), 0.5f);
        expectGestures ({ { bandId (2, "freq"), 1 }, { bandId (2, "gain"), 1 }, { bandId (2, "q"), 1 } }, true);

        mouse->click (cellA, {}, &header);
        runFrames (1);
        EXPECT_EQ (processor.activeSlot, 0);
        EXPECT_EQ (header.getShownSlot(), 0);
        expectPresetName (savedName);
        for (const auto& [id, value] : edited)
            EXPECT_NEAR (plain (id), value, std::abs (value) * 1.0e-4f + 1.0e-4f) << id;
        expectGestures ({}, true);
    }

    EXPECT_TRUE (recorder.allGesturesClosed());
}
