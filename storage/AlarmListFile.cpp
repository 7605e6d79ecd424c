#include "storage/AlarmListFile.h"

#include "platform/Exception.h"
#include "platform/Integer.h"
#include "platform/TextFile.h"
#include "storage/AlarmLine.h"
#include "storage/WorkFiles.h"

#include <QFileInfo>

namespace {

constexpr int kFieldCount = 5;
constexpr int kMaxVolumeLevel = 10;

[[noreturn]] void ThrowUnreadable(qsizetype lineIndex, const QString& what) {
    throw Exception(QStringLiteral("アラーム通知リスト「%1」の%2行目を読み込めません。\n%3")
                        .arg(WorkFiles::AlarmList())
                        .arg(lineIndex + 1)
                        .arg(what));
}

// A whole field of an optional sign and ASCII digits, nothing else (no NUL, no spaces, no junk).
int ReadInteger(const QString& field, qsizetype lineIndex, const QString& name) {
    const std::optional<int> value = ParseInteger(field);
    if (!value)
        ThrowUnreadable(lineIndex, QStringLiteral("%1「%2」が整数ではありません。").arg(name, field));
    return *value;
}

[[noreturn]] void ThrowTooFewFields(const QStringList& fields, qsizetype lineIndex) {
    ThrowUnreadable(lineIndex, QStringLiteral("項目が%1つしかありません（5つ必要です）。").arg(fields.size()));
}

// Kind and alarm time: all that is read of an expired on-date line, whatever follows them.
StoredAlarm ReadKindAndTime(const QStringList& fields, qsizetype lineIndex) {
    if (fields.size() < 2)
        ThrowTooFewFields(fields, lineIndex);
    StoredAlarm alarm;
    alarm.Kind = ReadInteger(fields[0], lineIndex, QStringLiteral("種類"));
    // Only daily, weekday and on-date alarms are ever written; anything else was edited by hand.
    if (!IsStoredKind(alarm.Kind))
        ThrowUnreadable(lineIndex,
                        QStringLiteral("種類「%1」は保存されるアラームの種類（1～3）ではありません。").arg(fields[0]));
    try {
        alarm.AlarmTime = StrToDateTime(fields[1]);
    } catch (const Exception& e) {
        ThrowUnreadable(lineIndex, QStringLiteral("通知時刻：%1").arg(e.Message()));
    }
    return alarm;
}

void ReadRingingAndText(StoredAlarm& alarm, const QStringList& fields, qsizetype lineIndex) {
    if (fields.size() < kFieldCount)
        ThrowTooFewFields(fields, lineIndex);
    alarm.RingSeconds = ReadInteger(fields[2], lineIndex, QStringLiteral("鳴動時間"));
    // The ringing time is one of the four the main window offers; any other was edited by hand (a
    // huge one would pop up already ended, a negative one never ring).
    if (alarm.RingSeconds != 0 && alarm.RingSeconds != 1 && alarm.RingSeconds != 15 && alarm.RingSeconds != 60)
        ThrowUnreadable(lineIndex,
                        QStringLiteral("鳴動時間「%1」が0、1、15、60秒のどれでもありません。").arg(fields[2]));
    alarm.VolumeLevel = ReadInteger(fields[3], lineIndex, QStringLiteral("音量レベル"));
    // The level picks one of the eleven sounds; there is no sound outside them.
    if (alarm.VolumeLevel < 0 || alarm.VolumeLevel > kMaxVolumeLevel)
        ThrowUnreadable(lineIndex, QStringLiteral("音量レベル「%1」が0から10の範囲にありません。").arg(fields[3]));
    alarm.Text = fields[4];
    alarm.Text.replace(QString::fromUtf16(kLineBreakMarker), QStringLiteral("\r\n"));
}

} // namespace

void LoadAlarmList(QStringList& alarmLines) {
    // Refused before it is read: a list no real use reaches would only take the machine's memory.
    const qint64 size = QFileInfo(WorkFiles::AlarmList()).size();
    if (size > kMaxAlarmListBytes)
        throw Exception(
            QStringLiteral("アラーム通知リスト「%1」は大きすぎるため読み込めません（%2バイト、上限%3バイト）。")
                .arg(WorkFiles::AlarmList())
                .arg(size)
                .arg(kMaxAlarmListBytes));
    QStringList lines = ReadTextFileLines(WorkFiles::AlarmList());
    // Every line becomes a window and a list row at start-up: a count no real use reaches is refused
    // before any of them is made.
    if (lines.size() > kMaxStoredAlarms)
        throw Exception(
            QStringLiteral("アラーム通知リスト「%1」のアラームが多すぎるため読み込めません（%2件、上限%3件）。")
                .arg(WorkFiles::AlarmList())
                .arg(lines.size())
                .arg(kMaxStoredAlarms));
    alarmLines = std::move(lines);
}

void SaveAlarmList(const QStringList& alarmLines) {
    WriteTextFileLines(WorkFiles::AlarmList(), alarmLines);
}

std::vector<StoredAlarm> ReadStoredAlarms(QStringList& alarmLines, TDateTime cutOff) {
    const QStringList snapshot = alarmLines;
    QStringList kept;
    std::vector<StoredAlarm> alarms;
    for (qsizetype i = 0; i < snapshot.size(); ++i) {
        const QStringList fields = ParseAlarmLine(snapshot[i]);
        StoredAlarm alarm = ReadKindAndTime(fields, i);
        if (alarm.Kind == akOnDate && alarm.AlarmTime < cutOff)
            continue;
        ReadRingingAndText(alarm, fields, i);
        kept << snapshot[i];
        alarms.push_back(std::move(alarm));
    }
    alarmLines = kept;
    return alarms;
}
