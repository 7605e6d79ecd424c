/*
 * Builds a ZIP file from in-memory entries through libzip, so that a test can choose names,
 * contents, compression and link entries freely. libzip does the writing in zip_close, so its
 * result decides what WriteZip returns.
 */
#include "support/ZipBuilder.h"

#include <QFile>
#include <sys/stat.h>
#include <zip.h>

bool WriteZip(const QString& path, const std::vector<ZipEntry>& entries) {
    QFile::remove(path);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const ZipEntry& e : entries) {
        // libzip keeps the buffer until zip_close, so copy it into memory it frees itself.
        void* copy = malloc(size_t(std::max<qsizetype>(e.Bytes.size(), 1)));
        memcpy(copy, e.Bytes.constData(), size_t(e.Bytes.size()));
        zip_source_t* source = zip_source_buffer(archive, copy, zip_uint64_t(e.Bytes.size()), 1);
        const zip_int64_t index = zip_file_add(archive, e.Name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0)
            return false;
        zip_set_file_compression(archive, zip_uint64_t(index), e.Deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        // Unix keeps a file's mode in the upper 16 bits of the external attributes. With S_IFLNK
        // there the entry counts as a link, and its bytes are the link's target.
        if (e.SymbolicLink)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    return zip_close(archive) == 0;
}
