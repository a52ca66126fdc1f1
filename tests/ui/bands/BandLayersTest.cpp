// The band tower's cached layers follow what they show: a tower, its fader
// and its scope drawn after a change of gain, heat, selection, the on
// switch, type or device scale match a new tower drawn in that state.

#include <gtest/gtest.h>

#include "tests/ui/bands/BandsTestSupport.h"
#include "ui/Theme.h"
#include "ui/bands/BandTower.h"

#include <functional>
#include <memory>

using velmora::ui::BandDisplay;
using velmora::ui::BandTower;

namespace
{

class BandLayersTest : public ::testing::Test
{
protected:
    void set (const char* field, float plain) { velmora::test::setPlain (velmora::test::bandParameter (processor, 2, field), plain); }

    std::unique_ptr<BandTower> makeTower()
    {
        auto tower = std::make_unique<BandTower> (processor.apvts, 2);
        tower->setSize (186, 388);
        tower->tick (display, 1.0f, 1.0f / 30.0f);
        return tower;
    }

    static BandDisplay hot (float heat)
    {
        BandDisplay d;
        d.harmonics[0] = 0.2f;
        d.harmonics[1] = 0.08f;
        d.harmonics[2] = 0.03f;
        d.harmonics[3] = 0.01f;
        d.thd = 6.0f;
        d.heat = heat;
        d.level = 0.5f; // no level meter: the scope's phase stands still

        return d;
    }

    VelmoraProcessor processor;
    BandDisplay display = hot (0.4f);
};

TEST_F (BandLayersTest, TowerDrawsWhatANewTowerDrawsAfterEachChange)
{
    set ("gain", 6.0f);
    set ("type", 0.0f);

    struct Case
    {
        const char* what;
        std::function<void (BandTower&)> change;
        float scaleBefore, scaleAfter;
    };
    const Case cases[] {
        { "gain", [this] (BandTower& t) { set ("gain", 9.5f); t.tick (display, 1.0f, 1.0f / 30.0f); }, 1.0f, 1.0f },
        { "cut", [this] (BandTower& t) { set ("gain", -4.0f); t.tick (display, 1.0f, 1.0f / 30.0f); }, 1.0f, 1.0f },
        { "heat", [this] (BandTower& t) { display = hot (0.8f); t.tick (display, 1.0f, 1.0f / 30.0f); }, 1.0f, 1.0f },
        { "selected", [] (BandTower& t) { t.setSelected (true); }, 1.0f, 1.0f },
        { "band off", [this] (BandTower& t) { set ("on", 0.0f); t.tick (display, 1.0f, 1.0f / 30.0f); }, 1.0f, 1.0f },
        { "type", [this] (BandTower& t) { set ("type", 10.0f); t.tick (display, 1.0f, 1.0f / 30.0f); }, 1.0f, 1.0f },
        { "scale up", [] (BandTower&) {}, 1.0f, 2.0f },
        { "scale down", [] (BandTower&) {}, 2.0f, 0.5f },
    };

    for (const auto& c : cases)
    {
        set ("gain", 6.0f);
        set ("type", 0.0f);
        set ("on", 1.0f);
        display = hot (0.4f);
        velmora::test::expectLayersFollow ([this] { return makeTower(); }, c.change, c.scaleBefore, c.scaleAfter,
                                           velmora::ui::theme::backdrop, c.what);
    }
}

} // namespace
