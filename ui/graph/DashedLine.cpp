#include "ui/graph/DashedLine.h"

namespace velmora::ui
{

void addDashedLine (juce::Path& path, float x0, float x1, float y, float dash, float gap)
{
    // A step that does not advance would never end the loop.
    if (! (dash + gap > 0.0f))
        return;

    while (x0 < x1)
    {
        path.addRectangle (x0, y, juce::jmin (dash, x1 - x0), 1.0f);
        x0 += dash + gap;
    }
}

} // namespace velmora::ui
