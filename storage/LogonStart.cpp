#include "storage/LogonStart.h"

#include "platform/Exception.h"
#include "platform/TextFile.h"
#include "storage/WorkFiles.h"

#include <QFile>

bool CheckLogonStart() {
    if (!QFile::exists(WorkFiles::LogonFlag()))
        RaiseFatalStartupError();
    if (ReadTextFileLines(WorkFiles::LogonFlag()).value(0) == u"false")
        return false;
    WriteTextFileLines(WorkFiles::LogonFlag(), {QStringLiteral("false")});
    return true;
}
