// Editing on the EQ graph: node and width-handle drags, the wheel on Q, the
// resets, selection, hover and cursors, and the host gestures every handler
// opens and closes, also when the next press or the editor's end comes first.

#include "tests/ui/graph/GraphTestSupport.h"

#include "tests/ui/GestureRecorder.h"
#include "ui/controls/ParameterBinding.h"
#include "ui/MainView.h"

#include <cmath>
#include <memory>

using velmora::ui::EqGraph;

namespace
{
// The deltaY of one wheel notch on this platform: one step of the wheel law.
constexpr float kNotch = velmora::ui::ParameterBinding::kWheelNotch;

constexpr float kPixelsPerOctave = 1168.0f / 9.9657842847f;

using velmora::test::GestureRecorder;

// Every gesture of every parameter closed, and no value sent outside one.
void expectAllClosed (const GestureRecorder& recorder)
{
    for (const auto& id : recorder.touchedParameters())
        EXPECT_TRUE (recorder.of (id).balanced()) << id << ": " << recorder.log (id);
}

class GraphEditing : public velmora::test::GraphFixture
{
protected:
    GraphEditing()
    {
        graph.onBandSelect = [this] (int band) { selections.push_back (band); };
        settle();
    }

    GestureRecorder gestures { processor };
    std::vector<int> selections;
};

TEST_F (GraphEditing, NodeDragMovesFrequencyAndGainInOneGestureEach)
{
    struct Case { int band; int mods; float dx, dy; float ratio, gainStep; const char* what; };
    const float ppd = 282.0f / 15.0f;
    const Case cases[] {
        { 2, 0, kPixelsPerOctave, -2.0f * ppd, 2.0f, 2.0f, "bell: an octave and 2 dB" },
        { 2, juce::ModifierKeys::shiftModifier, kPixelsPerOctave, -5.0f * ppd, std::pow (2.0f, 0.2f), 1.0f, "Shift: a fifth" },
        { 2, juce::ModifierKeys::ctrlModifier, -kPixelsPerOctave, 5.0f * ppd, std::pow (2.0f, -0.2f), -1.0f, "Ctrl: a fifth" },
        { 0, 0, kPixelsPerOctave, -1.0f * ppd, 2.0f, 2.0f, "shelf: 1 dB on the axis is 2 dB of gain" },
        { 4, juce::ModifierKeys::shiftModifier, -kPixelsPerOctave, -5.0f * ppd, std::pow (2.0f, -0.2f), 2.0f, "fine shelf" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        GestureRecorder recorder (processor);
        const auto freqId = velmora::params::bandId (c.band, "freq"), gainId = velmora::params::bandId (c.band, "gain");
        const float hz = plain (c.band, "freq"), gain = plain (c.band, "gain");
        const auto mods = withButton (c.mods);

        const auto start = graph.nodePosition (c.band) + juce::Point<float> (3.0f, 2.0f); // off-centre grab
        press (start, mods);
        EXPECT_EQ (selections.back(), c.band);
        EXPECT_EQ (graph.getSelectedBand(), c.band);
        EXPECT_EQ (recorder.of (freqId).begins, 1);
        EXPECT_EQ (recorder.of (gainId).begins, 1);
        EXPECT_EQ (recorder.of (freqId).values + recorder.of (gainId).values, 0) << "nothing is written on the press";

        // In two steps, so that the fine path adds up moves.
        const juce::Point<float> delta (c.dx, c.dy);
        dragTo (start + delta * 0.5f, mods);
        dragTo (start + delta, mods);
        release (start + delta);

        EXPECT_NEAR (plain (c.band, "freq") / hz, c.ratio, 2.0e-3f);
        EXPECT_NEAR (plain (c.band, "gain") - gain, c.gainStep, 0.011f);
        EXPECT_EQ (recorder.of (freqId).ends, 1);
        EXPECT_EQ (recorder.of (gainId).ends, 1);
        EXPECT_GE (recorder.of (freqId).values, 1);
        EXPECT_GE (recorder.of (gainId).values, 1);
        EXPECT_EQ (recorder.totalBegins(), 2) << "no other parameter is touched";
        expectAllClosed (recorder);
        settle();
    }
}

TEST_F (GraphEditing, PressWithoutMovementStillOpensAndClosesItsGestures)
{
    const auto node = graph.nodePosition (3);
    press (node);
    release (node);
    EXPECT_EQ (gestures.of ("b4_freq").begins, 1);
    EXPECT_EQ (gestures.of ("b4_gain").ends, 1);
    EXPECT_EQ (gestures.of ("b4_freq").values + gestures.of ("b4_gain").values, 0);
    expectAllClosed (gestures);
}

TEST_F (GraphEditing, DraggingAgainstTheTopOpensTheRange)
{
    const auto node = graph.nodePosition (2);
    press (node);
    dragTo ({ node.x, 0.0f });
    EXPECT_NEAR (plain (2, "gain"), 9.0f, 0.01f); // held at the top of the shown range

    // 14 dB per second while held there, up to +18, and the gain follows.
    for (int i = 0; i < 10; ++i)
        graph.tick (0.05f);
    EXPECT_NEAR (graph.getTopDb(), 16.0f, 0.01f);
    EXPECT_NEAR (plain (2, "gain"), 16.0f, 0.02f);
    settle();
    EXPECT_FLOAT_EQ (graph.getTopDb(), 18.0f);
    EXPECT_NEAR (plain (2, "gain"), 18.0f, 0.01f);
    release ({ node.x, 0.0f });
    expectAllClosed (gestures);
    EXPECT_EQ (gestures.of ("b3_gain").begins, 1);

    // A fine drag against the bottom does not open the range.
    settle();
    const auto top = graph.getTopDb();
    const auto fine = withButton (juce::ModifierKeys::shiftModifier);
    press (graph.nodePosition (1), fine);
    dragTo ({ graph.nodePosition (1).x, 381.0f }, fine);
    for (int i = 0; i < 10; ++i)
        graph.tick (0.05f);
    EXPECT_FLOAT_EQ (graph.getBottomDb(), -6.0f);
    EXPECT_FLOAT_EQ (graph.getTopDb(), top);
    release ({ 0.0f, 0.0f });
    expectAllClosed (gestures);
}

TEST_F (GraphEditing, AltClickResetsFrequencyGainAndQ)
{
    setPlain (3, "freq", 1000.0f);
    setPlain (3, "gain", 6.0f);
    setPlain (3, "q", 2.0f);
    setPlain (3, "type", 4.0f);
    setPlain (3, "on", 0.0f); // a disabled band can be reset too
    settle();
    GestureRecorder recorder (processor);

    press (graph.nodePosition (3), withButton (juce::ModifierKeys::altModifier));
    EXPECT_EQ (selections, std::vector<int> { 3 });
    EXPECT_NEAR (plain (3, "freq"), 2500.0f, 0.1f);
    EXPECT_FLOAT_EQ (plain (3, "gain"), 0.0f);
    EXPECT_NEAR (plain (3, "q"), 0.71f, 1.0e-4f);
    EXPECT_FLOAT_EQ (plain (3, "type"), 4.0f);
    EXPECT_FLOAT_EQ (plain (3, "on"), 0.0f);
    for (const char* id : { "b4_freq", "b4_gain", "b4_q" })
    {
        EXPECT_EQ (recorder.of (id).begins, 1) << id;
        EXPECT_EQ (recorder.of (id).values, 1) << id;
    }
    EXPECT_EQ (recorder.totalBegins(), 3);

    // No drag started: a move does nothing and the release closes nothing.
    dragTo ({ 100.0f, 100.0f });
    release ({ 100.0f, 100.0f });
    EXPECT_EQ (recorder.totalBegins(), 3);
    expectAllClosed (recorder);
}

TEST_F (GraphEditing, WidthHandleDragSetsASymmetricQ)
{
    graph.setSelectedBand (2);
    EXPECT_TRUE (selections.empty()) << "setSelectedBand never echoes";
    setPlain (2, "freq", 1000.0f);
    settle();

    struct Case { bool upper; float octaves; float q; };
    const Case cases[] { { true, 1.0f, 0.55f }, { false, -1.0f, 0.55f }, { true, 0.5f, 1.1f },
                         { true, 0.0f, 10.0f }, { false, -8.0f, 0.1f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.octaves);
        GestureRecorder recorder (processor);
        const auto handle = graph.handlePosition (2, c.upper);
        const auto node = graph.nodePosition (2);
        press (handle);
        dragTo ({ node.x + c.octaves * kPixelsPerOctave, handle.y + 40.0f }); // the height is ignored
        EXPECT_NEAR (plain (2, "q"), c.q, 2.0e-3f);

        // The wheel joins the open gesture on the same band.
        wheel (handle, kNotch);
        release (handle);
        EXPECT_EQ (recorder.of ("b3_q").begins, 1);
        EXPECT_EQ (recorder.of ("b3_q").ends, 1);
        EXPECT_EQ (recorder.totalBegins(), 1);
        expectAllClosed (recorder);
        setPlain (2, "q", 0.71f);
        settle();
    }
    EXPECT_TRUE (selections.empty()) << "a handle press does not select";
    EXPECT_EQ (graph.getSelectedBand(), 2);

    // A handle lying over another band's node takes the press.
    setPlain (3, "freq", EqGraph::frequencyAtX (graph.handlePosition (2, true).x));
    settle();
    press (graph.nodePosition (3));
    release (graph.nodePosition (3));
    EXPECT_EQ (gestures.of ("b3_q").begins, 6);
    EXPECT_EQ (gestures.of ("b4_freq").begins, 0);
    EXPECT_TRUE (selections.empty());

    // A disabled band has no handles: the press there finds nothing.
    setPlain (3, "freq", 2500.0f);
    setPlain (2, "on", 0.0f);
    settle();
    press (graph.handlePosition (2, true));
    release (graph.handlePosition (2, true));
    EXPECT_EQ (gestures.totalBegins(), 6);
    EXPECT_TRUE (selections.empty());
}

TEST_F (GraphEditing, WheelMultipliesQ)
{
    setPlain (1, "q", 1.0f);
    settle();
    const auto node = graph.nodePosition (1);

    struct Case { juce::Point<float> at; float deltaY; bool reversed; int mods; float factor; };
    const Case cases[] {
        { node, kNotch, false, 0, std::pow (2.0f, 0.25f) },
        { node, kNotch, true, 0, std::pow (2.0f, -0.25f) },
        { node, -kNotch, false, juce::ModifierKeys::shiftModifier, std::pow (2.0f, -0.05f) },
        { node, 50.0f / 256.0f, false, 0, std::pow (2.0f, 0.25f) },          // one notch of X11: one step
        { node + juce::Point<float> (0.0f, 69.0f), kNotch, false, 0, std::pow (2.0f, 0.25f) }, // within 70 px
        { node, 5.0f, false, 0, std::pow (2.0f, 0.75f) }, // at most three steps
        { node, 1.0e-5f, false, 0, 1.0f },                // below 1e-4 steps: nothing
        { node + juce::Point<float> (0.0f, 71.0f), kNotch, false, 0, 1.0f }, // out of reach
    };
    int expectedGestures = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.deltaY);
        graph.mouseExit (event (c.at, {})); // forget the hover the last step left
        const float before = plain (1, "q");
        wheel (c.at, c.deltaY, c.reversed, juce::ModifierKeys (c.mods));
        EXPECT_NEAR (plain (1, "q") / before, c.factor, 1.0e-3f);
        expectedGestures += c.factor != 1.0f ? 1 : 0;
        EXPECT_EQ (gestures.of ("b2_q").begins, expectedGestures);
    }
    expectAllClosed (gestures);

    // During a node drag the wheel opens a gesture of its own on Q.
    press (node);
    wheel (node, kNotch);
    EXPECT_EQ (gestures.of ("b2_q").begins, expectedGestures + 1);
    EXPECT_FALSE (gestures.of ("b2_q").open);
    EXPECT_TRUE (gestures.of ("b2_freq").open);
    release (node);
    expectAllClosed (gestures);
}

TEST_F (GraphEditing, DoubleClickSetsZeroDecibels)
{
    setPlain (2, "gain", 6.0f);
    settle();
    auto node = graph.nodePosition (2);

    // The order JUCE delivers: down, up, down, up, then the double-click.
    press (node);
    release (node);
    press (node);
    release (node);
    graph.mouseDoubleClick (event (node));
    EXPECT_FLOAT_EQ (plain (2, "gain"), 0.0f);
    EXPECT_EQ (gestures.of ("b3_gain").begins, 3);
    expectAllClosed (gestures);

    // A double-click on the node being dragged stays inside the drag's
    // gesture, and the drag goes on from 0 dB.
    setPlain (2, "gain", 6.0f);
    settle();
    node = graph.nodePosition (2);
    press (node);
    graph.mouseDoubleClick (event (node));
    EXPECT_FLOAT_EQ (plain (2, "gain"), 0.0f);
    dragTo (node + juce::Point<float> (0.0f, -282.0f / 15.0f));
    EXPECT_NEAR (plain (2, "gain"), 1.0f, 0.011f);
    release (node);
    EXPECT_EQ (gestures.of ("b3_gain").begins, 4);
    expectAllClosed (gestures);

    // With Alt held the double-click does nothing (the press has reset).
    setPlain (2, "gain", 6.0f);
    graph.mouseDoubleClick (event (node, withButton (juce::ModifierKeys::altModifier)));
    EXPECT_FLOAT_EQ (plain (2, "gain"), 6.0f);
}

TEST_F (GraphEditing, PressesFindTheRightNode)
{
    // Band 3 (index 2) at 640 Hz, band 4 at 2500 Hz; both at 0 dB.
    const auto a = graph.nodePosition (2), b = graph.nodePosition (3);
    const auto middle = (a + b) * 0.5f;
    setPlain (3, "freq", EqGraph::frequencyAtX (a.x + 20.0f)); // nodes 20 px apart
    settle();
    const auto near3 = graph.nodePosition (3);

    struct Case { juce::Point<float> at; int selectedBefore; int expected; const char* what; };
    const Case cases[] {
        { { a.x + 10.0f, a.y }, 0, 3, "equal distance: the higher band" },
        { { a.x + 10.9f, a.y }, 2, 2, "the selected band wins when less than 2 px further" },
        { { a.x + 11.0f, a.y }, 2, 3, "2 px further is a tie: the higher band" },
        { { a.x + 12.5f, a.y }, 2, 3, "...but not by more" },
        { { near3.x + 16.0f, near3.y }, 0, -1, "exactly 16 px from a node misses" },
        { { near3.x + 15.9f, near3.y }, 0, 3, "just inside" },
        { { middle.x + 300.0f, 200.0f }, 0, -1, "empty space" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        graph.setSelectedBand (c.selectedBefore);
        selections.clear();
        const int repaints = graph.getRepaintRequestCount();
        const int begins = gestures.totalBegins();
        press (c.at);
        release (c.at);
        if (c.expected < 0)
        {
            EXPECT_TRUE (selections.empty());
            EXPECT_EQ (graph.getSelectedBand(), c.selectedBefore) << "a press on empty space keeps the selection";
            EXPECT_EQ (gestures.totalBegins(), begins);
            EXPECT_EQ (graph.getRepaintRequestCount(), repaints);
        }
        else
        {
            EXPECT_EQ (selections, std::vector<int> { c.expected });
        }
    }
    expectAllClosed (gestures);
}

TEST_F (GraphEditing, HoverSetsTheCursor)
{
    graph.setSelectedBand (2);
    struct Case { juce::Point<float> at; juce::MouseCursor::StandardCursorType cursor; };
    const Case cases[] {
        { graph.nodePosition (1), juce::MouseCursor::DraggingHandCursor },
        { graph.handlePosition (2, false), juce::MouseCursor::LeftRightResizeCursor },
        { graph.nodePosition (2), juce::MouseCursor::DraggingHandCursor },
        { { 500.0f, 80.0f }, juce::MouseCursor::NormalCursor },
    };
    for (const auto& c : cases)
    {
        graph.mouseMove (event (c.at, {}));
        EXPECT_EQ (graph.getMouseCursor(), juce::MouseCursor (c.cursor));
    }

    // Leaving repaints once when something was hovered, never otherwise.
    graph.mouseMove (event (graph.nodePosition (1), {}));
    const int repaints = graph.getRepaintRequestCount();
    graph.mouseExit (event ({ -5.0f, -5.0f }, {}));
    graph.mouseExit (event ({ -5.0f, -5.0f }, {}));
    EXPECT_EQ (graph.getRepaintRequestCount(), repaints + 1);
}

TEST_F (GraphEditing, EveryGestureEndsOnceWhateverComesFirst)
{
    // The next press ends the drag whose release never came.
    const auto node = graph.nodePosition (2);
    press (node);
    dragTo (node + juce::Point<float> (30.0f, 0.0f));
    press (graph.nodePosition (4));
    EXPECT_EQ (gestures.of ("b3_freq").ends, 1);
    EXPECT_TRUE (gestures.of ("b5_freq").open);
    release (graph.nodePosition (4));
    expectAllClosed (gestures);

    // A handle drag, then a press elsewhere before its release.
    graph.setSelectedBand (1);
    press (graph.handlePosition (1, true));
    press ({ 600.0f, 100.0f });
    EXPECT_EQ (gestures.of ("b2_q").ends, 1);
    expectAllClosed (gestures);
}

TEST_F (GraphEditing, GraphDestroyedMidDragEndsItsGestures)
{
    for (const bool handle : { false, true })
    {
        SCOPED_TRACE (handle);
        GestureRecorder recorder (processor);
        {
            EqGraph other (processor);
            other.setBounds (16, 58, 1168, 382);
            const auto at = handle ? other.handlePosition (0, true) : other.nodePosition (0);
            other.mouseDown (velmora::test::makeMouseEvent (other, at, at));
            other.mouseDrag (velmora::test::makeMouseEvent (other, at + juce::Point<float> (20.0f, -20.0f), at));
        }
        EXPECT_EQ (recorder.totalBegins(), handle ? 1 : 2);
        expectAllClosed (recorder);
    }
}

TEST_F (GraphEditing, ClosingTheEditorMidDragEndsTheGestures)
{
    velmora::test::ScopedWorkArea area (juce::Rectangle<int> (0, 0, 2560, 1440));
    GestureRecorder recorder (processor);
    {
        VelmoraEditor editor (processor);
        auto& view = editor.getMainView();
        view.stopTimer();
        auto& eq = view.eqGraph;
        const auto node = eq.nodePosition (3);
        eq.mouseDown (velmora::test::makeMouseEvent (eq, node, node));
        eq.mouseDrag (velmora::test::makeMouseEvent (eq, node + juce::Point<float> (40.0f, 10.0f), node));
        EXPECT_EQ (view.getSelectedBand(), 3) << "the press selected the band for the editor";
        EXPECT_TRUE (recorder.of ("b4_freq").open);
    }
    EXPECT_EQ (recorder.of ("b4_freq").ends, 1);
    EXPECT_EQ (recorder.of ("b4_gain").ends, 1);
    expectAllClosed (recorder);
}

// The same double-click delivered through a window, so that JUCE itself
// orders the calls and detects the second click.
TEST_F (GraphEditing, RealDoubleClickThroughTheWindow)
{
    setPlain (2, "gain", 6.0f);
    settle();
    graph.setTopLeftPosition (0, 0);
    graph.addToDesktop (0);
    graph.setVisible (true);
    auto* peer = graph.getPeer();
    ASSERT_NE (peer, nullptr);

    const auto at = graph.nodePosition (2);
    const auto button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    auto time = juce::Time::currentTimeMillis();
    const auto send = [&] (juce::ModifierKeys mods)
    {
        time += 40;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    };
    send ({});     // move in
    send (button); // down
    send ({});     // up
    send (button); // down
    send ({});     // up: JUCE calls mouseUp, then mouseDoubleClick
    send ({});

    EXPECT_FLOAT_EQ (plain (2, "gain"), 0.0f);
    EXPECT_EQ (gestures.of ("b3_freq").begins, 2);
    EXPECT_EQ (gestures.of ("b3_gain").begins, 3);
    EXPECT_EQ (selections, (std::vector<int> { 2, 2 }));
    expectAllClosed (gestures);
    graph.removeFromDesktop();
}
} // namespace
