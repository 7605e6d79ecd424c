#pragma once

#include <QDateTime>

#include <limits>

// The clock behind Now(). It follows the system clock unless a test sets it;
// a set clock stands still until the test advances it.
namespace Clock {

// The local wall-clock time: its date() and time() are what the user's clock shows.
QDateTime CurrentLocal();

// The local wall-clock time this many milliseconds of real time from now, with the zone's offset
// looked up afresh: across a change of the offset within them too.
QDateTime LocalAfter(qint64 milliseconds);

void SetForTest(const QDateTime& local);
void AdvanceForTest(qint64 milliseconds);
void UseSystemClock();

// The local time of UTC times, with the zone's offset looked up again only when the UTC minute
// changes. The C library checks the zone file on every lookup, which was most of what an idle
// half-second tick cost; zones change their offset on whole minutes, and a zone the user switches to
// takes effect within a minute.
class LocalTimeCache {
public:
    QDateTime Local(const QDateTime& utc);

private:
    qint64 FMinute = std::numeric_limits<qint64>::min();
    int FOffsetSeconds = 0;
};

} // namespace Clock
