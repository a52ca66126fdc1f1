// A desktop helper started detached: it gets its arguments exactly as given
// (no shell reads them), none of the host's descriptors, and once it has run
// no child process of the host is left, zombie or not; a program that cannot
// be found or executed is reported as not started.

#include "OpenerTestSupport.h"

#include "presets/DetachedProcess.h"

#include <gtest/gtest.h>

using velmora::DetachedProcess;
using namespace velmora::presettest;

TEST (DetachedProcess, RunsTheProgramAndLeavesNoChild)
{
    const juce::String awkward ("/tmp/a folder/with 'quotes' \"and\" $(touch pwned); * & | ~");

    struct Case
    {
        juce::String program;
        double runSeconds;
        bool runnable;
        bool started;
        const char* what;
    };
    const Case cases[] {
        { "velmora-opener", 0.0, true, true, "an opener that exits at once" },
        { "velmora-opener", 0.4, true, true, "an opener still running when start returns" },
        { "velmora-missing-opener", 0.0, true, false, "a program that is not on PATH" },
        { "velmora-opener", 0.0, false, false, "a program that cannot be executed" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FakeOpener opener ("velmora-opener", c.runSeconds, c.runnable);
        const auto before = childProcesses();

        EXPECT_EQ (DetachedProcess::start ({ c.program, awkward, "second" }), c.started);
        if (c.runSeconds > 0.0)
        {
            EXPECT_FALSE (opener.hasRun()) << "start waits for the program to start, not to end";
        }

        if (c.started)
        {
            EXPECT_EQ (opener.waitForRun(), juce::StringArray (juce::String ("2"), awkward, "second", "clean"));
        }
        else
        {
            EXPECT_FALSE (opener.hasRun());
        }

        EXPECT_EQ (childrenLeftAfter (before), std::vector<int>());
    }

    EXPECT_FALSE (DetachedProcess::start ({}));
}
