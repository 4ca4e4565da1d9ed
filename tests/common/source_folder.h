#pragma once
// The folder of a test's own source file, from its __FILE__. A compiler
// cache that rewrites paths below a base folder hands the compiler paths
// relative to the build folder, and __FILE__ is relative then too.

#include <QDir>
#include <QFileInfo>
#include <QString>

// The folder the build ran in (test_main.cpp).
const char* TestBuildFolder();

inline QString SourceFolderOf(const char* File)
{
    const QString Path = QString::fromUtf8(File);
    const QFileInfo Info(Path);
    return Info.isRelative() ? QFileInfo(QDir(QString::fromUtf8(TestBuildFolder())), Path).absolutePath()
                             : Info.absolutePath();
}
