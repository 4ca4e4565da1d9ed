#pragma once
// Per-user and system folders of the desktop (XDG base directories).

#include <QString>

// The per-user configuration folder ($XDG_CONFIG_HOME, else ~/.config)
// without a trailing "/"; empty when none can be determined.
QString AppDataFolder();

// The system's temporary folder ($TMPDIR, else /tmp) with a trailing "/".
QString TempFolder();
