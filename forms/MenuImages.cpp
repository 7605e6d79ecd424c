/*
 * Turns menu and bell enum values into Qt images from the embedded resources, building menu icons
 * anew on each call but keeping the bells after the first.
 */
#include "forms/MenuImages.h"

#include <array>

QIcon MenuImageIcon(MenuImage image) {
    // Entries stand in MenuImage order because the value is the index: miManual is 4 and picks
    // menu_manual.svg.
    static const std::array<const char*, 7> files = {":/images/menu_exit.svg",        ":/images/menu_list.svg",
                                                     ":/images/menu_delete_grey.svg", ":/images/menu_delete_blue.svg",
                                                     ":/images/menu_manual.svg",      ":/images/menu_web.svg",
                                                     ":/images/menu_about.svg"};
    QIcon icon(QString::fromLatin1(files.at(image)));
    // The disabled look is a picture of its own, not a greyed copy.
    if (image == miDeleteDisabled)
        icon.addFile(QString::fromLatin1(files[miDeleteDisabled]), {}, QIcon::Disabled);
    return icon;
}

QIcon ApplicationIcon() {
    return QIcon(QStringLiteral(":/images/nemoria.svg"));
}

QPixmap BellPixmap(Bell bell) {
    // Filled on the first call, which must come after the QGuiApplication is created, since a
    // QPixmap needs it; the order is that of Bell.
    static const std::array<QPixmap, 3> bells = {QIcon(QStringLiteral(":/images/bell_red.svg")).pixmap(24, 24),
                                                 QIcon(QStringLiteral(":/images/bell_grey.svg")).pixmap(24, 24),
                                                 QIcon(QStringLiteral(":/images/bell_blue.svg")).pixmap(24, 24)};
    return bells.at(bell);
}
