#include "app/Startup.h"

#include "platform/widgets/Application.h"
#include "resources/Version.h"

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    // The program has no command line of its own; these two only print, as packagers and their tools
    // expect, and need no desktop. Any other start is the program's.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("ネモリア %s\n", kProductVersion);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("使い方: nemoria\nネモリアはアラーム通知のデスクトッププログラムです。オプションはありません"
                    "（--version で版を表示します）。\nUsage: nemoria\nA desktop alarm notifier; it takes no options "
                    "(--version prints its version). See nemoria(1).\n");
        return 0;
    }
    PreferX11OnWayland();
    Application app(argc, argv);
    SetUpApplication(app);
    return RunProgram();
}
