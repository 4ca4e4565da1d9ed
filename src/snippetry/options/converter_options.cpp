/*
 * Stores and restores the options by walking the object's own property list, the same way in both
 * directions.
 */
#include "snippetry/options/converter_options.h"

#include "snippetry/foundation/file_routines.h"
#include "snippetry/options/property_walker.h"

TConverterOptions::TConverterOptions(QObject* Parent) : QObject(Parent)
{}

void TConverterOptions::Save(IXMLIni& Ini)
{
    TPropertyList List;
    EnumPublishedProps(this, List);
    WritePropsToIni(Ini, List, this);
}

void TConverterOptions::Load(IXMLIni& Ini)
{
    TPropertyList List;
    EnumPublishedProps(this, List);
    ReadPropsFromIni(Ini, List, this);
}

QString TConverterOptions::LogPath() const
{
    // The fallback is worked out per call, so LogPathCmd itself stays empty.
    return IncludeTrailingPathSeparator(FLogPath.isEmpty() ? GetTempFolder() : FLogPath);
}
