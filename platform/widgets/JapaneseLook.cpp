/*
 * Sets the default locale, Qt's translations and the font for the whole application.
 */
#include "platform/widgets/JapaneseLook.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void InstallJapaneseLook(QApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* translator = new QTranslator(&app);
    // Looks for qtbase_ja in Qt's translations folder; if it does not load, no translator is
    // installed here.
    if (translator->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    // Tried in this order when メイリオ itself is not found.
    QFont::insertSubstitutions(QStringLiteral("メイリオ"),
                               {QStringLiteral("Meiryo"), QStringLiteral("Noto Sans CJK JP")});
    QFont font(QStringLiteral("メイリオ"));
    font.setPixelSize(12);
    QApplication::setFont(font);
}
