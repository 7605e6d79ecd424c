#include "storage/AlarmSounds.h"

#include "platform/Exception.h"
#include "storage/SoundPack.h"
#include "storage/WorkFiles.h"

#include <QDir>
#include <QFile>

namespace {

void RemoveTemporaryItems() {
    QFile::remove(WorkFiles::SoundPackCopy());
    QDir(WorkFiles::SoundPackFolder()).removeRecursively();
}

void UseBuiltInSounds(AlarmSounds& sounds) {
    sounds.UseBuiltInSounds = true;
    for (int level = 0; level < kVolumeLevels; ++level)
        sounds.Sources[level] = {QStringLiteral("ALARM_SOUND_LEVEL%1").arg(level), nullptr};
}

void CopyPack() {
    QFile::remove(WorkFiles::SoundPackCopy());
    QFile pack(WorkFiles::SoundPack());
    if (!pack.copy(WorkFiles::SoundPackCopy()))
        throw Exception(QStringLiteral("サウンドパック「%1」をコピーできません。（%2）")
                            .arg(WorkFiles::SoundPack(), pack.errorString()));
}

void ReadLevels(AlarmSounds& sounds) {
    for (int level = 0; level < kVolumeLevels; ++level) {
        QFile file(QStringLiteral("%1/alarm_sound_level%2.wav").arg(WorkFiles::SoundPackFolder()).arg(level));
        if (!file.open(QIODevice::ReadOnly))
            RaiseFatalStartupError();
        sounds.Images[level] = file.readAll();
        sounds.Sources[level] = {QString(), &sounds.Images[level]};
    }
}

} // namespace

void SetupSounds(AlarmSounds& sounds) {
    if (!QFile::exists(WorkFiles::SoundPack())) {
        UseBuiltInSounds(sounds);
        return;
    }
    sounds.UseBuiltInSounds = false;
    // The temporary copy and folder never outlive this step, whatever goes wrong.
    try {
        CopyPack();
        UnpackSoundPack(WorkFiles::SoundPackCopy(), WorkFiles::SoundPackFolder());
        if (!QFile::remove(WorkFiles::SoundPackCopy()))
            throw Exception(QStringLiteral("一時ファイル「%1」を削除できません。").arg(WorkFiles::SoundPackCopy()));
        ReadLevels(sounds);
    } catch (...) {
        RemoveTemporaryItems();
        throw;
    }
    RemoveTemporaryItems();
}
