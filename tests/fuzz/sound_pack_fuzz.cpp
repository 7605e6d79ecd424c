/*
 * Writes arbitrary bytes as a zip file into a fresh temporary folder, lets UnpackSoundPack extract
 * it and traps if anything turns up outside the extraction folder. An Exception is a valid
 * refusal, and the folders are checked after it too.
 */
#include "platform/Exception.h"
#include "storage/SoundPack.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QTemporaryDir root;
    const QString zip = root.filePath(QStringLiteral("pack.zip"));
    const QString folder = root.filePath(QStringLiteral("inside/alarm_sound"));
    QFile file(zip);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        return 0;
    // Closed first, so that buffered bytes are on disk when the unpacker opens the file by name.
    file.close();
    QStringList levels;
    for (int level = 0; level <= 10; ++level)
        levels << QStringLiteral("alarm_sound_level%1.wav").arg(level);
    // Only the parent is made here. Afterwards it may hold alarm_sound alone, and the root just
    // pack.zip and inside.
    QDir().mkpath(root.filePath(QStringLiteral("inside")));
    try {
        UnpackSoundPack(zip, QStringLiteral("pack"), folder, levels);
    } catch (const Exception&) {
    }
    // Nothing may appear beside the extraction folder.
    if (QDir(root.filePath(QStringLiteral("inside")))
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                .size() > 1 ||
        QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() > 2)
        __builtin_trap();
    return 0;
}
