#include "snippetry/options/formats/pdf/xls_format_groups.h"

#include "snippetry/foundation/file_names.h"
#include "snippetry/options/custom_properties.h"

TXMLExportProperties::TXMLExportProperties(QObject* Parent)
    : QObject(Parent), FData(std::make_unique<TDataXMLProperties>())
{}

TXMLExportProperties::~TXMLExportProperties() = default;

void TXMLExportProperties::SetCmdTemplateFile(const QString& Value)
{
    FTemplateFile = Value;
    if (!Value.isEmpty())
        FMode = xetTemplate;
}

void TSQLFileProperties::PrepareExport(TSQLExportSettings& Export) const
{
    Export.ScriptType = int(FScriptType);
    Export.IBDialect = FIBDialect;
    Export.CreateTable = FCreateTable;
}

QString TSQLFileProperties::PrepareTableName(const QString& TableName)
{
    return PrepareFileName(TableName, pfnTrim, 0);
}

bool TSQLFileProperties::ShowWizardPage(const QString&, TCustomProperties* Properties)
{
    return Properties && Properties->IsConvertTo(QStringLiteral("SQL"));
}

QString TAccessFileProperties::GetTableName(const QString& FileName)
{
    return ExtractFileBaseName(FileName, false);
}

bool TAccessFileProperties::ShowWizardPage(const QString&, TCustomProperties* Properties)
{
    return Properties && Properties->IsConvertTo(QStringLiteral("Access"));
}

TCustomToolSettings* TXLSToolsOptions::GetOptions(TXLSTool) const
{
    return nullptr;
}

QString TXLSCommentHelper::MacroList() const
{
    return QStringLiteral("[Sheet index]\r\n[Sheet name]\r\n") + TCommentHelper::MacroList();
}
