#pragma once

#include <QString>
#include <optional>

// A whole text of an optional sign and ASCII digits, within the range of int; anything else (spaces,
// a NUL, full-width digits, junk after the digits) is no integer.
std::optional<int> ParseInteger(const QString& text);

// As ParseInteger, but a text that is no integer throws Exception saying so.
int StrToInt(const QString& text);
