/*
 * Checks how the stored alarm list is loaded, parsed and saved. LoadAlarmList turns the file into
 * lines, ReadStoredAlarms turns the lines into alarms and takes expired on-date lines out of that
 * same list, and SaveAlarmList writes lines back. Bad input raises an Exception that names the
 * file, and the tests then check that the file or the lines are as they were. The limits on file
 * size and alarm count are each tried at the limit and one above it.
 */
#include "storage/AlarmListFile.h"
#include "platform/Exception.h"
#include "support/ProgramFolderFixture.h"

#include <QFileInfo>
#include <string_view>

using namespace std::string_view_literals;

using AlarmListFileTest = ProgramFolderTest;

namespace {
TDateTime At(int y, int mo, int d, int h, int mi, int s = 0) {
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, 0);
}
} // namespace

// The input has a byte order mark, bare LF and no line break at its end. The saved file has no
// mark and ends both lines with CR LF.
TEST_F(AlarmListFileTest, LoadSkipsTheByteOrderMarkAndSaveWritesCrLf) {
    WriteFile("work/alarm_notification_list.dat", "\xEF\xBB\xBF"
                                                  "1,1899/12/30 07:30:00.000,15,5,\"a\"\n"
                                                  "2,1899/12/30 08:00:00.000,0,0,\"b\"");
    QStringList lines;
    LoadAlarmList(lines);
    ASSERT_EQ(lines.size(), 2);
    SaveAlarmList(lines);
    EXPECT_EQ(ReadFile("work/alarm_notification_list.dat"),
              QByteArray("1,1899/12/30 07:30:00.000,15,5,\"a\"\r\n2,1899/12/30 08:00:00.000,0,0,\"b\"\r\n"));
}

TEST_F(AlarmListFileTest, DropsOnDateAlarmsWhoseMinuteHasPassed) {
    // The limit is the start of a minute: an on-date alarm at 10:19 is dropped and one at 10:20
    // stays. Daily and weekday alarms stay however old their date part is, since they repeat.
    const TDateTime cutOff = At(2026, 12, 16, 10, 20);
    QStringList lines = {
        "3,2026/12/16 10:19:00.000,0,0,\"a minute ago\"", "1,1899/12/30 07:30:00.000,15,5,\"daily\"",
        "3,2026/12/16 10:20:00.000,1,2,\"this minute\"",  "2,2000/01/01 06:00:00.000,0,0,\"weekdays, old date\"",
        "3,2020/01/01 00:00:00.000,0,0,\"long ago\"",     "3,2026/12/17 09:00:00.000,60,10,\"tomorrow\"",
    };
    // The expired lines are removed from the list passed in, so afterwards line i and alarm i
    // belong together. Here six lines become four, and index 2 is the weekday alarm.
    const std::vector<StoredAlarm> alarms = ReadStoredAlarms(lines, cutOff);
    EXPECT_EQ(lines,
              QStringList({"1,1899/12/30 07:30:00.000,15,5,\"daily\"", "3,2026/12/16 10:20:00.000,1,2,\"this minute\"",
                           "2,2000/01/01 06:00:00.000,0,0,\"weekdays, old date\"",
                           "3,2026/12/17 09:00:00.000,60,10,\"tomorrow\""}));
    ASSERT_EQ(alarms.size(), 4u);
    EXPECT_EQ(alarms[1].Kind, akOnDate);
    EXPECT_DOUBLE_EQ(alarms[1].AlarmTime, cutOff);
    EXPECT_EQ(alarms[1].RingSeconds, 1);
    EXPECT_EQ(alarms[1].VolumeLevel, 2);
    EXPECT_EQ(alarms[2].Text, QStringLiteral("weekdays, old date"));
}

TEST_F(AlarmListFileTest, RestoresLineBreaksFromTheMarker) {
    QStringList lines = {"1,1899/12/30 00:00:00.000,0,0,\"上＜ネモリアが改行コードを置き換えました＞下\""};
    EXPECT_EQ(ReadStoredAlarms(lines, 0)[0].Text, QStringLiteral("上\r\n下"));
}

// Numbers must match as a whole field: a NUL with more text behind it, a leading space, a trailing
// letter and full-width digits are each refused. Well-formed numbers are also refused when out of
// range, such as kind 0 or level 11.
TEST_F(AlarmListFileTest, UnreadableLinesNameTheLineAndWhatIsWrong) {
    // Some texts hold a NUL: string views keep every byte of their literal.
    const std::pair<std::string_view, const char*> cases[] = {
        {"", "項目"},
        {"1,1899/12/30 07:30:00.000,15,5", "項目"},
        {"x,1899/12/30 07:30:00.000,15,5,\"a\"", "種類「x」"},
        {"0,1899/12/30 07:30:00.000,15,5,\"a\"", "種類「0」"},
        {"1,yesterday,15,5,\"a\"", "yesterday"},
        {"1,1899/12/30 07:30:00.000,long,5,\"a\"", "鳴動時間「long」"},
        {"1,1899/12/30 07:30:00.000,15,11,\"a\"", "音量レベル「11」"},
        {"1\0xyz,1899/12/30 07:30:00.000,15,5,\"a\""sv, "種類"},
        {" 1,1899/12/30 07:30:00.000,15,5,\"a\"", "種類"},
        {"1,1899/12/30 07:30:00.000,15\0zz,5,\"a\""sv, "鳴動時間"},
        {"1,1899/12/30 07:30:00.000,15,5x,\"a\"", "音量レベル「5x」"},
        {"1,1899/12/30 07:30:00.000,１５,5,\"a\"", "鳴動時間「１５」"},
        // Only the four ringing times the main window offers.
        {"1,1899/12/30 07:30:00.000,-1,5,\"a\"", "鳴動時間「-1」"},
        {"1,1899/12/30 07:30:00.000,2147483647,5,\"a\"", "鳴動時間「2147483647」"},
        {"1,1899/12/30 07:30:00.000,30,5,\"a\"", "鳴動時間「30」"},
    };
    for (const auto& [bad, what] : cases) {
        QStringList lines = {"1,1899/12/30 07:30:00.000,15,5,\"good\"",
                             QString::fromUtf8(bad.data(), qsizetype(bad.size()))};
        // A failed read must leave the list as it was, or a later save could lose alarms that the
        // user still has.
        const QStringList before = lines;
        try {
            ReadStoredAlarms(lines, 0);
            // ADD_FAILURE records the miss without leaving the test, so the remaining cases still
            // run.
            ADD_FAILURE() << "accepted: " << bad.data();
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("alarm_notification_list.dat"))) << e.what();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("2行目"))) << e.what();
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(what))) << e.what();
        }
        EXPECT_EQ(lines, before);
    }
}

TEST_F(AlarmListFileTest, AnExpiredOnDateLineIsDroppedWithoutReadingItsOtherFields) {
    // Kind and time are enough to decide that an alarm has expired. The lines with unreadable or
    // missing fields after them must therefore be dropped quietly, not reported as damaged.
    QStringList lines = {"3,2020/01/01 00:00:00.000,x,y,\"z\"", "3,2020/01/01 00:00:00.000",
                         "3,2020/01/01 00:00:00.000,15"};
    EXPECT_TRUE(ReadStoredAlarms(lines, At(2026, 1, 1, 0, 0)).empty());
    EXPECT_TRUE(lines.isEmpty());
    // The same short line is damaged while its minute has not passed yet.
    QStringList pending = {"3,2030/01/01 00:00:00.000"};
    EXPECT_THROW(ReadStoredAlarms(pending, At(2026, 1, 1, 0, 0)), Exception);
}

// Values before 1899/12/30 are negative, and their time of day is the absolute value of the
// fraction. 1899/12/29 07:30 is -1.3125; counting its fraction up from the day below would give
// 16:30 instead of 07:30.
TEST_F(AlarmListFileTest, RepeatingAlarmsKeepADatePartBefore1899) {
    QStringList lines = {"1,1899/12/29 07:30:00.000,0,0,\"\"", "2,1800/01/01 08:45:00.000,0,0,\"\""};
    const std::vector<StoredAlarm> alarms = ReadStoredAlarms(lines, At(2026, 1, 1, 0, 0));
    ASSERT_EQ(alarms.size(), 2u);
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:mm"), alarms[0].AlarmTime), QStringLiteral("07:30"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:mm"), alarms[1].AlarmTime), QStringLiteral("08:45"));
}

// A plus sign and a leading zero are accepted, and the checks apply to the value: "+15" is the
// permitted ringing time 15, and "05" is level 5.
TEST_F(AlarmListFileTest, SignedIntegersAreIntegers) {
    QStringList lines = {"+1,1899/12/30 07:30:00.000,+15,05,\"a\""};
    const std::vector<StoredAlarm> alarms = ReadStoredAlarms(lines, 0);
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_EQ(alarms[0].Kind, akDaily);
    EXPECT_EQ(alarms[0].RingSeconds, 15);
    EXPECT_EQ(alarms[0].VolumeLevel, 5);
}

TEST_F(AlarmListFileTest, AListLargerThanAnyRealUseIsRefusedUnreadAndKept) {
    const QString path = ProgramPath("work/alarm_notification_list.dat");
    // A file of exactly the limit must load, and one byte more must be refused.
    for (const qint64 size : {kMaxAlarmListBytes, kMaxAlarmListBytes + 1}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(file.resize(size)); // a sparse file of NULs: one line, never read when too large
        file.close();
        QStringList lines;
        try {
            LoadAlarmList(lines);
            // Getting here means nothing was thrown, which is right only for the size at the
            // limit. The handler below expects the opposite, so together they fix the boundary
            // from both sides.
            EXPECT_EQ(size, kMaxAlarmListBytes);
        } catch (const Exception& e) {
            EXPECT_GT(size, kMaxAlarmListBytes);
            EXPECT_TRUE(e.Message().contains(QStringLiteral("alarm_notification_list.dat")));
            // The message must give the actual size of the file.
            EXPECT_TRUE(e.Message().contains(QString::number(size))) << e.what();
        }
        // Neither loading nor refusing may change the user's file.
        EXPECT_EQ(QFileInfo(path).size(), size);
    }
}

TEST_F(AlarmListFileTest, MoreAlarmsThanAnyRealUseAreRefusedBeforeAnyIsMade) {
    const QByteArray line = "1,1899/12/30 07:30:00.000,0,0,\"\"\r\n";
    for (const qsizetype count : {kMaxStoredAlarms, kMaxStoredAlarms + 1}) {
        const QByteArray file = line.repeated(count);
        WriteFile("work/alarm_notification_list.dat", file);
        QStringList lines;
        if (count > kMaxStoredAlarms) {
            EXPECT_THROW(LoadAlarmList(lines), Exception);
            // After a refusal the caller must not be left with part of the list.
            EXPECT_TRUE(lines.isEmpty());
        } else {
            LoadAlarmList(lines);
            EXPECT_EQ(lines.size(), count);
        }
        EXPECT_EQ(ReadFile("work/alarm_notification_list.dat"), file);
    }
}
