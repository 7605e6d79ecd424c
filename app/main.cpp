#include "app/Startup.h"

#include "platform/SoundChannel.h"
#include "platform/widgets/Application.h"

int main(int argc, char* argv[]) {
    SoundChannel::PrepareEnvironment();
    PreferX11OnWayland();
    Application app(argc, argv);
    SetUpApplication(app);
    return RunProgram();
}
