// The band towers and the air tower are opaque: under their rounded corners
// they paint what the main view would show there (its backdrop at their
// place, and the selection's glow around a selected tower), so the main
// view need not paint under them. The corners follow a move, the selection
// and the device scale.

#include <gtest/gtest.h>

#include "plugin/VelmoraProcessor.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Theme.h"
#include "ui/bands/BandTower.h"
#include "ui/bands/TowerGlow.h"
#include "ui/panels/AirTower.h"

#include <cmath>
#include <functional>
#include <memory>

namespace
{

using velmora::ui::BandTower;

// Paints what the main view paints behind its children: the backdrop, and
// the glow around a selected tower.
struct Backdrop : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        velmora::ui::theme::fillBackdrop (g, getLocalBounds().toFloat(), 0.0f);
        if (glowAround != nullptr && glowAround->isSelected())
            velmora::ui::drawTowerGlow (g, glowAround->getBounds().toFloat(), velmora::ui::theme::bandColour (glowAround->band));
    }

    const BandTower* glowAround = nullptr;
};

class TowerCornersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent.setSize (1200, 900);
        tower = std::make_unique<BandTower> (processor.apvts, 2);
        tower->setBounds (404, 448, 186, 388);
        air.setBounds (986, 448, 198, 388);
        parent.addAndMakeVisible (*tower);
        parent.addAndMakeVisible (air);
        parent.glowAround = tower.get();
        // On the screen, as in the editor: a move then leaves a child's
        // cached image as it is unless the child says otherwise.
        parent.addToDesktop (0);
        parent.setVisible (true);
        EXPECT_TRUE (tower->isShowing());
    }

    void TearDown() override
    {
        parent.removeFromDesktop();
        parent.removeAllChildren();
    }

    // The largest difference, over the pixels of the child's four corner
    // squares that its rounded body leaves uncovered, between the whole
    // picture and the parent's own paint.
    int cornerDifference (const juce::Component& child, float scale)
    {
        const auto picture = velmora::test::renderAtScale (parent, scale, juce::Colours::black);
        juce::Image behind (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true);
        {
            juce::Graphics g (behind);
            g.addTransform (juce::AffineTransform::scale (scale));
            parent.paint (g);
        }

        const auto b = child.getBounds().toFloat();
        constexpr float corner = 16.0f;
        int worst = 0, checked = 0;
        for (int y = (int) (b.getY() * scale); y < (int) (b.getBottom() * scale); ++y)
            for (int x = (int) (b.getX() * scale); x < (int) (b.getRight() * scale); ++x)
            {
                const float vx = ((float) x + 0.5f) / scale, vy = ((float) y + 0.5f) / scale;
                const float cx = juce::jlimit (b.getX() + corner, b.getRight() - corner, vx);
                const float cy = juce::jlimit (b.getY() + corner, b.getBottom() - corner, vy);
                // Clear of the body's edge and of the child's own border.
                if (std::hypot (vx - cx, vy - cy) < corner + 1.5f || ! b.reduced (0.5f).contains (vx, vy))
                    continue;
                const auto p = picture.getPixelAt (x, y), q = behind.getPixelAt (x, y);
                worst = juce::jmax (worst, std::abs ((int) p.getRed() - (int) q.getRed()),
                                    std::abs ((int) p.getGreen() - (int) q.getGreen()),
                                    std::abs ((int) p.getBlue() - (int) q.getBlue()));
                ++checked;
            }
        EXPECT_GT (checked, 0);
        return worst;
    }

public:
    VelmoraProcessor processor;
    Backdrop parent;
    std::unique_ptr<BandTower> tower;
    velmora::ui::AirTower air { processor.apvts };
};

TEST_F (TowerCornersTest, TowersAreOpaque)
{
    EXPECT_TRUE (tower->isOpaque());
    EXPECT_TRUE (air.isOpaque());
}

TEST_F (TowerCornersTest, CornersShowTheBackdropAtTheTowersPlace)
{
    struct Case
    {
        const char* what;
        std::function<void (TowerCornersTest&)> change;
    };
    const Case cases[] {
        { "as laid out", [] (TowerCornersTest&) {} },
        { "selected (the glow)", [] (TowerCornersTest& t) { t.tower->setSelected (true); } },
        { "moved up", [] (TowerCornersTest& t) { t.tower->setTopLeftPosition (404, 0); t.air.setTopLeftPosition (986, 0); } },
        { "selected and moved", [] (TowerCornersTest& t) { t.tower->setSelected (true); t.tower->setTopLeftPosition (404, 500); } },
        { "moved, then laid out again", [] (TowerCornersTest& t)
          {
              t.tower->setTopLeftPosition (404, 0);
              t.air.setTopLeftPosition (986, 0);
              velmora::test::renderAtScale (t.parent, 1.0f, juce::Colours::black);
              t.tower->setTopLeftPosition (404, 448);
              t.air.setTopLeftPosition (986, 448);
          } },
        { "deselected", [] (TowerCornersTest& t)
          {
              t.tower->setSelected (true);
              velmora::test::renderAtScale (t.parent, 1.0f, juce::Colours::black);
              t.tower->setSelected (false);
          } },
    };
    for (const float scale : { 1.0f, 2.0f })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + " at scale " + juce::String (scale));
            tower->setSelected (false);
            tower->setTopLeftPosition (404, 448);
            air.setTopLeftPosition (986, 448);
            velmora::test::renderAtScale (parent, scale, juce::Colours::black); // the still images are made
            c.change (*this);
            EXPECT_LE (cornerDifference (*tower, scale), 1);
            EXPECT_LE (cornerDifference (air, scale), 1);
        }
}

TEST_F (TowerCornersTest, TheFixtureSeesAWrongCorner)
{
    // The comparison is able to fail: a glow that the main view would not
    // draw shows in the corners.
    velmora::test::renderAtScale (parent, 1.0f, juce::Colours::black);
    parent.glowAround = nullptr;
    tower->setSelected (true);
    EXPECT_GE (cornerDifference (*tower, 1.0f), 3);
}

} // namespace
