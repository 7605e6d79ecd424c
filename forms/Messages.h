#pragma once

#include "platform/widgets/MessageBox.h"

#include <QString>

// The texts of the program's message boxes, each written once, and the styles they are shown with.
namespace Messages {

// An error that ends the program: OK, the error icon, on top of every window.
inline constexpr unsigned kErrorStyle = MB_OK | MB_ICONERROR | MB_TOPMOST;
// A question before a destructive or irreversible command: OK and Cancel with the information icon.
inline constexpr unsigned kQuestionStyle = MB_OKCANCEL | MB_ICONINFORMATION;

inline QString Ending() {
    return QStringLiteral("問題が発生したため、本アプリケーションを終了します。");
}

inline QString AlreadyRunning() {
    return QStringLiteral("本アプリケーションは既に起動しているため、重複して起動することはできません。");
}

} // namespace Messages
