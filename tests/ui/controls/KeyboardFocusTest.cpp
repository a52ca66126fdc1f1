// Keys belong to the host: a click on any control of the editor (or on the
// editor's background) takes no keyboard focus, so Return, Space and Tab
// that follow reach no control and change no parameter; the window reports
// them unused. Only an open text field takes keys, and it lets them go again
// when it closes. The keys enter at the window's peer, as the platform
// delivers them.

#include <gtest/gtest.h>

#include "plugin/Parameters.h"
#include "plugin/VelmoraProcessor.h"
#include "tests/plugin/ProcessorTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/DesktopMouse.h"
#include "ui/MainView.h"
#include "ui/VelmoraEditor.h"
#include "ui/bands/BandBadge.h"
#include "ui/bands/BandTower.h"
#include "ui/bands/GainFader.h"
#include "ui/bands/TypePicker.h"
#include "ui/controls/ChoiceStrip.h"
#include "ui/controls/DragField.h"
#include "ui/controls/LinkButton.h"
#include "ui/controls/RailSlider.h"
#include "ui/controls/SquareToggle.h"
#include "ui/graph/EqGraph.h"
#include "ui/panels/AirColumn.h"
#include "ui/panels/AirTower.h"
#include "ui/panels/BottomBar.h"
#include "ui/panels/HarmonicOrbit.h"
#include "ui/panels/Header.h"

#include <functional>
#include <memory>
#include <vector>

using velmora::params::bandId;
using velmora::test::DesktopMouse;

namespace
{
// Return, Space and Tab, then Return and Space again: a Tab that moved the
// focus onto a control would show in the second pair.
const juce::KeyPress hostKeys[] {
    juce::KeyPress (juce::KeyPress::returnKey),
    juce::KeyPress (juce::KeyPress::spaceKey, {}, ' '),
    juce::KeyPress (juce::KeyPress::tabKey),
    juce::KeyPress (juce::KeyPress::returnKey),
    juce::KeyPress (juce::KeyPress::spaceKey, {}, ' '),
};

// What a stray key could change: every parameter and the toggle state of
// every button in the window.
struct Snapshot
{
    std::vector<float> values;
    std::vector<bool> toggles;
    bool operator== (const Snapshot& other) const { return values == other.values && toggles == other.toggles; }
};

void collectToggles (juce::Component& root, std::vector<bool>& toggles)
{
    for (auto* child : root.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*> (child))
            toggles.push_back (button->getToggleState());
        collectToggles (*child, toggles);
    }
}

Snapshot snapshot (VelmoraProcessor& processor, juce::Component& window)
{
    Snapshot s { velmora::test::allPlainValues (processor), {} };
    collectToggles (window, s.toggles);
    return s;
}

// A click's own menu closed, as the user would close it before typing.
void closeMenus()
{
    juce::PopupMenu::dismissAllActiveMenus();
    velmora::test::runMessageLoop();
}

// Sends the host keys to the window's peer: none is used, nothing changes,
// and no component holds the keyboard focus.
void expectKeysLeftToHost (DesktopMouse& mouse, VelmoraProcessor& processor)
{
    const auto before = snapshot (processor, mouse.getWindow());
    for (const auto& key : hostKeys)
    {
        SCOPED_TRACE (key.getTextDescription());
        EXPECT_FALSE (mouse.peer()->handleKeyPress (key)) << "a component used the key";
        velmora::test::runMessageLoop();
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr)
            << "focused: " << juce::Component::getCurrentlyFocusedComponent()->getName();
    }
    EXPECT_TRUE (snapshot (processor, mouse.getWindow()) == before) << "a key changed a parameter or a button";
}
} // namespace

// Each control alone in a window, beside a focusable button that stands for
// whatever else the window holds (the standalone program's own button, a
// host's widget): a click on the control moves the focus nowhere.
TEST (KeyboardFocus, EveryControlOnItsOwnLeavesTheKeysAlone)
{
    VelmoraProcessor processor;
    auto& store = processor.apvts;
    auto& freq = *store.getParameter (bandId (1, "freq"));
    const juce::Colour colour (0xff7458f2);

    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<juce::Component>()> make;
        juce::Rectangle<int> size;
        juce::Point<float> click;
    };

    const Case cases[] {
        { "square toggle", [&] { return std::make_unique<velmora::ui::SquareToggle> ("S", colour); }, { 28, 28 }, { 14, 14 } },
        { "link button", [&] { return std::make_unique<velmora::ui::LinkButton>(); }, { 90, 30 }, { 45, 15 } },
        { "band badge", [&] { return std::make_unique<velmora::ui::BandBadge> (1); }, { 28, 28 }, { 14, 14 } },
        { "rail slider", [&] { return std::make_unique<velmora::ui::RailSlider> (*store.getParameter ("mix"), "Mix", 80.0f,
                                                                              [] (float v) { return juce::String (v); }); },
          { 200, 36 }, { 100, 18 } },
        { "choice strip", [&] { return std::make_unique<velmora::ui::ChoiceStrip> (*store.getParameter (bandId (1, "channel")),
                                                                               juce::StringArray { "ST", "L", "R", "M", "S" },
                                                                               velmora::ui::ChoiceStrip::Style::Segmented, colour); },
          { 166, 28 }, { 50, 14 } },
        { "drag field", [&] { return std::make_unique<velmora::ui::DragField> (freq, velmora::ui::DragField::Kind::Frequency, colour); },
          { 94, 30 }, { 47, 15 } },
        { "type picker", [&] { return std::make_unique<velmora::ui::TypePicker> (store, 1); }, { 166, 36 }, { 80, 18 } },
        { "gain fader", [&] { return std::make_unique<velmora::ui::GainFader> (*store.getParameter (bandId (1, "gain")), 1); },
          { 166, 174 }, { 83, 87 } },
        { "air column", [&] { return std::make_unique<velmora::ui::AirColumn> (*store.getParameter (velmora::params::id::airMid),
                                                                           "MID AIR", "5 kHz+", colour, colour, colour, 3); },
          { 80, 280 }, { 40, 140 } },
        { "band tower", [&] { return std::make_unique<velmora::ui::BandTower> (store, 1); }, { 186, 388 }, { 100, 25 } },
        { "air tower", [&] { return std::make_unique<velmora::ui::AirTower> (store); }, { 198, 388 }, { 99, 20 } },
        { "bottom bar", [&] { return std::make_unique<velmora::ui::BottomBar> (processor); }, { 1168, 46 }, { 2, 2 } },
        { "header", [&] { return std::make_unique<velmora::ui::Header> (processor); }, { 1168, 40 }, { 60, 20 } },
        { "EQ graph", [&] { return std::make_unique<velmora::ui::EqGraph> (processor); }, { 1168, 382 }, { 600, 8 } },
        { "harmonic orbit", [&] { auto orbit = std::make_unique<velmora::ui::HarmonicOrbit>();
                                  orbit->setCollapsed (true);
                                  return orbit; },
          { 176, 34 }, { 40, 17 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto control = c.make();
        control->setSize (c.size.getWidth(), c.size.getHeight());
        juce::ToggleButton other ("other");
        ASSERT_TRUE (other.getWantsKeyboardFocus());
        {
            DesktopMouse mouse (*control, { 0, 0, 1200, 440 }, { 10, 60 });
            mouse.getWindow().addAndMakeVisible (other);
            other.setBounds (10, 10, 80, 24);

            mouse.click (c.click);
            closeMenus();
            expectKeysLeftToHost (mouse, processor);
            mouse.getWindow().removeChildComponent (&other);
        }
        velmora::test::runMessageLoop();
    }
}

namespace
{
class KeyboardFocusInTheEditor : public ::testing::Test
{
protected:
    KeyboardFocusInTheEditor()
    {
        processor.uiScale = 1.0f;
        editor = std::make_unique<VelmoraEditor> (processor);
        view().stopTimer();
        // The editor in a plain window, as a plug-in wrapper holds it.
        mouse = std::make_unique<DesktopMouse> (*editor, juce::Rectangle<int> (0, 0, 1200, 900), juce::Point<int>());
    }

    ~KeyboardFocusInTheEditor() override
    {
        closeMenus();
        mouse.reset();
        editor.reset();
        velmora::test::runMessageLoop();
    }

    velmora::ui::MainView& view() { return editor->getMainView(); }

    velmora::test::ScopedSettingsFile settings;
    velmora::test::ScopedWorkArea workArea { juce::Rectangle<int> (0, 0, 2560, 1440) };
    VelmoraProcessor processor;
    std::unique_ptr<VelmoraEditor> editor;
    std::unique_ptr<DesktopMouse> mouse;
};
} // namespace

TEST_F (KeyboardFocusInTheEditor, ClicksOnEveryKindOfControlLeaveTheKeysToTheHost)
{
    auto& v = view();
    auto& graph = v.eqGraph;
    auto& header = v.header;
    auto& bar = v.bottomBar;
    const auto centre = [] (juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); };

    // An empty spot of the graph: no node near it.
    const juce::Point<float> emptySpot (600.0f, 8.0f);
    for (int b = 0; b < velmora::ui::MainView::kNumBands; ++b)
        ASSERT_GT (graph.nodePosition (b).getDistanceFrom (emptySpot), 40.0f) << b;

    struct Target
    {
        juce::String name;
        juce::Component* component;
        juce::Point<float> point;
    };
    std::vector<Target> targets {
        { "graph, empty spot", &graph, emptySpot },
        { "graph, band 1's node", &graph, graph.nodePosition (0) },
        { "header, logo", &header, header.getLayout().logo.getCentre() },
        { "header, output heat", &header, header.getLayout().thdBox.getCentre() },
        { "header, preset name", &header, header.getLayout().presetBox.getCentre() },
        { "header, next preset", &header, header.getLayout().presetBox.getCentre().withX (header.getLayout().presetBox.getRight() - 10.0f) },
        { "header, slot B", &header, header.getLayout().slotBox.getCentre().translated (15.0f, 0.0f) },
        { "header, size button", &header, header.getLayout().sizeButton.getCentre() },
        { "header, menu button", &header, header.getLayout().menuButton.getCentre() },
        { "orbit", &v.orbit, v.orbit.getButtonBounds().getCentre() },
        { "air tower", &v.airTower, { 99.0f, 20.0f } },
        { "air column", &v.airTower.midColumn, centre (v.airTower.midColumn) },
        { "bottom bar", &bar, { 2.0f, 2.0f } },
        { "mix slider", &bar.mixSlider, centre (bar.mixSlider) },
        { "link button", &bar.linkButton, centre (bar.linkButton) },
        { "quality strip", &bar.qualityStrip, { 8.0f, centre (bar.qualityStrip).y } },
        { "main view between the towers", &v, { 206.0f, 600.0f } },
        { "resize corner", &editor->getResizeCorner(), centre (editor->getResizeCorner()) },
    };
    for (int b = 0; b < velmora::ui::MainView::kNumBands; ++b)
    {
        auto& tower = *v.towers[b];
        const auto prefix = "band " + juce::String (b + 1) + ", ";
        for (const auto& t : std::vector<Target> {
                 { prefix + "badge", &tower.badge, centre (tower.badge) },
                 { prefix + "solo", &tower.soloToggle, centre (tower.soloToggle) },
                 { prefix + "listen", &tower.listenToggle, centre (tower.listenToggle) },
                 { prefix + "type picker", &tower.picker, centre (tower.picker) },
                 { prefix + "fader", &tower.fader, centre (tower.fader) },
                 { prefix + "frequency", &tower.frequencyField, centre (tower.frequencyField) },
                 { prefix + "Q", &tower.qField, centre (tower.qField) },
                 { prefix + "channel strip", &tower.channelStrip, { 8.0f, 14.0f } },
                 { prefix + "scope", &tower.scope, centre (tower.scope) },
                 { prefix + "tower caption", &tower, { 100.0f, 27.0f } },
             })
            targets.push_back (t);
    }

    for (const auto& t : targets)
    {
        SCOPED_TRACE (t.name);
        ASSERT_NE (t.component, nullptr);
        mouse->click (t.point, {}, t.component);
        closeMenus();
        expectKeysLeftToHost (*mouse, processor);
    }
}

// The inline editor of a frequency field takes what is typed, through the
// same window, and once it has closed the keys go past the controls again.
TEST_F (KeyboardFocusInTheEditor, InlineEditorTakesTheTypingAndGivesTheKeysBack)
{
    auto& field = view().towers[2]->frequencyField;
    mouse->doubleClick (field.getLocalBounds().getCentre().toFloat(), {}, &field);
    auto* inlineEditor = field.getEditor();
    ASSERT_NE (inlineEditor, nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), inlineEditor);

    auto* peer = mouse->peer();
    for (auto character : juce::String ("2k"))
        EXPECT_TRUE (peer->handleKeyPress (juce::KeyPress ((int) character, {}, character)));
    EXPECT_TRUE (peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey)));
    velmora::test::runMessageLoop(); // the editor's return notice, then its removal

    EXPECT_FLOAT_EQ (velmora::test::plainValue (processor, bandId (2, "freq")), 2000.0f);
    EXPECT_EQ (field.getEditor(), nullptr);
    expectKeysLeftToHost (*mouse, processor);

    // Escape closes it just the same.
    mouse->doubleClick (field.getLocalBounds().getCentre().toFloat(), {}, &field);
    ASSERT_NE (field.getEditor(), nullptr);
    EXPECT_TRUE (peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)));
    velmora::test::runMessageLoop();
    EXPECT_EQ (field.getEditor(), nullptr);
    expectKeysLeftToHost (*mouse, processor);
}
