// Renders the user manual from its Markdown source to a PDF with Qt's own writer: a table of
// contents from the headings, the Japanese font the windows use, the screenshots beside the source.
//   make_manual <manual.md> <user_manual.pdf>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

namespace {

// A list of the chapter and section headings, inserted after the title.
QString WithTableOfContents(const QString& markdown) {
    static const QRegularExpression heading(QStringLiteral("^(##|###) (.+)$"));
    QString contents = QStringLiteral("## 目次\n\n");
    bool inCode = false;
    for (const QString& line : markdown.split(u'\n')) {
        if (line.startsWith(QStringLiteral("```")))
            inCode = !inCode;
        const QRegularExpressionMatch match = heading.match(line);
        if (inCode || !match.hasMatch())
            continue;
        contents += (match.captured(1).size() == 3 ? QStringLiteral("    - ") : QStringLiteral("- ")) +
                    match.captured(2) + u'\n';
    }
    const qsizetype firstChapter = markdown.indexOf(QStringLiteral("\n## "));
    return firstChapter < 0 ? markdown
                            : markdown.left(firstChapter + 1) + contents + u'\n' + markdown.mid(firstChapter + 1);
}

// Loads every picture now (printing works on a copy that cannot find them by their relative names)
// and narrows the wide ones to the width of the page's text.
void PreparePictures(QTextDocument& document, qreal maxWidth) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            QTextImageFormat picture = fragment.fragment().charFormat().toImageFormat();
            if (!picture.isValid())
                continue;
            const QImage image = document.resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QImage>();
            document.addResource(QTextDocument::ImageResource, QUrl(picture.name()), image);
            if (image.isNull() || image.width() <= maxWidth)
                continue;
            picture.setWidth(maxWidth);
            picture.setHeight(maxWidth * image.height() / image.width());
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.fragment().position());
            cursor.setPosition(fragment.fragment().position() + fragment.fragment().length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(picture);
        }
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_manual <manual.md> <user_manual.pdf>\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_manual: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument document;
    document.setBaseUrl(QUrl::fromLocalFile(QFileInfo(source).absolutePath() + u'/'));
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    document.setMarkdown(WithTableOfContents(QString::fromUtf8(source.readAll())));
    // The screenshots are of 96-dpi windows; the widest may take 560 of them, about 15 cm.
    PreparePictures(document, 560);

    QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
    writer.setTitle(QStringLiteral("ネモリア ユーザマニュアル"));
    writer.setCreator(QStringLiteral("ネモリア"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                     QPageLayout::Millimeter));
    document.print(&writer);
    return QFileInfo(QString::fromLocal8Bit(argv[2])).size() > 0 ? 0 : 1;
}
