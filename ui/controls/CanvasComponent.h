#pragma once

// A component whose picture is one LayerCanvas that it renders itself at the
// device scale and draws with one image draw, within its bounds. Its owner
// may also draw it straight at its place in the owner's graphics (see
// LiveChildImage), with the component's alpha, without painting it through
// the component tree.

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/LayerCanvas.h"

namespace velmora::ui
{

class CanvasComponent : public juce::Component
{
public:
    CanvasComponent()
    {
        setPaintingIsUnclipped (true); // nothing is drawn outside the bounds
    }

    void paint (juce::Graphics& g) override
    {
        render (g.getInternalContext().getPhysicalPixelScaleFactor());
        canvas.draw (g);
    }

    // Draws the component at a position in its parent's graphics.
    virtual void drawAt (juce::Graphics& g, juce::Point<int> position)
    {
        render (g.getInternalContext().getPhysicalPixelScaleFactor());
        canvas.draw (g, position, getAlpha());
    }

    // Whether the whole picture is the canvas (drawAt draws nothing else), so
    // that an owner may blend the canvas into its own image instead.
    virtual bool isOnlyItsCanvas() const { return true; }

    // The canvas brought up to date for a device scale.
    const LayerCanvas& renderCanvas (float scale)
    {
        render (scale);
        return canvas;
    }

    // The device pixels of the canvas that changed since the last call.
    LayerCanvas::Changes takeCanvasChanges() noexcept { return canvas.takeChanges(); }

protected:
    // Brings the canvas up to date for a device scale.
    virtual void render (float scale) = 0;

    LayerCanvas canvas;
};

} // namespace velmora::ui
