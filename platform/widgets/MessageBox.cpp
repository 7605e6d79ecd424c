#include "platform/widgets/MessageBox.h"

#include "platform/ProductName.h"

#include <QMessageBox>
#include <QQueue>

namespace {

bool gScripted = false;
struct ScriptedAnswer {
    int Answer;
    std::function<void()> WhileShown;
};
QQueue<ScriptedAnswer> gAnswers;
QList<MessageBoxScript::ShownBox> gShown;

QMessageBox::Icon IconOf(unsigned style) {
    if (style & MB_ICONERROR)
        return QMessageBox::Critical;
    if (style & MB_ICONINFORMATION)
        return QMessageBox::Information;
    return QMessageBox::NoIcon;
}

} // namespace

int ShowMessageBox(QWidget* owner, const QString& text, unsigned style) {
    const QString caption = QString::fromUtf16(kProductName);
    const bool okCancel = (style & MB_OKCANCEL) != 0;
    if (gScripted) {
        gShown.append({caption, text, style, owner != nullptr});
        if (!gAnswers.isEmpty()) {
            const ScriptedAnswer scripted = gAnswers.dequeue();
            if (scripted.WhileShown)
                scripted.WhileShown();
            return scripted.Answer;
        }
        return okCancel ? IDCANCEL : IDOK;
    }
    // The program's texts break lines with CR LF, as the classic call expects; Qt wants LF alone.
    QMessageBox box(IconOf(style), caption, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                    okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, owner);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(okCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    if (style & MB_TOPMOST)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
}

namespace MessageBoxScript {

void Enable() {
    gScripted = true;
}

void QueueAnswer(int answer, std::function<void()> whileShown) {
    gAnswers.enqueue({answer, std::move(whileShown)});
}

QList<ShownBox> TakeShown() {
    return std::exchange(gShown, {});
}

} // namespace MessageBoxScript
