// Air sparks: the level and amount mappings, when sparks are born (only
// while the air section is measurably working), where they start, the fixed
// pool, repeatable sequences and a frame without allocation.

#include <gtest/gtest.h>

#include "tests/robustness/RealtimeTrap.h"
#include "ui/graph/AirSparks.h"

#include <cmath>
#include <limits>
#include <memory>

using velmora::ui::AirSpark;
using velmora::ui::AirSparks;

namespace
{
constexpr float kDt = 1.0f / 30.0f;
// The width is written as right edge minus left edge: this area ends at x 1160, the high one at
// 1162. The two overlap, so a position alone does not tell which area a spark came from.
const juce::Rectangle<float> kMidArea { 835.6f, 62.0f, 1160.0f - 835.6f, 130.0f };
const juce::Rectangle<float> kHighArea { 990.5f, 54.0f, 1162.0f - 990.5f, 120.0f };

// Asks needsUpdate before each update and skips the frame when it declines, so a wrong refusal
// shows up as missing sparks.
void run (AirSparks& sparks, int frames, float mid, float high, float level)
{
    for (int i = 0; i < frames; ++i)
        if (sparks.needsUpdate (mid, high, level))
            sparks.update (kDt, mid, high, level, kMidArea, kHighArea);
}

// Compares floats exactly on purpose: equal sequences must match to the last bit, and a NaN in any
// field makes two sparks differ.
bool sameSpark (const AirSpark& a, const AirSpark& b)
{
    return a.active == b.active && a.x == b.x && a.y == b.y && a.vx == b.vx && a.vy == b.vy && a.age == b.age
        && a.life == b.life && a.size == b.size && a.phase == b.phase && a.alpha == b.alpha && a.colour == b.colour;
}
}

TEST (AirSparksTest, LevelAndAmountMappings)
{
    struct Case { float airLevel, expected; };
    // The points fit a line in decibels from -60 (0.001) to -12: -36 dB lies 24 of 48 dB up and
    // gives 0.5. Infinity maps to 0 like NaN, not to the clamped top.
    for (const Case c : { Case { 0.0f, 0.0f }, Case { 0.001f, 0.0f }, Case { 1e-6f, 0.0f },
                          Case { std::pow (10.0f, -36.0f / 20.0f), 0.5f }, Case { std::pow (10.0f, -12.0f / 20.0f), 1.0f },
                          Case { 1.0f, 1.0f }, Case { std::numeric_limits<float>::quiet_NaN(), 0.0f },
                          Case { std::numeric_limits<float>::infinity(), 0.0f }, Case { -1.0f, 0.0f } })
    {
        SCOPED_TRACE (c.airLevel);
        EXPECT_NEAR (AirSparks::levelPosition (c.airLevel), c.expected, 1e-5f);
    }
    // Amounts come in percent and are clamped to 0 to 1; NaN counts as 0.
    EXPECT_FLOAT_EQ (AirSparks::amountFraction (50.0f), 0.5f);
    EXPECT_FLOAT_EQ (AirSparks::amountFraction (150.0f), 1.0f);
    EXPECT_FLOAT_EQ (AirSparks::amountFraction (-3.0f), 0.0f);
    EXPECT_FLOAT_EQ (AirSparks::amountFraction (std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST (AirSparksTest, NoSparkIsBornWhileTheAirSectionIsSilent)
{
    auto sparks = std::make_unique<AirSparks>();

    // Amounts up but nothing measured: no update is needed, nothing is born.
    EXPECT_FALSE (sparks->needsUpdate (1.0f, 1.0f, 0.0f));
    // Updates although needsUpdate said no: update itself must hold back births in silence, and
    // must not save up a fraction for later.
    sparks->update (kDt, 1.0f, 1.0f, 0.0f, kMidArea, kHighArea);
    EXPECT_EQ (sparks->getNumLive(), 0);
    EXPECT_EQ (sparks->getMidAccumulator(), 0.0f);

    // Both amounts at 0: nothing either, whatever the level.
    EXPECT_FALSE (sparks->needsUpdate (0.0f, 0.0f, 1.0f));

    // The air section working: sparks are born at the mid rate (70 + 10 + 25) per second.
    EXPECT_TRUE (sparks->needsUpdate (1.0f, 0.0f, 1.0f));
    // At 105 births per second a frame of 1/30 s brings 3.5, so six frames make 21, with the
    // accumulator carrying the halves. The six frames last 0.2 s, less than the shortest life of
    // 0.45 s, so none has died and the live count equals the births.
    run (*sparks, 6, 1.0f, 0.0f, 1.0f);
    const int born = sparks->getNumLive();
    EXPECT_EQ (born, (int) std::floor (105.0f * 6.0f * kDt));
    const float fraction = sparks->getMidAccumulator();
    EXPECT_GT (fraction, 0.0f);

    // The air falls silent: no more births, the fraction stays, and the live
    // sparks finish their flight; then the pool asks for no more updates.
    int frames = 0;
    // The limit of 200 frames, over 6 s, turns a pool that never empties into a failure instead of
    // an endless loop.
    while (sparks->needsUpdate (1.0f, 1.0f, 0.0f) && frames < 200)
    {
        sparks->update (kDt, 1.0f, 1.0f, 0.0f, kMidArea, kHighArea);
        EXPECT_LE (sparks->getNumLive(), born);
        ++frames;
    }
    EXPECT_EQ (sparks->getNumLive(), 0);
    // One extra frame is allowed because a life can end between two updates: 1.75 s is 52.5
    // frames, so the last spark goes at frame 53.
    EXPECT_LE ((float) frames * kDt, 1.75f + kDt);     // the longest life
    // Exact equality holds only if the silent frames left the accumulator untouched.
    EXPECT_EQ (sparks->getMidAccumulator(), fraction);
}

TEST (AirSparksTest, SparksStartInTheirAreaAndFlyWithinTheirLife)
{
    // Each row turns on one amount only, so every live spark must belong to that row's area and
    // life range.
    struct Case { const char* name; float mid, high; juce::Rectangle<float> area; float minLife, maxLife; };
    const Case cases[] {
        { "mid air", 1.0f, 0.0f, kMidArea, 0.45f, 1.75f },
        { "high air", 0.0f, 1.0f, kHighArea, 0.45f, 1.35f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto sparks = std::make_unique<AirSparks>();
        // One long frame of 0.1 s sets the margins used below: 5 px/s sideways is 0.5 px, 30 px/s
        // upwards is 3 px.
        sparks->update (0.1f, c.mid, c.high, 0.5f, kMidArea, kHighArea);
        // Stops here if too few sparks were born, since the loop below would then check little or
        // nothing.
        ASSERT_GT (sparks->getNumLive(), 3);

        for (int i = 0; i < AirSparks::kPoolSize; ++i)
        {
            const auto& s = (*sparks)[i];
            if (! s.active)
                continue;
            // One frame of flight at most (5 px/s sideways, under 30 px/s up).
            EXPECT_TRUE (c.area.expanded (0.5f, 3.0f).contains (s.x, s.y)) << s.x << ", " << s.y;
            EXPECT_GE (s.life, c.minLife);
            EXPECT_LE (s.life, c.maxLife);
            // y grows downwards, so an upward drift is a negative speed.
            EXPECT_LT (s.vy, 0.0f); // drifting up
            EXPECT_GT (s.alpha, 0.0f);
            EXPECT_LE (s.alpha, 1.0f);
        }
    }
}

TEST (AirSparksTest, AFullPoolSpawnsNothingMore)
{
    auto sparks = std::make_unique<AirSparks>();
    for (int i = 0; i < AirSparks::kPoolSize + 10; ++i)
        sparks->spawn (kMidArea, 1.0f, 1.0f, AirSparks::midColour, false);

    int active = 0;
    // Counts the active flags slot by slot, without relying on getNumLive.
    for (int i = 0; i < AirSparks::kPoolSize; ++i)
        active += (*sparks)[i].active ? 1 : 0;
    EXPECT_EQ (active, AirSparks::kPoolSize);

    // The same sequence with and without the refused spawns: none drew a number.
    auto other = std::make_unique<AirSparks>();
    for (int i = 0; i < AirSparks::kPoolSize; ++i)
        other->spawn (kMidArea, 1.0f, 1.0f, AirSparks::midColour, false);
    // 80 frames are about 2.7 s, longer than the longest life of 1.75 s, so both pools empty. With
    // amounts and level at 0 nothing new is born meanwhile.
    for (int i = 0; i < 80; ++i)
    {
        sparks->update (kDt, 0.0f, 0.0f, 0.0f, kMidArea, kHighArea);
        other->update (kDt, 0.0f, 0.0f, 0.0f, kMidArea, kHighArea);
    }
    // This spark takes the next random numbers of each pool. Had a refused spawn used one up, the
    // two would differ here.
    sparks->spawn (kMidArea, 1.0f, 1.0f, AirSparks::midColour, false);
    other->spawn (kMidArea, 1.0f, 1.0f, AirSparks::midColour, false);
    // Covers the inactive slots too, so the values left behind by dead sparks must also match.
    for (int i = 0; i < AirSparks::kPoolSize; ++i)
        ASSERT_TRUE (sameSpark ((*sparks)[i], (*other)[i])) << i;
}

TEST (AirSparksTest, SameInputAndFrameTimesGiveTheSameSparks)
{
    auto a = std::make_unique<AirSparks>();
    auto b = std::make_unique<AirSparks>();
    for (int frame = 0; frame < 90; ++frame)
    {
        const float level = 0.5f + 0.5f * std::sin (0.1f * (float) frame);
        // Uneven frame times, 3 s in all, show that the sequence depends on the inputs and not on
        // a fixed frame rate.
        const float dt = frame % 3 == 0 ? 0.02f : 0.04f;
        a->update (dt, 0.7f, 0.4f, level, kMidArea, kHighArea);
        b->update (dt, 0.7f, 0.4f, level, kMidArea, kHighArea);
    }
    // Makes sure there is something to compare; two empty pools would match trivially.
    ASSERT_GT (a->getNumLive(), 10);
    EXPECT_EQ (a->getNumLive(), b->getNumLive());
    for (int i = 0; i < AirSparks::kPoolSize; ++i)
        ASSERT_TRUE (sameSpark ((*a)[i], (*b)[i])) << i;
}

TEST (AirSparksTest, AFrameAllocatesNothing)
{
    auto sparks = std::make_unique<AirSparks>();
    // A second of full activity first, so that the measured frame has sparks to move as well as
    // new ones to create.
    run (*sparks, 30, 1.0f, 1.0f, 1.0f);

    // Declared outside the block so that the counts outlive the trap; the check then runs after
    // the trap has ended, and its own allocations are not counted.
    velmora::robustness::RealtimeCounts counts;
    {
        velmora::robustness::ScopedRealtimeTrap trap;
        sparks->update (kDt, 1.0f, 1.0f, 1.0f, kMidArea, kHighArea);
        counts = trap.counts();
    }
    EXPECT_EQ (counts.allocations, 0);
}
