/*
 * Saves HOME and swaps it on construction, then undoes that on destruction, so overlapping objects
 * must end in reverse order.
 */
#include "tests/robustness/TemporaryHome.h"

#include <cstdlib>

namespace velmora::robustness
{

TemporaryHome::TemporaryHome()
{
    if (const char* old = std::getenv ("HOME"))
    {
        hadHome = true;
        previousHome = old;
    }
    home = juce::File::getSpecialLocation (juce::File::tempDirectory)
               .getNonexistentChildFile ("velmora-home", "", false);
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
}

TemporaryHome::~TemporaryHome()
{
    // An empty HOME still counts as set, so the flag decides here, not the string.
    if (hadHome)
        setenv ("HOME", previousHome.toRawUTF8(), 1);
    else
        unsetenv ("HOME");
    home.deleteRecursively();
}

} // namespace velmora::robustness
