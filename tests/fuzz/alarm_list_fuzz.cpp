// The alarm list file as the start reads it: bytes into lines, lines into fields, stored alarms out of
// them; and every alarm read must come back unchanged from the line FormatAlarmLine writes for it.
#include "platform/DelimitedText.h"
#include "platform/Exception.h"
#include "platform/TextFile.h"
#include "storage/AlarmLine.h"
#include "storage/AlarmListFile.h"

#include <cstdint>

namespace {

bool Same(const StoredAlarm& a, const StoredAlarm& b) {
    return a.Kind == b.Kind && DateTimeMs(a.AlarmTime) == DateTimeMs(b.AlarmTime) && a.RingSeconds == b.RingSeconds &&
           a.VolumeLevel == b.VolumeLevel && a.Text == b.Text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QStringList lines;
    try {
        lines =
            DecodeTextLines(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), QStringLiteral("fuzz"));
    } catch (const Exception&) {
        return 0;
    }
    for (const QString& line : lines)
        SplitDelimitedText(line);
    const TDateTime cutOff = EncodeDate(2026, 12, 16) + EncodeTime(10, 20, 0, 0);
    std::vector<StoredAlarm> alarms;
    try {
        alarms = ReadStoredAlarms(lines, cutOff);
    } catch (const Exception&) {
        return 0;
    }
    for (const StoredAlarm& alarm : alarms) {
        QStringList written = {
            FormatAlarmLine(alarm.Kind, alarm.AlarmTime, alarm.RingSeconds, alarm.VolumeLevel, alarm.Text)};
        const std::vector<StoredAlarm> again = ReadStoredAlarms(written, cutOff);
        if (again.size() != 1 || !Same(again[0], alarm))
            __builtin_trap();
    }
    return 0;
}
