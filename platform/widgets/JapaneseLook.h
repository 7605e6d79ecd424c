#pragma once

class QApplication;

// Japanese texts for Qt's own buttons and dialogs, and the form font "メイリオ" mapped onto the
// Japanese fonts a Linux desktop has (Meiryo where installed, otherwise Noto Sans CJK JP).
void InstallJapaneseLook(QApplication& app);
