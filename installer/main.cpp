// The per-user installer behind `make install` and `make uninstall`, and the start of a system-wide
// install (the `nemoria` command of a package):
//   nemoria_install install <built program folder>     (the icon beside the installer in the build)
//   nemoria_install uninstall [--purge]
//   nemoria_install start <system program folder>   makes the user's own folder, then runs its program
//   nemoria_install launcher <command>               prints the launcher for that command
#include "installer/UserInstall.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <cstdio>
#include <unistd.h>

namespace {

// Converts to the locale's 8-bit encoding because printf takes bytes, not UTF-16.
void Say(const QString& text) {
    std::printf("%s\n", text.toLocal8Bit().constData());
}

int Usage() {
    std::fprintf(stderr,
                 "usage: nemoria_install install <program folder> | uninstall [--purge] | start <program folder>\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const UserInstall::Paths paths = UserInstall::InstalledPaths();
    try {
        if (arguments.size() == 2 && arguments[0] == u"install") {
            UserInstall::Install(arguments[1], QCoreApplication::applicationDirPath() + QStringLiteral("/nemoria.svg"));
            Say(QStringLiteral("インストールしました: %1").arg(paths.ProgramFolder));
            Say(QStringLiteral("ランチャー: %1").arg(paths.Launcher));
            Say(QStringLiteral("アプリケーションメニューの「ネモリア」から起動できます。"));
            return 0;
        }
        if (arguments.size() == 2 && arguments[0] == u"launcher") {
            std::printf("%s", UserInstall::LauncherText(arguments[1]).toUtf8().constData());
            return 0;
        }
        if (arguments.size() == 2 && arguments[0] == u"start") {
            const QByteArray program = QFile::encodeName(UserInstall::PrepareUsersProgramFolder(arguments[1]));
            char* const argv0[] = {const_cast<char*>(program.constData()), nullptr};
            execv(program.constData(), argv0);
            std::fprintf(stderr, "nemoria: %s: %s\n", program.constData(), std::strerror(errno));
            return 1;
        }
        if (!arguments.isEmpty() && arguments[0] == u"uninstall" &&
            (arguments.size() == 1 || (arguments.size() == 2 && arguments[1] == u"--purge"))) {
            const bool purge = arguments.size() == 2;
            UserInstall::Uninstall(purge);
            Say(QStringLiteral("アンインストールしました。"));
            if (!purge && QFileInfo::exists(paths.ProgramFolder))
                Say(QStringLiteral("アラームなどのデータは %1 に残しました（すべて削除するには make uninstall "
                                   "PURGE=1）。")
                        .arg(paths.ProgramFolder));
            return 0;
        }
        return Usage();
    } catch (const Exception& e) {
        std::fprintf(stderr, "nemoria_install: %s\n", e.Message().toLocal8Bit().constData());
        return 1;
    }
}
