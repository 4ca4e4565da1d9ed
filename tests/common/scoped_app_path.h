#pragma once
// Makes Folder the program's folder for the life of the object; the real
// one applies again afterwards.

#include "platform/core/app_path.h"

#include <QString>

class TScopedAppPath
{
public:
    explicit TScopedAppPath(const QString& Folder) { SetAppPathOverride(Folder); }
    ~TScopedAppPath() { SetAppPathOverride(QString()); }
    TScopedAppPath(const TScopedAppPath&) = delete;
    TScopedAppPath& operator=(const TScopedAppPath&) = delete;
};
