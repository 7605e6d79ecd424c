#include "forms/MenuImages.h"

#include <array>

QIcon MenuImageIcon(MenuImage image) {
    static const std::array<const char*, 7> files = {
        ":/images/menu_exit.svg",   ":/images/menu_list.svg", ":/images/menu_delete_grey.svg",
        ":/images/menu_delete_blue.svg", ":/images/menu_manual.svg", ":/images/menu_web.svg",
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
