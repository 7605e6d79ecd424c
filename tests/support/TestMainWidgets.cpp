#include "app/Startup.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/MessageBox.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Test discovery runs this binary during the build, where no display may exist.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    SetUpApplication(app);
    MessageBoxScript::Enable();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
