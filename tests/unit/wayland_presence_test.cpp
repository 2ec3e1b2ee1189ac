/*
 * Checks how PointerPresence decides whether the pointer is still inside when it crosses between
 * two surfaces. A leave starts a grace period and an enter cancels it; Inside turns false once the
 * period has run out. Times are passed in, so no test has to wait.
 */
#include "platform/wayland/leave_grace.h"

#include <gtest/gtest.h>

namespace {

using platform::wayland::PointerPresence;
using Clock = PointerPresence::Clock;
using std::chrono::microseconds;

// Surfaces are told apart by address alone, so two separate objects are needed although their
// values are equal.
const int kStrip = 0, kPalette = 0;
const void* const strip = &kStrip;
const void* const palette = &kPalette;

TEST(PointerPresenceTest, FromTheStripOntoThePaletteNeverCountsAsLeaving) {
    PointerPresence p;
    Clock::time_point t0 = Clock::now();
    EXPECT_FALSE(p.Inside(t0));
    p.Enter(strip);
    EXPECT_TRUE(p.Inside(t0));
    // The compositor's leave of the strip, then, in the next read, the enter of the palette.
    p.Leave(strip, t0);
    EXPECT_TRUE(p.Inside(t0 + microseconds(70)));
    p.Enter(palette);
    // Ten graces later it still holds: the enter dropped the pending leave rather than delaying
    // it.
    EXPECT_TRUE(p.Inside(t0 + PointerPresence::kGrace * 10));
    EXPECT_FALSE(p.GraceEnds());
}

TEST(PointerPresenceTest, ALeaveCountsOnceItsGraceHasPassed) {
    PointerPresence p;
    Clock::time_point t0 = Clock::now();
    p.Enter(palette);
    p.Leave(palette, t0);
    ASSERT_TRUE(p.GraceEnds());
    EXPECT_EQ(*p.GraceEnds(), t0 + PointerPresence::kGrace);
    // The end is exclusive: inside one microsecond before it, outside exactly at it.
    EXPECT_TRUE(p.Inside(t0 + PointerPresence::kGrace - microseconds(1)));
    EXPECT_FALSE(p.Inside(t0 + PointerPresence::kGrace));
    EXPECT_FALSE(p.Inside(t0 + PointerPresence::kGrace * 100));
}

TEST(PointerPresenceTest, ALateLeaveOfAnotherSurfaceChangesNothing) {
    PointerPresence p;
    Clock::time_point t0 = Clock::now();
    p.Enter(palette);
    p.Leave(strip, t0); // the strip's, reported after the palette's enter
    EXPECT_EQ(p.Over(), palette);
    EXPECT_TRUE(p.Inside(t0 + PointerPresence::kGrace * 10));
}

TEST(PointerPresenceTest, ComingBackWithinTheGraceCancelsTheLeave) {
    PointerPresence p;
    Clock::time_point t0 = Clock::now();
    p.Enter(strip);
    p.Leave(strip, t0);
    p.Enter(strip);
    EXPECT_FALSE(p.GraceEnds());
    EXPECT_TRUE(p.Inside(t0 + PointerPresence::kGrace * 10));
    // A later leave gets a full grace of its own, from 10 to 11.
    p.Leave(strip, t0 + PointerPresence::kGrace * 10);
    EXPECT_FALSE(p.Inside(t0 + PointerPresence::kGrace * 11));
}

} // namespace
