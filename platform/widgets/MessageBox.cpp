#include "platform/widgets/MessageBox.h"

#include "platform/ProductName.h"
#include "platform/SpokenText.h"
#include "platform/desktop/OwnTitleBar.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/InputPolicy.h"
#include "platform/widgets/UnseenWindowGuard.h"
#include "platform/widgets/WindowRole.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QQueue>
#include <QScreen>
#include <QVBoxLayout>

namespace {

bool gScripted = false;
struct ScriptedAnswer {
    int Answer;
    std::function<void()> WhileShown;
};
QQueue<ScriptedAnswer> gAnswers;
QList<MessageBoxScript::ShownBox> gShown;

enum class Picture { Information, Error, Ok, Cancel };

// The box's pictures are drawn for the screen's pixel ratio, so they stay sharp at any scale.
QPixmap Draw(Picture picture, int size, qreal ratio) {
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, size, size);
    const qreal unit = size / 32.0;
    switch (picture) {
    case Picture::Information:
    case Picture::Error: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(picture == Picture::Error ? QColor(0xd3, 0x2f, 0x2f) : QColor(0x1e, 0x6f, 0xd9));
        painter.drawEllipse(box.adjusted(unit, unit, -unit, -unit));
        painter.setPen(QPen(Qt::white, 3.5 * unit, Qt::SolidLine, Qt::RoundCap));
        if (picture == Picture::Error) {
            painter.drawLine(QPointF(11, 11) * unit, QPointF(21, 21) * unit);
            painter.drawLine(QPointF(21, 11) * unit, QPointF(11, 21) * unit);
        } else {
            painter.drawPoint(QPointF(16, 9.5) * unit);
            painter.drawLine(QPointF(16, 14.5) * unit, QPointF(16, 23) * unit);
        }
        break;
    }
    case Picture::Ok: {
        painter.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 4 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath check;
        check.moveTo(QPointF(6, 17) * unit);
        check.lineTo(QPointF(13, 24) * unit);
        check.lineTo(QPointF(26, 9) * unit);
        painter.drawPath(check);
        break;
    }
    case Picture::Cancel:
        painter.setPen(QPen(QColor(0xc6, 0x28, 0x28), 4 * unit, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(8, 8) * unit, QPointF(24, 24) * unit);
        painter.drawLine(QPointF(24, 8) * unit, QPointF(8, 24) * unit);
        break;
    }
    return pixmap;
}

// A quoted name (「ネモリア」) is never broken across lines: its characters are joined.
QString KeepQuotedNamesWhole(const QString& text) {
    QString out;
    int depth = 0;
    for (const QChar c : text) {
        if (depth > 0 && c != u'」' && !out.isEmpty() && out.back() != u'「')
            out += QChar(0x2060); // word joiner
        out += c;
        if (c == u'「')
            ++depth;
        else if (c == u'」' && depth > 0)
            --depth;
    }
    return out;
}

// The box as the classic call draws it: the icon beside the text, as wide as the text's longest line
// up to 40 full-width characters, the measure at which Japanese reads best (and never more than three
// quarters of the screen); a longer line wraps there. OK (with Cancel) below on the right.
class ClassicBox : public QDialog {
public:
    ClassicBox(QWidget* owner, const QString& text, unsigned style) : QDialog(owner) {
        setWindowTitle(QString::fromUtf16(kProductName));
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        if (style & MB_TOPMOST)
            flags |= Qt::WindowStaysOnTopHint;
        setWindowFlags(flags);
        FOkCancel = (style & MB_OKCANCEL) != 0;
        const qreal ratio = owner ? owner->devicePixelRatioF() : qApp->devicePixelRatio();

        auto* icon = new QLabel(this);
        if (style & (MB_ICONERROR | MB_ICONINFORMATION))
            icon->setPixmap(Draw(style & MB_ICONERROR ? Picture::Error : Picture::Information, 32, ratio));
        icon->setAlignment(Qt::AlignTop);
        // The program's texts break lines with CR LF, as the classic call expects; Qt wants LF alone.
        auto* message =
            new QLabel(KeepQuotedNamesWhole(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))), this);
        message->setTextFormat(Qt::PlainText);
        message->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A screen reader reads an alert's text when it opens: the question, error or information
        // itself, not only the caption and the focused button. It reads the labels of an alert, so
        // the text is the label's name alone; as the alert's description too it was read twice.
        SetAccessibleRole(this, QAccessible::AlertMessage);
        message->setAccessibleName(SpokenText(message->text()));
        int longest = 0;
        for (const QString& line : message->text().split(u'\n'))
            longest = std::max(longest, message->fontMetrics().horizontalAdvance(line));
        const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
        constexpr int kCharactersPerLine = 40;
        const int measure = message->fontMetrics().horizontalAdvance(QString(kCharactersPerLine, QChar(0x3042)));
        const int limit = std::min(measure, screen ? screen->availableGeometry().width() * 3 / 4 - 120 : 800);
        message->setWordWrap(longest > limit);
        message->setFixedWidth(std::min(longest, limit) + 2);

        auto* buttons = FButtons = new QDialogButtonBox(this);
        QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
        ok->setIcon(QIcon(Draw(Picture::Ok, 16, ratio)));
        ok->setDefault(true);
        if (FOkCancel) {
            QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
            cancel->setIcon(QIcon(Draw(Picture::Cancel, 16, ratio)));
        }
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* body = new QHBoxLayout();
        body->setSpacing(16);
        body->addWidget(icon, 0, Qt::AlignTop);
        body->addWidget(message, 1);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 20, 16, 12);
        layout->setSpacing(16);
        layout->addLayout(body);
        layout->addWidget(buttons);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        UseOwnTitleBarWhereNeeded(this);
        ok->setFocus();
    }

    // Esc and the window's close answer Cancel, or OK where OK is the only answer.
    int Answer() const { return result() == QDialog::Accepted || !FOkCancel ? IDOK : IDCANCEL; }
    QDialogButtonBox* Buttons() const { return FButtons; }

private:
    bool FOkCancel = false;
    QDialogButtonBox* FButtons = nullptr;
};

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
    ClassicBox box(owner, text, style);
    // Modal to its owner only, never to the whole program (QDialog::exec would block every window):
    // alarm windows must go on popping up, ringing and answering their own buttons and keys while a
    // question waits. A box without an owner blocks nothing.
    box.setWindowModality(owner ? Qt::WindowModal : Qt::NonModal);
    // A box the program raises by itself, while the user works in another program, takes nothing
    // that was typed or clicked for that program. One that answers the user's own key or click in the
    // program (the focus may be between two of its windows just then) is the user's.
    // Either way, a run of presses that began before the box (Return pressed once too often) answers
    // nothing until it pauses.
    const bool onItsOwn = !QApplication::activeWindow() && !(style & MB_USERACTION) &&
                          !InputPolicy::Instance().PressedWithin(UnseenWindowGuard::kGraceMs);
    new UnseenWindowGuard(&box, box.Buttons(),
                          onItsOwn ? UnseenWindowGuard::Shown::OnItsOwn : UnseenWindowGuard::Shown::AtTheUsersCommand);
    QEventLoop answered;
    QObject::connect(&box, &QDialog::finished, &answered, &QEventLoop::quit);
    box.show();
    box.raise();
    box.activateWindow();
    answered.exec(QEventLoop::DialogExec);
    // The end of the program while the box waits leaves it unanswered, which counts as Cancel.
    return box.Answer();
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
