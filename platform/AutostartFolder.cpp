/*
 * Derives the folder afresh from the environment on each call; cleanPath tidies the result as
 * text, without resolving links.
 */
#include "platform/AutostartFolder.h"

#include <QDir>

QString AutostartFolder() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config)) {
        const QString home = QDir::homePath();
        if (home.isEmpty())
            return {};
        config = home + QStringLiteral("/.config");
    }
    return QDir::cleanPath(config + QStringLiteral("/autostart"));
}
