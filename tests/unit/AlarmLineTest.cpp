/*
 * Checks how an alarm is written as a stored comma-separated line, read back into fields, and
 * shown as a row of five cells. One table of examples drives the main test, which formats each
 * alarm's row directly and, for stored kinds, compares it with the row rebuilt from its line. The
 * other tests cover text that needs quoting and the minutes and seconds of timers.
 */
#include "storage/AlarmLine.h"
#include "storage/AlarmRow.h"

#include <gtest/gtest.h>

namespace {

struct WorkedExample {
    AlarmKind Kind;
    TDateTime AlarmTime;
    int RingSeconds;
    int VolumeLevel;
    const char* Text;
    const char* Line; // nullptr: a transient alarm, never stored
    // Cells in order: time with its repetition, timer duration, ring length, volume level, text. A
    // timer leaves the first empty, the other kinds the second.
    QStringList Row;
};

const QString kCrLf = QStringLiteral("\r\n");

// EncodeTime alone gives a fraction of a day, so daily and weekday lines carry day zero,
// 1899/12/30. A line break becomes the marker in the line but a space in the row; quotes are
// doubled in the line only.
std::vector<WorkedExample> WorkedExamples() {
    return {
        {akOnce,
         EncodeTime(21, 5, 0, 0),
         1,
         3,
         "ゴミ出し",
         nullptr,
         {"21時05分（今回のみ）", "", "約1秒", "レベル3", "ゴミ出し"}},
        {akDaily,
         EncodeTime(7, 30, 0, 0),
         15,
         5,
         "起床の時間です",
         "1,1899/12/30 07:30:00.000,15,5,\"起床の時間です\"",
         {"07時30分（毎日）", "", "約15秒", "レベル5", "起床の時間です"}},
        {akWeekdays,
         EncodeTime(8, 45, 0, 0),
         60,
         10,
         "会議 \"A\"\r\n3階",
         "2,1899/12/30 08:45:00.000,60,10,\"会議 \"\"A\"\"＜ネモリアが改行コードを置き換えました＞3階\"",
         {"08時45分（土日以外）", "", "約60秒", "レベル10", "会議 \"A\" 3階"}},
        {akOnDate,
         EncodeDate(2024, 3, 15) + EncodeTime(14, 0, 0, 0),
         0,
         0,
         "",
         "3,2024/03/15 14:00:00.000,0,0,\"\"",
         {"14時00分（2024年03月15日）", "", "なし", "", ""}},
        {akTimer,
         EncodeTime(0, 5, 30, 0),
         15,
         7,
         "パスタ, a, b",
         nullptr,
         {"", "05分30秒", "約15秒", "レベル7", "パスタ, a, b"}},
    };
}

} // namespace

TEST(AlarmLine, WorkedExamplesGiveTheirLinesAndRows) {
    for (const WorkedExample& e : WorkedExamples()) {
        const QString text = QString::fromUtf8(e.Text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(FormatAlarmRow(e.Kind, e.AlarmTime, e.RingSeconds, e.VolumeLevel, text), e.Row);
        if (!e.Line)
            continue;
        const QString line = FormatAlarmLine(e.Kind, e.AlarmTime, e.RingSeconds, e.VolumeLevel, text);
        EXPECT_EQ(line, QString::fromUtf8(e.Line));
        // A stored alarm's row built from its line at start-up equals the row made when it was executed.
        EXPECT_EQ(AlarmRowFromLine(ParseAlarmLine(line)), e.Row);
    }
}

TEST(AlarmLine, TextWithCommasQuotesAndLineBreaksSurvivesTheRoundTrip) {
    const QString text =
        QStringLiteral("a, \"b\"\r\n\r\n,c\"\"") + kCrLf + QStringLiteral("＜ネモリアが改行コードを置き換えました＞");
    const QStringList fields = ParseAlarmLine(FormatAlarmLine(akDaily, 0, 1, 1, text));
    // Stops here on a wrong split, since fields[4] below would be out of range.
    ASSERT_EQ(fields.size(), 5);
    QString restored = fields[4];
    restored.replace(QString::fromUtf16(kLineBreakMarker), kCrLf);
    // The marker typed by the user comes back as a line break: the format cannot tell them apart.
    EXPECT_EQ(restored, QStringLiteral("a, \"b\"\r\n\r\n,c\"\"\r\n\r\n"));
}

TEST(AlarmLine, TimerDurationsCountHoursAsMinutes) {
    // 1 h 39 min is 60 + 39 = 99 minutes, the largest value two digits hold.
    EXPECT_EQ(FormatTimerDuration(EncodeTime(1, 39, 59, 0)), QStringLiteral("99分59秒"));
    EXPECT_EQ(FormatTimerDuration(EncodeTime(0, 0, 1, 0)), QStringLiteral("00分01秒"));
    EXPECT_EQ(FormatAlarmRow(akTimer, EncodeTime(1, 15, 30, 0), 0, 0, "x")[1], QStringLiteral("75分30秒"));
    EXPECT_EQ(FormatAlarmRow(akTimer, EncodeTime(1, 15, 30, 0), 0, 0, "x")[2], QStringLiteral("なし"));
}


