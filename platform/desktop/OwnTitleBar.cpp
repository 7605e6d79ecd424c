#include "platform/desktop/OwnTitleBar.h"

#include "platform/desktop/CaptionButtons.h"
#include "platform/desktop/WindowManagerLook.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace {

// Where the manager's look is not known (Wayland, where Qt would draw the bar): in the program's pixels.
constexpr int kDefaultBarHeight = 28;
constexpr int kIconSize = 16;

// The manager's title font, as many of the screen's pixels high as its points are at the desktop's font
// resolution; the program's own font's size where the manager names none.
QFont ScreenFont(const QWidget* window, const ManagerTitleBar& bar) {
    QFont font = window->font();
    if (!bar.Look.FontFamily.isEmpty())
        font.setFamily(bar.Look.FontFamily);
    const qreal points = bar.Look.FontPoints > 0 ? bar.Look.FontPoints : font.pointSizeF();
    // Sized in pixels for an image of 72 dots per inch, where a point is a pixel.
    font.setPointSizeF(points * bar.FontDpi / 72);
    font.setBold(bar.Look.Bold);
    // Hinted as at a scale of 1, as the manager's: Qt leaves a text unhinted where the program is
    // scaled, and its glyphs came out softer and two pixels lower than the manager's.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

qreal DevicePixelRatio(const QWidget* window) {
    const QScreen* screen = window->screen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// How the bar is drawn: like the manager's own where the program copies it, which is drawn in the
// screen's pixels whatever the program's scale; else in the program's own look and pixels.
struct BarLook {
    std::optional<ManagerTitleBar> Manager;
    qreal Ratio = 1; // the window's pixels per screen pixel the manager draws in

    explicit BarLook(const QWidget* window) {
        if (QGuiApplication::platformName() == u"xcb")
            Manager = WindowManagerTitleBar();
        if (Manager)
            Ratio = DevicePixelRatio(window);
    }
    // A length the manager would draw, in the window's pixels.
    int Pixels(int pixels) const { return std::max(1, qRound(pixels / Ratio)); }
    int Height() const { return Manager && Manager->HeightPx > 0 ? Pixels(Manager->HeightPx) : kDefaultBarHeight; }
    int IconSize() const {
        if (!Manager || Manager->HeightPx <= 0)
            return kIconSize;
        return Pixels(qRound(Manager->HeightPx * Manager->Look.IconShare));
    }
};

// The title as the manager draws it: in the screen's pixels, at its font's exact size, drawn into an
// image of the screen's pixels (Qt rounds a control's font to whole pixels of the program's scale).
class ManagerTitle : public QLabel {
public:
    ManagerTitle(const QString& text, QWidget* parent, QFont screenFont, int top, int barHeight)
        : QLabel(text, parent), FScreenFont(std::move(screenFont)), FTop(top), FBarHeight(barHeight) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const qreal ratio = devicePixelRatioF();
        QImage image(qRound(width() * ratio), qRound(height() * ratio), QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
        image.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setFont(FScreenFont);
            painter.setPen(palette().color(QPalette::WindowText));
            const QFontMetrics metrics = painter.fontMetrics();
            const QString shown = metrics.elidedText(text(), Qt::ElideRight, image.width());
            if (FTop < 0) {
                // Centred on the manager's bar, which may be a pixel lower than the program's scale can
                // make its own (an odd height at a scale of 2).
                const int barHeight = FBarHeight > 0 ? FBarHeight : image.height();
                painter.drawText(QRect(0, -qRound(y() * ratio), image.width(), barHeight), int(alignment()), shown);
            } else {
                // The text's ink starts where the manager's does.
                const int advance = metrics.horizontalAdvance(shown);
                const int left = alignment() & Qt::AlignHCenter ? (image.width() - advance) / 2
                                 : alignment() & Qt::AlignRight ? image.width() - advance
                                                                : 0;
                painter.drawText(QPoint(left, FTop - qRound(y() * ratio) - metrics.tightBoundingRect(shown).top()),
                                 shown);
            }
        }
        image.setDevicePixelRatio(ratio);
        QPainter(this).drawImage(0, 0, image);
    }

private:
    static constexpr int kDotsPerMeterAt72Dpi = 2835;
    const QFont FScreenFont;
    const int FTop;       // where the manager's title ink starts in the bar, in the screen's pixels; -1: centred
    const int FBarHeight; // the manager's bar, in the screen's pixels; 0: not known
};

// Makes room at the window's top for a bar this much higher: a laid-out window keeps its layout below
// it; otherwise its own contents move down (a child that is a window of its own, a dialog it owns, is
// placed on the screen, not in this window; the bar and the border stay), and a window of fixed size
// grows.
void GrowTop(QWidget* window, int by) {
    if (by == 0)
        return;
    if (window->layout()) {
        QMargins margins = window->contentsMargins();
        margins.setTop(margins.top() + by);
        window->setContentsMargins(margins);
        return;
    }
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && child->objectName() != u"OwnTitleBar" && child->objectName() != u"OwnWindowBorder")
            child->move(child->pos() + QPoint(0, by));
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(window->width(), window->height() + by);
}

class TitleBar : public QWidget {
public:
    // The buttons are those the window's own flags asked for.
    TitleBar(QWidget* window, Qt::WindowFlags flags, BarLook look) : QWidget(window), FLook(std::move(look)) {
        setObjectName(QStringLiteral("OwnTitleBar"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(FLook.Pixels(4), 0, FLook.Pixels(2), 0);
        layout->setSpacing(FLook.Pixels(4));
        const int iconSize = FLook.IconSize();
        FIcon = new QLabel(this);
        FIcon->setPixmap(window->windowIcon().pixmap(iconSize, iconSize));
        layout->addWidget(FIcon);
        connect(window, &QWidget::windowIconChanged, FIcon,
                [this](const QIcon& changed) { FIcon->setPixmap(changed.pixmap(FLook.IconSize(), FLook.IconSize())); });
        const auto& bar = FLook.Manager;
        FTitle = bar ? new ManagerTitle(window->windowTitle(), this, ScreenFont(window, *bar), bar->Look.TextTopPx,
                                        bar->HeightPx)
                     : new QLabel(window->windowTitle(), this);
        layout->addWidget(FTitle, 1);
        connect(window, &QWidget::windowTitleChanged, FTitle, &QLabel::setText);
        if (bar) {
            FTitle->setAlignment(bar->Look.Alignment | Qt::AlignVCenter);
            // Room at the right as wide as the icon's at the left, for a window without buttons.
            if (bar->Look.CentredOnWholeBar && !(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)))
                layout->setContentsMargins(FLook.Pixels(4), 0, FLook.Pixels(4) + iconSize + layout->spacing(), 0);
        }
        if (flags & Qt::WindowMinimizeButtonHint)
            AddButton(layout, QStringLiteral("\u2013"), QStringLiteral("最小化"),
                      [window] { window->showMinimized(); });
        if (flags & Qt::WindowCloseButtonHint)
            AddButton(layout, QStringLiteral("\u2715"), QStringLiteral("ウインドウを閉じる"),
                      [window] { window->close(); });
        setGeometry(0, 0, window->width(), FLook.Height());
        ShowState();
        window->installEventFilter(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const auto& bar = FLook.Manager;
        if (!bar) {
            painter.fillRect(rect(), palette().color(QPalette::Window).darker(112));
            return;
        }
        const TitleBarLook::Colours& colours = window()->isActiveWindow() ? bar->Look.Active : bar->Look.Inactive;
        const QColor fallback = palette().color(QPalette::Window).darker(112);
        const QColor top = colours.Top.isValid() ? colours.Top : fallback;
        const QColor bottom = colours.Bottom.isValid() ? colours.Bottom : top;
        // Drawn in the screen's pixels, as the manager draws: the first and last rows are the window's
        // border and the line below the bar.
        const qreal ratio = devicePixelRatioF();
        painter.scale(1 / ratio, 1 / ratio);
        const QRect screen(0, 0, qRound(width() * ratio), qRound(height() * ratio));
        const QRect area = screen.adjusted(0, 1, 0, -1);
        QLinearGradient gradient(area.topLeft(), area.bottomLeft());
        gradient.setColorAt(0, top);
        if (colours.UpperMiddle.isValid() && colours.LowerMiddle.isValid()) {
            gradient.setColorAt(0.5, colours.UpperMiddle);
            gradient.setColorAt(0.5001, colours.LowerMiddle);
        }
        gradient.setColorAt(1, bottom);
        painter.fillRect(area, gradient);
        if (colours.HighlightLine.isValid())
            painter.fillRect(area.left(), area.top(), area.width(), 1, colours.HighlightLine);
        if (colours.ShadowLine.isValid())
            painter.fillRect(area.left(), area.bottom(), area.width(), 1, colours.ShadowLine);
        painter.fillRect(0, screen.bottom(), screen.width(), 1,
                         colours.Separator.isValid() ? colours.Separator : bottom);
    }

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
        if (watched != window())
            return false;
        if (event->type() == QEvent::Resize)
            setGeometry(0, 0, window()->width(), FLook.Height());
        else if (event->type() == QEvent::ActivationChange)
            ShowState();
        else if (event->type() == QEvent::Show)
            LearnTheHeight();
        return false;
    }

private:
    std::optional<QPoint> FPressedAt; // where a press that may start a drag was made
    BarLook FLook;
    QLabel* FIcon = nullptr;
    QLabel* FTitle = nullptr;

    // A bar made before the manager had framed any window (KWin tells a frame's height only of the
    // windows it manages, and at a login there may be none) learns the height as its window is shown.
    void LearnTheHeight() {
        if (!FLook.Manager || FLook.Manager->HeightPx > 0)
            return;
        const int before = FLook.Height();
        FLook = BarLook(window());
        if (FLook.Height() == before)
            return;
        GrowTop(window(), FLook.Height() - before);
        setGeometry(0, 0, window()->width(), FLook.Height());
        FIcon->setPixmap(window()->windowIcon().pixmap(FLook.IconSize(), FLook.IconSize()));
    }

    // The manager draws an active window's bar in other colours than an inactive one's.
    void ShowState() {
        const auto& bar = FLook.Manager;
        if (!bar)
            return;
        const QColor text = (window()->isActiveWindow() ? bar->Look.Active : bar->Look.Inactive).Text;
        if (text.isValid()) {
            QPalette colours = FTitle->palette();
            colours.setColor(QPalette::WindowText, text);
            FTitle->setPalette(colours);
        }
        update();
    }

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
    WindowBorder(QWidget* window, QColor colour) : QWidget(window), FColour(std::move(colour)) {
        setObjectName(QStringLiteral("OwnWindowBorder"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(window->rect());
        raise();
        window->installEventFilter(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The manager's border, one of the screen's pixels wide, where the program copies its look.
        if (FColour.isValid())
            painter.setPen(QPen(FColour, 0));
        else
            painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }

private:
    const QColor FColour; // invalid: the style's
};

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(u"wayland");
}

bool ManagerDrawsButtonsWhateverTheHints() {
    const QString manager = WindowManagerName();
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
    BarLook look(window);
    GrowTop(window, look.Height());
    const QColor border = look.Manager ? look.Manager->Look.Border : QColor();
    new TitleBar(window, wanted, std::move(look));
    new WindowBorder(window, border);
}
