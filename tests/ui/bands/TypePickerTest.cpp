// The saturation type picker: the menu and its result, one band or all five
// in band order, the wheel, the hot and cut looks and their repaints.

#include <gtest/gtest.h>

#include "tests/ui/GestureRecorder.h"
#include "tests/ui/bands/BandsTestSupport.h"
#include "tests/ui/controls/DesktopMouse.h"
#include "ui/controls/ParameterBinding.h"
#include "ui/Theme.h"
#include "ui/bands/TypePicker.h"

#include <memory>
#include <vector>

using velmora::test::GestureRecorder;
using velmora::ui::TypePicker;

namespace
{
// The deltaY of one wheel notch on this platform: one step of the wheel law.
constexpr float kNotch = velmora::ui::ParameterBinding::kWheelNotch;


// Zero-based type indices, equal to the plain values of the type parameter. Tube and Clean are the
// two ends of the range. Menu item ids are one higher, because a menu result of 0 means that
// nothing was chosen.
constexpr int kTube = 0, kTape = 3, kDigital = 6, kClean = 10;

// The order in which gestures begin across parameters.
class BeginOrder : private juce::AudioProcessorParameter::Listener
{
public:
    // Listens to every parameter, not only the types, so a stray gesture on another parameter
    // would show up in the list too. The destructor takes the listener off again, so the processor
    // must outlive this object.
    explicit BeginOrder (VelmoraProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }
    ~BeginOrder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }
    // One entry for each gesture begun, in order of arrival. A parameter that begins twice is
    // listed twice, so comparing the whole list also catches repeated gestures.
    juce::StringArray ids;

private:
    void parameterValueChanged (int, float) override {}
    // Only the start of a gesture counts. The index is the parameter's place in the processor's
    // list, and a parameter that carries no id is skipped.
    void parameterGestureChanged (int index, bool starting) override
    {
        if (starting)
            if (auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
                ids.add (p->paramID);
    }
    VelmoraProcessor& processor;
};

class TypePickerTest : public ::testing::Test
{
protected:
    TypePickerTest()
    {
        // Band indices start at 0 while the parameter ids start at 1, so this picker edits
        // "b3_type".
        picker = std::make_unique<TypePicker> (processor.apvts, 2);
        picker->setSize (166, 36);
    }

    juce::RangedAudioParameter& typeOf (int band) { return velmora::test::bandParameter (processor, band, "type"); }
    // Rounded because the plain value is a float that has been through the parameter's normalised
    // range, and a plain cast could land one type too low.
    int typeValue (int band) { return juce::roundToInt (velmora::test::plainOf (typeOf (band))); }
    // Calls the handler directly, so no window is needed. The point only has to lie inside the 166
    // x 36 picker.
    void wheel (float deltaY, bool reversed = false)
    {
        picker->mouseWheelMove (velmora::test::makeMouseEvent (*picker, { 20.0f, 18.0f }, { 20.0f, 18.0f }, {}),
                                velmora::test::wheelOf (deltaY, reversed));
    }

    // Declared before the picker, so it is destroyed after it: the picker was built on this
    // processor's parameter state.
    VelmoraProcessor processor;
    std::unique_ptr<TypePicker> picker;
};

TEST_F (TypePickerTest, MenuResultSetsThisBandOrEveryBandInOrder)
{
    struct Case { const char* name; juce::ModifierKeys mods; bool all; };
    // The last case shows that a held mouse button, which is carried in the same flags as the
    // keys, must not count as a request for all bands. A test for "any flag set" would fail here.
    const Case cases[] {
        { "no modifier", {}, false },
        { "Shift", juce::ModifierKeys::shiftModifier, true },
        { "Alt", juce::ModifierKeys::altModifier, true },
        { "Ctrl", juce::ModifierKeys::ctrlModifier, true },
        { "mouse button only", juce::ModifierKeys::leftButtonModifier, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // All bands start on a type other than the one chosen, so a band that was written by
        // mistake, or missed, is visible in its value.
        for (int band = 0; band < 5; ++band)
            velmora::test::setPlain (typeOf (band), (float) kDigital);
        // The recorders are made after the set-up writes, so these do not appear in the logs.
        GestureRecorder recorder (processor);
        BeginOrder order (processor);

        // The result is the item id: 3 + 1 = 4 selects type 3, Tape.
        TypePicker::handleMenuResult (picker.get(), kTape + 1, c.mods);

        juce::StringArray expectedOrder;
        for (int band = 0; band < 5; ++band)
        {
            const bool changed = c.all || band == 2;
            EXPECT_EQ (typeValue (band), changed ? kTape : kDigital) << band;
            // "bve" is one begin, one value and one end. An empty log means that the band was left
            // alone altogether, not just given its old value again.
            EXPECT_EQ (recorder.log (velmora::params::bandId (band, "type")), changed ? "bve" : "") << band;
            if (changed)
                expectedOrder.add (velmora::params::bandId (band, "type"));
        }
        // Compares the order across parameters, which the separate log of each parameter cannot
        // show. Without a modifier the list holds the single id "b3_type".
        EXPECT_EQ (order.ids, expectedOrder);
        EXPECT_TRUE (recorder.allGesturesClosed());
        EXPECT_EQ (picker->getType(), kTape);
    }
}

TEST_F (TypePickerTest, DismissedMenuOrVanishedPickerChangesNothing)
{
    int before[5];
    for (int band = 0; band < 5; ++band)
        before[band] = typeValue (band);
    GestureRecorder recorder (processor);
    // Shift is held on purpose: the check for an empty result has to come before the choice
    // between one band and all, or this call would write to five bands.
    TypePicker::handleMenuResult (picker.get(), 0, juce::ModifierKeys::shiftModifier);
    TypePicker::handleMenuResult (picker.get(), -1, {});

    // A menu can outlive the component that opened it. The safe pointer turns null when the picker
    // is deleted, and the late result then has to be dropped, even though it is a valid type and
    // Shift asks for every band.
    juce::Component::SafePointer<TypePicker> gone (picker.get());
    picker.reset();
    TypePicker::handleMenuResult (gone, kTape + 1, juce::ModifierKeys::shiftModifier);

    EXPECT_EQ (recorder.totalBegins(), 0);
    EXPECT_EQ (recorder.totalValues(), 0);
    for (int band = 0; band < 5; ++band)
        EXPECT_EQ (typeValue (band), before[band]);
}

TEST_F (TypePickerTest, ChoosingTheCurrentTypeStillWritesIt)
{
    // The band is already on Tube when Tube is chosen, so the value cannot show whether a write
    // took place; only the log can.
    velmora::test::setPlain (typeOf (2), (float) kTube);
    GestureRecorder recorder (processor);
    TypePicker::handleMenuResult (picker.get(), kTube + 1, {});
    // A gesture with the value sent again (the host sees the write).
    EXPECT_EQ (recorder.log ("b3_type"), "bve");
    EXPECT_TRUE (recorder.allGesturesClosed());
}

TEST_F (TypePickerTest, PressOpensTheMenuAndChangesNothingYet)
{
    velmora::test::DesktopMouse mouse (*picker, { 100, 100, 200, 60 });
    GestureRecorder recorder (processor);
    mouse.click ({ 80.0f, 18.0f }, juce::ModifierKeys::altModifier); // Alt does not reset here
    // Returns true only if a menu was open, which proves that the press opened one. It also closes
    // the menu, so none is left over for later tests.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_EQ (recorder.totalBegins(), 0);
    EXPECT_EQ (recorder.totalValues(), 0);
}

TEST_F (TypePickerTest, MenuHasAHeaderAndTheElevenTypes)
{
    // Makes Tape the current type, which exactly one row has to mark.
    velmora::test::setPlain (typeOf (2), (float) kTape);
    auto menu = picker->buildMenu();
    std::vector<int> ids;
    int headers = 0, current = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // The header has to be passed over before the id is used, because the code below takes the
        // id minus one as an index into the type table.
        if (item.isSectionHeader)
        {
            ++headers;
            EXPECT_EQ (item.text, "Saturation   (Alt/Shift: all bands)");
            continue;
        }
        ids.push_back (item.itemID);
        EXPECT_EQ (item.text, juce::String (velmora::params::saturationTypes[(size_t) item.itemID - 1].name));
        auto* row = dynamic_cast<velmora::ui::TypeItem*> (item.customComponent.get());
        // Stops the test here, since the lines below dereference the row.
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (row->type, item.itemID - 1);
        EXPECT_EQ (row->colour, velmora::ui::theme::bandColour (2));
        if (row->isCurrent)
        {
            ++current;
            EXPECT_EQ (row->type, kTape);
        }
        int w = 0, h = 0;
        row->getIdealSize (w, h);
        EXPECT_EQ (w, 270);
        EXPECT_EQ (h, 40);
    }
    EXPECT_EQ (headers, 1);
    EXPECT_EQ (current, 1);
    // Also fixes the order, and that the ids run from 1 without gaps: id 11 stands for type 10,
    // Clean.
    EXPECT_EQ (ids, (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }));
}

TEST_F (TypePickerTest, WheelMovesOneTypeOfThisBand)
{
    struct Case { int from; float deltaY; bool reversed; int to; };
    // A positive delta lowers the index and a negative one raises it; the reversed flag swaps the
    // two. The size of the delta does not multiply the move: three notches from Tape (3) still
    // give 2, while a tiny fraction of a notch gives no move at all.
    const Case cases[] {
        { kTape, kNotch, false, kTape - 1 },   // up: towards Tube
        { kTape, -kNotch, false, kTape + 1 },
        { kTape, kNotch * 3.0f, false, kTape - 1 },   // three steps, one type
        { kTape, kNotch, true, kTape + 1 },
        { kTape, kNotch * 0.00005f, false, kTape },
        { kTube, kNotch, false, kTube },       // nothing past the ends
        { kClean, -kNotch, false, kClean },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " by " + juce::String (c.deltaY) + (c.reversed ? " reversed" : ""));
        velmora::test::setPlain (typeOf (2), (float) c.from);
        GestureRecorder recorder (processor);
        wheel (c.deltaY, c.reversed);
        EXPECT_EQ (typeValue (2), c.to);
        // At an end of the list the wheel must not even open a gesture, unlike a menu choice of
        // the current type, which is written again.
        EXPECT_EQ (recorder.log ("b3_type"), c.to != c.from ? "bve" : "");
        EXPECT_EQ (recorder.touchedParameters().size(), c.to != c.from ? 1 : 0);
    }
}

TEST_F (TypePickerTest, LooksDecideOnTheShownHundredth)
{
    auto& gain = velmora::test::bandParameter (processor, 2, "gain");
    struct Case { float dB; int type; bool hot; bool cut; };
    // The limits follow the gain rounded to hundredths: 0.01 dB is already hot, but a cut starts
    // only below -0.05 dB. Clean is never hot, not even at 6 dB, yet it can be cut.
    const Case cases[] {
        { 0.0f, kTube, false, false },
        { -0.05f, kTube, false, false },
        { -0.06f, kTube, false, true },
        { 0.01f, kTube, true, false },
        { 0.01f, kClean, false, false },
        { 6.0f, kClean, false, false },
        { -6.0f, kClean, false, true },
        { 12.0f, kTape, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.dB) + " dB, type " + juce::String (c.type));
        velmora::test::setPlain (typeOf (2), (float) c.type);
        // The type reaches the picker through its parameter, but the gain has to be handed over
        // with this call.
        picker->setGainDb (velmora::test::setPlain (gain, c.dB));
        EXPECT_EQ (picker->isHot(), c.hot);
        EXPECT_EQ (picker->isCut(), c.cut);
    }
}

TEST_F (TypePickerTest, GainRepaintsOnlyWhenALookChanges)
{
    picker->setGainDb (0.0f);
    // Taken after the first gain is set, so repaints caused by construction and sizing are left
    // out of the count.
    const int base = picker->getRepaintRequests();
    // The last value lies just below -0.05 but rounds to it, so the look stays neutral. Comparing
    // the raw gain with the limit would turn it into a cut and add a repaint.
    for (const float dB : { 0.0f, 0.0f, -0.05f, -0.0500002f })
        picker->setGainDb (dB);
    EXPECT_EQ (picker->getRepaintRequests(), base);

    picker->setGainDb (0.01f);   // hot
    picker->setGainDb (3.0f);
    picker->setGainDb (17.0f);
    EXPECT_EQ (picker->getRepaintRequests(), base + 1);
    // Passing straight from hot to cut changes two flags but may cost only one repaint.
    picker->setGainDb (-0.06f);  // cut
    picker->setGainDb (-8.0f);
    EXPECT_EQ (picker->getRepaintRequests(), base + 2);
    picker->setGainDb (0.0f);    // neither
    EXPECT_EQ (picker->getRepaintRequests(), base + 3);
}

TEST_F (TypePickerTest, TooltipNamesTheTypeAndTheModifier)
{
    velmora::test::setPlain (typeOf (2), (float) kDigital);
    const auto& digital = velmora::params::saturationTypes[(size_t) kDigital];
    EXPECT_EQ (picker->getTooltip(),
               juce::String (digital.name) + ": " + digital.description + ". Alt/Shift while choosing: every band");
    // The expected text above is built from the type table itself, so a literal is needed to tie
    // index 6 to its name.
    EXPECT_TRUE (picker->getTooltip().startsWith ("Digital: "));

    // A plain value outside 0..10 shows as the nearest end.
    velmora::test::setPlain (typeOf (2), 42.0f);
    EXPECT_EQ (picker->getType(), kClean);
}

TEST_F (TypePickerTest, SnapshotsOfPlainHotCutAndMenuRows)
{
    auto& gain = velmora::test::bandParameter (processor, 2, "gain");
    struct Shot { float dB; int type; };
    const Shot shots[] { { 0.0f, kTube }, { 6.0f, kTube }, { -4.0f, kTape }, { 6.0f, kClean } };
    for (const float scale : { 0.5f, 1.0f, 2.0f })
    {
        const int rowW = juce::roundToInt (270 * scale), rowH = juce::roundToInt (40 * scale);
        const int pickW = juce::roundToInt (176 * scale), pickH = juce::roundToInt (44 * scale);
        // At scale 1 the sheet is 704 x 284: four picker cells of 176 x 44 in a row, and below
        // them two columns of six rows, each 270 x 40. The cells are slightly larger than the
        // picker, which leaves a gap between the shots.
        juce::Image sheet (juce::Image::ARGB, juce::jmax (4 * pickW, rowW * 2), pickH + 6 * rowH, true);
        juce::Graphics g (sheet);
        g.fillAll (velmora::ui::theme::towerTop);
        for (int i = 0; i < 4; ++i)
        {
            velmora::test::setPlain (typeOf (2), (float) shots[i].type);
            picker->setGainDb (velmora::test::setPlain (gain, shots[i].dB));
            g.drawImageAt (velmora::test::renderAtScale (*picker, scale, velmora::ui::theme::towerTop), i * pickW, 0);
        }
        // The eleven rows, then Digital once more as the highlighted row.
        for (int cell = 0; cell < 12; ++cell)
        {
            const int type = cell < 11 ? cell : kDigital;
            // Marks Tape as the current row, so neither of the two Digital rows has that look, and
            // they differ only in the highlight.
            velmora::ui::TypeItem row (type, velmora::ui::theme::bandColour (2), type == kTape);
            row.setSize (270, 40);
            row.setHighlighted (cell == 11);
            const auto image = velmora::test::renderAtScale (row, scale, velmora::ui::theme::panel);
            // Cells fill from left to right and then down: cell 11 goes to column 1, row 5.
            g.drawImageAt (image, (cell % 2) * rowW, pickH + (cell / 2) * rowH);

            // The sample point is given in pixels of the unscaled row, so it is valid at scale 1
            // only.
            if (scale == 1.0f && type == kDigital)
            {
                // The highlight tints the row's empty right end with the band colour.
                const auto corner = image.getPixelAt (262, 4);
                if (cell == 11)
                    EXPECT_NE (corner, velmora::ui::theme::panel);
                else
                    EXPECT_EQ (corner, velmora::ui::theme::panel);
            }
        }
        velmora::test::writePng (sheet, "type-picker-" + juce::String (scale) + ".png");
    }
}

} // namespace
