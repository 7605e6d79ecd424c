#pragma once

#include <QString>
#include <QStringList>

// Splits one line into fields. The comma is the only separator and spaces belong to their field.
// A field that begins with a double quote runs to its closing double quote: inside it a comma is an
// ordinary character and two double quotes stand for one; the enclosing quotes are removed. Text
// that follows a closing quote before the next comma starts a field of its own. Two adjacent commas
// give an empty field, as does a comma at the end; an empty line gives no field at all.
QStringList SplitDelimitedText(const QString& line);
