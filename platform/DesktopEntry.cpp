/*
 * Escapes text for desktop entries in two layers, the Exec quoting first and the string escaping
 * over its result.
 */
#include "platform/DesktopEntry.h"

QString DesktopEntryString(const QString& value) {
    QString out;
    for (const QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    if (out.startsWith(u' '))
        out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

QString DesktopExecArgument(const QString& argument) {
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'%', QStringLiteral("%%"));
    // The backslashes added above are doubled here: $ has become \$ and ends as \\$. The opening
    // quote comes first, so a leading space in the argument stays as it is.
    return DesktopEntryString(u'"' + quoted + u'"');
}
