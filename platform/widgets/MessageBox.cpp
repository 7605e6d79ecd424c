#include "platform/widgets/MessageBox.h"

#include "platform/ProductName.h"

#include <QEventLoop>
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
    // Modal to its owner only, never to the whole program (QDialog::exec would block every window):
    // alarm windows must go on popping up, ringing and answering their own buttons and keys while a
    // question waits. A box without an owner blocks nothing.
    box.setWindowModality(owner ? Qt::WindowModal : Qt::NonModal);
    QEventLoop answered;
    QObject::connect(&box, &QDialog::finished, &answered, &QEventLoop::quit);
    box.show();
    box.raise();
    box.activateWindow();
    answered.exec(QEventLoop::DialogExec);
    // Anything but OK is Cancel, also the end of the program while the box waits.
    return box.clickedButton() && box.clickedButton() == box.button(QMessageBox::Ok) ? IDOK : IDCANCEL;
}

namespace MessageBoxScript {

void Enable() {
    gScripted = true;
}

void Disable() {
    gScripted = false;
}

void QueueAnswer(int answer, std::function<void()> whileShown) {
    gAnswers.enqueue({answer, std::move(whileShown)});
}

QList<ShownBox> TakeShown() {
    return std::exchange(gShown, {});
}

} // namespace MessageBoxScript
