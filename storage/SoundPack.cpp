/*
 * Unpacks a fixed list of entries from a ZIP archive with libzip. UnpackSoundPack loads the
 * library, opens the archive, checks its entry count and creates the folder, then takes the wanted
 * names one by one: locate, inspect, and hand to ExtractEntry, which copies the bytes under size
 * limits. Each refusal is an exception from RefusePack or RefuseEntry, so the first bad entry ends
 * the unpacking. Files written by then stay in the folder, and SetupSounds removes them.
 */
#include "storage/SoundPack.h"

#include "platform/Exception.h"
#include "storage/ZipLibrary.h"

#include <QDir>
#include <QFile>

#include <memory>
#include <sys/stat.h>

namespace {

// Loaded by the first unpacking, before any other use.
const ZipLibrary& Zip() {
    return LoadZipLibrary();
}

// zip_discard closes the archive without writing anything back. The deleters can use Zip() without
// a load that might throw, because a handle exists only after the library was loaded.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { Zip().zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { Zip().zip_fclose(entry); }
};

// The reason first, then the library's finding as a detail, both in Japanese.
QString WithDetail(const QString& reason, const QString& detail) {
    return detail.isEmpty() ? reason : QStringLiteral("%1（詳細：%2）").arg(reason, detail);
}

[[noreturn]] void RefusePack(const QString& shownName, const QString& reason) {
    throw Exception(QStringLiteral("サウンドパック「%1」を展開できません。\n%2").arg(shownName, reason));
}

[[noreturn]] void RefuseEntry(const QString& shownName, const QString& entry, const QString& reason) {
    throw Exception(QStringLiteral("サウンドパック「%1」の「%2」を展開できません。\n%3").arg(shownName, entry, reason));
}

// libzip's finding in Japanese: its own texts are English. The codes a sound pack can meet are named;
// any other keeps its number, for a report.
QString ErrorText(int code) {
    switch (code) {
    case ZIP_ER_OK:
        // The empty text makes WithDetail leave out the bracketed detail.
        return QString();
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("複数のファイルに分かれたZIPには対応していません");
    case ZIP_ER_SEEK:
    case ZIP_ER_READ:
    case ZIP_ER_TELL:
        return QStringLiteral("ファイルを読み込めません");
    case ZIP_ER_CRC:
        return QStringLiteral("中身が壊れています（CRCが一致しません）");
    case ZIP_ER_NOENT:
        return QStringLiteral("ファイルがありません");
    case ZIP_ER_OPEN:
        return QStringLiteral("ファイルを開けません");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("圧縮されたデータが壊れています");
    case ZIP_ER_MEMORY:
        return QStringLiteral("メモリが足りません");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("この圧縮方式には対応していません");
    case ZIP_ER_EOF:
        return QStringLiteral("ファイルが途中で終わっています");
    case ZIP_ER_NOZIP:
        return QStringLiteral("ZIP形式のファイルではありません");
    case ZIP_ER_INCONS:
        return QStringLiteral("ZIPの中の情報が食い違っています");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("パスワードで保護されたZIPには対応していません");
    default:
        return QStringLiteral("ZIPの処理でエラーが起きました（コード%1）").arg(code);
    }
}

bool IsSymbolicLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (Zip().zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // A Unix archiver keeps the file mode in the upper 16 bits. For attributes 0xA1FF0000 the
    // shift gives 0xA1FF, and masking with S_IFMT gives 0xA000, which is S_IFLNK. Other systems
    // give these bits no such meaning, so the system is checked first.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Copies one entry into target, reading it to its end: libzip checks the CRC only there, and the
// sizes the archive claims are not trusted. total counts the bytes of every entry extracted so far.
void ExtractEntry(zip_t* archive, zip_uint64_t index, const QString& target, const QString& shownName,
                  const QString& name, qint64& total) {
    std::unique_ptr<zip_file_t, EntryCloser> entry(Zip().zip_fopen_index(archive, index, 0));
    if (!entry)
        RefuseEntry(shownName, name, WithDetail(QStringLiteral("項目を読み込めません。"), ErrorText(Zip().zip_error_code_zip(Zip().zip_get_error(archive)))));
    QFile out(target);
    // NewOnly makes the open fail if the file already exists, so nothing is overwritten, not even
    // by a name listed twice.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        RefuseEntry(shownName, name, WithDetail(QStringLiteral("ファイルを作成できません。"), out.errorString()));
    char buffer[64 * 1024];
    qint64 written = 0;
    // zip_fread returns the number of bytes read, 0 at the end of the entry and a negative value
    // on an error such as a CRC mismatch.
    for (zip_int64_t got; (got = Zip().zip_fread(entry.get(), buffer, sizeof buffer)) != 0;) {
        if (got < 0)
            RefuseEntry(shownName, name,
                        WithDetail(QStringLiteral("項目が壊れています。"), ErrorText(Zip().zip_error_code_zip(Zip().zip_file_get_error(entry.get())))));
        written += got;
        total += got;
        // Checked before the write, so no byte beyond a limit reaches the disk. Exactly the limit
        // is still accepted: four entries of 16 MiB bring total to 64 MiB and pass, and the first
        // block of a fifth is refused.
        if (written > kMaxPackEntryBytes || total > kMaxPackTotalBytes)
            RefuseEntry(shownName, name, QStringLiteral("展開後のサイズが大きすぎます。"));
        if (out.write(buffer, got) != got)
            RefuseEntry(shownName, name, WithDetail(QStringLiteral("ファイルに書き込めません。"), out.errorString()));
    }
}

} // namespace

void UnpackSoundPack(const QString& zipPath, const QString& shownName, const QString& folder,
                     const QStringList& names) {
    try {
        // Loaded here first so that a failure is reported under the pack's name; the later Zip()
        // calls return the library already loaded.
        LoadZipLibrary();
    } catch (const Exception& e) {
        RefusePack(shownName, WithDetail(QStringLiteral("ZIP形式を扱うライブラリを読み込めません。"), e.Message()));
    }
    int error = 0;
    // With no archive to ask when opening fails, libzip puts the reason into error.
    std::unique_ptr<zip_t, ArchiveCloser> archive(Zip().zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error));
    if (!archive)
        RefusePack(shownName, WithDetail(QStringLiteral("ZIP形式のファイルとして開けません。"), ErrorText(error)));
    const zip_int64_t count = Zip().zip_get_num_entries(archive.get(), 0);
    // Refused before the folder is created, so an overfull archive leaves nothing behind.
    if (count > kMaxPackEntries)
        RefusePack(shownName, QStringLiteral("項目が多すぎます（%1個、最大%2個）。").arg(count).arg(kMaxPackEntries));
    // mkdir also fails if the folder exists, so leftovers cannot mix with the new files;
    // SetupSounds clears the place beforehand.
    if (!QDir().mkdir(folder))
        RefusePack(shownName, QStringLiteral("展開先のフォルダ「%1」を作成できません。").arg(folder));
    qint64 total = 0;
    for (const QString& name : names) {
        // Without flags the whole stored name must match, including case and directory:
        // sub/alarm_sound_level0.wav is not found as alarm_sound_level0.wav.
        const zip_int64_t index = Zip().zip_name_locate(archive.get(), name.toUtf8().constData(), 0);
        if (index < 0)
            continue;
        zip_stat_t st;
        if (Zip().zip_stat_index(archive.get(), zip_uint64_t(index), 0, &st) != 0)
            RefuseEntry(shownName, name,
                        WithDetail(QStringLiteral("項目を読み込めません。"), ErrorText(Zip().zip_error_code_zip(Zip().zip_get_error(archive.get())))));
        if (IsSymbolicLink(archive.get(), zip_uint64_t(index)))
            RefuseEntry(shownName, name, QStringLiteral("シンボリックリンクは展開しません。"));
        // The encryption method means something only if libzip marks it as filled in st.valid.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            RefuseEntry(shownName, name, QStringLiteral("暗号化された項目は展開しません。"));
        ExtractEntry(archive.get(), zip_uint64_t(index), QDir(folder).filePath(name), shownName, name, total);
    }
}
