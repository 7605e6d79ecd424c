/*
 * Chooses the platform before constructing the application, because Qt reads it then.
 */
#include "app/Startup.h"

#include "platform/widgets/Application.h"

int main(int argc, char* argv[]) {
    PreferX11OnWayland();
    Application app(argc, argv);
    SetUpApplication(app);
    return RunProgram();
}
