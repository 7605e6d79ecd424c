#include "platform/desktop/OwnTitleBar.h"

#include "platform/desktop/CaptionButtons.h"
#include "platform/desktop/X11Connection.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace {

constexpr int kBarHeight = 28;
constexpr int kIconSize = 16;

class TitleBar : public QWidget {
public:
    // The buttons are those the window's own flags asked for.
    TitleBar(QWidget* window, Qt::WindowFlags flags) : QWidget(window) {
        setObjectName(QStringLiteral("OwnTitleBar"));
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, colours.color(QPalette::Window).darker(112));
        setPalette(colours);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(6, 0, 2, 0);
        layout->setSpacing(6);
        auto* icon = new QLabel(this);
        icon->setPixmap(window->windowIcon().pixmap(kIconSize, kIconSize));
        layout->addWidget(icon);
        connect(window, &QWidget::windowIconChanged, icon,
                [icon](const QIcon& changed) { icon->setPixmap(changed.pixmap(kIconSize, kIconSize)); });
        auto* title = new QLabel(window->windowTitle(), this);
        layout->addWidget(title, 1);
        connect(window, &QWidget::windowTitleChanged, title, &QLabel::setText);
        if (flags & Qt::WindowMinimizeButtonHint)
            AddButton(layout, QStringLiteral("\u2013"), QStringLiteral("最小化"),
                      [window] { window->showMinimized(); });
        if (flags & Qt::WindowCloseButtonHint)
            AddButton(layout, QStringLiteral("\u2715"), QStringLiteral("ウインドウを閉じる"),
                      [window] { window->close(); });
        setGeometry(0, 0, window->width(), kBarHeight);
        window->installEventFilter(this);
    }

protected:
    // A drag on the bar has the window manager move the window, once the pointer has moved as far as
    // a drag takes: a move started at the press outlives a plain click under an X11 manager, which
    // then holds the pointer and the keyboard (Esc, Return) for a move nobody makes.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            FPressedAt = event->globalPosition().toPoint();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton) || !FPressedAt || !window()->windowHandle())
            return;
        if ((event->globalPosition().toPoint() - *FPressedAt).manhattanLength() < QApplication::startDragDistance())
            return;
        FPressedAt.reset();
        window()->windowHandle()->startSystemMove();
    }

    void mouseReleaseEvent(QMouseEvent*) override { FPressedAt.reset(); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window() && event->type() == QEvent::Resize)
            setGeometry(0, 0, window()->width(), kBarHeight);
        return false;
    }

private:
    std::optional<QPoint> FPressedAt; // where a press that may start a drag was made

    template <typename Action>
    void AddButton(QHBoxLayout* layout, const QString& text, const QString& name, Action action) {
        auto* button = new QToolButton(this);
        button->setText(text);
        button->setAccessibleName(name);
        button->setToolTip(name);
        button->setAutoRaise(true);
        // Outside the tab order: the keyboard has the window's own buttons and the desktop's keys.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, action);
        layout->addWidget(button);
    }
};

// A line around the window, which the compositor does not draw: without it a box merges with the
// window behind it, of the same colour.
class WindowBorder : public QWidget {
public:
    explicit WindowBorder(QWidget* window) : QWidget(window) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(window->rect());
        raise();
        window->installEventFilter(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
};

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(u"wayland");
}

// The name the running window manager gives itself (the _NET_WM_NAME of its check window): "Openbox",
// "KWin", "Xfwm4"; empty while none runs.
QString AskWindowManagerName(xcb_connection_t* connection) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto check =
        GetProperty(connection, root, InternAtom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (!check || xcb_get_property_value_length(check.get()) != sizeof(xcb_window_t))
        return {};
    const xcb_window_t manager = *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get()));
    const auto name =
        GetProperty(connection, manager, InternAtom(connection, "_NET_WM_NAME"), InternAtom(connection, "UTF8_STRING"));
    if (!name)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name.get())),
                             xcb_get_property_value_length(name.get()));
}

bool ManagerDrawsButtonsWhateverTheHints() {
    // Asked until a manager answers (a login may start the program first), then kept: the round trips
    // would wait, in a burst of alarms, for the manager to finish with every window before.
    static QString manager;
    if (manager.isEmpty())
        if (xcb_connection_t* connection = X11Connection())
            manager = AskWindowManagerName(connection);
    return manager == u"Openbox" || manager == u"KWin";
}

bool NeedsOwnTitleBar(Qt::WindowFlags wanted) {
    if (OnWayland())
        return true;
    return !(wanted & Qt::WindowMinimizeButtonHint) && ManagerDrawsButtonsWhateverTheHints();
}

} // namespace

void UseOwnTitleBarWhereNeeded(QWidget* window) {
    // A window whose controls are built again gets its bar again, with the same buttons.
    const Qt::WindowFlags wanted = WantedCaptionButtons(window);
    if (!NeedsOwnTitleBar(wanted))
        return;
    TakeOverCaptionButtons(window);
    const bool fixedSize = window->minimumSize() == window->maximumSize();
    if (window->layout()) {
        // A laid-out window keeps its layout below the bar.
        QMargins margins = window->contentsMargins();
        margins.setTop(margins.top() + kBarHeight);
        window->setContentsMargins(margins);
    } else {
        // The window's own contents only: a child that is a window of its own (a dialog it owns) is
        // placed on the screen, not in this window.
        for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow())
                child->move(child->pos() + QPoint(0, kBarHeight));
    }
    if (fixedSize && !window->layout())
        window->setFixedSize(window->width(), window->height() + kBarHeight);
    new TitleBar(window, wanted);
    new WindowBorder(window);
}
