/*
 * Keeps the relative paths of the work folder in one place; they resolve correctly only while the
 * current directory is the program's folder.
 */
#pragma once

#include <QString>

// The program's data files, relative to the program's folder (the working directory).
namespace WorkFiles {

inline QString AlarmList() {
    return QStringLiteral("work/alarm_notification_list.dat");
}
inline QString LogonFlag() {
    return QStringLiteral("work/startup.dat");
}
// Must stay directly inside WorkFolder: LogonShortcutText joins only its file name to the absolute
// work folder.
inline QString LogonStarter() {
    return QStringLiteral("work/startup");
}
inline QString WorkFolder() {
    return QStringLiteral("work");
}
inline QString SoundPack() {
    return QStringLiteral("work/alarm_sound.dat");
}
// This copy and SoundPackFolder are temporary: SetupSounds deletes both, so nothing lasting may be
// kept there.
inline QString SoundPackCopy() {
    return QStringLiteral("work/alarm_sound.zip");
}
inline QString SoundPackFolder() {
    return QStringLiteral("work/alarm_sound");
}
inline QString UserManual() {
    return QStringLiteral("work/user_manual.pdf");
}
inline QString Links() {
    return QStringLiteral("work/url.dat");
}

} // namespace WorkFiles
