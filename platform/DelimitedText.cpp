/*
 * Walks the line once from left to right; the splitting loop and the quoted-field reader share one
 * position, so each field starts where the last one ended.
 */
#include "platform/DelimitedText.h"

namespace {

// Reads a quoted field starting at the opening quote; returns its text and moves pos past the closing quote.
QString ReadQuoted(const QString& line, qsizetype& pos) {
    QString field;
    ++pos;
    while (pos < line.size()) {
        if (line[pos] == u'"') {
            // Looked for before the quote counts as closing, so "a""b" gives a"b. A field whose
            // quote never closes runs to the end of the line.
            if (pos + 1 < line.size() && line[pos + 1] == u'"') {
                field += u'"';
                pos += 2;
                continue;
            }
            ++pos;
            break;
        }
        field += line[pos++];
    }
    return field;
}

} // namespace

QStringList SplitDelimitedText(const QString& line) {
    QStringList fields;
    qsizetype pos = 0;
    while (pos < line.size()) {
        if (line[pos] == u'"') {
            fields << ReadQuoted(line, pos);
        } else {
            const qsizetype start = pos;
            while (pos < line.size() && line[pos] != u',')
                ++pos;
            fields << line.mid(start, pos - start);
        }
        if (pos < line.size() && line[pos] == u',') {
            ++pos;
            // The loop ends here, so the empty field after a final comma must be added now: "a,"
            // gives "a" and an empty field.
            if (pos == line.size())
                fields << QString();
        }
    }
    return fields;
}
