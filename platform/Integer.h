#pragma once

#include <QString>
#include <optional>

// A whole text of an optional sign and ASCII digits, within the range of int; anything else (spaces,
// a NUL, full-width digits, junk after the digits) is no integer.
std::optional<int> ParseInteger(const QString& text);

// As ParseInteger, but a text that is no integer throws Exception saying so.
int StrToInt(const QString& text);

// The program's two-digit display of a number ("%.2d"): 7 gives "07", 123 gives "123".
QString TwoDigits(qint64 number);
