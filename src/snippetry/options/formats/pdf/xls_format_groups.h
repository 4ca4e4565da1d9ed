#pragma once
// The option groups of the spreadsheet converter's table targets (XML, SQL
// script, database, PCL), its post-processing tools and the macro list of
// its header and footer pages.

#include "snippetry/options/custom_format_properties.h"
#include "snippetry/options/page_title.h"

#include <QFlags>
#include <QObject>
#include <QString>

#include <memory>

class TDataXMLProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TFormatProperties Format READ Format WRITE SetFormat)

public:
    enum TFormatPropertiesType
    {
        xfpNoSpace = 0x1,
        xfpAllowEmptyAttr = 0x2
    };
    Q_DECLARE_FLAGS(TFormatProperties, TFormatPropertiesType)
    Q_FLAG(TFormatProperties)

    using QObject::QObject;

    TFormatProperties Format() const { return FFormat; }
    void SetFormat(TFormatProperties Value) { FFormat = Value; }

private:
    TFormatProperties FFormat;
};

class TXMLExportProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString TemplateFile READ TemplateFile WRITE SetTemplateFile)
    Q_PROPERTY(TXMLExportType Mode READ Mode WRITE SetMode)
    Q_PROPERTY(QObject* Data READ Data)
    Q_PROPERTY(QString Encoding READ Encoding WRITE SetEncoding)
    Q_PROPERTY(QString CmdTemplateFile READ TemplateFile WRITE SetCmdTemplateFile STORED false)

public:
    enum TXMLExportType
    {
        xetDatapacket,
        xetAccess,
        xetTemplate
    };
    Q_ENUM(TXMLExportType)

    explicit TXMLExportProperties(QObject* Parent = nullptr);
    ~TXMLExportProperties() override;

    const QString& TemplateFile() const { return FTemplateFile; }
    void SetTemplateFile(const QString& Value) { FTemplateFile = Value; }
    TXMLExportType Mode() const { return FMode; }
    void SetMode(TXMLExportType Value) { FMode = Value; }
    TDataXMLProperties* Data() const { return FData.get(); }
    const QString& Encoding() const { return FEncoding; }
    void SetEncoding(const QString& Value) { FEncoding = Value; }
    // A non-empty file also chooses the template mode.
    void SetCmdTemplateFile(const QString& Value);

private:
    QString FTemplateFile;
    TXMLExportType FMode = xetDatapacket;
    std::unique_ptr<TDataXMLProperties> FData;
    QString FEncoding;
};

// What an SQL script writer takes from the options.
struct TSQLExportSettings
{
    int ScriptType = 0;
    int IBDialect = 0;
    bool CreateTable = false;
};

class TSQLFileProperties : public TCustomFormatProperties
{
    Q_OBJECT
    Q_PROPERTY(TSQLScriptType ScriptType READ ScriptType WRITE SetScriptType)
    Q_PROPERTY(int IBDialect READ IBDialect WRITE SetIBDialect)
    Q_PROPERTY(bool CreateTable READ CreateTable WRITE SetCreateTable)
    Q_CLASSINFO("default:IBDialect", "3")

public:
    enum TSQLScriptType
    {
        sqlAnsi,
        sqlDB2,
        sqlIB,
        sqlMS,
        sqlMy,
        sqlOra,
        sqlPg
    };
    Q_ENUM(TSQLScriptType)

    using TCustomFormatProperties::TCustomFormatProperties;

    TSQLScriptType ScriptType() const { return FScriptType; }
    void SetScriptType(TSQLScriptType Value) { FScriptType = Value; }
    int IBDialect() const { return FIBDialect; }
    void SetIBDialect(int Value) { FIBDialect = Value; }
    bool CreateTable() const { return FCreateTable; }
    void SetCreateTable(bool Value) { FCreateTable = Value; }

    void PrepareExport(TSQLExportSettings& Export) const;
    // The name as a clean file name (cut to the length limit).
    static QString PrepareTableName(const QString& TableName);
    // The owning option set converts to SQL.
    bool ShowWizardPage(const QString& Page, TCustomProperties* Properties) override;

private:
    TSQLScriptType FScriptType = sqlAnsi;
    int FIBDialect = 3;
    bool FCreateTable = false;
};

class TAccessFileProperties : public TCustomFormatProperties
{
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString TableName READ TableName WRITE SetTableName)
    Q_PROPERTY(QString Login READ Login WRITE SetLogin)
    Q_PROPERTY(QString Password READ Password WRITE SetPassword)
    Q_CLASSINFO("password", "Password")

public:
    // Bit 0: the table name may be chosen.
    static constexpr int aoTableName = 0x1;

    using TCustomFormatProperties::TCustomFormatProperties;

    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& Value) { FFileName = Value; }
    const QString& TableName() const { return FTableName; }
    void SetTableName(const QString& Value) { FTableName = Value; }
    const QString& Login() const { return FLogin; }
    void SetLogin(const QString& Value) { FLogin = Value; }
    const QString& Password() const { return FPassword; }
    void SetPassword(const QString& Value) { FPassword = Value; }
    int AvailableOptions() const { return FAvailableOptions; }
    void SetAvailableOptions(int Value) { FAvailableOptions = Value; }

    // The file name without folder and extension.
    static QString GetTableName(const QString& FileName);
    // The owning option set converts to Access.
    bool ShowWizardPage(const QString& Page, TCustomProperties* Properties) override;

private:
    QString FFileName;
    QString FTableName;
    QString FLogin;
    QString FPassword;
    int FAvailableOptions = aoTableName;
};

class TPCLFileProperties : public TCustomFormatProperties
{
    Q_OBJECT
    Q_PROPERTY(TPCLColorMode ColorMode READ ColorMode WRITE SetColorMode)

public:
    enum TPCLColorMode
    {
        pclMonochrome,
        pclGrayscale,
        pclColor
    };
    Q_ENUM(TPCLColorMode)

    using TCustomFormatProperties::TCustomFormatProperties;

    TPCLColorMode ColorMode() const { return FColorMode; }
    void SetColorMode(TPCLColorMode Value) { FColorMode = Value; }

private:
    TPCLColorMode FColorMode = pclMonochrome;
};

// Settings of one tool; no tool has any yet.
class TCustomToolSettings : public QObject
{
    Q_OBJECT
};

class TXLSToolsOptions : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TXLSTools Tools READ Tools WRITE SetTools)

public:
    enum TXLSTool
    {
        xlstAddHyperlinks = 0x1,
        xlstRemoveHyperlinks = 0x2,
        xlstNumbersToText = 0x4,
        xlstTextToNumbers = 0x8
    };
    Q_DECLARE_FLAGS(TXLSTools, TXLSTool)
    Q_FLAG(TXLSTools)

    using QObject::QObject;

    TXLSTools Tools() const { return FTools; }
    void SetTools(TXLSTools Value) { FTools = Value; }
    // No tool has settings: always null.
    TCustomToolSettings* GetOptions(TXLSTool Tool) const;

private:
    TXLSTools FTools;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TDataXMLProperties::TFormatProperties)
Q_DECLARE_OPERATORS_FOR_FLAGS(TXLSToolsOptions::TXLSTools)

// The sheet macros in front of the common header and footer macros.
class TXLSCommentHelper : public TCommentHelper
{
public:
    QString MacroList() const override;
};
