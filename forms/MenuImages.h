#pragma once

#include <QIcon>

// The seven 16 x 16 pictures of the main menu, by index: 0 exit, 1 list, 2 delete-all disabled,
// 3 delete-all enabled, 4 manual, 5 web, 6 about.
enum MenuImage { miExit = 0, miList, miDeleteDisabled, miDeleteEnabled, miManual, miWeb, miAbout };

QIcon MenuImageIcon(MenuImage image);
QIcon ApplicationIcon();
