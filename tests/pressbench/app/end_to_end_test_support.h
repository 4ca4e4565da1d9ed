#pragma once
// Shared by the end-to-end suites: the reference files beside the office
// readers' tests and reading files whole.

#include "common/source_folder.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// A fixture of tests/pressbench/office/<Folder>/fixtures; this header sits
// beside the suites, so its own folder leads there as theirs does.
inline QString Fixture(const QString& Folder, const QString& Name)
{
    return SourceFolderOf(__FILE__) + QStringLiteral("/../office/") + Folder + QStringLiteral("/fixtures/") + Name;
}

// The bytes of the file; empty when it cannot be read.
inline QByteArray ReadAll(const QString& Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}
