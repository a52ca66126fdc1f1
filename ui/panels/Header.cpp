/*
 * Draws the editor's top bar and turns clicks on it into calls on the processor, its preset
 * manager or the owner's callbacks. Painting, hit testing and menu placement take their rectangles
 * from getLayout, so what is drawn and what reacts stay aligned. The frame tick and the click
 * handlers call refresh, which copies the processor's state into the shown members; the paint code
 * reads those copies, not the processor. Menus are asynchronous: a click builds one and returns,
 * and a static handler applies the chosen id later. Everything except the distortion box goes
 * through a cached layer keyed by stillKey, so anything new drawn in that layer must also enter
 * the key.
 */
#include "ui/panels/Header.h"

#include "VelmoraBinaryData.h"
#include "plugin/VelmoraProcessor.h"
#include "presets/PresetManager.h"
#include "ui/SizeMenu.h"
#include "ui/Theme.h"
#include "ui/UncoveredRepaint.h"
#include "ui/controls/KeyboardFocus.h"
#include "ui/controls/ReadoutFormat.h"

#include <cmath>

namespace velmora::ui
{

namespace
{
    constexpr float kBoxHeight = 34.0f;
    // Half of kBoxHeight, which makes the ends of each box full semicircles; change the two
    // together.
    constexpr float kBoxCorner = 17.0f;
    // Width of the clickable strip at each end of the preset box. With the box spanning x 180 to
    // 403, a press left of 208 steps back, one right of 375 steps forward, and the rest opens the
    // list.
    constexpr float kArrowZone = 28.0f;

    const char* const thdLabel = "Output heat";

    juce::Font nameFont()     { return theme::makeFont (13.5f, 3); }
    juce::Font categoryFont() { return theme::makeFont (13.0f, 1); }
    // getLayout measures with labelFont and readoutFont and paintThdBox draws with them. Both must
    // go on using the same fonts, or the distortion box no longer fits its text.
    juce::Font labelFont()    { return theme::makeFont (13.0f, 1); }
    juce::Font readoutFont()  { return theme::monoFont (13.0f, true); }

    // Advance width of a text in a font, as the layout measures it.
    float textWidth (const juce::Font& font, const juce::String& text)
    {
        return font.getStringWidthFloat (text);
    }

    // Position and size are rounded separately, so the right edge is the rounded x plus the
    // rounded width: x 10.4 and width 20.4 give 10 and 20, ending at 30, although 30.8 alone would
    // round to 31.
    juce::Rectangle<int> roundEach (juce::Rectangle<float> r)
    {
        return { juce::roundToInt (r.getX()), juce::roundToInt (r.getY()),
                 juce::roundToInt (r.getWidth()), juce::roundToInt (r.getHeight()) };
    }

    // An open polyline, stroked 1.4 px with curved joints and rounded ends.
    void strokeArrow (juce::Graphics& g, std::initializer_list<juce::Point<float>> points)
    {
        juce::Path path;
        bool first = true;
        for (const auto& p : points)
        {
            if (first)
                path.startNewSubPath (p);
            else
                path.lineTo (p);
            first = false;
        }
        g.strokePath (path, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

std::unique_ptr<juce::Drawable> loadLogo()
{
    // The resource lookup writes the byte count into size, which the parse below needs because the
    // data is passed with an explicit length.
    int size = 0;
    const char* data = VelmoraBinaryData::getNamedResource ("velmoracolor_svg", size);
    if (data == nullptr || size <= 0)
        return nullptr;

    const auto xml = juce::XmlDocument::parse (juce::String::fromUTF8 (data, size));
    if (xml == nullptr)
        return nullptr;

    return juce::Drawable::createFromSVG (*xml);
}

//==============================================================================
Header::Header (VelmoraProcessor& p) : processor (p), logo (loadLogo())
{
    refuseKeyboardFocus (*this);
    // Fills the shown values before the first paint. It also takes the first smoothing step of the
    // distortion, so the readout starts from half the current meter value instead of 0.
    refresh();
}

Header::~Header() = default;

//==============================================================================
Header::Layout Header::getLayout() const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const float boxY = (h - kBoxHeight) * 0.5f;

    // The logo, preset and slot boxes are placed from the left edge; the menu, size and distortion
    // boxes are chained from the right edge with 12 px gaps. The distortion box must come after
    // the size button, whose left edge it is measured from.
    Layout layout;
    layout.logo = { 0.0f, (h - 17.0f) * 0.5f, 150.0f, 17.0f };
    layout.presetBox = { 180.0f, boxY, 223.0f, kBoxHeight };
    layout.slotBox = { 417.0f, boxY, 69.0f, kBoxHeight };
    layout.menuButton = { w - 38.0f, boxY, 38.0f, kBoxHeight };
    layout.sizeButton = { w - 38.0f - 12.0f - 78.0f, boxY, 78.0f, kBoxHeight };

    // The 54 px are the fixed parts of paintThdBox: 18 to the dot's centre, 12 to the label, 8
    // between label and readout, and 16 left over on the right. Moving anything there means
    // changing this sum. Since the readout's width counts, the box grows and shrinks to the left
    // as the number changes.
    const float thdWidth = textWidth (labelFont(), thdLabel) + textWidth (readoutFont(), getThdText()) + 54.0f;
    layout.thdBox = { layout.sizeButton.getX() - 12.0f - thdWidth, boxY, thdWidth, kBoxHeight };
    return layout;
}

Header::Region Header::regionAt (juce::Point<float> position) const
{
    const auto layout = getLayout();

    if (layout.presetBox.contains (position))
    {
        // The right-hand test is strict, so a point exactly 28 px from the right end still belongs
        // to the name.
        if (position.x < layout.presetBox.getX() + kArrowZone)
            return previousPreset;
        if (position.x > layout.presetBox.getRight() - kArrowZone)
            return nextPreset;
        return presetName;
    }

    // The slot box is split at its middle, x 451.5, with no dead strip between the letters: the
    // gap seen between the two cells still selects a slot.
    if (layout.slotBox.contains (position))
        return position.x < layout.slotBox.getX() + layout.slotBox.getWidth() * 0.5f ? slotA : slotB;

    if (layout.thdBox.contains (position))
        return thdMeter;
    if (layout.sizeButton.contains (position))
        return sizeButton;
    if (layout.menuButton.contains (position))
        return menuButton;

    return none;
}

juce::String Header::getTooltipFor (Region region)
{
    switch (region)
    {
        case previousPreset: return "Previous preset";
        case presetName:     return "Presets: click for the list, arrows step through them";
        case nextPreset:     return "Next preset";
        case slotA:
        case slotB:          return "Two settings to compare. Right-click to copy one onto the other";
        case thdMeter:       return "Total harmonic distortion the plugin adds at its output";
        case sizeButton:     return "Window size. You can also drag the bottom-right corner";
        case menuButton:     return "Menu";
        case none:           break;
    }
    return {};
}

juce::String Header::thdText (float percent)
{
    const auto number = percent >= 10.0f ? juce::String (juce::roundToInt (percent)) : formatFixed (percent, 1);
    return number + "% THD";
}

//==============================================================================
void Header::refresh()
{
    juce::String name, category;

    if (auto* presets = processor.presetManager.get())
    {
        name = presets->getCurrentName();
        const int index = presets->getCurrentIndex();
        const auto& entries = presets->getPresets();
        // The index is negative when no listed preset is current, as after Init, and the category
        // then stays empty. The upper bound keeps the lookup inside the list.
        if (index >= 0 && index < (int) entries.size())
            category = entries[(size_t) index].category;
    }

    const int slot = processor.activeSlot;

    // Relaxed order is enough, because the meter is a single value read on its own and no other
    // data depends on when it arrives.
    float target = processor.meters.totalThd.load (std::memory_order_relaxed);
    // A NaN let through here would enter thd and stay there, since each step is computed from the
    // previous one. Infinity also becomes 0 and not the 999 cap, because this test runs first.
    if (! std::isfinite (target) || target < 0.0f)
        target = 0.0f;
    target = juce::jmin (target, 999.0f);

    // Half the way up per step, 12 % of the way down; the readout repaints
    // only when it moves across a tenth of a percent.
    const float next = thd + (target - thd) * (target > thd ? 0.5f : 0.12f);
    // Both sides are rounded to tenths, so a slow drift is still caught on the step that crosses a
    // boundary: 1.24 to 1.26 goes from 12 to 13 and repaints, 1.26 to 1.28 does not.
    const bool thdChanged = juce::roundToInt (next * 10.0f) != juce::roundToInt (thd * 10.0f);
    // Stored on every call, even without a repaint, so the smoothing goes on. From 0 towards 8 it
    // runs 4, 6, 7; from 8 towards 0 it runs 7.04, then about 6.2. Shrinking by a fraction would
    // leave a long tail of tiny values, so anything under 0.01 becomes exactly 0.
    thd = next < 0.01f ? 0.0f : next;

    if (name != shownName || category != shownCategory || slot != shownSlot || thdChanged)
    {
        shownName = name;
        shownCategory = category;
        shownSlot = slot;
        repaint();
    }
}

void Header::setUiScale (float scale)
{
    // Exact comparison is intended: the scale is part of the still layer's key, and an unchanged
    // value needs no repaint.
    if (scale == uiScale)
        return;

    uiScale = scale;
    repaint();
}

//==============================================================================
void Header::mouseMove (const juce::MouseEvent& event)
{
    const auto region = regionAt (event.position);
    // Cursor, tooltip and repaint are touched only when the pointer crosses into another region,
    // not on each movement inside one.
    if (region == hover)
        return;

    hover = region;
    setMouseCursor (region == none || region == thdMeter ? juce::MouseCursor::NormalCursor
                                                         : juce::MouseCursor::PointingHandCursor);
    setTooltip (getTooltipFor (region));
    repaint();
}

void Header::mouseExit (const juce::MouseEvent&)
{
    if (hover == none)
        return;

    hover = none;
    repaint();
}

void Header::mouseDown (const juce::MouseEvent& event)
{
    // The region comes from the press itself and not from hover, so a press works even if no mouse
    // move came before it.
    const auto region = regionAt (event.position);

    switch (region)
    {
        case previousPreset:
            if (auto* presets = processor.presetManager.get())
                presets->loadPrevious();
            break;

        case nextPreset:
            if (auto* presets = processor.presetManager.get())
                presets->loadNext();
            break;

        case presetName:
            showPresetMenu();
            break;

        case slotA:
        case slotB:
        {
            const int slot = region == slotA ? 0 : 1;
            // A right-click on either letter opens the same menu, which acts relative to the
            // active slot and not to the letter clicked. A plain click on the letter that is
            // already active does nothing.
            if (event.mods.isPopupMenu())
                showSlotMenu();
            else if (slot != processor.activeSlot)
                processor.switchSlot();
            break;
        }

        case sizeButton:
            showSizeMenu();
            break;

        case menuButton:
            if (onMenu)
                onMenu (boxOnScreen (getLayout().menuButton));
            break;

        case thdMeter:
        case none:
            break;
    }

    // Shows a preset step or slot change at once instead of on the next frame. For the menu cases
    // it runs while the menu is still open, so the result handlers refresh again themselves. Every
    // extra call also advances the distortion smoothing by one step.
    refresh();
}

//==============================================================================
juce::PopupMenu Header::buildPresetMenu() const
{
    juce::PopupMenu menu;
    auto* presets = processor.presetManager.get();
    // Without a preset manager the index counts as -1, so Init is ticked and the menu ends after
    // the two fixed items.
    const int current = presets != nullptr ? presets->getCurrentIndex() : -1;

    menu.addItem (presetMenuInit, "Init", true, current < 0);
    menu.addItem (presetMenuSave, "Save preset...", true, false);
    menu.addSeparator();

    if (presets == nullptr)
        return menu;

    const auto& entries = presets->getPresets();
    // Goes through the whole list once per category, so presets keep their list order inside each
    // submenu. A preset whose category is not among those returned here does not appear in the
    // menu.
    for (const auto& category : presets->getCategories())
    {
        juce::PopupMenu sub;
        bool holdsCurrent = false;

        for (size_t i = 0; i < entries.size(); ++i)
        {
            if (entries[i].category != category)
                continue;

            const bool isCurrent = (int) i == current;
            // The id is the position in the whole list plus one, not the position in the submenu:
            // entry 7 gets id 8 wherever it appears, and the handler subtracts one. The offset is
            // needed because a popup menu reports 0 when it is dismissed. The ids stay clear of
            // Init and Save as long as the list holds fewer than 1000000 entries.
            sub.addItem ((int) i + 1, entries[i].name, true, isCurrent);
            // Ticks the submenu's own row too, so the current preset can be found without opening
            // each category.
            holdsCurrent = holdsCurrent || isCurrent;
        }

        if (sub.getNumItems() > 0)
            menu.addSubMenu (category, sub, true, nullptr, holdsCurrent);
    }

    return menu;
}

juce::PopupMenu Header::buildSlotMenu() const
{
    // Only the captions depend on the active slot. The ids mean "switch" and "copy" in both cases,
    // so the handler need not know which slot was active.
    const bool slotAActive = processor.activeSlot == 0;

    juce::PopupMenu menu;
    menu.addItem (slotMenuSwitch, slotAActive ? "Switch to B" : "Switch to A");
    menu.addItem (slotMenuCopy, slotAActive ? "Copy A to B" : "Copy B to A");
    return menu;
}

juce::PopupMenu Header::buildSizeMenu() const
{
    const int current = juce::roundToInt (uiScale * 100.0f);

    juce::PopupMenu menu;
    // The percentage itself is the item id, which the handler divides by 100. The tick allows two
    // percent of difference, since dragging the window corner can leave a scale near a listed
    // size: 1.02 still ticks a 100 entry, 1.03 does not.
    for (const int percent : sizeMenuPercents)
        menu.addItem (percent, juce::String (percent) + " %", true, std::abs (percent - current) <= 2);
    return menu;
}

juce::Rectangle<int> Header::boxOnScreen (juce::Rectangle<float> box) const
{
    return localAreaToGlobal (roundEach (box));
}

void Header::showMenu (juce::PopupMenu menu, juce::Rectangle<float> box, int minimumWidth,
                       void (*handler) (juce::Component::SafePointer<Header>, int))
{
    menu.setLookAndFeel (&getLookAndFeel());

    // The menu window is scaled like the header, so its minimum width is given
    // in the header's own (unscaled) pixels: then the menu is as wide as its
    // box at every editor scale.
    auto options = juce::PopupMenu::Options()
                       .withTargetComponent (this)
                       .withTargetScreenArea (boxOnScreen (box));
    if (minimumWidth > 0)
        options = options.withMinimumWidth (minimumWidth);

    // The menu may outlast the header, for instance when the editor closes while it is open. The
    // callback therefore holds a safe pointer, which turns null, and a plain function pointer,
    // with no raw reference to this object.
    juce::Component::SafePointer<Header> safeThis (this);
    menu.showMenuAsync (options, [safeThis, handler] (int id) { handler (safeThis, id); });
    // Has to follow showMenuAsync, which is the call that puts up the menu's window.
    repaintUncoveredOnClose (*getTopLevelComponent(), topModalWindow());
}

void Header::showPresetMenu()
{
    const auto box = getLayout().presetBox;
    showMenu (buildPresetMenu(), box, juce::roundToInt (box.getWidth()), &Header::handlePresetMenuResult);
}

void Header::showSlotMenu()
{
    // A minimum width of 0 leaves the option unset, so this menu is as wide as its captions need
    // instead of matching the box.
    showMenu (buildSlotMenu(), getLayout().slotBox, 0, &Header::handleSlotMenuResult);
}

void Header::showSizeMenu()
{
    const auto box = getLayout().sizeButton;
    showMenu (buildSizeMenu(), box, juce::roundToInt (box.getWidth()), &Header::handleSizeMenuResult);
}

void Header::handlePresetMenuResult (juce::Component::SafePointer<Header> header, int id)
{
    // Id 0 means the menu was dismissed without a choice.
    if (header == nullptr || id == 0)
        return;

    // The fixed ids must be sorted out before the general case, which would otherwise take them as
    // list positions: Save would become loadPreset (1000000).
    if (id == presetMenuSave)
    {
        if (header->onSave)
            header->onSave();
        return;
    }

    if (auto* presets = header->processor.presetManager.get())
    {
        if (id == presetMenuInit)
            presets->loadInit();
        else
            presets->loadPreset (id - 1);
    }

    header->refresh();
}

void Header::handleSlotMenuResult (juce::Component::SafePointer<Header> header, int id)
{
    if (header == nullptr)
        return;

    if (id == slotMenuSwitch)
        header->processor.switchSlot();
    else if (id == slotMenuCopy)
        header->processor.copySlot();

    // A dismissed menu matches neither id and also ends here, where the refresh only picks up the
    // current state.
    header->refresh();
}

// Turns the chosen percentage back into a factor, so id 125 asks the owner for 1.25. The header
// does not change its own scale here.
void Header::handleSizeMenuResult (juce::Component::SafePointer<Header> header, int id)
{
    // No refresh: the editor's resize brings the new scale back through
    // setUiScale.
    if (header != nullptr && id > 0 && header->onScale)
        header->onScale ((float) id / 100.0f);
}

//==============================================================================
juce::int64 Header::stillKey() const
{
    // Mixed in unsigned arithmetic, which wraps where a signed one overflows.
    auto key = (juce::uint64) shownName.hashCode64();
    // Multiplying by 31 before each addition makes the order count, so swapping name and category
    // gives a different key.
    key = key * 31u + (juce::uint64) shownCategory.hashCode64();
    key = key * 31u + (juce::uint64) CachedLayer::keyOf (uiScale);
    // The hover region runs from 0 to 8 and so fits below the factor 16, which keeps slot and
    // region apart: slot 1 with slotB hovered adds 21, slot 0 with the same hover adds 5. The
    // distortion is left out on purpose, because including it would rebuild the whole layer
    // whenever the meter moves.
    return (juce::int64) (key * 31u + (juce::uint64) shownSlot * 16u + (juce::uint64) hover);
}

void Header::paint (juce::Graphics& g)
{
    // One layout serves the whole paint. The callback below holds it by reference and so may only
    // run during this call.
    const auto layout = getLayout();

    still.draw (g, getLocalBounds(), stillKey(), [this, &layout] (juce::Graphics& layer)
    {
        if (logo != nullptr)
            logo->drawWithin (layer, layout.logo, juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid, 1.0f);

        paintPresetBox (layer, layout.presetBox);
        paintSlotBox (layer, layout.slotBox);
        paintSizeButton (layer, layout.sizeButton);
        paintMenuButton (layer, layout.menuButton);
    });
    // The meter box moves with its text and repaints with the distortion.
    paintThdBox (g, layout.thdBox);
}

void Header::paintPresetBox (juce::Graphics& g, juce::Rectangle<float> box) const
{
    theme::drawInsetPanel (g, box, kBoxCorner);

    const float x = box.getX(), y = box.getY(), w = box.getWidth(), h = box.getHeight();
    const float cy = box.getCentreY();

    const float previousX = x + 18.0f;
    g.setColour (hover == previousPreset ? theme::text : theme::textDim);
    strokeArrow (g, { { previousX + 2.0f, cy - 4.0f }, { previousX - 2.0f, cy }, { previousX + 2.0f, cy + 4.0f } });

    const float nextX = x + w - 18.0f;
    g.setColour (hover == nextPreset ? theme::text : theme::textDim);
    strokeArrow (g, { { nextX - 2.0f, cy - 4.0f }, { nextX + 2.0f, cy }, { nextX - 2.0f, cy + 4.0f } });

    // Name and category are centred together between the arrows.
    const float areaX = x + 30.0f;
    const float areaW = juce::jmax (w - 60.0f, 0.0f);
    const auto nameF = nameFont();
    const auto categoryF = categoryFont();

    // The 10 px gap before the category is counted in its width, so an empty category takes no
    // room and the name alone is centred.
    const float categoryW = shownCategory.isEmpty() ? 0.0f : textWidth (categoryF, shownCategory) + 10.0f;
    // The category keeps its full width and the name gets what is left of the 163 px between the
    // arrows. A name of 50 px and a category of 60 px take 52 and 70, leaving 41, so the name
    // starts 20.5 px into the area. A longer name is capped at 93 px and starts at the area's left
    // edge.
    const float nameW = juce::jmax (0.0f, juce::jmin (textWidth (nameF, shownName) + 2.0f, areaW - categoryW));
    const float startX = areaX + (areaW - nameW - categoryW) * 0.5f;

    g.setFont (nameF);
    g.setColour (hover == presetName ? juce::Colours::white : theme::text);
    // Squeezes the text to at most 85 % of its normal width before cutting it short with an
    // ellipsis.
    g.drawFittedText (shownName,
                      juce::Rectangle<int> (juce::roundToInt (startX), juce::roundToInt (y),
                                            juce::roundToInt (nameW), juce::roundToInt (h)),
                      juce::Justification::centredLeft, 1, 0.85f);

    if (categoryW > 0.0f)
    {
        g.setFont (categoryF);
        g.setColour (theme::textDim);
        g.drawText (shownCategory, juce::Rectangle<float> (startX + nameW + 10.0f, y, categoryW, h),
                    juce::Justification::centredLeft, false);
    }
}

void Header::paintSlotBox (juce::Graphics& g, juce::Rectangle<float> box) const
{
    theme::drawInsetPanel (g, box, kBoxCorner);
    g.setFont (theme::makeFont (13.0f, 3));

    for (int j = 0; j < 2; ++j)
    {
        // Two 30 px cells with 3 px before, between and after them fill the 69 px box exactly, and
        // 4 px above and below leave 26 of its 34 px in height. The corner radius of 13 below is
        // half of that.
        const juce::Rectangle<float> cell (box.getX() + 3.0f + 33.0f * (float) j, box.getY() + 4.0f, 30.0f, 26.0f);
        const juce::String letter = j == 0 ? "A" : "B";

        // Uses the stored slot that is part of the layer's key, not the processor's live one, so
        // the picture and its key agree. The active cell looks the same with or without hover.
        if (j == shownSlot)
        {
            g.setGradientFill (juce::ColourGradient (theme::violet, cell.getTopLeft(),
                                                     theme::blue, cell.getBottomRight(), false));
            g.fillRoundedRectangle (cell, 13.0f);
            g.setColour (juce::Colours::white);
        }
        else
        {
            const auto region = j == 0 ? slotA : slotB;
            g.setColour (hover == region ? theme::text : theme::textDim);
        }

        g.drawText (letter, cell, juce::Justification::centred, false);
    }
}

void Header::paintThdBox (juce::Graphics& g, juce::Rectangle<float> box) const
{
    theme::drawInsetPanel (g, box, kBoxCorner);

    const bool hot = thd > 0.05f;
    // The floor of 0.42 keeps a low but visible distortion from taking a colour below that point
    // of the heat scale. Only the colour is affected, not the number.
    const float position = juce::jmax (thdMeterPosition (thd), 0.42f);
    const auto heat = theme::heatColour (position);
    const float dotX = box.getX() + 18.0f;
    const float cy = box.getCentreY();

    if (hot)
    {
        g.setColour (heat.withAlpha (0.3f));
        g.fillEllipse (dotX - 8.0f, cy - 8.0f, 16.0f, 16.0f);
        g.setColour (heat);
    }
    else
    {
        g.setColour (theme::textDim);
    }
    g.fillEllipse (dotX - 4.0f, cy - 4.0f, 8.0f, 8.0f);

    const auto labelF = labelFont();
    const float labelW = textWidth (labelF, thdLabel);
    g.setFont (labelF);
    g.setColour (theme::textSoft);
    g.drawText (thdLabel, juce::Rectangle<float> (dotX + 12.0f, box.getY(), labelW + 2.0f, box.getHeight()),
                juce::Justification::centredLeft, false);

    g.setFont (readoutFont());
    g.setColour (hot ? heat.interpolatedWith (theme::warm, 0.35f) : theme::textDim);
    // The 120 px are just a generous limit for the text; the visible width of the box comes from
    // the measured text in getLayout.
    g.drawText (getThdText(),
                juce::Rectangle<float> (dotX + 12.0f + labelW + 8.0f, box.getY(), 120.0f, box.getHeight()),
                juce::Justification::centredLeft, false);
}

void Header::paintSizeButton (juce::Graphics& g, juce::Rectangle<float> box) const
{
    theme::drawInsetPanel (g, box, kBoxCorner);

    g.setColour (hover == sizeButton ? theme::text : theme::textSoft);

    // A diagonal with two corners: the resize glyph.
    const float cx = box.getX() + 22.0f, cy = box.getCentreY();
    juce::Path icon;
    icon.startNewSubPath (cx - 4.0f, cy + 4.0f);
    icon.lineTo (cx + 4.0f, cy - 4.0f);
    icon.startNewSubPath (cx + 0.5f, cy - 4.0f);
    icon.lineTo (cx + 4.0f, cy - 4.0f);
    icon.lineTo (cx + 4.0f, cy - 0.5f);
    icon.startNewSubPath (cx - 4.0f, cy + 0.5f);
    icon.lineTo (cx - 4.0f, cy + 4.0f);
    icon.lineTo (cx - 0.5f, cy + 4.0f);
    g.strokePath (icon, juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));

    g.setFont (theme::monoFont (13.0f, false));
    // What remains after the 34 px reserved for the glyph and 10 px on the right, here 34 px. The
    // inner and outer limits keep the width from going negative.
    const float textW = juce::jmax (juce::jmax (box.getWidth() - 34.0f, 0.0f) - 10.0f, 0.0f);
    g.drawText (juce::String (juce::roundToInt (uiScale * 100.0f)) + "%",
                juce::Rectangle<float> (box.getX() + 34.0f, box.getY(), textW, box.getHeight()),
                juce::Justification::centredLeft, false);
}

void Header::paintMenuButton (juce::Graphics& g, juce::Rectangle<float> box) const
{
    theme::drawInsetPanel (g, box, kBoxCorner);

    g.setColour (hover == menuButton ? theme::text : theme::textSoft);

    // The three bars sit on whole device pixels, at least one pixel thick with
    // a pixel between them: at small sizes 1.6-unit bars 4 units apart would
    // otherwise blur into one grey block.
    const float perUnit = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Computed in device pixels and divided back when drawing. At 1 pixel per unit the bars are 2
    // thick and 4 apart; at 0.5 they are 1 thick and 2 apart, which still leaves one clear pixel
    // between them.
    const float thickness = juce::jmax (1.0f, std::round (1.6f * perUnit));
    const float pitch = juce::jmax (thickness + 1.0f, std::round (4.0f * perUnit));
    const float origin = deviceOriginY (perUnit);
    // Rounding must include the header's own offset, since a whole number in header units need not
    // fall on a pixel edge. The 0.8 is half the nominal thickness. With no offset, 1 pixel per
    // unit and a box centre of 20, 19.2 becomes 19 and the bars start at 15, 19 and 23.
    const float middleTop = std::round (origin + (box.getCentreY() - 0.8f) * perUnit);
    for (int k = -1; k <= 1; ++k)
        g.fillRoundedRectangle (box.getX() + box.getWidth() * 0.5f - 6.0f,
                                (middleTop + pitch * (float) k - origin) / perUnit,
                                12.0f, thickness / perUnit, 0.8f);
}

float Header::deviceOriginY (float devicePixelsPerUnit) const
{
    // The editor draws from its own top-left corner; in between, the view's
    // scale transform may put the header's top between two pixels.
    const auto* top = getTopLevelComponent();
    // Maps the header's origin and a point one unit below it into the top-level component; their
    // distance is the scale in between. An origin at 15 with a scale of 1.5 is 10 header units,
    // which at 3 device pixels per unit gives 30.
    const float originY = top->getLocalPoint (this, juce::Point<float>()).y;
    const float unitY = top->getLocalPoint (this, juce::Point<float> (0.0f, 1.0f)).y - originY;
    // A collapsed transform with no height would divide by zero, so the offset is then taken as 0.
    return unitY > 0.0f ? originY / unitY * devicePixelsPerUnit : 0.0f;
}

} // namespace velmora::ui
