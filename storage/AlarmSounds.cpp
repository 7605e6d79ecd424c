#include "storage/AlarmSounds.h"

#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "platform/WavImage.h"
#include "storage/SoundPack.h"
#include "storage/WorkFiles.h"

#include <QFile>

namespace {

QString LevelFileName(int level) {
    return QStringLiteral("alarm_sound_level%1.wav").arg(level);
}

QStringList LevelFileNames() {
    QStringList names;
    for (int level = 0; level < kVolumeLevels; ++level)
        names << LevelFileName(level);
    return names;
}

void RemoveTemporaryItems() {
    QFile::remove(WorkFiles::SoundPackCopy());
    RemoveWithoutFollowing(WorkFiles::SoundPackFolder());
}

void UseBuiltInSounds(AlarmSounds& sounds) {
    sounds.UseBuiltInSounds = true;
    for (int level = 0; level < kVolumeLevels; ++level)
        sounds.Sources[level] = {QStringLiteral("ALARM_SOUND_LEVEL%1").arg(level), nullptr};
}

void CopyPack() {
    RequireRegularFile(WorkFiles::SoundPack());
    QFile::remove(WorkFiles::SoundPackCopy());
    QFile pack(WorkFiles::SoundPack());
    if (!pack.copy(WorkFiles::SoundPackCopy()))
        throw Exception(QStringLiteral("サウンドパック「%1」をコピーできません。（%2）")
                            .arg(WorkFiles::SoundPack(), pack.errorString()));
}

// A leftover of an interrupted start may be a file, a folder with stale sounds, or a link into the
// user's files; none of it may take part, and a link must never be followed.
void ClearUnpackFolder() {
    if (!RemoveWithoutFollowing(WorkFiles::SoundPackFolder()))
        throw Exception(QStringLiteral("前回の一時フォルダ「%1」を削除できません。").arg(WorkFiles::SoundPackFolder()));
}

void ReadLevels(AlarmSounds& sounds) {
    for (int level = 0; level < kVolumeLevels; ++level) {
        QFile file(WorkFiles::SoundPackFolder() + u'/' + LevelFileName(level));
        if (!file.open(QIODevice::ReadOnly))
            RaiseFatalStartupError();
        sounds.Images[level] = file.readAll();
        sounds.Sources[level] = {QString(), &sounds.Images[level]};
        // A sound the channel cannot play would ring silently at the alarm: say so now instead.
        const std::optional<WavImage> wav = ParseWavImage(sounds.Images[level]);
        if (!wav || wav->SampleBytes == 0)
            throw Exception(
                QStringLiteral("サウンドパック「%1」の「%2」は再生できるWAVファイルではありません。\n"
                               "PCM（8・16・24・32ビット）または32ビット浮動小数点のWAVファイルにしてください。")
                    .arg(WorkFiles::SoundPack(), LevelFileName(level)));
    }
}

} // namespace

void SetupSounds(AlarmSounds& sounds) {
    if (!QFile::exists(WorkFiles::SoundPack())) {
        UseBuiltInSounds(sounds);
        return;
    }
    sounds.UseBuiltInSounds = false;
    ClearUnpackFolder();
    // The temporary copy and folder never outlive this step, whatever goes wrong.
    try {
        CopyPack();
        UnpackSoundPack(WorkFiles::SoundPackCopy(), WorkFiles::SoundPack(), WorkFiles::SoundPackFolder(),
                        LevelFileNames());
        if (!QFile::remove(WorkFiles::SoundPackCopy()))
            throw Exception(QStringLiteral("一時ファイル「%1」を削除できません。").arg(WorkFiles::SoundPackCopy()));
        ReadLevels(sounds);
    } catch (...) {
        RemoveTemporaryItems();
        throw;
    }
    RemoveTemporaryItems();
}
