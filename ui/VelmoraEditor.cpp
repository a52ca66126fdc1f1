#include "ui/VelmoraEditor.h"

#include "plugin/VelmoraProcessor.h"
#include "ui/EditorSettings.h"
#include "ui/SizeMenu.h"
#include "ui/Theme.h"
#include "ui/controls/KeyboardFocus.h"

#include <cmath>

VelmoraEditor::VelmoraEditor (VelmoraProcessor& p)
    : juce::AudioProcessorEditor (p),
      processorRef (p),
      view (p),
      tooltipWindow (this)
{
    setLookAndFeel (&lookAndFeel);
    tooltipWindow.setLookAndFeel (&lookAndFeel);

    addAndMakeVisible (view);
    view.onScaleChange = [this] (float scale) { applyPickedScale (scale); };

    // Resizable by the host and by the editor's own corner.
    setResizable (true, false);
    resizer.setAlwaysOnTop (true);
    velmora::ui::refuseKeyboardFocus (resizer);
    addAndMakeVisible (resizer);
    setResizeLimits (kBaseWidth / 2, kBaseHeight / 2, kBaseWidth * 2, kBaseHeight * 2);
    getConstrainer()->setFixedAspectRatio ((double) kBaseWidth / (double) kBaseHeight);

    // The processor's own scale (this instance's last size) beats the shared
    // default; either is a request that the display may shrink.
    const float stored = processorRef.uiScale.load();
    float scale = stored > 0.0f ? stored : loadScale();
    scale = fitScaleToDisplay (juce::jlimit (kMinScale, kMaxScale, scale));
    setSize (juce::roundToInt ((float) kBaseWidth * scale), juce::roundToInt ((float) kBaseHeight * scale));

    if (! (stored > 0.0f))
        processorRef.uiScale.store (getScale());

    ready = true;
}

VelmoraEditor::~VelmoraEditor()
{
    // A size reached by dragging or by the host becomes the new default only
    // now; a size picked from a menu was saved at once.
    if (scaleDirty)
        saveScale (getScale());

    // A popup menu opened from the views would otherwise stay on screen with
    // nothing left to act on, drawn with a look-and-feel that is going away.
    juce::PopupMenu::dismissAllActiveMenus();

    tooltipWindow.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void VelmoraEditor::paint (juce::Graphics& g)
{
    // The scaled view is opaque, but the renderer paints the parent under a
    // child with a transform anyway: only the pixels it leaves (none, or an
    // edge pixel it covers in part) are filled.
    const auto covered = view.getBounds().toFloat().transformedBy (view.getTransform());
    const auto whole = juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (covered.getX()), (int) std::ceil (covered.getY()),
                                                               (int) std::floor (covered.getRight()),
                                                               (int) std::floor (covered.getBottom()));
    if (view.isVisible() && view.isOpaque() && ! whole.isEmpty())
        g.excludeClipRegion (whole);
    g.fillAll (velmora::ui::theme::backdrop);
}

void VelmoraEditor::resized()
{
    const float scale = getScale();
    view.setTransform (juce::AffineTransform::scale (scale));
    view.setBounds (0, 0, kBaseWidth, kBaseHeight);
    view.setUiScale (scale);

    const int corner = juce::roundToInt (kResizerSize * scale);
    resizer.setBounds (getWidth() - corner, getHeight() - corner, corner, corner);

    if (ready)
    {
        processorRef.uiScale.exchange (scale);
        scaleDirty = true;
    }
}

void VelmoraEditor::setScale (float scale)
{
    if (std::isnan (scale))
        return;

    scale = juce::jlimit (kMinScale, kMaxScale, scale);
    setSize (juce::roundToInt ((float) kBaseWidth * scale), juce::roundToInt ((float) kBaseHeight * scale));
}

float VelmoraEditor::getScale() const
{
    return (float) getWidth() / (float) kBaseWidth;
}

float VelmoraEditor::fitScaleToArea (float scale, juce::Rectangle<int> workArea)
{
    if (workArea.getWidth() <= 0 || workArea.getHeight() <= 0)
        return scale;

    const float byHeight = (float) (workArea.getHeight() - 90) / (float) kBaseHeight;
    const float byWidth = (float) (workArea.getWidth() - 40) / (float) kBaseWidth;
    return juce::jlimit (kMinScale, kMaxScale, juce::jmin (scale, byHeight, byWidth));
}

namespace
{
    std::optional<juce::Rectangle<int>>& workAreaOverride()
    {
        static std::optional<juce::Rectangle<int>> area;
        return area;
    }
}

std::optional<juce::Rectangle<int>> VelmoraEditor::getWorkArea (const juce::Component* shownOn)
{
    if (workAreaOverride().has_value())
        return workAreaOverride();

    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (shownOn != nullptr && shownOn->isShowing())
        if (const auto* display = displays.getDisplayForRect (shownOn->getScreenBounds()))
            return display->userArea;

    // A headless session may have no display at all.
    if (const auto* display = displays.getPrimaryDisplay())
        return display->userArea;

    return std::nullopt;
}

void VelmoraEditor::setWorkAreaOverride (std::optional<juce::Rectangle<int>> area)
{
    workAreaOverride() = area;
}

float VelmoraEditor::fitScaleToDisplay (float scale, const juce::Component* shownOn)
{
    const auto area = getWorkArea (shownOn);
    return area.has_value() ? fitScaleToArea (scale, *area) : scale;
}

void VelmoraEditor::saveScale (float scale)
{
    velmora::ui::storeUiSetting ("uiScaleB2", juce::String (scale, 3));
}

float VelmoraEditor::loadScale()
{
    const auto scale = (float) velmora::ui::loadUiSettingDouble ("uiScaleB2", 1.0);
    return scale > 0.0f ? scale : 1.0f;
}

void VelmoraEditor::applyPickedScale (float scale)
{
    if (std::isnan (scale))
        return;

    // A picked size is a request, like the stored one at opening: one that
    // does not fit the display that shows the editor becomes the largest
    // listed size that does (or the fitted scale when none of them does), so
    // that the window, with the header's size button and menu, stays on the
    // screen. The header shows, and the settings keep, the size applied.
    scale = juce::jlimit (kMinScale, kMaxScale, scale);
    const float fitted = fitScaleToDisplay (scale, this);
    if (fitted < scale)
        scale = velmora::ui::largestListedScaleWithin (fitted).value_or (fitted);
    setScale (scale);
    saveScale (getScale());
    scaleDirty = false;
    keepStandaloneWindowOnScreen();
}

void VelmoraEditor::keepStandaloneWindowOnScreen()
{
    // The standalone program's window is this program's own (a host's window
    // is the host's business). It grows from its top-left corner, so a
    // larger size may reach past the bottom or right of the work area: move
    // it back inside.
    if (processorRef.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return;

    auto* window = getTopLevelComponent();
    if (window == this || ! window->isOnDesktop())
        return;

    if (const auto area = getWorkArea (window); area.has_value() && ! area->isEmpty())
        window->setTopLeftPosition (window->getBounds().constrainedWithin (*area).getPosition());
}
