/*
 * Wraps the system tray icon, passing on a single or double click as Click and leaving the menu to
 * Qt. Visible() reports what SetVisible last asked for, not what the desktop shows.
 */
#include "platform/widgets/TrayIcon.h"

#include "platform/ProductName.h"

#include <QApplication>

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {
    FIcon.setIcon(QApplication::windowIcon());
    FIcon.setToolTip(QString::fromUtf16(kProductName));
    connect(&FIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            emit Click();
    });
}

namespace {
// Empty means the platform is asked; shared by the whole program until set again.
std::optional<bool> gAvailableForTest;
}

bool TrayIcon::IsAvailable() {
    return gAvailableForTest.value_or(QSystemTrayIcon::isSystemTrayAvailable());
}

void TrayIcon::SetAvailableForTest(std::optional<bool> available) {
    gAvailableForTest = available;
}

void TrayIcon::SetPopupMenu(QMenu* menu) {
    FIcon.setContextMenu(menu);
}

void TrayIcon::SetVisible(bool visible) {
    FVisible = visible;
    FIcon.setVisible(visible);
}
