#include "snippetry/options/project_globals.h"

#include "platform/core/app_path.h"
#include "snippetry/foundation/file_routines.h"

QString ProgramName;
QString SchemeName;
QString XmlFolder;
QString UserDataFolder;
TCustomPropertiesClass PropertiesClass;

void InitProjectFolders()
{
    XmlFolder = AppPath() + QStringLiteral("XML/");
    QString Base = GetAppDataFolder();
    if (!Base.endsWith('/'))
        Base += '/';
    UserDataFolder = Base + QStringLiteral("Brevanta/") + ProgramName + '/';
}
