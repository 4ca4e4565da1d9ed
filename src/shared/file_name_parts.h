#pragma once
// Path pieces both programs read the same way: "/" and "\" both end a
// folder part. Nothing here touches the file system.

#include <QString>

// Folder of the running program with a trailing "/".
QString GetAppPath();
// The text after the last "\" or "/" (all of it when there is none).
QString ExtractNamePart(const QString& Path);
// The extension with its dot: from the last "." after the last delimiter;
// empty when there is none.
QString ExtractFileExt(const QString& FileName);
// The extension without its dot, lower-cased.
QString GetFileExtLower(const QString& FileName);
