#include "app/Startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    PreferX11OnWayland();
    QApplication app(argc, argv);
    SetUpApplication(app);
    return RunProgram();
}
