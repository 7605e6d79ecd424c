/*
 * Converts between text and integers, with StrToInt built on ParseInteger so that both accept the
 * same texts.
 */
#include "platform/Integer.h"

#include "platform/Exception.h"

#include <QRegularExpression>

std::optional<int> ParseInteger(const QString& text) {
    static const QRegularExpression integer(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    bool ok = false;
    // The pattern sets no limit on length: 2147483648 matches, but toInt then leaves ok false, as
    // does a text that is never converted.
    const int value = integer.match(text).hasMatch() ? text.toInt(&ok) : 0;
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString TwoDigits(qint64 number) {
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

int StrToInt(const QString& text) {
    if (const std::optional<int> value = ParseInteger(text))
        return *value;
    throw Exception(QStringLiteral("「%1」は正しい整数ではありません。").arg(text));
}
