#include "snippetry/options/command_keys.h"

#include "platform/core/date_time.h"
#include "platform/core/gettext_languages.h"
#include "snippetry/foundation/string_routines.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/options/cmd_parser.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaEnum>

namespace {

const QString CRLF = QStringLiteral("\r\n");

bool SameText(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

QString ProgramFileName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// A key name as help shows it: without its leading "-", "/" and "\".
QString KeyDisplayName(const QString& ShortName)
{
    int i = 0;
    while (i < ShortName.size() && (ShortName[i] == '-' || ShortName[i] == '/' || ShortName[i] == '\\'))
        ++i;
    return ShortName.mid(i);
}

bool IsTextVariant(const QVariant& V)
{
    const int Id = V.metaType().id();
    return Id == QMetaType::QString || Id == QMetaType::QByteArray || Id == QMetaType::QChar;
}

bool SameValue(const QVariant& A, const QVariant& B)
{
    if (IsTextVariant(A) || IsTextVariant(B))
        return SameText(A.toString(), B.toString());
    bool OkA = false;
    bool OkB = false;
    const double DA = A.toDouble(&OkA);
    const double DB = B.toDouble(&OkB);
    if (OkA && OkB)
        return DA == DB;
    return A == B;
}

bool IsEnumerationKind(TPropertyKind Kind)
{
    return Kind == pkEnumeration || Kind == pkBoolean;
}

// Number text made readable in the user's locale: blanks and thousands
// separators dropped, either decimal mark taken as the locale's.
QString ToFloatValue(const QString& Value)
{
    const TFormatSettings& Settings = FormatSettings();
    QString Result;
    for (QChar Ch : Value) {
        if (Ch == ' ' || Ch == Settings.ThousandSeparator)
            continue;
        Result += (Ch == ',' || Ch == '.') ? Settings.DecimalSeparator : Ch;
    }
    return Result;
}

// The set elements a value names ("[a, b]", "a,b"), each passed through the
// key's value table; unknown names are dropped.
QStringList ParseSetValue(const QMetaProperty& Prop, QString Value, const TPropertyFormat* Format)
{
    if (Value.startsWith('[')) {
        Value.remove(0, 1);
        if (Value.endsWith(']'))
            Value.chop(1);
    }
    const QMetaEnum Enum = Prop.enumerator();
    QStringList Result;
    for (const QString& Part : Value.split(',')) {
        QString Name = Part.trimmed();
        if (Format)
            Name = Format->Convert(Name).toString();
        for (int i = 0; i < Enum.keyCount(); ++i) {
            const QString Key = QString::fromLatin1(Enum.key(i));
            if (SameText(Key, Name)) {
                if (!Result.contains(Key))
                    Result << Key;
                break;
            }
        }
    }
    return Result;
}

// The text form that SetPropertyText takes for a value of a value table.
QString ValueText(const TKeyProperty& Prop, const QVariant& Value)
{
    const TPropertyKind Kind = PropertyKind(Prop.Property);
    if (!IsTextVariant(Value) && Value.isValid()) {
        bool Ok = false;
        const int Ordinal = Value.toInt(&Ok);
        if (Kind == pkBoolean && Ok)
            return Ordinal ? QStringLiteral("True") : QStringLiteral("False");
        if (Kind == pkEnumeration && Ok) {
            const char* Key = Prop.Property.enumerator().valueToKey(Ordinal);
            if (!Key)
                throw EConvertError(QStringLiteral("Out of range"));
            return QString::fromLatin1(Key);
        }
    }
    const QString Text = Value.toString();
    return Kind == pkFloat ? ToFloatValue(Text) : Text;
}

void SetSwitch(const TKeyProperty& Prop, bool On)
{
    if (PropertyKind(Prop.Property) == pkBoolean) {
        SetPropertyText(Prop.Object, Prop.Property, On ? QStringLiteral("True") : QStringLiteral("False"));
        return;
    }
    const QMetaEnum Enum = Prop.Property.enumerator();
    const int Index = On ? 1 : 0;
    if (Index < Enum.keyCount())
        SetPropertyText(Prop.Object, Prop.Property, QString::fromLatin1(Enum.key(Index)));
}

}  // namespace

QString TranslateText(const QString& MsgId)
{
    return DomainText(QStringLiteral("default"), MsgId);
}

QString HelpTextToHTML(const QString& Text)
{
    QString S = TranslateText(Text);
    S.replace('{', '<');
    S.replace('}', '>');
    return EscapeHTML(S, ehoKeepMarkup);
}

QVariant KeyPropertyValue(const TKeyProperty& Prop)
{
    const QVariant Value = Prop.Property.read(Prop.Object);
    switch (PropertyKind(Prop.Property)) {
    case pkBoolean: return int(Value.toBool());
    case pkEnumeration:
    case pkSet: return Value.toInt();
    default: return Value;
    }
}

QString KeyValueName(const TPropertyFormat& Format, const TKeyProperty& Prop, bool bLong)
{
    const QString Name = Format.GetName(KeyPropertyValue(Prop), bLong);
    if (!Name.isEmpty() || PropertyKind(Prop.Property) != pkEnumeration)
        return Name;
    return Format.GetName(GetPropertyText(Prop.Object, Prop.Property), bLong);
}

// TPropertyFormat

QString TPropertyFormat::GetItemDescription(const TPropertyRecord& Item) const
{
    return HelpTextToHTML(Item.Description.isEmpty() ? Item.ShortName : Item.Description);
}

void TPropertyFormat::Add(const QVariant& Value, const QString& LongName, const QString& ShortName,
                          const QString& Description)
{
    FList.push_back(std::make_unique<TPropertyRecord>(TPropertyRecord{Value, LongName, ShortName, Description}));
}

QVariant TPropertyFormat::Convert(const QString& Text) const
{
    for (const auto& Item : FList) {
        if (TextEquals(Item->LongName, Text) || TextEquals(Item->ShortName, Text))
            return Item->Value;
    }
    return Text;
}

void TPropertyFormat::Remove(const QVariant& Value)
{
    for (auto It = FList.begin(); It != FList.end(); ++It) {
        if ((*It)->Value == Value) {
            FList.erase(It);
            return;
        }
    }
}

bool TPropertyFormat::CanConvert(const QString& Name) const
{
    for (const auto& Item : FList) {
        if (SameText(Item->LongName, Name) || SameText(Item->ShortName, Name))
            return true;
    }
    return false;
}

QString TPropertyFormat::GetName(const QVariant& Value, bool bLong) const
{
    for (const auto& Item : FList) {
        if (SameValue(Item->Value, Value))
            return bLong ? Item->LongName : Item->ShortName;
    }
    return {};
}

QString TPropertyFormat::GetHelp() const
{
    QString Result = QStringLiteral("<UL>");
    for (const auto& Item : FList) {
        Result += QStringLiteral("<li><font color=Navy><b>  ") + Item->ShortName + QStringLiteral("</b></font> - ")
                  + GetItemDescription(*Item);
    }
    return Result + QStringLiteral("</UL>");
}

QString TPropertyFormat::GetTextHelp() const
{
    QString Names = QStringLiteral("  { ");
    for (const auto& Item : FList)
        Names += Item->ShortName + QStringLiteral(", ");
    TrimDelimiters(Names, TSysCharSet{' ', ','});
    return Names + QStringLiteral(" }\r");
}

// TCommandKeys

TCommandKeys::TCommandKeys(QObject* Owner) : FOwner(Owner)
{}

TCommandKeys::~TCommandKeys() = default;

TCommandRecord* TCommandKeys::Add(const QString& LongName, const QString& ShortName, const QString& Description,
                                  std::unique_ptr<TPropertyFormat> Format, void* UserData)
{
    auto Record = std::make_unique<TCommandRecord>();
    Record->LongName = LongName;
    Record->ShortName = ShortName;
    Record->Description = Description;
    Record->Format = std::move(Format);
    Record->UserData = UserData;
    FList.push_back(std::move(Record));
    return FList.back().get();
}

TCommandRecord* TCommandKeys::FindCommand(const QString& Name) const
{
    for (const auto& Record : FList) {
        if (TextEquals(Record->LongName, Name) || TextEquals(Record->ShortName, Name))
            return Record.get();
    }
    return nullptr;
}

bool TCommandKeys::KeyExists(const QString& ShortName, const QString& LongName) const
{
    for (const QString& Line : FParams) {
        const QString Name = LineName(Line);
        if (SameText(Name, ShortName) || (!LongName.isEmpty() && SameText(Name, LongName)))
            return true;
    }
    return false;
}

void TCommandKeys::Delete(TCommandRecord* Record)
{
    for (auto It = FList.begin(); It != FList.end(); ++It) {
        if (It->get() == Record) {
            FList.erase(It);
            return;
        }
    }
}

QObject* TCommandKeys::GetKeyPath(QObject* Object, const QString& Path)
{
    QObject* Current = Object;
    for (const QString& Part : Path.split('.')) {
        if (!Current)
            break;
        QMetaProperty Prop;
        if (!FindPublishedProperty(Current->metaObject(), Part, Prop) || PropertyKind(Prop) != pkObject)
            break;
        Current = GetPropertyObject(Current, Prop);
    }
    return Current;
}

void TCommandKeys::AddExample(const QString& Example, void* CustomData)
{
    FExamples.push_back({Example, CustomData});
}

QString TCommandKeys::ExpandValue(const QString& Value)
{
    if (!Value.contains('\\'))
        return Value;
    QString Result = Value;
    Result.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    Result.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return Result;
}

QString TCommandKeys::FormatExample(const QString& Example, void*) const
{
    return QStringLiteral(" ") + ProgramFileName() + QStringLiteral(" ") + Example;
}

void TCommandKeys::AddParserKeys(QStringList&)
{}

QObject* TCommandKeys::GetKeyObject(const QString& Path) const
{
    return GetKeyPath(FOwner, Path);
}

bool TCommandKeys::HasOffSwitch(const TCommandRecord& Record) const
{
    return Record.ShortName.startsWith('-');
}

void TCommandKeys::Clear()
{
    FParams.clear();
}

QString TCommandKeys::LineName(const QString& Line)
{
    const int Eq = Line.indexOf('=');
    return Eq < 0 ? Line : Line.left(Eq);
}

QString TCommandKeys::LineValue(const QString& Line)
{
    const int Eq = Line.indexOf('=');
    return Eq < 0 ? QString() : Line.mid(Eq + 1);
}

QString TCommandKeys::ParamValue(const QString& Name) const
{
    for (const QString& Line : FParams) {
        if (SameText(LineName(Line), Name))
            return LineValue(Line);
    }
    return {};
}

bool TCommandKeys::ProcessCommandLine(const QString& Cmd)
{
    Clear();
    QStringList Keys;
    for (const auto& Record : FList) {
        const QString Word = ExtractWord(Record->ShortName, 1, TSysCharSet{' ', '<'});
        Keys << Word;
        if (Record->ShortName.startsWith('-'))
            Keys << Word + QStringLiteral(":off") << Word + QStringLiteral(":on");
    }
    AddParserKeys(Keys);

    TCmdParser Parser(Keys, Cmd);
    Parser.Execute();
    FParams = Parser.Params();
    UnknowParams = Parser.UnknowParams();

    Start();
    for (int i = 0; i < FParams.size(); ++i) {
        ParamNumber = i;
        ApplyKeyValue(LineName(FParams[i]), LineValue(FParams[i]));
    }
    Commit();
    return !FParams.isEmpty();
}

TCommandRecord* TCommandKeys::FindKeyRecord(const QString& Key) const
{
    for (const auto& Record : FList) {
        if (SameText(Key, Record->LongName) || SameText(Key, Record->ShortName)
            || SameText(Key, Record->ShortName + QStringLiteral(":off"))
            || SameText(Key, Record->ShortName + QStringLiteral(":on")))
            return Record.get();
    }
    return nullptr;
}

TKeyProperty TCommandKeys::ResolveKey(const QString& LongName) const
{
    TKeyProperty Result;
    Result.Object = LongName.contains('.') ? GetKeyObject(LongName) : FOwner;
    if (Result.Object)
        FindPublishedProperty(Result.Object->metaObject(), LongName.section('.', -1), Result.Property);
    return Result;
}

void TCommandKeys::ApplyKeyValue(const QString& Key, const QString& Value)
{
    if (Key.isEmpty() || !FOwner)
        return;
    if (SameText(Key, QStringLiteral("-nogui"))) {
        QMetaProperty NoGUI;
        if (FindPublishedProperty(FOwner->metaObject(), QStringLiteral("NoGUI"), NoGUI))
            SetPropertyText(FOwner, NoGUI, QStringLiteral("True"));
        return;
    }
    const TCommandRecord* Record = FindKeyRecord(Key);
    if (!Record)
        throw EInvalidCommandKey(QStringLiteral("Invalid command key name ") + Key);
    const TKeyProperty Prop = ResolveKey(Record->LongName);
    if (!Prop.Exists())
        return;

    const TPropertyKind Kind = PropertyKind(Prop.Property);
    try {
        if (Value.isEmpty() && IsEnumerationKind(Kind)) {
            const bool Off =
                !SameText(Key, Record->ShortName) && Key.endsWith(QStringLiteral(":off"), Qt::CaseInsensitive);
            if (Kind == pkBoolean || Prop.Property.enumerator().keyCount() <= 2) {
                try {
                    SetSwitch(Prop, !Off);
                } catch (const Exception&) {
                    // a switch that cannot take the value is left as it is
                }
            }
            return;
        }
        if (Kind == pkSet) {
            const QStringList Names = ParseSetValue(Prop.Property, Value, Record->Format.get());
            SetPropertyText(Prop.Object, Prop.Property, Names.join(','));
            return;
        }
        const QVariant Converted = Record->Format ? Record->Format->Convert(Value) : QVariant(Value);
        SetPropertyText(Prop.Object, Prop.Property, ValueText(Prop, Converted));
    } catch (const EConvertError&) {
        throw EInvalidCommandKeyValue(QStringLiteral("invalid value \"") + Value + QStringLiteral("\" for key ") + Key);
    }
}

QString TCommandKeys::GetOptions() const
{
    QString Result = QStringLiteral("<UL>");
    for (const auto& Record : FList) {
        const TKeyProperty Prop = ResolveKey(Record->LongName);
        if (!Prop.Exists() || !Prop.Property.isReadable())
            continue;
        QString Text;
        if (Record->Format)
            Text = KeyValueName(*Record->Format, Prop, true);
        else
            Text = GetPropertyText(Prop.Object, Prop.Property);
        Result += QStringLiteral("<li>  ") + Record->LongName + QStringLiteral("=") + Text;
    }
    return Result + QStringLiteral("</UL>");
}

QString TCommandKeys::GetHelp(bool Clipboard) const
{
    static const char* const StyleRules[] = {
        "body {font-family: Calibri; font-size: 12pt}",
        ".key {color: black; font-weight: bold}",
        ".key_desc {color: black}",
        ".key_off {color: gray}",
        ".key_img {position: relative; left: -18px}",
        ".cmd {color: DeepSkyBlue; font-weight: bold; font-size: 120%}",
        ".cmd_comment {font-weight: bold}",
        ".macro {font-weight: bold}",
        ".macro_sample {color: Goldenrod; font-weight: bold}",
    };
    QString Result = QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />");
    Result += QStringLiteral("<STYLE type=\"text/css\">") + CRLF;
    for (const char* Rule : StyleRules)
        Result += QLatin1String(Rule) + CRLF;
    Result += QStringLiteral("</STYLE>");
    Result += QStringLiteral("<basefont face=\"Calibri\">")
              + HelpTextToHTML(QStringLiteral("Usage of the command line prompt is follows:"));
    Result +=
        QStringLiteral("<p class=\"cmd\">") + ProgramFileName() + QStringLiteral(" ") + Usage + QStringLiteral("</p>");
    Result += QStringLiteral("<p class=\"cmd_comment\">")
              + HelpTextToHTML(QStringLiteral("Be sure to use quotations for any folders or file names with spaces."))
              + QStringLiteral("</p>\r");
    Result += GetHelpNotes();
    Result += QStringLiteral("<P><b>") + HelpTextToHTML(QStringLiteral("Options:")) + QStringLiteral("</b>\r<UL>\r");

    for (const auto& Record : FList) {
        if (!IsKeyVisible(*Record))
            continue;
        QString Name = KeyDisplayName(Record->ShortName);
        if (HasOffSwitch(*Record))
            Name += QStringLiteral("<span class=\"key_off\">:off</span>");
        QString Link;
        if (Record->Format && !Clipboard) {
            Link = QStringLiteral("<a href=prop") + QString::number(quintptr(Record->Format.get()))
                   + QStringLiteral(" class=\"key_img\">")
                   + (Record->Format->Visible ? QStringLiteral("<img src=\"minus.gif\">")
                                              : QStringLiteral("<img src=\"plus.gif\">"))
                   + QStringLiteral("</a>");
        }
        Result += QStringLiteral("<li>") + Link + QStringLiteral("<span class=\"key\"> -") + Name
                  + QStringLiteral("</span><span class=\"key_desc\"> - ") + HelpTextToHTML(Record->Description)
                  + QStringLiteral("</span>\r");
        if (!Record->Comment.isEmpty())
            Result +=
                QStringLiteral("<br><font color=gray>") + TranslateText(Record->Comment) + QStringLiteral("</font>\r");
        if (Record->Format && Record->Format->Visible)
            Result += Record->Format->GetHelp();
    }
    Result += QStringLiteral("</UL>\r");

    QStringList Examples;
    for (const TExample& Example : FExamples) {
        const QString Text = FormatExample(Example.Example, Example.CustomData);
        if (!Text.isEmpty())
            Examples << QStringLiteral("<li>") + Text;
    }
    if (!Examples.isEmpty()) {
        Result += QStringLiteral("<p><b>") + HelpTextToHTML(QStringLiteral("Examples:")) + QStringLiteral("</b><UL>")
                  + Examples.join(CRLF) + CRLF + QStringLiteral("</UL>\r");
    }
    return Result;
}

bool TCommandKeys::ToggleFormatLink(const QString& Link)
{
    if (!Link.startsWith(QStringLiteral("prop")))
        return false;
    for (const auto& Record : FList) {
        if (Record->Format && QString::number(quintptr(Record->Format.get())) == Link.mid(4)) {
            Record->Format->Visible = !Record->Format->Visible;
            return true;
        }
    }
    return false;
}

QString TCommandKeys::GetTextHelp() const
{
    QString Result = QStringLiteral("Options:") + CRLF;
    int Width = 0;
    for (const auto& Record : FList) {
        if (Record->Visible)
            Width = std::max(Width, int(KeyDisplayName(Record->ShortName).size()));
    }
    for (const auto& Record : FList) {
        if (!Record->Visible)
            continue;
        const QString Name = KeyDisplayName(Record->ShortName);
        Result += QStringLiteral("  /") + Name + QString((Width - Name.size()) / 8 + 1, '\t') + Record->Description;
        if (!Record->Comment.isEmpty())
            Result += CRLF + Record->Comment + CRLF;
        if (Record->Format)
            Result += Record->Format->GetTextHelp();
        Result += CRLF;
    }
    Result.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    Result.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    return Result;
}
