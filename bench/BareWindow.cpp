// The yardstick of the start benchmark: the least a Qt Widgets program with a window like the main one
// does, a main window with a menu bar and a Japanese label, shown at once. Built with the same Qt.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("素のウインドウ"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->addAction(QStringLiteral("終了(&X)"), &application, &QApplication::quit);
    window.setCentralWidget(new QLabel(QStringLiteral("通知する時刻を設定してください。")));
    window.resize(480, 360);
    window.show();
    return application.exec();
}
