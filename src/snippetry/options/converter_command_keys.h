#pragma once
// The key table shared by every converter: the built-in keys of a converter
// command line, the meaning of its positional arguments (sources, then the
// destination), the order in which keys are applied, the destination macros
// <DATE> and <TIME>, and the command line and HTML summary generated back
// from an option set.

#include "snippetry/options/command_keys.h"
#include "snippetry/options/source_expansion.h"

#include <QString>
#include <QStringList>

#include <vector>

class IXMLIni;
class TCustomProperties;
class TFileList;

// No destination could be made and there is no source.
DECLARE_EXCEPTION(ECanNotConvert, Exception)

// Services of higher layers, installed by them at start-up; a hook that is
// not installed does nothing.
struct TConverterKeyHooks
{
    // The about box (key "about").
    void (*ShowAbout)() = nullptr;
    // The per-user settings store, or null when there is none.
    IXMLIni* (*DesktopSettings)() = nullptr;
    // False with the first file of List that the product cannot convert.
    bool (*CanConvertFiles)(TFileList& List, QString& InvalidFile) = nullptr;
};
TConverterKeyHooks& ConverterKeyHooks();

// Switches the program's translation catalogue to the language Code.
void UseLanguage(const QString& Code);

class TConverterCommandKeys : public TCommandKeys, public TSourceExpansion
{
public:
    // Owner is not owned.
    explicit TConverterCommandKeys(TCustomProperties* Owner);
    ~TConverterCommandKeys() override;

    void ApplyKeyValue(const QString& Key, const QString& Value) override;
    void Commit() override;
    void Start() override;
    void AddParserKeys(QStringList& Keys) override;
    QObject* GetKeyObject(const QString& Path) const override;
    QString GetHelpNotes() const override;
    bool HasOffSwitch(const TCommandRecord& Record) const override;
    // Expands the destination macros in Cmd, then parses and applies it.
    bool ProcessCommandLine(const QString& Cmd) override;
    void Clear() override;

    virtual bool IsDescribedKey(QObject* Instance, const TCommandRecord& Record) const;
    virtual QString GetKeyCaption(const TCommandRecord& Record) const;
    virtual QString FormatKeyValue(const QVariant& Value, const TCommandRecord& Record) const;
    virtual bool CanGenerateKey(const QString& PropName) const;

    // <DATE[:format]> and <TIME[:format]> filled in, made safe as file names;
    // any other "<...>" text removed.
    static QString ProcessDestinationMacro(const QString& Cmd);
    // The command line of every option that differs from its default: the
    // destination in double quotes, then the keys and their values, a value
    // in double quotes when it holds a blank, a "-" or a double quote (which
    // is doubled).
    QString GenerateCommandLine();
    // The same command line as separate arguments, nothing quoted: the
    // destination, then each key and its value.
    QStringList GenerateCommandArguments();
    // HTML list of the chosen options of Properties.
    QString GenerateDescription(TCustomProperties* Properties);

    // Key lines ("opt=value", "-switch") of a text file; ";" starts a comment.
    void ProcessOptionFile(const QString& FileName);
    QString ExpandRelativePath(const QString& Path) override;
    void RememberSourceBase(const QString& Path);
    void ResetSources() override;

    TCustomProperties* Properties() const { return FProperties; }
    void SetProperties(TCustomProperties* Value);
    TFileList& List() const;
    bool ShowWizard() const { return FShowWizard; }
    const QString& Destination() const { return FDestination; }

    // The product takes no destination: a destination argument is a source.
    bool NoDestination = false;
    // Relative source and destination paths are kept as typed.
    bool AcceptRelativePaths = false;
    // The first source the product cannot convert, or empty.
    QString InvalidFile;

protected:
    TFileList& SourceList() override { return List(); }
    bool IsRecursive() const override;
    TSortCriteria SourceSortCriteria() const override;
    TXMLLog* SourceXMLLog() const override;

    // The base rule for one key line.
    void ApplyBaseKeyValue(const QString& Key, const QString& Value) { TCommandKeys::ApplyKeyValue(Key, Value); }

    bool FConvertTypeInit = false;
    bool FShowWizard = false;
    bool FListByFile = false;
    QString FDestination;
    QString FPrefferedBasePath;
    bool FSourceIsFolder = false;
    QString FCustomExt;
    QStringList FWaitValues;
    QStringList FListPath;

private:
    // One argument of a generated command line.
    struct TGeneratedArgument
    {
        QString Text;
        bool Value = false;  // a value (not a key) of the line
    };
    std::vector<TGeneratedArgument> GenerateArguments();
    static bool IsAboutKey(const QString& Key, const QString& Value);
    // A key that ApplyKeyValue takes: a key of the table or one it handles
    // by name.
    bool IsKnownKey(const QString& Key, const QString& Value) const;
    void AddBuiltInKeys();
    void ApplyPositional(int Number, const QString& Value);
    void SetDestinationArgument(const QString& Value);
    void LoadStoredProperties();
    void CommitSources();
    // Value of a key for the command line; empty to leave the key out.
    QString GenerateValueText(const TCommandRecord& Record, const TKeyProperty& Prop) const;
    QString DescribeValue(const TCommandRecord& Record, const TKeyProperty& Prop) const;

    TCustomProperties* FProperties;
};
