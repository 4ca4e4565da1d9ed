#include "snippetry/options/converter_command_keys.h"

#include "platform/core/date_time.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/language_lists.h"
#include "snippetry/foundation/string_routines.h"
#include "snippetry/foundation/template.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/options/cmd_parser.h"
#include "snippetry/options/custom_properties.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>

#include <algorithm>

extern "C" int _nl_msg_cat_cntr;  // bumped to make gettext drop its cached translations

namespace {

const QString CRLF = QStringLiteral("\r\n");

bool SameText(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

bool IsOneOf(const QString& S, std::initializer_list<const char*> Names)
{
    for (const char* Name : Names) {
        if (SameText(S, QLatin1String(Name)))
            return true;
    }
    return false;
}

// The built-in language codes that take the system's name of their locale.
struct TBuiltInLanguage
{
    const char* Code;
    TLocaleID ID;
};
constexpr TBuiltInLanguage BuiltInLanguages[] = {
    {"ru", 0x0419}, {"de", 0x0407}, {"es", 0x040A}, {"fr", 0x040C}, {"it", 0x0410},
    {"nl", 0x0413}, {"pt", 0x0816}, {"sv", 0x041D}, {"en", 0x0409},
};

QString LanguageDisplayName(const QString& Code)
{
    for (const TBuiltInLanguage& Language : BuiltInLanguages) {
        if (SameText(Code, QLatin1String(Language.Code)))
            return LanguagesEx().NameFromLocaleID(Language.ID);
    }
    const QString Name = GetLanguageList().Name(Code);
    return Name.isEmpty() ? Code : Name;
}

std::unique_ptr<TPropertyFormat> LanguageFormat()
{
    auto Format = std::make_unique<TPropertyFormat>();
    for (const QString& Code : GetLanguageList().Codes())
        Format->Add(Code, Code, Code, LanguageDisplayName(Code));
    return Format;
}

struct TFormatEntry
{
    int Value;
    const char* LongName;
    const char* ShortName;
    const char* Description;
};

std::unique_ptr<TPropertyFormat> MakeFormat(std::initializer_list<TFormatEntry> Entries)
{
    auto Format = std::make_unique<TPropertyFormat>();
    for (const TFormatEntry& Entry : Entries) {
        Format->Add(Entry.Value, QLatin1String(Entry.LongName), QLatin1String(Entry.ShortName),
                    QLatin1String(Entry.Description));
    }
    return Format;
}

// "%N" gives N; 0 for any other key.
int PositionalNumber(const QString& Key)
{
    if (!Key.startsWith('%'))
        return 0;
    bool Ok = false;
    const int N = Key.mid(1).toInt(&Ok);
    return Ok && N > 0 ? N : 0;
}

// An integer view of a switch's property or of its declared default text.
bool DefaultOrdinal(const TKeyProperty& Prop, int& Value)
{
    QString Text;
    if (!GetDeclaredDefault(Prop.Object->metaObject(), QString::fromLatin1(Prop.Property.name()), Text))
        return false;
    switch (PropertyKind(Prop.Property)) {
    case pkBoolean: Value = TextEquals(Text.trimmed(), QStringLiteral("True")) ? 1 : 0; return true;
    case pkEnumeration:
    case pkSet: {
        bool Ok = false;
        Value = Prop.Property.enumerator().keysToValue(Text.trimmed().toLatin1().constData(), &Ok);
        return Ok;
    }
    default: {
        bool Ok = false;
        Value = Text.trimmed().toInt(&Ok);
        return Ok;
    }
    }
}

// Integer, floating-point and Boolean values are numbers to the command line.
bool IsNumberKind(TPropertyKind Kind)
{
    return Kind == pkInteger || Kind == pkInt64 || Kind == pkFloat || Kind == pkBoolean;
}

// A number property left at its declared default, or at 0 (False) without one.
bool IsDefaultNumber(const TKeyProperty& Prop)
{
    if (PropertyKind(Prop.Property) == pkBoolean) {
        int Default = 0;
        DefaultOrdinal(Prop, Default);
        return int(Prop.Property.read(Prop.Object).toBool()) == Default;
    }
    const double Value = Prop.Property.read(Prop.Object).toDouble();
    QString Text;
    if (!GetDeclaredDefault(Prop.Object->metaObject(), QString::fromLatin1(Prop.Property.name()), Text))
        return Value == 0;
    bool Ok = false;
    double Default = Text.trimmed().toDouble(&Ok);
    if (!Ok)
        Default = QString(Text.trimmed()).replace(FormatSettings().DecimalSeparator, '.').toDouble(&Ok);
    return Ok && Value == Default;
}

// Text in double quotes; a double quote inside is doubled, as the
// command-line parser reads it.
QString Quoted(const QString& Text)
{
    return '"' + QString(Text).replace(u'"', QStringLiteral("\"\"")) + '"';
}

// A value that the command-line parser would cut apart, or that a command
// shell running the line would read as an operator, a variable or a group,
// goes in double quotes: inside them the shell passes these through.
QString QuoteIfNeeded(const QString& Text)
{
    static const QString ShellCharacters = QStringLiteral("&|<>^%!()");
    const bool bQuote = std::any_of(Text.begin(), Text.end(), [](QChar C) {
        return C == u'-' || C == u'"' || C.isSpace() || C.category() == QChar::Other_Control
               || ShellCharacters.contains(C);
    });
    return bQuote ? Quoted(Text) : Text;
}

}  // namespace

TConverterKeyHooks& ConverterKeyHooks()
{
    static TConverterKeyHooks Hooks;
    return Hooks;
}

void UseLanguage(const QString& Code)
{
    qputenv("LANGUAGE", Code.toUtf8());
    ++_nl_msg_cat_cntr;
}

TConverterCommandKeys::TConverterCommandKeys(TCustomProperties* Owner) : TCommandKeys(Owner), FProperties(Owner)
{
    AddBuiltInKeys();
}

TConverterCommandKeys::~TConverterCommandKeys() = default;

void TConverterCommandKeys::AddBuiltInKeys()
{
    auto Hidden = [](TCommandRecord* Record) { Record->Visible = false; };
    Hidden(Add(QStringLiteral("ForceInternal"), QStringLiteral("-ForceInternal"), QStringLiteral("Force Internal")));
    Hidden(Add(QStringLiteral("Debug"), QStringLiteral("-Debug"), QStringLiteral("Debug")));
    Add(QStringLiteral("-About"), QStringLiteral("-About"), QStringLiteral("Show About Dialog"));
    Add(QStringLiteral("lang"), QStringLiteral("lang"), QStringLiteral("Used language"), LanguageFormat());
    Add(QStringLiteral("LogFileName"), QStringLiteral("log"),
        QStringLiteral("<Log file name> Don`t show errors. Write them to the log file"));
    Add(QStringLiteral("LogVerbosity"), QStringLiteral("verbosity"), QStringLiteral("Log file verbosity"),
        MakeFormat({{0, "error", "error", "Write to log file only errors (default)"},
                    {1, "detail", "detail", "Write detailed log file"}}));
    Add(QStringLiteral("LogMode"), QStringLiteral("logmode"), QStringLiteral("Log file mode"),
        MakeFormat({{0, "o", "overwrite", "Overwrite (default)"}, {1, "a", "append", "Append"}}));
    Add(QStringLiteral("XMLLogFileName"), QStringLiteral("xmllog"), QStringLiteral("XML format log file name"));
    Add(QStringLiteral("List"), QStringLiteral("list"),
        QStringLiteral("File with files mask to convert. Simple text file, each file on new line"));
    Add(QStringLiteral("-r"), QStringLiteral("-Recurse"), QStringLiteral("Include subfolders"));
    Hidden(Add(QStringLiteral("-recurse"), QStringLiteral("-r"), QStringLiteral("Include subfolders")));
    Add(QStringLiteral("DeleteOriginals"), QStringLiteral("-do"), QStringLiteral("Delete originals"));
    Add(QStringLiteral("KeepFolderStructure"), QStringLiteral("-kfs"), QStringLiteral("Keep folder structure"));
    Add(QStringLiteral("KeepFolderLevel"), QStringLiteral("-kfl"), QStringLiteral("Keep folder level"));
    Add(QStringLiteral("ForceOverwrite"), QStringLiteral("-fo"), QStringLiteral("Force overwrite existed files"));
    Add(QStringLiteral("ForceRename"), QStringLiteral("-rename"), QStringLiteral("Force rename existed files"));
    Add(QStringLiteral("ThreadCount"), QStringLiteral("threads"), QStringLiteral("Multi thread processing (0 - auto)"));
    Add(QStringLiteral("LimitCount"), QStringLiteral("limit"), QStringLiteral("Limit converted files to count"));
    Add(QStringLiteral("CombineFiles"), QStringLiteral("-combine"),
        QStringLiteral("Combine all files into one document (pdf, tiff)"));
    Add(QStringLiteral("CopyDateStamps"), QStringLiteral("-ds"),
        QStringLiteral("Copy original date stamps to converted documents"));
    Hidden(Add(QStringLiteral("PackFileName"), QStringLiteral("pack"),
               QStringLiteral("Pack files to zip archive after convert")));
    Hidden(Add(QStringLiteral("AdwarePage"), QStringLiteral("adware"),
               QStringLiteral("Add adware page to zip (pdf) after convert")));
    Add(QStringLiteral("Sort"), QStringLiteral("sort"), QStringLiteral("Sort source file list"),
        MakeFormat({{0, "u", "unsorted", "Unsorted, natural order (default)"},
                    {1, "n", "name", "Sort by file name"},
                    {2, "d", "date", "Sort by file modification date"},
                    {3, "s", "numbers", "Sort by numbers in file name"}}));
    Add(QStringLiteral("Ext"), QStringLiteral("ext"), QStringLiteral("Use custom extension for output files"));
    Add(QStringLiteral("OptionFile"), QStringLiteral("optionfile"),
        QStringLiteral("text file with options to use, \"opt=value\", one line - one option definition"));
}

void TConverterCommandKeys::SetProperties(TCustomProperties* Value)
{
    FProperties = Value;
    FOwner = Value;
}

TFileList& TConverterCommandKeys::List() const
{
    return FProperties->List();
}

// --- parsing

bool TConverterCommandKeys::ProcessCommandLine(const QString& Cmd)
{
    return TCommandKeys::ProcessCommandLine(ProcessDestinationMacro(Cmd));
}

QString TConverterCommandKeys::ProcessDestinationMacro(const QString& Cmd)
{
    TTemplate Template(Cmd, {}, QStringLiteral("<>:"));
    for (TMacro& Macro : Template) {
        QString Value;
        if (SameText(Macro.Name, QStringLiteral("date"))) {
            const QString Format = Macro.Format.isEmpty() ? QStringLiteral("yyyymmdd") : Macro.Format;
            Value = FormatDateTime(Format, Now());
        } else if (SameText(Macro.Name, QStringLiteral("time"))) {
            const QString Format = Macro.Format.isEmpty() ? QStringLiteral("hhnnss") : Macro.Format;
            Value = FormatDateTime(Format, Now());
        }
        Macro.Value = Value.isEmpty() ? Value : PrepareFileName(Value, pfnTrim, 0);
    }
    return Template.Value();
}

void TConverterCommandKeys::AddParserKeys(QStringList& Keys)
{
    Keys << QStringLiteral("-nogui") << QStringLiteral("wizard");
}

void TConverterCommandKeys::Clear()
{
    TCommandKeys::Clear();
    if (FProperties)
        List().Clear();
    FListPath.clear();
    FListByFile = false;
    FDestination.clear();
    InvalidFile.clear();
}

void TConverterCommandKeys::ResetSources()
{
    List().Clear();
    FPrefferedBasePath.clear();
    FSourceIsFolder = false;
}

void TConverterCommandKeys::Start()
{
    if (!FProperties)
        return;
    const QString LogName = ParamValue(QStringLiteral("log"));
    if (!LogName.isEmpty() && ExtractFolderPart(LogName).isEmpty())
        throw ELogFileError(QStringLiteral("Log file name must be fully qualified (with full path name)"));
    const QString LogMode = ParamValue(QStringLiteral("logmode"));
    if (!LogMode.isEmpty())
        ApplyBaseKeyValue(QStringLiteral("logmode"), LogMode);
    if (!LogName.isEmpty())
        FProperties->SetLogFileName(LogName);
    const QString Verbosity = ParamValue(QStringLiteral("verbosity"));
    if (!Verbosity.isEmpty())
        ApplyBaseKeyValue(QStringLiteral("verbosity"), Verbosity);
    if (KeyExists(QStringLiteral("c"))) {
        ApplyBaseKeyValue(QStringLiteral("c"), ParamValue(QStringLiteral("c")));
        FConvertTypeInit = true;
    }
}

bool TConverterCommandKeys::IsAboutKey(const QString& Key, const QString& Value)
{
    static const TSysCharSet KeyMarks{'-', '/', '\\'};
    return SameText(TrimCharSet(Key, KeyMarks), QStringLiteral("about"))
           || SameText(TrimCharSet(Value, KeyMarks), QStringLiteral("about"));
}

bool TConverterCommandKeys::IsKnownKey(const QString& Key, const QString& Value) const
{
    return FindKeyRecord(Key) || PositionalNumber(Key) || IsAboutKey(Key, Value)
           || IsOneOf(Key, {"l", "wizard", "-nogui", "c", "ConvertType"});
}

void TConverterCommandKeys::ApplyKeyValue(const QString& Key, const QString& Value)
{
    if (IsAboutKey(Key, Value)) {
        if (ConverterKeyHooks().ShowAbout)
            ConverterKeyHooks().ShowAbout();
        return;
    }
    if (Key.isEmpty() || !FProperties)
        return;
    if (const int N = PositionalNumber(Key)) {
        ApplyPositional(N, Value);
        return;
    }
    if (IsOneOf(Key, {"list", "l"})) {
        FListPath = QStringList{Value};
        FListByFile = true;
    } else if (IsOneOf(Key, {"-recurse", "-r", "-fo", "sort"})) {
        // read from Params by the source expansion
    } else if (SameText(Key, QStringLiteral("wizard"))) {
        FShowWizard = true;
        LoadStoredProperties();
        FProperties->SetConvertTypeStr(Value);
        FConvertTypeInit = true;
    } else if (SameText(Key, QStringLiteral("optionfile"))) {
        ProcessOptionFile(Value);
    } else if (SameText(Key, QStringLiteral("-nogui"))) {
        FProperties->SetNoGUI(true);
    } else if (SameText(Key, QStringLiteral("ext"))) {
        FCustomExt = Value;
    } else if (SameText(Key, QStringLiteral("log"))) {
        const QString LogMode = ParamValue(QStringLiteral("logmode"));
        if (!LogMode.isEmpty())
            ApplyBaseKeyValue(QStringLiteral("logmode"), LogMode);
        ApplyBaseKeyValue(Key, Value);
    } else if (SameText(Key, QStringLiteral("logmode"))) {
        // applied with "log" and in Start
    } else if (SameText(Key, QStringLiteral("lang"))) {
        UseLanguage(Value);
    } else if (IsOneOf(Key, {"c", "ConvertType"})) {
        FConvertTypeInit = true;
    } else if (FConvertTypeInit) {
        ApplyBaseKeyValue(Key, Value);
    } else {
        const TCommandRecord* Record = FindKeyRecord(Key);
        if (Record
            && (Record->LongName.startsWith(QStringLiteral("format."), Qt::CaseInsensitive)
                || SameText(Record->LongName, QStringLiteral("combinefiles"))))
            FWaitValues << Key + '=' + Value;
        else
            ApplyBaseKeyValue(Key, Value);
    }
}

void TConverterCommandKeys::ApplyPositional(int Number, const QString& Value)
{
    const bool ListGiven = KeyExists(QStringLiteral("list"), QStringLiteral("l"));
    if (UnknowParams == 1 && Number == 1 && !ListGiven) {
        FListPath << Value;
        return;
    }
    if (Number == UnknowParams || (Number == 1 && UnknowParams == 0)) {
        SetDestinationArgument(Value);
        return;
    }
    if (Number > UnknowParams) {
        if (!QFileInfo(Value).isFile())
            throw EInvalidParam(QStringLiteral("Unknown param \"") + Value + '"');
        FListPath << Value;
        return;
    }
    if (ListGiven) {
        SetDestinationArgument(Value);
        const QString Ext = GetFileExtLower(FDestination);
        if (!FConvertTypeInit && !Ext.isEmpty()) {
            FProperties->SetConvertTypeStr(Ext);
            FConvertTypeInit = true;
        }
        return;
    }
    FListPath << Value;
    RememberSourceBase(Value);
}

void TConverterCommandKeys::SetDestinationArgument(const QString& Value)
{
    if (!FDestination.isEmpty())
        throw Exception(QStringLiteral("Odd destination ") + Value);
    FDestination = ExpandRelativePath(Value);
}

void TConverterCommandKeys::LoadStoredProperties()
{
    IXMLIni* Settings = ConverterKeyHooks().DesktopSettings ? ConverterKeyHooks().DesktopSettings() : nullptr;
    if (!Settings)
        return;
    const quint32 Bookmark = Settings->GetBookmark();
    try {
        if (Settings->OpenKey(QStringLiteral("Desktop\\Properties"), false))
            FProperties->LoadFromIni(*Settings);
    } catch (...) {
        Settings->SetBookmark(Bookmark);
        throw;
    }
    Settings->SetBookmark(Bookmark);
}

void TConverterCommandKeys::ProcessOptionFile(const QString& FileName)
{
    QByteArray Bytes;
    LoadFileToAnsi(FileName, Bytes);
    if (Bytes.isEmpty() && !QFileInfo(FileName).isFile())
        throw EFOpenError(QStringLiteral("Cannot open file \"") + FileName + '"');

    struct TLine
    {
        QString Key;
        QString Value;
    };
    std::vector<TLine> Lines;
    for (const QString& Raw : QString::fromUtf8(Bytes).split('\n')) {
        const QString Line = Raw.trimmed();
        if (Line.isEmpty() || Line.startsWith(';'))
            continue;
        if (Line.startsWith('-'))
            Lines.push_back({Line, {}});
        else
            Lines.push_back({Line.section('=', 0, 0), Line.section('=', 1)});
    }
    // A file that is no option file (binary data, a typo) must not leave
    // half of its lines applied: every key is checked before any is applied.
    for (const TLine& Line : Lines) {
        if (!IsKnownKey(Line.Key, Line.Value))
            throw EInvalidCommandKey(QStringLiteral("Invalid command key name ") + Line.Key);
    }
    for (const TLine& Line : Lines)
        ApplyKeyValue(Line.Key, Line.Value);
}

void TConverterCommandKeys::RememberSourceBase(const QString& Path)
{
    const QString Folder = ExcludeTrailingPathSeparator(Path);
    if (!Folder.isEmpty() && QFileInfo(Folder).isDir()) {
        FPrefferedBasePath = IncludeTrailingPathSeparator(Path);
        FSourceIsFolder = true;
    } else {
        FPrefferedBasePath =
            Path.contains(QStringLiteral("://")) ? QString() : IncludeTrailingPathSeparator(ExtractFolderPart(Path));
        FSourceIsFolder = false;
    }
}

QString TConverterCommandKeys::ExpandRelativePath(const QString& Path)
{
    if (AcceptRelativePaths || Path.isEmpty() || IsAbsolutePath(Path))
        return Path;
    for (const char* Scheme : {"http:", "https:", "ftp:"}) {
        if (Path.startsWith(QLatin1String(Scheme), Qt::CaseInsensitive))
            return Path;
    }
    QString Result = QDir::cleanPath(QDir::current().absoluteFilePath(Path));
    if (IsPathDelimiter(Path.back()))
        Result = IncludeTrailingPathSeparator(Result);
    return Result;
}

bool TConverterCommandKeys::IsRecursive() const
{
    return KeyExists(QStringLiteral("-r"), QStringLiteral("-Recurse"));
}

TSortCriteria TConverterCommandKeys::SourceSortCriteria() const
{
    const TCommandRecord* Record = FindCommand(QStringLiteral("sort"));
    const QString Word = ParamValue(QStringLiteral("sort"));
    if (!Record || !Record->Format || !Record->Format->CanConvert(Word))
        return scUnsorted;
    const int Value = Record->Format->Convert(Word).toInt();
    return Value >= scUnsorted && Value <= scNumbers ? TSortCriteria(Value) : scUnsorted;
}

TXMLLog* TConverterCommandKeys::SourceXMLLog() const
{
    return FProperties->XMLLog();
}

// --- commit

void TConverterCommandKeys::CommitSources()
{
    if (FListByFile) {
        if (FListPath.isEmpty() || FListPath.first().isEmpty())
            throw EFileNotFound(QStringLiteral("The file list not defined"));
        LoadListFile(FListPath.first());
    } else {
        for (const QString& Source : FListPath)
            CreateFileList(Source);
    }
    if (NoDestination && !FDestination.isEmpty()) {
        AddFileToList(FDestination);
        FProperties->SetDestination(QString());
    }
    if (!FPrefferedBasePath.isEmpty())
        List().SetBasePath(FPrefferedBasePath);
    else
        List().FindBasePath();
}

void TConverterCommandKeys::Commit()
{
    if (!FProperties)
        return;
    CommitSources();
    if (!FCustomExt.isEmpty())
        FProperties->DefaultExt = FCustomExt.startsWith('.') ? FCustomExt.mid(1) : FCustomExt;

    if (!NoDestination) {
        if (!FPrefferedBasePath.isEmpty() && FSourceIsFolder && !FProperties->CombineFiles())
            FDestination = IncludeTrailingPathSeparator(FDestination);
        QString CmdConvertType;
        FProperties->CmdSetDestination(FDestination, CmdConvertType);
        if (!CmdConvertType.isEmpty() && !FConvertTypeInit) {
            FProperties->SetConvertTypeStr(CmdConvertType);
            FConvertTypeInit = true;
        }
    }
    if (!FConvertTypeInit) {
        const QString DefaultType = FProperties->GetDefaultConvertType();
        if (!DefaultType.isEmpty())
            FProperties->SetConvertTypeStr(DefaultType);
        FConvertTypeInit = true;
    }

    const QStringList Waiting = FWaitValues;
    FWaitValues.clear();
    for (const QString& Line : Waiting)
        ApplyBaseKeyValue(LineName(Line), LineValue(Line));

    InvalidFile.clear();
    if (ConverterKeyHooks().CanConvertFiles)
        ConverterKeyHooks().CanConvertFiles(List(), InvalidFile);

    if (!NoDestination && FProperties->Destination().isEmpty() && !FProperties->InitDestination()) {
        if (List().Count() == 0)
            throw ECanNotConvert(QStringLiteral("Can not convert files"));
        InvalidFile = List().Paths(0);
    }
    FProperties->CommitCmd();
}

// --- help

bool TConverterCommandKeys::HasOffSwitch(const TCommandRecord& Record) const
{
    // "-r" is the long name of the visible -Recurse key
    if (IsOneOf(Record.ShortName, {"-do", "-fo", "-r", "-kfs"}) || IsOneOf(Record.LongName, {"-r"})
        || Record.ShortName.endsWith(QStringLiteral(":off"), Qt::CaseInsensitive))
        return false;
    return TCommandKeys::HasOffSwitch(Record);
}

QString TConverterCommandKeys::GetHelpNotes() const
{
    QString Result = TranslateText(QStringLiteral("Note you can use macros in the destination path"))
                     + QStringLiteral(":<UL><li>&nbsp;<span class=\"macro\">&lt;DATE[:format]&gt;</span> - ")
                     + TranslateText(QStringLiteral("current date, default format is ")) + QStringLiteral("yyyymmdd")
                     + QStringLiteral("<li>&nbsp;<span class=\"macro\">&lt;TIME[:format]&gt;</span> - ")
                     + TranslateText(QStringLiteral("current time, default format is ")) + QStringLiteral("hhmmss")
                     + QStringLiteral("</UL>");
    if (FOwner) {
        Result += QStringLiteral("<p class=\"macro_sample\">")
                  + TranslateText(QStringLiteral("For example: destination"))
                  + QStringLiteral(" \"/out/&lt;DATE&gt;_&lt;TIME:hhmm&gt;\" ")
                  + TranslateText(QStringLiteral("produce file")) + QStringLiteral(" ")
                  + ProcessDestinationMacro(QStringLiteral("/out/<DATE>_<TIME:hhmm>")) + QStringLiteral("</p>");
    }
    return Result;
}

QObject* TConverterCommandKeys::GetKeyObject(const QString& Path) const
{
    const int Dot = Path.indexOf('.');
    if (Dot >= 0 && FProperties) {
        if (QObject* Object = FProperties->FindProperty(Path.left(Dot)))
            return GetKeyPath(Object, Path.mid(Dot + 1));
    }
    return TCommandKeys::GetKeyObject(Path);
}

bool TConverterCommandKeys::IsDescribedKey(QObject*, const TCommandRecord& Record) const
{
    return !IsOneOf(Record.LongName, {"LogVerbosity", "LogFileName", "LogMode", "DoAccessViolation"});
}

QString TConverterCommandKeys::GetKeyCaption(const TCommandRecord& Record) const
{
    return TranslateText(Record.Description);
}

QString TConverterCommandKeys::FormatKeyValue(const QVariant& Value, const TCommandRecord&) const
{
    return Value.toString();
}

bool TConverterCommandKeys::CanGenerateKey(const QString& PropName) const
{
    return !IsOneOf(PropName, {"LogVerbosity", "LogFileName"});
}

// --- generation

QString TConverterCommandKeys::GenerateValueText(const TCommandRecord& Record, const TKeyProperty& Prop) const
{
    const TPropertyKind Kind = PropertyKind(Prop.Property);
    if (IsNumberKind(Kind) && IsDefaultNumber(Prop))
        return {};
    const QString Text = GetPropertyText(Prop.Object, Prop.Property);
    if (Kind == pkSet) {
        QStringList Names;
        for (const QString& Name : Text.split(',', Qt::SkipEmptyParts)) {
            const QString LongName = Record.Format ? Record.Format->GetName(Name, true) : QString();
            Names << (LongName.isEmpty() ? Name : LongName);
        }
        return '[' + Names.join(',') + ']';
    }
    if (!Record.Format)
        return Text;
    const QString Name = KeyValueName(*Record.Format, Prop, true);
    // A typed value that no table entry names (a scaling factor beside its
    // "fit" words) is still an option the user chose: write it as it is.
    if (Name.isEmpty() && Kind != pkEnumeration && Kind != pkBoolean)
        return Text;
    return Name;
}

std::vector<TConverterCommandKeys::TGeneratedArgument> TConverterCommandKeys::GenerateArguments()
{
    std::vector<TGeneratedArgument> Result;
    if (!FProperties)
        return Result;
    if (!FProperties->Destination().isEmpty())
        Result.push_back({FProperties->Destination(), true});
    for (const auto& Record : FList) {
        const TKeyProperty Prop = ResolveKey(Record->LongName);
        if (!Prop.Exists())
            continue;
        const QString PropName = QString::fromLatin1(Prop.Property.name());
        if (!CanGenerateKey(PropName) || !FProperties->IsCmdKeyVisible(Record->LongName))
            continue;
        if (Record->ShortName.startsWith('-')) {
            const int Value = KeyPropertyValue(Prop).toInt();
            int Default = 0;
            const bool HasDefault = DefaultOrdinal(Prop, Default);
            if ((HasDefault && Value == Default) || (!HasDefault && Value == 0))
                continue;
            Result.push_back({Record->ShortName + (Value == 0 ? QStringLiteral(":off") : QString()), false});
            continue;
        }
        if (!Prop.Property.isReadable())
            continue;
        const QString ValueText = GenerateValueText(*Record, Prop);
        if (ValueText.isEmpty())
            continue;
        Result.push_back({'-' + Record->ShortName, false});
        Result.push_back({ValueText, true});
    }
    return Result;
}

QString TConverterCommandKeys::GenerateCommandLine()
{
    const std::vector<TGeneratedArgument> Arguments = GenerateArguments();
    QStringList Parts;
    for (const TGeneratedArgument& Argument : Arguments) {
        // the destination is always quoted
        if (Parts.isEmpty() && Argument.Value)
            Parts << Quoted(Argument.Text);
        else
            Parts << (Argument.Value ? QuoteIfNeeded(Argument.Text) : Argument.Text);
    }
    return Parts.join(u' ');
}

QStringList TConverterCommandKeys::GenerateCommandArguments()
{
    QStringList Result;
    for (const TGeneratedArgument& Argument : GenerateArguments())
        Result << Argument.Text;
    return Result;
}

QString TConverterCommandKeys::DescribeValue(const TCommandRecord& Record, const TKeyProperty& Prop) const
{
    const QString Text = GetPropertyText(Prop.Object, Prop.Property);
    auto Described = [&](const QString& Name, const QString& Plain) {
        return Name.isEmpty() ? FormatKeyValue(Plain, Record) : TranslateText(Name);
    };
    if (PropertyKind(Prop.Property) == pkSet) {
        QStringList Names;
        for (const QString& Name : Text.split(',', Qt::SkipEmptyParts))
            Names << Described(Record.Format ? Record.Format->GetName(Name, false) : QString(), Name);
        return '[' + Names.join(',') + ']';
    }
    return Described(Record.Format ? KeyValueName(*Record.Format, Prop, false) : QString(), Text);
}

QString TConverterCommandKeys::GenerateDescription(TCustomProperties* Properties)
{
    QString Result = QStringLiteral("<UL>");
    if (!Properties)
        return Result + QStringLiteral("</UL>");
    if (!Properties->Destination().isEmpty())
        Result += QStringLiteral("<li>") + TranslateText(QStringLiteral("Destination")) + QStringLiteral(": ")
                  + Properties->Destination() + QStringLiteral("</li>");
    for (const auto& Record : FList) {
        TKeyProperty Prop;
        Prop.Object = GetKeyPath(Properties, Record->LongName);
        if (!Prop.Object
            || !FindPublishedProperty(Prop.Object->metaObject(), Record->LongName.section('.', -1), Prop.Property))
            continue;
        const QString PropName = QString::fromLatin1(Prop.Property.name());
        if (!IsDescribedKey(Prop.Object, *Record) || !Properties->ShowDescription(PropName))
            continue;
        const QString Caption = GetKeyCaption(*Record) + QStringLiteral(": ");
        if (Record->ShortName.startsWith('-')) {
            const bool On = KeyPropertyValue(Prop).toInt() != 0;
            Result += QStringLiteral("<li>") + Caption
                      + TranslateText(On ? QStringLiteral("Yes") : QStringLiteral("No")) + QStringLiteral("</li>");
            continue;
        }
        if (!Prop.Property.isReadable())
            continue;
        const QString Text = DescribeValue(*Record, Prop);
        if (!Text.isEmpty())
            Result += QStringLiteral("<li>") + Caption + Text + QStringLiteral("</li>");
    }
    return Result.trimmed() + QStringLiteral("</UL>");
}
