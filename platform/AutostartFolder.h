#pragma once

#include <QString>

// The folder whose desktop entries the desktop starts at login: $XDG_CONFIG_HOME/autostart, or
// ~/.config/autostart when the variable is unset or not an absolute path; it may not exist yet. An
// empty result means it could not be found.
QString AutostartFolder();
