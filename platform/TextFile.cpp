#include "platform/TextFile.h"

#include "platform/AtomicFile.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// CR, LF and CR LF each end a line; a final line break adds no empty line.
template <typename Text> QList<Text> SplitAtLineBreaks(const Text& text) {
    QList<Text> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines << text.mid(start, i - start);
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

QList<QByteArray> SplitLines(const QByteArray& bytes) {
    return SplitAtLineBreaks(bytes);
}

} // namespace

QStringList SplitTextLines(const QString& text) {
    return SplitAtLineBreaks(text);
}

QStringList DecodeTextLines(QByteArray bytes, const QString& path) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Line breaks are ASCII and never part of a longer UTF-8 sequence, so the bytes split into lines
    // first and each line is decoded strictly: a byte that is no UTF-8 is an error, never a U+FFFD that
    // a later rewrite would store in place of the user's bytes.
    QStringList lines;
    for (const QByteArray& line : SplitLines(bytes)) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        lines << decoder.decode(line);
        if (decoder.hasError())
            throw Exception(
                QStringLiteral(
                    "ファイル「%1」の%2行目を読み込めません。\nUTF-8の文字として正しくないバイトがあります。")
                    .arg(path)
                    .arg(lines.size()));
    }
    return lines;
}

namespace {

QByteArray ReadFilePrefix(const QString& path, qint64 maxBytes) {
    RequireRegularFile(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("ファイル「%1」を読み込めません。（%2）").arg(path, file.errorString()));
    const QByteArray bytes = maxBytes < 0 ? file.readAll() : file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("ファイル「%1」を読み込めません。（%2）").arg(path, file.errorString()));
    return bytes;
}

QByteArray ReadWholeFile(const QString& path) {
    return ReadFilePrefix(path, -1);
}

} // namespace

QStringList ReadTextFileLines(const QString& path) {
    return DecodeTextLines(ReadWholeFile(path), path);
}

std::optional<QString> ReadFirstTextLine(const QString& path, qint64 maxBytes) {
    // One byte more than allowed tells a prefix that ends the file from one that does not.
    const QByteArray prefix = ReadFilePrefix(path, maxBytes + 1);
    qsizetype end = 0;
    while (end < prefix.size() && prefix[end] != '\r' && prefix[end] != '\n')
        ++end;
    if (end > maxBytes)
        return std::nullopt;
    return DecodeTextLines(prefix.left(end), path).value(0);
}

QStringList ReadTextFileLinesAnyEncoding(const QString& path, qint64 maxBytes) {
    const QByteArray bytes = ReadFilePrefix(path, maxBytes + 1);
    if (bytes.size() > maxBytes)
        throw Exception(
            QStringLiteral("ファイル「%1」は大きすぎるため読み込めません（上限%2バイト）。").arg(path).arg(maxBytes));
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes);
    if (!encoding || *encoding == QStringConverter::Utf8)
        return DecodeTextLines(bytes, path);
    QStringDecoder decoder(*encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return SplitTextLines(text);
}

void WriteTextFileLines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    WriteFileAtomically(path, bytes);
}

void RemoveLeftoverTemporaryFiles(const QString& path) {
    RemoveAtomicLeftover(QFile::encodeName(path).constData());
}

namespace {

// The one replacement of a file's content, with the mode given (-1: the replaced file's, or the umask's).
void ReplaceOrThrow(const QString& path, const QByteArray& bytes, int mode) {
    if (const int error = ReplaceFileAtomically(QFile::encodeName(path).constData(), bytes.constData(),
                                                std::size_t(bytes.size()), mode);
        error != 0)
        throw Exception(QStringLiteral("ファイル「%1」に書き込めません。（%2）").arg(path, SystemErrorText(error)));
}

} // namespace

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    ReplaceOrThrow(path, bytes, -1);
}

void CopyFileAtomically(const QString& source, const QString& target) {
    const QByteArray bytes = ReadWholeFile(source);
    struct stat status {};
    if (stat(QFile::encodeName(source).constData(), &status) != 0)
        throw Exception(QStringLiteral("ファイル「%1」を読み込めません。（%2）").arg(source, SystemErrorText(errno)));
    ReplaceOrThrow(target, bytes, int(status.st_mode & 07777));
}

void RequireRegularFile(const QString& path) {
    const QFileInfo file(path);
    if (file.exists() && !file.isFile())
        throw Exception(QStringLiteral("ファイル「%1」を読み込めません。（通常のファイルではありません）").arg(path));
}

// The reasons a user meets, in the program's language; the system's own text follows as a detail
// (the system speaks the user's locale, which is often not Japanese).
QString SystemErrorText(int error) {
    static const QHash<int, QString> kReasons = {
        {EACCES, QStringLiteral("アクセスが許可されていません")},
        {EPERM, QStringLiteral("操作が許可されていません")},
        {EROFS, QStringLiteral("読み取り専用のファイルシステムです")},
        {ENOSPC, QStringLiteral("ディスクに空きがありません")},
        {EDQUOT, QStringLiteral("ディスクの使用量の上限に達しました")},
        {EFBIG, QStringLiteral("ファイルが大きすぎます")},
        {ENOENT, QStringLiteral("ファイルまたはフォルダーがありません")},
        {ENOTDIR, QStringLiteral("フォルダーではありません")},
        {EISDIR, QStringLiteral("フォルダーです")},
        {EIO, QStringLiteral("入出力エラーが発生しました")},
        {EBUSY, QStringLiteral("使用中です")},
        {ENAMETOOLONG, QStringLiteral("名前が長すぎます")},
        {ELOOP, QStringLiteral("シンボリックリンクが多すぎます")},
        {EMFILE, QStringLiteral("開いているファイルが多すぎます")},
        {ENFILE, QStringLiteral("開いているファイルが多すぎます")},
        {ENOMEM, QStringLiteral("メモリーが足りません")},
        {EXDEV, QStringLiteral("別のファイルシステムへは移動できません")},
        {ETXTBSY, QStringLiteral("実行中のファイルです")},
    };
    const QString system = QString::fromLocal8Bit(std::strerror(error));
    const QString reason = kReasons.value(error);
    return reason.isEmpty() ? system : QStringLiteral("%1：%2").arg(reason, system);
}
