// The per-user installer behind `make install` and `make uninstall`:
//   nemoria_install install <built program folder>
//   nemoria_install uninstall [--purge]
#include "installer/UserInstall.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// Converts to the locale's 8-bit encoding because printf takes bytes, not UTF-16.
void Say(const QString& text) {
    std::printf("%s\n", text.toLocal8Bit().constData());
}

// Returns 2, so a caller can tell a wrong command line from a failed run, which returns 1.
int Usage() {
    std::fprintf(stderr, "usage: nemoria_install install <program folder> | uninstall [--purge]\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Drops the program's own name, so arguments[0] is the command.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const UserInstall::Paths paths = UserInstall::InstalledPaths();
    try {
        if (arguments.size() == 2 && arguments[0] == u"install") {
            UserInstall::Install(arguments[1], QStringLiteral(NEMORIA_ICON));
            Say(QStringLiteral("インストールしました: %1").arg(paths.ProgramFolder));
            Say(QStringLiteral("ランチャー: %1").arg(paths.Launcher));
            Say(QStringLiteral("アプリケーションメニューの「ネモリア」から起動できます。"));
            return 0;
        }
        // Any other word after uninstall, such as a mistyped "--Purge", falls through to Usage,
        // and nothing is removed.
        if (!arguments.isEmpty() && arguments[0] == u"uninstall" &&
            (arguments.size() == 1 || (arguments.size() == 2 && arguments[1] == u"--purge"))) {
            const bool purge = arguments.size() == 2;
            UserInstall::Uninstall(purge);
            Say(QStringLiteral("アンインストールしました。"));
            // Uninstall removes folders only when they are empty, so a program folder that still
            // exists has something left in it worth telling the user about.
            if (!purge && QFileInfo::exists(paths.ProgramFolder))
                Say(QStringLiteral("アラームなどのデータは %1 に残しました（すべて削除するには make uninstall "
                                   "PURGE=1）。")
                        .arg(paths.ProgramFolder));
            return 0;
        }
        return Usage();
    } catch (const Exception& e) {
        // Errors go to stderr with the program's name in front, apart from the progress text on
        // stdout.
        std::fprintf(stderr, "nemoria_install: %s\n", e.Message().toLocal8Bit().constData());
        return 1;
    }
}
