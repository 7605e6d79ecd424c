#include "platform/desktop/CaptionButtons.h"

#include "platform/desktop/X11Connection.h"

#include <QVariant>
#include <QWidget>

#include <cstdint>

namespace {

// The _MOTIF_WM_HINTS property: flags, functions, decorations, input mode, status.
constexpr uint32_t kHintsFunctions = 1u << 0;
constexpr uint32_t kHintsDecorations = 1u << 1;
constexpr uint32_t kFunctionResize = 1u << 1;
constexpr uint32_t kFunctionMove = 1u << 2;
constexpr uint32_t kFunctionMinimise = 1u << 3;
constexpr uint32_t kFunctionMaximise = 1u << 4;
constexpr uint32_t kFunctionClose = 1u << 5;
constexpr uint32_t kDecorationBorder = 1u << 1;
constexpr uint32_t kDecorationResizeHandle = 1u << 2;
constexpr uint32_t kDecorationTitle = 1u << 3;
constexpr uint32_t kDecorationMenu = 1u << 4;
constexpr uint32_t kDecorationMinimise = 1u << 5;
constexpr uint32_t kDecorationMaximise = 1u << 6;

constexpr Qt::WindowFlags kButtonHints =
    Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint;
constexpr Qt::WindowFlags kCaptionHints = kButtonHints | Qt::WindowSystemMenuHint;
// The caption buttons a window asked for before a title bar of its own took them over.
constexpr char kTakenOverButtons[] = "nemoriaTakenOverCaptionButtons";

} // namespace

Qt::WindowFlags WantedCaptionButtons(const QWidget* window) {
    const QVariant taken = window->property(kTakenOverButtons);
    return taken.isValid() ? Qt::WindowFlags::fromInt(taken.toInt()) : window->windowFlags() & kCaptionHints;
}

void TakeOverCaptionButtons(QWidget* window) {
    window->setProperty(kTakenOverButtons, WantedCaptionButtons(window).toInt());
    window->setWindowFlags((window->windowFlags() & ~kButtonHints) | Qt::FramelessWindowHint);
}

bool CaptionButtonsTakenOver(const QWidget* window) {
    return window->property(kTakenOverButtons).isValid();
}

void ShowOnlyItsCaptionButtons(QWidget* window) {
    // A window with a title bar of its own asks the manager for no decoration at all, and for the
    // functions of the buttons on its bar.
    const bool ownTitleBar = CaptionButtonsTakenOver(window);
    const Qt::WindowFlags flags = WantedCaptionButtons(window);
    const Qt::WindowType type = window->windowType();
    if ((type != Qt::Window && type != Qt::Dialog) ||
        (!ownTitleBar && (window->windowFlags() & Qt::FramelessWindowHint)))
        return;
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window->testAttribute(Qt::WA_WState_Created))
        return;
    // Asked of the server once: a round trip at each show waited, in a burst of alarms, for the window
    // manager to finish with every window before (it holds the server while it takes one on).
    static const xcb_atom_t atom = InternAtom(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;
    const bool resizable = window->minimumSize() != window->maximumSize();
    uint32_t functions = kFunctionMove;
    uint32_t decorations = kDecorationBorder | kDecorationTitle;
    if (resizable) {
        functions |= kFunctionResize;
        decorations |= kDecorationResizeHandle;
    }
    if (flags & Qt::WindowMinimizeButtonHint) {
        functions |= kFunctionMinimise;
        decorations |= kDecorationMinimise;
    }
    if (resizable && (flags & Qt::WindowMaximizeButtonHint)) {
        functions |= kFunctionMaximise;
        decorations |= kDecorationMaximise;
    }
    if (flags & Qt::WindowCloseButtonHint)
        functions |= kFunctionClose;
    if (flags & Qt::WindowSystemMenuHint)
        decorations |= kDecorationMenu;
    if (ownTitleBar)
        decorations = 0;
    const uint32_t hints[5] = {kHintsFunctions | kHintsDecorations, functions, decorations, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom, atom, 32, 5, hints);
    xcb_flush(connection);
}
