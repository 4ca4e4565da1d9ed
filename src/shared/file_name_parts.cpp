#include "shared/file_name_parts.h"

#include "platform/core/app_path.h"

#include <algorithm>

namespace {

qsizetype LastDelimiter(const QString& Path)
{
    return std::max(Path.lastIndexOf(u'/'), Path.lastIndexOf(u'\\'));
}

}  // namespace

QString GetAppPath()
{
    return AppPath();
}

QString ExtractNamePart(const QString& Path)
{
    return Path.mid(LastDelimiter(Path) + 1);
}

QString ExtractFileExt(const QString& FileName)
{
    const qsizetype Dot = FileName.lastIndexOf(u'.');
    return Dot > LastDelimiter(FileName) ? FileName.mid(Dot) : QString();
}

QString GetFileExtLower(const QString& FileName)
{
    return ExtractFileExt(FileName).mid(1).toLower();
}
