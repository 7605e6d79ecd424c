#pragma once

#include <QString>

// The text as a screen reader should be told it: without the invisible joiners that keep quoted names
// from breaking across lines on screen.
inline QString SpokenText(const QString& text) {
    return QString(text).remove(QChar(0x2060));
}
