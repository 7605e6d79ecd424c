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

bool TrayIcon::IsAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::SetPopupMenu(QMenu* menu) {
    FIcon.setContextMenu(menu);
}

void TrayIcon::SetVisible(bool visible) {
    FVisible = visible;
    FIcon.setVisible(visible);
}
