#pragma once
// Command keys: a key of the converter command line bound to a property path
// of an option object. TCommandKeys holds the keys of one owner, applies a
// parsed command line to it and renders help; TPropertyFormat is the table of
// allowed values of one key (long name, short name, description).

#include "platform/core/errors.h"
#include "snippetry/options/property_walker.h"

#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

DECLARE_EXCEPTION(EInvalidCommandKey, Exception)
DECLARE_EXCEPTION(EInvalidCommandKeyValue, Exception)

// Texts shown to the user go through the program's gettext catalogue.
QString TranslateText(const QString& MsgId);
// Translated, "{" "}" turned into "<" ">", then HTML-escaped with the markup
// characters kept.
QString HelpTextToHTML(const QString& Text);

// One allowed value of a key.
struct TPropertyRecord
{
    QVariant Value;
    QString LongName;
    QString ShortName;
    QString Description;
};

class TPropertyFormat
{
public:
    TPropertyFormat() = default;
    virtual ~TPropertyFormat() = default;
    TPropertyFormat(const TPropertyFormat&) = delete;
    TPropertyFormat& operator=(const TPropertyFormat&) = delete;

    virtual QString GetItemDescription(const TPropertyRecord& Item) const;
    virtual void Add(const QVariant& Value, const QString& LongName, const QString& ShortName,
                     const QString& Description);
    // The value of the first item named Text (long or short name, ASCII case
    // ignored); Text itself when no item has that name.
    virtual QVariant Convert(const QString& Text) const;

    void Remove(const QVariant& Value);
    bool CanConvert(const QString& Name) const;
    // Long or short name of the first item holding Value; empty when none.
    QString GetName(const QVariant& Value, bool bLong) const;
    QString GetHelp() const;
    QString GetTextHelp() const;

    int Count() const { return int(FList.size()); }
    const TPropertyRecord& Items(int Index) const { return *FList.at(Index); }

    // Whether the HTML help shows the value list.
    bool Visible = false;

protected:
    std::vector<std::unique_ptr<TPropertyRecord>> FList;
};

// One key.
struct TCommandRecord
{
    QString LongName;   // property path, dotted for sub-objects
    QString ShortName;  // the key as typed; a leading "-" makes it a switch
    QString Description;
    std::unique_ptr<TPropertyFormat> Format;
    QString Comment;
    bool Visible = true;
    void* UserData = nullptr;  // not owned
};

// A published property of the object a key path resolves to.
struct TKeyProperty
{
    QObject* Object = nullptr;  // the object reached (it may lack the property)
    QMetaProperty Property;     // invalid when the object has no such property

    bool Exists() const { return Object && Property.isValid(); }
};

// The value to look up in a value table: the ordinal of an enumeration or a
// Boolean, the bits of a set, else the value as read.
QVariant KeyPropertyValue(const TKeyProperty& Prop);
// The long or short name of the property's current value in a value table;
// an enumeration is found by its ordinal or by its value name. Empty when
// the table has no entry for it.
QString KeyValueName(const TPropertyFormat& Format, const TKeyProperty& Prop, bool bLong);

class TCommandKeys
{
public:
    explicit TCommandKeys(QObject* Owner);
    virtual ~TCommandKeys();
    TCommandKeys(const TCommandKeys&) = delete;
    TCommandKeys& operator=(const TCommandKeys&) = delete;

    virtual void ApplyKeyValue(const QString& Key, const QString& Value);
    virtual void Commit() {}
    virtual void Start() {}
    virtual QString FormatExample(const QString& Example, void* CustomData) const;
    virtual void AddParserKeys(QStringList& Keys);
    virtual QObject* GetKeyObject(const QString& Path) const;
    virtual QString GetHelpNotes() const { return {}; }
    virtual bool IsKeyVisible(const TCommandRecord& Record) const { return Record.Visible; }
    virtual bool HasOffSwitch(const TCommandRecord& Record) const;
    // Parses Cmd and applies its lines; True when it gave at least one line.
    virtual bool ProcessCommandLine(const QString& Cmd);
    virtual void Clear();

    TCommandRecord* Add(const QString& LongName, const QString& ShortName, const QString& Description,
                        std::unique_ptr<TPropertyFormat> Format = {}, void* UserData = nullptr);
    int CommandCount() const { return int(FList.size()); }
    TCommandRecord* GetCommands(int Index) const { return FList.at(Index).get(); }
    TCommandRecord* FindCommand(const QString& Name) const;
    // Params has a line named ShortName, or LongName when given.
    bool KeyExists(const QString& ShortName, const QString& LongName = {}) const;
    void Delete(TCommandRecord* Record);

    // Walks Path's parts through object-valued properties; the object
    // reached, nullptr when one on the way is missing.
    static QObject* GetKeyPath(QObject* Object, const QString& Path);
    void AddExample(const QString& Example, void* CustomData = nullptr);
    // "\\" becomes "\" and "\n" a line feed when Value holds a "\".
    static QString ExpandValue(const QString& Value);

    QString GetOptions() const;
    QString GetHelp(bool Clipboard) const;
    QString GetTextHelp() const;
    // A help link "prop<N>": toggles that value table's Visible; False when
    // the link names no table of this key list.
    bool ToggleFormatLink(const QString& Link);

    QObject* Owner() const { return FOwner; }
    const QStringList& Params() const { return FParams; }

    int UnknowParams = 0;
    QString Usage = QStringLiteral(" \"&lt;source&gt;\" \"&lt;destination&gt;\" &lt;options&gt;");
    bool AllowEmptyFileList = false;
    int ParamNumber = 0;

protected:
    // The record that Key names: long name, short name or short name with
    // ":off" / ":on"; nullptr when none.
    TCommandRecord* FindKeyRecord(const QString& Key) const;
    // The property a record's long name points at (object may be missing).
    TKeyProperty ResolveKey(const QString& LongName) const;
    // A line of Params split at its first "=": name and value.
    static QString LineName(const QString& Line);
    static QString LineValue(const QString& Line);
    // The value of the line named Name in Params; empty when absent.
    QString ParamValue(const QString& Name) const;

    QObject* FOwner;
    std::vector<std::unique_ptr<TCommandRecord>> FList;
    QStringList FParams;

private:
    struct TExample
    {
        QString Example;
        void* CustomData;
    };
    std::vector<TExample> FExamples;
};
