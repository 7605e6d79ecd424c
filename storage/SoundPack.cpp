#include "storage/SoundPack.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

#include <memory>
#include <sys/stat.h>

namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

[[noreturn]] void Refuse(const QString& zipPath, const QString& entry, const QString& why) {
    throw Exception(QStringLiteral("サウンドパック「%1」の「%2」を展開できません。\n%3").arg(zipPath, entry, why));
}

// The entry's place below the folder, or an empty text when its name would lead anywhere else.
QString SafeTarget(const QString& folder, const QString& name) {
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return {};
    for (const QString& part : name.split(u'/'))
        if (part == u"..")
            return {};
    return QDir(folder).filePath(name);
}

bool IsSymbolicLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

} // namespace

void UnpackSoundPack(const QString& zipPath, const QString& folder) {
    int error = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error));
    if (!archive) {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        const QString why = QString::fromLocal8Bit(zip_error_strerror(&details));
        zip_error_fini(&details);
        throw Exception(QStringLiteral("サウンドパック「%1」を開けません。\n%2").arg(zipPath, why));
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count > kMaxPackEntries)
        Refuse(zipPath, QString(), QStringLiteral("項目が多すぎます（%1個）。").arg(count));
    QDir().mkpath(folder);
    qint64 total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.get(), i, 0, &st) != 0)
            Refuse(zipPath, QString::number(i), QString::fromLocal8Bit(zip_strerror(archive.get())));
        const QString name = QString::fromUtf8(st.name);
        const QString target = SafeTarget(folder, name);
        if (target.isEmpty())
            Refuse(zipPath, name, QStringLiteral("フォルダの外を指す名前です。"));
        if (IsSymbolicLink(archive.get(), i))
            Refuse(zipPath, name, QStringLiteral("シンボリックリンクは展開しません。"));
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            Refuse(zipPath, name, QStringLiteral("暗号化された項目は展開しません。"));
        if (name.endsWith(u'/')) {
            QDir().mkpath(target);
            continue;
        }
        QDir().mkpath(QFileInfo(target).path());
        std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive.get(), i, 0));
        QFile out(target);
        if (!entry || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            Refuse(zipPath, name, entry ? out.errorString() : QString::fromLocal8Bit(zip_strerror(archive.get())));
        // Read to the end: libzip checks the CRC only there. The sizes in the archive are not trusted.
        char buffer[64 * 1024];
        qint64 written = 0;
        for (zip_int64_t got; (got = zip_fread(entry.get(), buffer, sizeof buffer)) != 0;) {
            if (got < 0)
                Refuse(zipPath, name, QString::fromLocal8Bit(zip_file_strerror(entry.get())));
            written += got;
            total += got;
            if (written > kMaxPackEntryBytes || total > kMaxPackTotalBytes)
                Refuse(zipPath, name, QStringLiteral("展開後のサイズが大きすぎます。"));
            if (out.write(buffer, got) != got)
                Refuse(zipPath, name, out.errorString());
        }
    }
}
