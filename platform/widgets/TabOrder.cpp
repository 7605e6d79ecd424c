/*
 * Links each control to the one before it; fewer than two controls change nothing.
 */
#include "platform/widgets/TabOrder.h"

#include <QWidget>

void SetTabOrder(const QList<QWidget*>& controls) {
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}
