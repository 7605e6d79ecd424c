#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// Message boxes with the program's caption, in the style of the classic Windows call: an icon,
// OK or OK/Cancel, optionally on top of every window. Qt's own button texts appear in Japanese.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_TOPMOST = 0x40000;
// Ours: the box answers what the user has just done through the window manager (a minimise: no window
// of the program has the focus then, and no key or click reached it), so it takes keys at once. A box
// that comes while no window of the program has the focus and no key or click reached the program
// just before came on its own, and takes nothing for a moment (UnseenWindowGuard).
inline constexpr unsigned MB_USERACTION = 0x10000000;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Shows the box and waits for the answer, IDOK or IDCANCEL (closing an OK/Cancel box counts as Cancel).
// The box is modal to its owner window only; the program's other windows stay usable meanwhile.
int ShowMessageBox(QWidget* owner, const QString& text, unsigned style);

// Test seam. While scripted, no box appears: each call is recorded and answered from the queue, or,
// with the queue empty, with OK for an OK-only box and Cancel otherwise (the answer that changes nothing).
namespace MessageBoxScript {

struct ShownBox {
    QString Caption;
    QString Text;
    unsigned Style = 0;
    bool HasOwner = false;
};

void Enable();
// Real boxes again, for a test that answers one itself.
void Disable();
// whileShown runs as if during the box's own event loop, before the answer is given.
void QueueAnswer(int answer, std::function<void()> whileShown = {});
QList<ShownBox> TakeShown();

} // namespace MessageBoxScript
