/*
 * Builds exceptions with their UTF-8 copy and matches the fatal start-up error by its text.
 */
#include "platform/Exception.h"

// FUtf8 reads the member, not the moved-from parameter, so FMessage must stay declared first.
Exception::Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

void RaiseFatalStartupError() {
    throw Exception(QString::fromUtf16(kFatalStartupMessage));
}

bool IsFatalStartupError(const Exception& e) {
    return e.Message() == QString::fromUtf16(kFatalStartupMessage);
}
