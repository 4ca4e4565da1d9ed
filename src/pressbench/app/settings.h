#pragma once
// Values of the program's settings file (GetSettingsFileName).

#include <QString>

// The value of Key in [Section], empty when the file, the section or the key
// is missing. Names are compared without regard to case and a value in
// double quotes loses them, as with the classic profile functions.
QString ReadPressbenchSetting(const QString& Section, const QString& Key);
