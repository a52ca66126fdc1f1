#pragma once

// Starts a desktop helper (a file manager's opener) that may outlive the
// call, the editor and the plug-in, and leaves no child process behind.

#include <juce_core/juce_core.h>

namespace velmora
{

class DetachedProcess
{
public:
    // Runs arguments[0], found on PATH when it holds no slash, with the
    // other entries as its arguments, exactly as given: no shell sees them.
    // The program runs in a session of its own as a grandchild of this
    // process, with standard input and output on /dev/null and none of this
    // process's other descriptors; the short-lived child between them has
    // been reaped when this returns. True once the program has started.
    static bool start (const juce::StringArray& arguments);
};

} // namespace velmora
