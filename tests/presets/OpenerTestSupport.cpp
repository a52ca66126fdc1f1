/*
 * Stands in for a desktop helper by writing a shell script into a scratch folder, putting that
 * folder first on PATH, and holding open a descriptor the script looks for. The script records its
 * arguments and whether it inherited the descriptor in a log that waitForRun reads back. Two
 * further functions scan /proc for this process's children, so a test can take a list beforehand
 * and find what remains later.
 */
#include "tests/presets/OpenerTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace velmora::presettest
{

FakeOpener::FakeOpener (const juce::String& name, double delaySeconds, bool runnable)
    : log (folder.child ("run.log"))
{
    const auto quoted = [] (const juce::File& f) { return "'" + f.getFullPathName() + "'"; };
    // The script writes here and renames the finished file to run.log, so a reader that sees the
    // log never gets half of it.
    const auto part = folder.child ("run.part");
    // A missing interpreter makes execution fail even though the file has its execute permission
    // and is found on PATH.
    const juce::String script = juce::String (runnable ? "#!/bin/sh\n" : "#!/nonexistent/interpreter\n")
        + "sleep " + juce::String (delaySeconds, 2) + "\n"
        + "if [ -e /proc/$$/fd/" + juce::String (kHeldDescriptor) + " ]; then held=inherited; else held=clean; fi\n"
        + "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo \"$held\"; } > " + quoted (part) + "\n"
        + "mv " + quoted (part) + " " + quoted (log) + "\n";

    const auto program = folder.child (name);
    writeText (program, script);
    program.setExecutePermission (true);

    if (const char* path = std::getenv ("PATH"))
    {
        hadPath = true;
        previousPath = path;
    }
    // Coming first, the folder wins over a real program of the same name, while the rest of PATH
    // still supplies the sleep and mv the script calls.
    const auto path = folder.get().getFullPathName() + (hadPath ? ":" + previousPath : juce::String());
    setenv ("PATH", path.toRawUTF8(), 1);

    // A descriptor made by dup2 does not have close-on-exec set, so the script will see it unless
    // the launching code closes it.
    const int fd = ::open ("/dev/null", O_RDONLY);
    ::dup2 (fd, kHeldDescriptor);
    ::close (fd);
}

FakeOpener::~FakeOpener()
{
    ::close (kHeldDescriptor);
    if (hadPath)
        setenv ("PATH", previousPath.toRawUTF8(), 1);
    else
        unsetenv ("PATH");
}

// Polls until the log exists. With two arguments the lines are "2", both arguments, then "clean"
// or "inherited"; on timeout the list is empty.
juce::StringArray FakeOpener::waitForRun (int timeoutMs) const
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! log.existsAsFile() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (10);

    juce::StringArray lines;
    log.readLines (lines);
    lines.removeEmptyStrings (false);
    return lines;
}

std::vector<int> childProcesses()
{
    std::vector<int> children;
    const int self = (int) ::getpid();

    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false, "[0-9]*",
                                                                   juce::File::FollowSymlinks::no))
    {
        // "pid (name) state ppid ...": the name may hold spaces and brackets.
        const auto stat = entry.getChildFile ("stat").loadFileAsString();
        // Cutting after the last ')' leaves the state as field 0 and the parent's pid as field 1.
        // A process that ended during the scan gives no text and is skipped.
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", "");
        if (fields.size() > 1 && fields[1].getIntValue() == self)
            children.push_back (entry.getFileName().getIntValue());
    }

    std::sort (children.begin(), children.end());
    return children;
}

// Returns an empty list as soon as no new child remains, or the pids still present when the time
// is up. Polling gives short-lived children time to disappear.
std::vector<int> childrenLeftAfter (const std::vector<int>& before, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        std::vector<int> left;
        for (const int pid : childProcesses())
            if (std::find (before.begin(), before.end(), pid) == before.end())
                left.push_back (pid);

        if (left.empty() || juce::Time::getMillisecondCounter() >= end)
            return left;
        juce::Thread::sleep (20);
    }
}

} // namespace velmora::presettest
