#pragma once

#include <QList>

class QWidget;

// Makes Tab visit the controls in this order (and Shift+Tab go back).
void SetTabOrder(const QList<QWidget*>& controls);
