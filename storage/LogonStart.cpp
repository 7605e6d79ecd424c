#include "storage/LogonStart.h"

#include "platform/Exception.h"
#include "platform/TextFile.h"
#include "storage/WorkFiles.h"

#include <QFile>

namespace {
// The flag is one short line: a damaged or hostile file of any size costs no more than this.
constexpr qint64 kFlagReadBytes = 4096;
} // namespace

bool CheckLogonStart() {
    if (!QFile::exists(WorkFiles::LogonFlag()))
        RaiseFatalStartupError();
    if (ReadFirstTextLine(WorkFiles::LogonFlag(), kFlagReadBytes) == u"false")
        return false;
    WriteTextFileLines(WorkFiles::LogonFlag(), {QStringLiteral("false")});
    return true;
}
