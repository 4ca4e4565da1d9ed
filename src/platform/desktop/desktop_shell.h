#pragma once
// The shell launcher of a desktop session: Qt's desktop services open
// documents and links, and the file manager selects files over D-Bus.

#include "platform/core/shell_service.h"

std::unique_ptr<IShellLauncher> CreateDesktopShellLauncher();

// Called at program start: installs the desktop launcher unless another one
// is installed already (a test's recorder stays in place).
void InstallDesktopShell();
