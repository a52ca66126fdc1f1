/*
 * Draws shapes, text and sprites in view coordinates into an ARGB image held at the device scale,
 * and records which pixels changed. Shape calls turn a path or rectangle into an edge table, cut
 * it to the clip and fill it into the image; text takes its edge tables from a shared glyph cache,
 * while sprites and whole layers write pixels directly. Drawing calls report their area through
 * noteChange, which feeds both the list handed out by takeChanges and one running bounding area.
 * setSize has to come first, as it makes the image and sets the clip.
 */
#include "ui/controls/LayerCanvas.h"

#include "ui/controls/LayerSize.h"
#include "ui/controls/PixelRows.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

namespace velmora::ui
{

namespace
{
    using SolidFiller = juce::RenderingHelpers::EdgeTableFillers::SolidColour<juce::PixelARGB, false>;

    // The renderer keeps each glyph of a font size as an edge table at the
    // origin and moves a copy of it to where the glyph goes; so does the
    // canvas, from its own cache (filled on first use of a glyph).
    // Deleted when JUCE shuts down, before the typefaces it holds go.
    class GlyphTables : private juce::DeletedAtShutdown
    {
    public:
        static GlyphTables& get()
        {
            if (instance == nullptr)
                instance = new GlyphTables();
            return *instance;
        }

        // Clearing the pointer lets a later get() make a new cache rather than return a deleted
        // one.
        ~GlyphTables() override { instance = nullptr; }

        // A null table is stored too, so a glyph without one is asked for only once. The returned
        // table belongs to the cache and keeps its address as more glyphs are added.
        const juce::EdgeTable* find (const juce::Typeface::Ptr& typeface, float height, float horizontalScale, int glyph)
        {
            // Sizes are compared exactly, so heights of 12 and 12.5 pixels get separate tables.
            const Key key { typeface.get(), height, horizontalScale, glyph };
            auto found = tables.find (key);
            if (found == tables.end())
            {
                Entry entry;
                entry.typeface = typeface;
                entry.hinted = typeface->isHinted();
                entry.table.reset (typeface->getEdgeTableForGlyph (
                    glyph, juce::AffineTransform::scale (height * horizontalScale, height), height));
                found = tables.emplace (key, std::move (entry)).first;
            }
            lastHinted = found->second.hinted;
            return found->second.table.get();
        }

        // Describes the typeface of the latest find(), so read it before the next call.
        bool wasHinted() const noexcept { return lastHinted; }

    private:
        using Key = std::tuple<const juce::Typeface*, float, float, int>;
        struct Entry
        {
            juce::Typeface::Ptr typeface; // keeps the key's typeface alive
            bool hinted = false;
            std::unique_ptr<juce::EdgeTable> table;
        };
        std::map<Key, Entry> tables;
        bool lastHinted = false;
        static inline GlyphTables* instance = nullptr;
    };
}

// Returns true when a new transparent image was made, so the earlier content is gone. At an
// unchanged pixel size the image and its noted changes stay.
bool LayerCanvas::setSize (int viewWidth, int viewHeight, float newScale)
{
    // draw() divides by the scale, so zero or less becomes 1.
    scale = newScale > 0.0f ? newScale : 1.0f;
    const int w = layerPixels (viewWidth, scale);
    const int h = layerPixels (viewHeight, scale);
    const bool made = ! (image.isValid() && image.getWidth() == w && image.getHeight() == h);
    if (made)
    {
        image = juce::Image (juce::Image::ARGB, w, h, true);
        // Areas noted for the old image mean nothing in the new one: the list restarts with the
        // whole image.
        changes = {};
        noteChange (image.getBounds());
    }
    resetClip();
    return made;
}

// Keeps at most maxAreas rectangles, none of which overlap.
void LayerCanvas::Changes::add (juce::Rectangle<int> area) noexcept
{
    if (area.isEmpty())
        return;
    // Merged with every area it meets, which may then meet others.
    for (int i = 0; i < count;)
    {
        if (areas[i].intersects (area))
        {
            area = area.getUnion (areas[i]);
            // The last entry fills the gap, and the scan restarts because the grown area may meet
            // entries already passed. Each merge shortens the list, so the loop ends.
            areas[i] = areas[--count];
            i = 0;
            continue;
        }
        ++i;
    }
    if (count < maxAreas)
    {
        areas[count++] = area;
        return;
    }
    // The extra pixels covered if r is stretched over the new area: a 10 x 10 square at x = 0
    // joined with one at x = 20 spans 30 x 10, a growth of 200.
    const auto growth = [area] (juce::Rectangle<int> r)
    {
        const auto u = r.getUnion (area);
        return (juce::int64) u.getWidth() * u.getHeight() - (juce::int64) r.getWidth() * r.getHeight();
    };
    int best = 0;
    for (int i = 1; i < count; ++i)
        if (growth (areas[i]) < growth (areas[best]))
            best = i;
    const auto merged = areas[best].getUnion (area);
    // Taking the entry out frees a slot for the nested call, which also merges the union with any
    // area it now overlaps.
    areas[best] = areas[--count];
    add (merged);
}

LayerCanvas::Changes LayerCanvas::takeChanges() noexcept
{
    const auto taken = changes;
    changes = {};
    return taken;
}

// Takes image pixels, not view units. takeChanges() empties the list but leaves drawnArea growing.
void LayerCanvas::noteChange (juce::Rectangle<int> pixelArea) noexcept
{
    pixelArea = pixelArea.getIntersection (image.getBounds());
    if (pixelArea.isEmpty())
        return;
    changes.add (pixelArea);
    drawnArea = drawnArea.isEmpty() ? pixelArea : drawnArea.getUnion (pixelArea);
}

// The extra pixel on each side leaves room for soft edges. The clip lies within the image, so
// tables built over this area do too.
juce::Rectangle<int> LayerCanvas::pathArea (const juce::Path& path) const
{
    return path.getBoundsTransformed (toPixels()).getSmallestIntegerContainer().expanded (1).getIntersection (clip);
}

// copyFrom() and blend() use one rectangle for both images, so their sizes must match.
bool LayerCanvas::fits (const juce::Image& layer) const noexcept
{
    return layer.isValid() && image.isValid() && layer.getBounds() == image.getBounds()
        && layer.getFormat() == juce::Image::ARGB;
}

// The layer has the canvas's pixel size and takes view coordinates, so it can go straight to
// copyFrom() or blend().
juce::Image LayerCanvas::makeLayer (const std::function<void (juce::Graphics&)>& paint) const
{
    juce::Image layer (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
    juce::Graphics g (layer);
    g.addTransform (toPixels());
    paint (g);
    return layer;
}

// Rounds outwards so partly covered pixels count: at scale 1.5, view x from 3 to 7 is 4.5 to 10.5,
// giving pixels 4 to 11.
juce::Rectangle<int> LayerCanvas::toDeviceArea (juce::Rectangle<int> viewArea) const noexcept
{
    return (viewArea.toFloat() * scale).getSmallestIntegerContainer().getIntersection (image.getBounds());
}

void LayerCanvas::copyFrom (const juce::Image& layer)
{
    copyFrom (layer, image.getBounds());
}

// The area is in image pixels, and the clip is not applied here or in blend().
void LayerCanvas::copyFrom (const juce::Image& layer, juce::Rectangle<int> pixelArea)
{
    jassert (fits (layer));
    if (pixelArea.isEmpty())
        return;
    pixelRows::copyArea (image, pixelArea.getPosition(), layer, pixelArea);
    noteChange (pixelArea);
}

void LayerCanvas::blend (const juce::Image& layer)
{
    blend (layer, image.getBounds());
}

void LayerCanvas::blend (const juce::Image& layer, juce::Rectangle<int> pixelArea)
{
    jassert (fits (layer));
    if (pixelArea.isEmpty())
        return;
    pixelRows::blendArea (image, pixelArea.getPosition(), layer, pixelArea);
    noteChange (pixelArea);
}

// Replaces the previous clip rather than narrowing it.
void LayerCanvas::setClip (juce::Rectangle<int> viewArea)
{
    clip = toDeviceArea (viewArea);
}

void LayerCanvas::resetClip()
{
    clip = image.getBounds();
}

// Cuts the table in place, so a caller must not pass one it wants to keep whole.
void LayerCanvas::fillEdgeTable (juce::EdgeTable& table, juce::Colour colour)
{
    table.clipToRectangle (clip);
    if (table.isEmpty())
        return;
    noteChange (table.getMaximumBounds());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    SolidFiller filler (pixels, colour.getPixelARGB());
    table.iterate (filler);
}

void LayerCanvas::fillEdgeTable (juce::EdgeTable& table, const juce::ColourGradient& gradient)
{
    // With the clip at the full image this cut is skipped, so the table must already lie within
    // the image, as pathArea() ensures.
    if (clip != image.getBounds())
        table.clipToRectangle (clip);
    if (table.isEmpty())
        return;
    noteChange (table.getMaximumBounds());

    // As the renderer fills a shape with a gradient: colours taken at pixel
    // centres, from a lookup table of the gradient's length.
    auto g = gradient;
    // The half pixel shift makes index 0 sample the gradient at 0.5, the pixel's centre.
    auto t = toPixels().translated (-0.5f, -0.5f);
    const bool isIdentity = t.isOnlyTranslation();
    // With no scaling, the shift moves into the gradient's own points and the transform becomes
    // identity, which the flag tells the filler.
    if (isIdentity)
    {
        g.point1.applyTransform (t);
        g.point2.applyTransform (t);
        t = {};
    }
    juce::HeapBlock<juce::PixelARGB> colours;
    const int entries = g.createLookupTable (t, colours);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    // The null pointer only selects the pixel type of the target.
    juce::RenderingHelpers::EdgeTableFillers::renderGradient (table, pixels, g, t, colours, entries, isIdentity,
                                                              (juce::PixelARGB*) nullptr);
}

void LayerCanvas::fillPath (const juce::Path& path, juce::Colour colour)
{
    if (path.isEmpty() || colour.isTransparent())
        return;
    const auto area = pathArea (path);
    if (area.isEmpty())
        return;
    juce::EdgeTable table (area, path, toPixels());
    fillEdgeTable (table, colour);
}

void LayerCanvas::fillPath (const juce::Path& path, const juce::ColourGradient& gradient)
{
    if (path.isEmpty())
        return;
    const auto area = pathArea (path);
    if (area.isEmpty())
        return;
    juce::EdgeTable table (area, path, toPixels());
    fillEdgeTable (table, gradient);
}

void LayerCanvas::strokePath (const juce::Path& path, const juce::PathStrokeType& strokeType, juce::Colour colour)
{
    // The scale is passed as extra accuracy, so curves stay smooth at high pixel densities. The
    // outline has its own path because drawEllipse() passes shape as the source.
    strokeType.createStrokedPath (stroke, path, {}, scale);
    fillPath (stroke, colour);
}

void LayerCanvas::fillRect (juce::Rectangle<float> area, juce::Colour colour)
{
    const auto pixelsArea = area * scale;
    if (pixelsArea.isEmpty() || colour.isTransparent())
        return;
    // Built from the float rectangle, so edges between pixels get partial coverage without a path.
    juce::EdgeTable table (pixelsArea);
    fillEdgeTable (table, colour);
}

void LayerCanvas::fillRoundedRectangle (juce::Rectangle<float> area, float corner, juce::Colour colour)
{
    shape.clear();
    shape.addRoundedRectangle (area, corner);
    fillPath (shape, colour);
}

void LayerCanvas::fillRoundedRectangle (juce::Rectangle<float> area, float corner, const juce::ColourGradient& gradient)
{
    shape.clear();
    shape.addRoundedRectangle (area, corner);
    fillPath (shape, gradient);
}

void LayerCanvas::fillEllipse (juce::Rectangle<float> area, juce::Colour colour)
{
    shape.clear();
    shape.addEllipse (area);
    fillPath (shape, colour);
}

void LayerCanvas::fillEllipse (juce::Rectangle<float> area, const juce::ColourGradient& gradient)
{
    shape.clear();
    shape.addEllipse (area);
    fillPath (shape, gradient);
}

void LayerCanvas::drawEllipse (juce::Rectangle<float> area, float thickness, juce::Colour colour)
{
    // As Graphics::drawEllipse draws a circle: the ring between two ellipses.
    shape.clear();
    if (area.getWidth() == area.getHeight())
    {
        shape.addEllipse (area.expanded (thickness * 0.5f));
        shape.addEllipse (area.reduced (thickness * 0.5f));
        // Even-odd filling leaves the inner ellipse open; a 10 wide circle with thickness 2 fills
        // between widths 12 and 8.
        shape.setUsingNonZeroWinding (false);
        fillPath (shape, colour);
    }
    else
    {
        shape.addEllipse (area);
        strokePath (shape, juce::PathStrokeType (thickness), colour);
    }
}

void LayerCanvas::drawText (const TextRun& run, juce::Colour colour)
{
    if (run.isEmpty() || colour.isTransparent())
        return;

    const float height = run.getFont().getHeight() * scale;
    // Bright text is drawn a little bolder, as the renderer does.
    const float brightness = colour.getBrightness() - 0.5f;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    SolidFiller filler (pixels, colour.getPixelARGB());
    auto& tables = GlyphTables::get();
    const auto typeface = run.getFont().getTypefacePtr();
    if (typeface == nullptr)
        return;

    for (const auto& glyph : run.getGlyphs())
    {
        const auto* table = tables.find (typeface, height, run.getFont().getHorizontalScale(), glyph.number);
        if (table == nullptr)
            continue;
        float x = glyph.x * scale;
        // Hinted glyphs are shaped for whole pixel positions; others keep their fractional x.
        if (tables.wasHinted())
            x = std::floor (x + 0.5f);
        // Moving, boldening and clipping change the table, so they work on a copy of the cached
        // one.
        juce::EdgeTable placed (*table);
        placed.translate (x, juce::roundToInt (glyph.y * scale));
        // White has brightness 1, which gives 0.5 here and a factor of 1.8; colours at or below
        // half brightness stay as they are.
        if (brightness > 0.0f)
            placed.multiplyLevels (1.0f + 1.6f * brightness);
        placed.clipToRectangle (clip);
        if (! placed.isEmpty())
        {
            noteChange (placed.getMaximumBounds());
            placed.iterate (filler);
        }
    }
}

void LayerCanvas::stamp (GlowSprites::Shape spriteShape, juce::Point<float> centre, float radius, juce::Colour colour)
{
    if (clip.isEmpty())
        return;
    // Opening just the clip's pixels keeps the sprite inside it, but positions then count from the
    // clip's corner.
    juce::Image::BitmapData pixels (image, clip.getX(), clip.getY(), clip.getWidth(), clip.getHeight(),
                                    juce::Image::BitmapData::readWrite);
    // At scale 2 with the clip at (10, 4), a centre of (8, 5) becomes (16, 10) and then (6, 6).
    // The touched area is moved back by the same offset below.
    const auto touched = sprites.stamp (pixels, spriteShape, centre * scale - clip.getPosition().toFloat(),
                                        radius * scale, radius * scale, colour);
    noteChange (touched + clip.getPosition());
}

void LayerCanvas::draw (juce::Graphics& g) const
{
    // Undoes the canvas scale, so on a display of that scale one image pixel lands on one device
    // pixel.
    if (image.isValid())
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale));
}

void LayerCanvas::draw (juce::Graphics& g, juce::Point<int> position, float opacity) const
{
    if (! image.isValid())
        return;
    g.setOpacity (opacity);
    // The move follows the scaling, so the position is in view units. The opacity set above stays
    // on the graphics context.
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale)
                                       .translated ((float) position.x, (float) position.y));
}

} // namespace velmora::ui
