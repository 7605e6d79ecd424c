#pragma once

#include <QColor>
#include <QString>
#include <Qt>

// How a window manager draws its title bars, as far as its settings tell: what a title bar of the
// program's own copies so that its windows look like every other window on the desktop. Read from the
// settings' texts alone (no files, no window system), so that it can be tabled.
struct TitleBarLook {
    // The bar's colours in one state of its window: from Top to Bottom (equal for a flat bar); a bar
    // split in two halves runs from Top to UpperMiddle, then from LowerMiddle to Bottom.
    struct Colours {
        QColor Top;
        QColor UpperMiddle;
        QColor LowerMiddle;
        QColor Bottom;
        // A raised bar's lighter line at the top and darker one at the bottom; invalid for none.
        QColor HighlightLine;
        QColor ShadowLine;
        QColor Text;
        // The line between the bar and the window's contents; invalid for none.
        QColor Separator;
    };

    QString FontFamily;
    qreal FontPoints = 0; // 0: the program's own font
    bool Bold = false;
    Qt::Alignment Alignment = Qt::AlignLeft;
    // A centred title is centred on the whole bar, not on the room the icon and buttons leave.
    bool CentredOnWholeBar = false;
    // How far below the bar's top the title's ink starts, in the screen's pixels; -1: centred.
    int TextTopPx = -1;
    // The icon's size as a share of the bar's height.
    qreal IconShare = 0.8;
    Colours Active;
    Colours Inactive;
    // The line around the window; invalid: the style's.
    QColor Border;
};

// Openbox: its rc.xml (the theme's name and the title font) and the theme's themerc, whose keys may be
// patterns ("*.justify", "window.*.border.color").
TitleBarLook OpenboxTitleBarLook(const QString& rcXml, const QString& themerc);
// The name of the theme an openbox rc.xml chooses; empty when it names none.
QString OpenboxThemeName(const QString& rcXml);

// KWin with its Breeze decoration: the colour scheme's and the window title font in kdeglobals, the
// title's alignment in breezerc. Plasma's own defaults where they say nothing.
TitleBarLook KWinTitleBarLook(const QString& kdeglobals, const QString& breezerc);
