#include "platform/InputRuns.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct HeldCase {
    const char* Person;
    std::vector<qint64> Presses; // ms; the window takes the focus at 10,000
    qint64 FirstMomentMs;
    qint64 Now;
    qint64 HeldUntil;
};

constexpr qint64 kFocus = 10'000;

// What a window that took the focus at 10 s may act on, for the people who press around that moment.
const HeldCase kHeldCases[] = {
    {"nobody pressed anything", {}, 1000, 10'000, 11'000},
    {"nobody pressed: served once the first moment is over", {}, 1000, 11'000, 11'000},
    {"a box the person opened has no first moment", {}, 0, 10'000, 10'000},
    {"stopped typing long before", {5'000, 5'100, 5'200}, 1000, 10'500, 11'000},
    {"typing steadily through the pop-up, 10 keys a second",
     {9'700, 9'800, 9'900, 10'000, 10'100, 10'900},
     1000,
     10'950,
     11'900},
    {"still typing, a key every 0.9 s: still held", {9'900, 10'800, 11'700, 12'600}, 1000, 12'650, 13'600},
    {"the run paused a second: served", {9'900, 10'500}, 1000, 11'500, 11'000},
    {"a pause ends the run; pressing again is a new run", {9'900, 10'500, 11'600, 11'700}, 1000, 11'700, 11'000},
    {"a press 0.8 s before the window belongs to the run that goes on", {9'200, 10'100, 11'000}, 1000, 11'050, 12'000},
    {"a press 1.2 s before the window was a run of its own", {8'800, 10'300, 10'900}, 1000, 11'000, 11'000},
    {"hurrying to silence it: pressing from 0.3 s on is served after the first moment",
     {10'300, 10'500, 10'700, 10'900, 11'100},
     1000,
     11'100,
     11'000},
    {"Return once too often into a box it opened: held", {9'950, 10'400}, 0, 10'400, 11'400},
    {"Return into the box it opened after reading it", {9'950, 11'200}, 0, 11'200, 10'000},
};

// Until when the window of the case is held, the presses recorded in order as they come and the focus
// taken in between.
qint64 HeldUntilFor(const HeldCase& c, InputRuns::Sight sight) {
    InputRuns runs;
    InputRuns::Focus focus;
    for (const qint64 at : c.Presses) {
        if (at > kFocus && focus.At == 0)
            focus = runs.FocusAt(kFocus);
        runs.Record(at);
    }
    if (focus.At == 0)
        focus = runs.FocusAt(kFocus);
    return runs.HeldUntil(focus, c.FirstMomentMs, c.Now, sight);
}

} // namespace

TEST(InputRunsTest, AWindowActsOnNoPressOfARunBegunBeforeItTookTheFocus) {
    for (const HeldCase& c : kHeldCases) {
        SCOPED_TRACE(c.Person);
        EXPECT_EQ(HeldUntilFor(c, InputRuns::Sight::Everywhere), c.HeldUntil);
    }
}

// Where the display tells only of the presses in the program's own windows (Wayland itself), a run
// that began in another program shows first as the keys that reach the window once it has the focus.
TEST(InputRunsTest, WhereOnlyItsOwnPressesAreSeenARunThatReachesAWindowInItsFirstMomentIsHeld) {
    const HeldCase cases[] = {
        {"typing on into the pop-up, seen from the first key it got: held until a pause",
         {10'150, 10'250, 10'350, 11'300, 12'200},
         1000,
         12'250,
         13'200},
        {"hurrying to silence it from 0.3 s on: held until a pause, as typing on would be",
         {10'300, 10'500, 10'700, 10'900, 11'100},
         1000,
         11'100,
         12'100},
        {"the run paused a second: served", {10'300, 10'500}, 1000, 11'500, 11'000},
        {"pressing first after the moment: served at once", {11'200, 11'300}, 1000, 11'300, 11'000},
        {"a box the person opened has no first moment", {10'100, 10'200}, 0, 10'200, 10'000},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.Person);
        EXPECT_EQ(HeldUntilFor(c, InputRuns::Sight::OwnWindowsOnly), c.HeldUntil);
    }
}

// Presses seen twice (the desktop's and the window's own record of one key) or out of order change
// nothing; only a press newer than the latest one goes on or starts a run.
TEST(InputRunsTest, APressSeenTwiceOrLateChangesNothing) {
    InputRuns runs;
    runs.Record(9'500);
    runs.Record(10'400);
    runs.Record(10'400);
    runs.Record(9'000);
    EXPECT_EQ(runs.HeldUntil({kFocus, 1}, 1000, 10'500), 11'400);
    EXPECT_TRUE(runs.PressedWithin(200, 10'500));
    EXPECT_FALSE(runs.PressedWithin(100, 10'500));
    EXPECT_FALSE(InputRuns().PressedWithin(1000, 0));
}

// However long the person goes on typing, nothing of the run is taken; the first pause of a second
// ends the hold.
TEST(InputRunsTest, ALongRunIsHeldUntilItPauses) {
    InputRuns runs;
    for (qint64 at = kFocus - 3'000; at < kFocus; at += 100)
        runs.Record(at);
    const InputRuns::Focus focus = runs.FocusAt(kFocus);
    for (qint64 at = kFocus; at <= kFocus + 60'000; at += 100) {
        runs.Record(at);
        ASSERT_GT(runs.HeldUntil(focus, 1000, at), at) << at;
    }
    EXPECT_LE(runs.HeldUntil(focus, 1000, kFocus + 61'000), kFocus + 61'000);
}

// The press whose handler opens a window is recorded at the same millisecond as the window takes the
// focus: it belongs to a run begun before it, as a press recorded after the focus at that millisecond
// does not.
TEST(InputRunsTest, ThePressThatOpenedAWindowCameBeforeIt) {
    InputRuns runs;
    runs.Record(kFocus);
    EXPECT_EQ(runs.HeldUntil(runs.FocusAt(kFocus), 0, kFocus + 300), kFocus + 1000);
    InputRuns later;
    const InputRuns::Focus focus = later.FocusAt(kFocus);
    later.Record(kFocus);
    EXPECT_EQ(later.HeldUntil(focus, 0, kFocus + 300), kFocus);
}
