#pragma once

#include <QDateTime>

// The clock behind Now(). It follows the system clock unless a test sets it;
// a set clock stands still until the test advances it.
namespace Clock {

QDateTime CurrentLocal();

void SetForTest(const QDateTime& local);
void AdvanceForTest(qint64 milliseconds);
void UseSystemClock();

} // namespace Clock
