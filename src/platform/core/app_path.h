#pragma once
// Folder of the running program. Resources and optional components are
// installed beside the executable, so this is where they are looked up.

#include <QString>

// The folder of the executable with a trailing "/", or the folder set by
// SetAppPathOverride.
QString AppPath();

// Makes AppPath answer Folder (a trailing "/" is added when missing) so that
// tests can place resources beside a "program" of their own. An empty Folder
// restores the real folder.
void SetAppPathOverride(const QString& Folder);
