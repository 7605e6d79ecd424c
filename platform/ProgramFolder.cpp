/*
 * Gives the executable's folder unless a test folder is set; setting an empty one restores the
 * default.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>

namespace {
QString gTestFolder;
}

QString ProgramFolder() {
    return gTestFolder.isEmpty() ? QCoreApplication::applicationDirPath() : gTestFolder;
}

void SetProgramFolderForTest(const QString& folder) {
    gTestFolder = folder;
}
