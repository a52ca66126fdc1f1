// One notch of a real mouse wheel is one step of the editor's wheel law: on
// X11 JUCE reports a notch as deltaY 50/256, and a notch sent through the
// window of a shown main view moves every wheel-driven control by exactly
// one step.

#include <gtest/gtest.h>

#include "plugin/Parameters.h"
#include "plugin/VelmoraProcessor.h"
#include "tests/ui/GestureRecorder.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/DesktopMouse.h"
#include "ui/MainView.h"
#include "ui/controls/ParameterBinding.h"

#include <cmath>

using velmora::ui::MainView;

TEST (WheelNotch, OneNotchOfX11IsOneStepOnEveryControl)
{
   #if ! (JUCE_LINUX || JUCE_BSD)
    // Ends the test here on other platforms; the code below is still compiled there.
    GTEST_SKIP() << "the notch of JUCE's X11 peer";
   #endif
    constexpr float x11Notch = 50.0f / 256.0f;
    EXPECT_FLOAT_EQ (velmora::ui::ParameterBinding::kWheelNotch, x11Notch);

    // Declared first, so it is destroyed last, after the processor and the view.
    velmora::test::ScopedSettingsFile settings;
    VelmoraProcessor processor;
    MainView view (processor);
    // With the timer stopped, the graph moves on only through the explicit tick in the loop.
    view.stopTimer();
    velmora::test::DesktopMouse mouse (view, { 0, 0, 1220, 920 });
    velmora::test::GestureRecorder recorder (processor);

    auto& store = processor.apvts;
    // Reads a parameter in its own units, from the normalised 0 to 1 value. The id has to exist,
    // since getParameter gives nullptr for an unknown one.
    const auto plain = [&] (const juce::String& id)
    {
        auto* p = store.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    };
    const auto setPlain = [&] (const juce::String& id, float v)
    {
        auto* p = store.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    };

    // Index 1 matches the bandId (1, ...) rows below; the graph row uses band 2 for both its id
    // and its node.
    auto& tower = *view.towers[1];
    struct Case
    {
        const char* what;
        juce::String id;
        float start;
        juce::Component* control;
        float expected;
        float tolerance;
    };
    // The mix row shows the grid at work: 50 + 100/96 is 51.04, which snaps to 51.0. The frequency
    // row multiplies instead: 1000 x 1.059463 gives 1059.463, with a wider tolerance to suit the
    // larger number.
    const Case cases[] {
        { "gain fader: +0.5 dB", velmora::params::bandId (1, "gain"), 0.0f, &tower.fader, 0.5f, 1.0e-4f },
        { "mix slider: +100/96, on the 0.1 grid", velmora::params::id::mix, 50.0f, &view.bottomBar.mixSlider, 51.0f, 1.0e-4f },
        { "air column: +1 %", velmora::params::id::airMid, 50.0f, &view.airTower.midColumn, 51.0f, 1.0e-4f },
        { "frequency field: x 2^(1/12)", velmora::params::bandId (1, "freq"), 1000.0f, &tower.frequencyField,
          1059.463f, 0.01f },
        { "graph node: Q x 2^(1/4)", velmora::params::bandId (2, "q"), 1.0f, &view.eqGraph, std::pow (2.0f, 0.25f),
          1.0e-3f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setPlain (c.id, c.start);
        view.eqGraph.tick (0.033f); // the graph's node follows its parameters on a frame
        // Drops whatever setting the start value has logged, so that the log below holds the
        // wheel's gesture alone.
        recorder.clear();

        // The node sits where its parameters put it, so its position is read after the tick; the
        // other controls are hit at their centre.
        const auto at = c.control == &view.eqGraph ? view.eqGraph.nodePosition (2)
                                                   : c.control->getLocalBounds().getCentre().toFloat();
        mouse.move (at, c.control);
        mouse.wheel (at, x11Notch, {}, false, c.control);

        EXPECT_NEAR (plain (c.id), c.expected, c.tolerance);
        // A second value change or a second gesture from the same notch would make the log longer
        // and fail here.
        EXPECT_EQ (recorder.log (c.id), "bve") << "one complete gesture";
    }
}
