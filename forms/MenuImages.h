#pragma once

#include <QIcon>
#include <QPixmap>

// The seven 16 x 16 pictures of the main menu, by index: 0 exit, 1 list, 2 delete-all disabled,
// 3 delete-all enabled, 4 manual, 5 web, 6 about.
enum MenuImage { miExit = 0, miList, miDeleteDisabled, miDeleteEnabled, miManual, miWeb, miAbout };

QIcon MenuImageIcon(MenuImage image);
QIcon ApplicationIcon();

// The 24 x 24 bells of the notification window: a white bell on a red, grey or blue square. Drawn
// once and shared by every window (a pixmap is shared, not copied), so a thousand alarms hold one each.
enum Bell { BellRed = 0, BellGrey, BellBlue };
QPixmap BellPixmap(Bell bell);
