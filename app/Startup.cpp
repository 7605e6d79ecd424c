#include "app/Startup.h"

#include "forms/ABOUT.h"
#include "forms/MenuImages.h"
#include "forms/Messages.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "platform/Exception.h"
#include "platform/FolderLock.h"
#include "platform/InstanceLock.h"
#include "platform/ProductName.h"
#include "platform/ProgramFolder.h"
#include "platform/TerminationSignals.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/JapaneseLook.h"
#include "platform/widgets/MessageBox.h"
#include "resources/Version.h"

#include <QApplication>

namespace {

void DestroyWindows() {
    delete std::exchange(AboutBox, nullptr);
    delete std::exchange(Form2, nullptr);
    delete std::exchange(Form1, nullptr);
}

} // namespace

void PreferX11OnWayland() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland" &&
        !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void SetUpApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("nemoria"));
    // The launcher the installs make (<desktop id>.desktop): the desktop shows the program under its
    // name and icon (the window's app id on Wayland, its desktop-file properties on X11).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
    InstallJapaneseLook(app);
    QApplication::setWindowIcon(ApplicationIcon());
    // Closing the list window or the About box while the main window is hidden must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

int RunProgram() {
    InstanceLock lock(QString::fromUtf16(kProductName));
    switch (lock.Acquire()) {
    case InstanceLock::Result::Failed:
        ShowMessageBox(nullptr, Messages::Ending(), Messages::kErrorStyle);
        return 1;
    case InstanceLock::Result::AlreadyRunning:
        ShowMessageBox(nullptr, Messages::AlreadyRunning(), Messages::kErrorStyle);
        return 1;
    case InstanceLock::Result::Acquired:
        break;
    }
    FolderLock folder;
    if (!folder.Acquire(ProgramFolder())) {
        ShowMessageBox(nullptr, Messages::FolderInUse(ProgramFolder()), Messages::kErrorStyle);
        return 1;
    }
    try {
        Form1 = new TForm1();
        // A logout's SIGTERM ends the program as its Exit does.
        EndOnTerminationSignals([] {
            if (Form1)
                Form1->X1Click();
        });
        Form1->ShowAtStart();
        // Launchers find the program's windows by their WM_CLASS, "nemoria", which Qt takes from the
        // application name once, as the first window is made. From here on the name is the one users
        // read: a StatusNotifierItem panel shows it as the tray icon's title.
        QApplication::setApplicationName(QString::fromUtf16(kProductName));
        Application::SendWindowRequests();
        // Hidden until asked for, the list window and the About box are built after the main window
        // has been asked to show, and before any input or timer is handled.
        Form2 = new TForm2();
        AboutBox = new TAboutBox();
        QApplication::exec();
    } catch (const Exception& e) {
        Application::ShowException(IsFatalStartupError(e) ? Messages::Ending() : e.Message());
    } catch (const std::exception& e) {
        Application::ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Application::ShowException(QString());
    }
    DestroyWindows();
    return 0;
}
