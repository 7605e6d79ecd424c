#pragma once

#include <QString>

// The folder of the program file, which the program makes its working directory so that every data
// path ("work/...") is relative to it. Tests point it at a temporary program folder instead.
QString ProgramFolder();
void SetProgramFolderForTest(const QString& folder);
