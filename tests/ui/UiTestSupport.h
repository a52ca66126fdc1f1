#pragma once

// Shared scaffolding of the editor tests: a private settings file, a fixed
// work area, synthetic mouse events and image probes.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/EditorSettings.h"
#include "ui/VelmoraEditor.h"

#include <optional>

namespace velmora::test
{

// Redirects the editor's settings file to a fresh temporary file for the
// lifetime of the object, so no test reads or writes the user's own file.
class ScopedSettingsFile
{
public:
    // The name is unique across processes: several test programs may run at
    // the same time on one machine. Nested scopes restore the outer file.
    ScopedSettingsFile()
        : file (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("velmora-ui-test-" + juce::Uuid().toString() + ".settings")),
          previous (ui::getUiSettingsFileOverride())
    {
        ui::setUiSettingsFileOverride (file);
    }

    ~ScopedSettingsFile()
    {
        ui::setUiSettingsFileOverride (previous);
        file.deleteFile();
    }

    // Writes keys straight into the file, as another instance would.
    void write (const juce::String& key, const juce::String& value) const
    {
        juce::PropertiesFile settings (file, ui::makeUiSettingsOptions());
        settings.setValue (key, value);
        settings.saveIfNeeded();
    }

    // The stored text of a key, or an empty string; read afresh from disk.
    juce::String read (const juce::String& key) const
    {
        juce::PropertiesFile settings (file, ui::makeUiSettingsOptions());
        return settings.getValue (key);
    }

    bool contains (const juce::String& key) const
    {
        juce::PropertiesFile settings (file, ui::makeUiSettingsOptions());
        return settings.containsKey (key);
    }

    const juce::File file;

private:
    const juce::File previous;
};

// Fixes the work area that a new editor fits its opening size to.
class ScopedWorkArea
{
public:
    explicit ScopedWorkArea (std::optional<juce::Rectangle<int>> area)
    {
        VelmoraEditor::setWorkAreaOverride (area);
    }
    ~ScopedWorkArea() { VelmoraEditor::setWorkAreaOverride (std::nullopt); }
};

// A mouse event at a position in the component's own coordinates.
inline juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<float> position,
                                        juce::Point<float> downPosition,
                                        juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier,
                                        bool dragged = false)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, position, modifiers, juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                             &component, &component, now, downPosition, now, 1, dragged);
}

inline juce::Image renderComponent (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

// Mean brightness (0..1) of a region of an image.
inline float meanBrightness (const juce::Image& image, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    double sum = 0.0;
    int count = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            sum += pixels.getPixelColour (x, y).getPerceivedBrightness();
            ++count;
        }
    return count > 0 ? (float) (sum / count) : 0.0f;
}

inline juce::File testOutputDirectory()
{
    juce::File dir (VELMORA_TEST_OUTPUT_DIR);
    dir.createDirectory();
    return dir;
}

// The component and its children drawn into an opaque image over a fill,
// through one scale transform as the editor draws its views.
inline juce::Image renderAtScale (juce::Component& component, float scale, juce::Colour background)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * scale),
                       juce::roundToInt ((float) component.getHeight() * scale), true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

inline juce::File writePng (const juce::Image& image, const juce::String& name)
{
    auto file = testOutputDirectory().getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    EXPECT_TRUE (out.openedOk()) << file.getFullPathName();
    EXPECT_TRUE (png.writeImageToStream (image, out));
    return file;
}

// True when the two images have the same size and pixels.
inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// The largest difference of any channel between two images of one size.
inline int largestDifference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            worst = juce::jmax (worst, std::abs ((int) p.getRed() - (int) q.getRed()),
                                std::abs ((int) p.getGreen() - (int) q.getGreen()),
                                std::abs ((int) p.getBlue() - (int) q.getBlue()));
        }
    return worst;
}

// A view that keeps still layers at the device scale must draw, after a
// change, what a new view made in the changed state draws; and the change
// must show. make() returns a new view (a std::unique_ptr), change (view)
// brings a view into the new state (and may be applied to either view).
template <typename Make, typename Change>
void expectLayersFollow (Make&& make, Change&& change, float scaleBefore, float scaleAfter,
                         juce::Colour background, const char* what)
{
    auto view = make();
    const auto before = renderAtScale (*view, scaleBefore, background);
    renderAtScale (*view, scaleBefore, background); // the layers are made; the second picture comes from them
    change (*view);
    const auto after = renderAtScale (*view, scaleAfter, background);

    auto fresh = make();
    change (*fresh);
    const auto expected = renderAtScale (*fresh, scaleAfter, background);

    EXPECT_TRUE (sameImage (after, expected)) << what;
    if (scaleBefore == scaleAfter)
    {
        EXPECT_FALSE (sameImage (before, after)) << what << ": the change does not show";
    }
}

// The same through the view's cached component image, as the editor draws
// it inside a parent: drawn after the change it matches (within the rounding
// of one more image) a new view drawn straight.
template <typename Make, typename Change>
void expectCachedImageFollows (Make&& make, Change&& change, float scaleBefore, float scaleAfter,
                               juce::Colour background, const char* what)
{
    auto view = make();
    juce::Component parent;
    parent.setSize (view->getWidth(), view->getHeight());
    parent.addAndMakeVisible (*view);
    renderAtScale (parent, scaleBefore, background);
    change (*view);
    const auto cached = renderAtScale (parent, scaleAfter, background);
    parent.removeChildComponent (view.get());

    auto fresh = make();
    change (*fresh);
    EXPECT_LE (largestDifference (cached, renderAtScale (*fresh, scaleAfter, background)), 2)
        << what << " through the cached image";
}

} // namespace velmora::test
