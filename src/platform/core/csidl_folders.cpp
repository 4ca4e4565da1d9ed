#include "platform/core/csidl_folders.h"

#include <QDir>
#include <QStandardPaths>

namespace {

struct TFolderRow
{
    int CSIDL;
    QStandardPaths::StandardLocation Location;
    const char* Below;  // a sub-folder of the location, or empty
};

constexpr TFolderRow FolderRows[] = {
    {CSIDL_DESKTOP, QStandardPaths::DesktopLocation, ""},
    {CSIDL_PROGRAMS, QStandardPaths::ApplicationsLocation, ""},
    {CSIDL_PERSONAL, QStandardPaths::DocumentsLocation, ""},
    {CSIDL_STARTUP, QStandardPaths::GenericConfigLocation, "autostart"},
    {CSIDL_MYDOCUMENTS, QStandardPaths::DocumentsLocation, ""},
    {CSIDL_MYMUSIC, QStandardPaths::MusicLocation, ""},
    {CSIDL_MYVIDEO, QStandardPaths::MoviesLocation, ""},
    {CSIDL_DESKTOPDIRECTORY, QStandardPaths::DesktopLocation, ""},
    {CSIDL_FONTS, QStandardPaths::FontsLocation, ""},
    {CSIDL_APPDATA, QStandardPaths::GenericConfigLocation, ""},
    {CSIDL_LOCAL_APPDATA, QStandardPaths::GenericDataLocation, ""},
    {CSIDL_INTERNET_CACHE, QStandardPaths::GenericCacheLocation, ""},
    {CSIDL_MYPICTURES, QStandardPaths::PicturesLocation, ""},
    {CSIDL_PROFILE, QStandardPaths::HomeLocation, ""},
};

QString FolderOf(int CSIDL)
{
    for (const TFolderRow& Row : FolderRows) {
        if (Row.CSIDL != CSIDL)
            continue;
        QString Path = QStandardPaths::writableLocation(Row.Location);
        if (Path.isEmpty())
            return {};
        if (*Row.Below)
            Path += QLatin1Char('/') + QLatin1String(Row.Below);
        return QDir::cleanPath(Path);
    }
    return {};
}

}  // namespace

bool SHGetFolderPath(int CSIDL, QString& Path)
{
    Path = FolderOf(CSIDL & ~CSIDL_FLAG_MASK);
    if (Path.isEmpty())
        return false;
    if ((CSIDL & CSIDL_FLAG_CREATE) && !QDir().mkpath(Path)) {
        Path.clear();
        return false;
    }
    return true;
}

PItemIDList SHGetSpecialFolderLocation(int CSIDL)
{
    const QString Path = FolderOf(CSIDL & ~CSIDL_FLAG_MASK);
    return Path.isEmpty() ? nullptr : ILCreateFromPath(Path);
}
