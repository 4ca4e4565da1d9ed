/*
 * Builds a table of command keys from scheme XML and answers questions about those keys from the
 * same nodes. The constructor adds the convert key first, then reads the filter extensions, then
 * walks the command element, so a key added earlier holds its name against later ones. A key's
 * value words go through a value table that turns enumeration names into ordinals by looking the
 * property up in the option set. The key's description element travels as the record's user data,
 * and the visibility, caption and value overrides read it back, falling back to the base class
 * when it says nothing.
 */
#include "snippetry/options/xml_command_keys.h"

#include "snippetry/foundation/utility_routines.h"
#include "snippetry/foundation/xml_file.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/options/property_walker.h"

#include <QMetaEnum>
#include <QRegularExpression>

namespace {

bool SameText(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

QString Attribute(const TxmlNode* Node, const char* Name)
{
    return Node->GetValues(QByteArray(Name));
}

// The property a dotted path reaches from an option set. Object-valued
// parts lead on; an unknown part of an option set is searched in its nested
// option sets; any other part ends the walk.
struct TResolvedProperty
{
    QObject* Object = nullptr;
    QMetaProperty Property;

    // A property that holds a value (not an object).
    bool IsValue() const { return Object && Property.isValid() && PropertyKind(Property) != pkObject; }
};

// The result names the last object reached and, if the last part looked up was a published
// property, that property. A part found only through FindProperty leaves Property invalid, so a
// path ending there does not count as a value.
TResolvedProperty ResolvePropertyPath(TCustomProperties* Root, const QString& Path)
{
    TResolvedProperty Result;
    QObject* Object = Root;
    for (const QString& Part : Path.split('.')) {
        if (!Object)
            break;
        QMetaProperty Property;
        if (FindPublishedProperty(Object->metaObject(), Part, Property)) {
            Result = {Object, Property};
            // A value has no parts of its own, so whatever follows it in the path is ignored.
            if (PropertyKind(Property) != pkObject)
                break;
            Object = GetPropertyObject(Object, Property);
            continue;
        }
        // Recorded before the nested search, so a failed search returns the object where the walk
        // stopped, without a property.
        Result = {Object, {}};
        auto* Set = qobject_cast<TCustomProperties*>(Object);
        Object = Set ? Set->FindProperty(Part) : nullptr;
        if (!Object)
            break;
    }
    return Result;
}

// "(p)ortrait": short name "p", long name "portrait".
void SplitSubkeyName(const QString& Name, QString& LongName, QString& ShortName)
{
    LongName = Name;
    LongName.remove('(').remove(')');
    const int Open = Name.indexOf('(');
    const int Close = Name.indexOf(')', Open + 1);
    // Without a closed pair of brackets the short name is the whole name, so "portrait" serves as
    // both.
    ShortName = Open >= 0 && Close > Open ? Name.mid(Open + 1, Close - Open - 1) : Name;
}

const TxmlNode* DescriptionOf(const TCommandRecord& Record)
{
    // AddXMLKey passes the description element as user data. It is null for a key without one, so
    // callers test the result.
    return static_cast<const TxmlNode*>(Record.UserData);
}

[[noreturn]] void UnsupportedVariant()
{
    throw EConvertError(QStringLiteral("Unsuported variant type"));
}

enum TValueKind
{
    vkInteger,
    vkFloat,
    vkText,
    vkBoolean
};

TValueKind KindOf(const QVariant& Value)
{
    // An invalid (empty) QVariant matches no case and therefore raises as well.
    switch (Value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar: return vkInteger;
    case QMetaType::Double:
    case QMetaType::Float: return vkFloat;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
    case QMetaType::Char:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: return vkText;
    case QMetaType::Bool: return vkBoolean;
    default: UnsupportedVariant();
    }
}

QString VariantText(const QVariant& Value)
{
    // QVariant would write "true" and "false"; the capitalised words match the value names that
    // TXMLPropertyFormat uses for Booleans.
    if (KindOf(Value) == vkBoolean)
        return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return Value.toString();
}

// One conversion ("%[-][width][.prec]type") of FormatVariant.
QString FormatOne(QChar Type, int Precision, const QVariant& Value)
{
    const TValueKind Kind = KindOf(Value);
    bool Ok = true;
    switch (Type.toLower().unicode()) {
    case 'd':
    case 'u':
    case 'x': {
        // A Boolean counts as 0 or 1. Text is parsed, so "12" passes and "abc" clears Ok and ends
        // in the exception below.
        const qlonglong N = Kind == vkBoolean ? qlonglong(Value.toBool()) : Value.toLongLong(&Ok);
        // Floats are refused although QVariant could convert them, so a fraction is not rounded
        // away unnoticed.
        if (!Ok || Kind == vkFloat)
            break;
        QString Text = Type.toLower() == 'x' ? QString::number(N, 16).toUpper() : QString::number(N);
        // For whole numbers the precision is a minimum digit count: 7 through "%.3d" gives "007".
        if (Precision > 0 && Text.size() < Precision)
            Text = QString(Precision - Text.size(), '0') + Text;
        return Text;
    }
    case 'e':
    case 'f':
    case 'g':
    case 'n': {
        const double D = Value.toDouble(&Ok);
        if (!Ok || Kind == vkBoolean)
            break;
        // QString::number knows no 'n' format, so it is written as fixed-point.
        const char F = char(Type.toLower().unicode()) == 'n' ? 'f' : char(Type.toLower().unicode());
        // Without a precision, 1.5 gives "1.50" for 'f' but "1.5" for 'g', where 15 is a limit on
        // significant digits and not a number of decimals.
        const int P = Precision >= 0 ? Precision : (F == 'g' ? 15 : 2);
        return QString::number(D, F, P);
    }
    case 's': {
        QString Text = VariantText(Value);
        // For text the precision is a maximum length: "portrait" through "%.3s" gives "por".
        if (Precision >= 0)
            Text.truncate(Precision);
        return Text;
    }
    default: break;
    }
    // Reached by an unknown conversion letter and by each case above that left its switch because
    // the value does not fit.
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(Type));
}

}  // namespace

QString FormatVariant(const QString& Format, const QVariant& Value)
{
    KindOf(Value);  // rejects unsupported kinds even when the format uses no argument
    // The groups are argument index, minus sign, width, precision and type. The index is accepted
    // but not used, as there is a single argument. A percent sign that starts no conversion, as in
    // "100%" at the end, does not match and is copied as plain text.
    static const QRegularExpression Conversion(QStringLiteral("%(?:(\\d+):)?(-)?(\\d+)?(?:\\.(\\d+))?([a-zA-Z%])"));
    QString Result;
    qsizetype Last = 0;
    auto It = Conversion.globalMatch(Format);
    while (It.hasNext()) {
        const QRegularExpressionMatch Match = It.next();
        Result += Format.mid(Last, Match.capturedStart() - Last);
        Last = Match.capturedEnd();
        const QChar Type = Match.captured(5).at(0);
        if (Type == '%') {
            Result += '%';
            continue;
        }
        // -1 means that no precision was given, which FormatOne treats differently from an
        // explicit 0.
        const int Precision = Match.captured(4).isEmpty() ? -1 : Match.captured(4).toInt();
        QString Text = FormatOne(Type, Precision, Value);
        const int Width = Match.captured(3).toInt();
        // The width only pads: 42 gives "   42" for "%5d" and "42   " for "%-5d", while longer
        // text stays whole.
        if (Text.size() < Width)
            Text = Match.captured(2).isEmpty() ? Text.rightJustified(Width) : Text.leftJustified(Width);
        Result += Text;
    }
    return Result + Format.mid(Last);
}

// ------------------------------------------------------------ value tables

TXMLPropertyFormat::TXMLPropertyFormat(const TConverterCommandKeys& Owner, const QString& Source,
                                       const QString& PropName)
{
    // Each early return leaves FEnumeration false, and Add then passes values on unchanged.
    TCustomProperties* Root = Owner.Properties();
    if (!Root)
        return;
    TResolvedProperty Resolved = ResolvePropertyPath(Root, PropName);
    // Source is also tried when PropName leads to an object, since only a value property can
    // define the value words.
    if (!Resolved.IsValue() && !Source.isEmpty())
        Resolved = ResolvePropertyPath(Root, Source);
    if (!Resolved.IsValue())
        return;
    switch (PropertyKind(Resolved.Property)) {
    case pkBoolean:
        FEnumeration = true;
        // A Boolean has no QMetaEnum to list its names, so the two rows are written out.
        FValues = {{QStringLiteral("False"), 0}, {QStringLiteral("True"), 1}};
        break;
    case pkEnumeration: {
        FEnumeration = true;
        const QMetaEnum Enum = Resolved.Property.enumerator();
        for (int i = 0; i < Enum.keyCount(); ++i)
            FValues.emplace_back(QString::fromLatin1(Enum.key(i)), Enum.value(i));
        break;
    }
    default: break;
    }
}

void TXMLPropertyFormat::Add(const QVariant& Value, const QString& LongName, const QString& ShortName,
                             const QString& Description)
{
    const QString Encoded = EscapeXMLText(Description);
    if (!FEnumeration) {
        TPropertyFormat::Add(Value, LongName, ShortName, Encoded);
        return;
    }
    const QString Name = Value.toString();
    // A name that the enumeration does not have adds no row. Names match in any letter case, so
    // "true" on a Boolean property is stored as 1.
    for (const auto& [ValueName, Ordinal] : FValues) {
        if (SameText(ValueName, Name)) {
            TPropertyFormat::Add(Ordinal, LongName, ShortName, Encoded);
            return;
        }
    }
}

QString TConverterPropertyFormat::GetItemDescription(const TPropertyRecord& Item) const
{
    QString Text = TranslateText(Item.Description);
    // The template is translated before the name goes in, so one translation serves all formats.
    // An item with the long name "PDF" and no caption reads "convert to PDF" when untranslated.
    if (Text.isEmpty())
        Text = TranslateText(QStringLiteral("convert to %s")).replace(QStringLiteral("%s"), Item.LongName);
    return EscapeHTML(Text);
}

// ------------------------------------------------------------ the key table

std::unique_ptr<TCustomProperties> TXMLCommandKeys::CreateProperties()
{
    if (!PropertiesClass)
        throw EPropertiesClass(QStringLiteral("PropertiesClass not defined"));
    return PropertiesClass.Create();
}

TXMLCommandKeys::TXMLCommandKeys(TxmlNode* CmdXML, TxmlNode* FilterNode, TxmlNode* ConvNode)
    : TXMLCommandKeysProperties{CreateProperties()}, TConverterCommandKeys(FOwnedProperties.get()), FCmdXML(CmdXML)
{
    // Added before LoadKeys, so a key "c" in the command element cannot replace it but can remove
    // it with the "ignore" option.
    if (ConvNode)
        AddConvertKey(ConvNode);
    if (FilterNode)
        FFilter = ReadFilterExtensions(FilterNode);
    if (!FCmdXML)
        return;
    NoDestination = Attribute(FCmdXML, "options").contains(QStringLiteral("no_destination"), Qt::CaseInsensitive);
    AcceptRelativePaths = FCmdXML->GetValueBool("relative_paths");
    LoadKeys();
}

TXMLCommandKeys::~TXMLCommandKeys() = default;

QString TXMLCommandKeys::ReadFilterExtensions(const TxmlNode* FilterNode)
{
    // A first pass is needed because a primary item may follow ordinary ones. With "doc;docx"
    // primary and "rtf" not, the result is "doc;docx"; with no primary item it is "doc;docx;rtf".
    bool AnyPrimary = false;
    for (const TxmlNode* Item : *FilterNode) {
        if (Item->IsName("item") && Item->GetValueBool("primary"))
            AnyPrimary = true;
    }
    QStringList Extensions;
    for (const TxmlNode* Item : *FilterNode) {
        if (!Item->IsName("item") || (AnyPrimary && !Item->GetValueBool("primary")))
            continue;
        Extensions += Attribute(Item, "ext").split(';', Qt::SkipEmptyParts);
    }
    return Extensions.join(';');
}

void TXMLCommandKeys::AddConvertKey(const TxmlNode* ConvNode)
{
    auto Format = std::make_unique<TConverterPropertyFormat>();
    // Document order: a convert, then the converts nested in it.
    std::vector<const TxmlNode*> Pending;
    // Children are pushed last to first so that the first one is popped first. For A holding A1
    // and A2, followed by B, the order is A, A1, A2, B.
    for (int i = ConvNode->Count() - 1; i >= 0; --i)
        Pending.push_back(ConvNode->GetNodes(i));
    while (!Pending.empty()) {
        const TxmlNode* Convert = Pending.back();
        Pending.pop_back();
        if (!Convert->IsName("convert"))
            continue;
        // Nested converts are queued before the checks below, so a convert that is hidden or has
        // no value still offers the ones inside it.
        for (int i = Convert->Count() - 1; i >= 0; --i)
            Pending.push_back(Convert->GetNodes(i));
        if (Attribute(Convert, "options").contains(QStringLiteral("nocmd"), Qt::CaseInsensitive))
            continue;
        const QString Value = Attribute(Convert, "value");
        if (Value.isEmpty())
            continue;
        const TxmlNode* Wizard = Convert->FindNode("wizard");
        // The value doubles as long and short name. The caption is passed unescaped because
        // GetItemDescription escapes it on output.
        Format->Add(Value, Value, Value, Wizard ? Attribute(Wizard, "caption") : QString());
    }
    Add(QStringLiteral("ConvertTypeCmd"), QStringLiteral("c"), QStringLiteral("Convert to"), std::move(Format));
}

void TXMLCommandKeys::LoadKeys()
{
    QStringList Removed;
    for (TxmlNode* Node : *FCmdXML) {
        if (Node->NodeType() == xnComment)
            continue;
        if (Node->IsName("example")) {
            QString Example = QString::fromUtf8(Node->Value()).trimmed();
            // Braces stand for angle brackets, so an example can say {source} in the XML and show
            // <source>.
            Example.replace('{', '<').replace('}', '>');
            AddExample(Example);
        } else if (Node->IsName("key")) {
            const QString Name = Attribute(Node, "name");
            if (Name.isEmpty())
                continue;
            // The whole option text must be "ignore" here, unlike the substring tests used for
            // other options.
            const bool Ignore = SameText(Attribute(Node, "options").trimmed(), QStringLiteral("ignore"));
            // built-in and earlier keys cannot be redefined, only removed, and
            // a removed name stays taken
            if (TCommandRecord* Existing = FindCommand(Name)) {
                // With "x" defined, ignored and defined again, the second element deletes the
                // record and the third is skipped because of Removed. Ignoring a name that is not
                // in the table does nothing, and a later definition is still added.
                if (Ignore) {
                    Delete(Existing);
                    Removed << Name.toLower();
                }
            } else if (!Ignore && !Removed.contains(Name.toLower())) {
                AddXMLKey(Node);
            }
        }
    }
}

void TXMLCommandKeys::AddXMLKey(TxmlNode* Key)
{
    const QString Property = Attribute(Key, "property");
    std::unique_ptr<TXMLPropertyFormat> Format;
    TxmlNode* Description = nullptr;
    QString Comment;
    bool HasComment = false;
    for (TxmlNode* Child : *Key) {
        if (Child->IsName("subkey")) {
            // Created at the first subkey, so a key without subkeys is added with a null value
            // table.
            if (!Format)
                Format = std::make_unique<TXMLPropertyFormat>(*this, Attribute(Key, "source"), Property);
            QString LongName;
            QString ShortName;
            SplitSubkeyName(Attribute(Child, "name"), LongName, ShortName);
            const QString Value = Attribute(Child, "value");
            // Without a value the short name is used. On an enumeration property that short name
            // must itself be a value name: "(t)rue" alone yields "t", which matches nothing and is
            // dropped.
            Format->Add(Value.isEmpty() ? ShortName : Value, LongName, ShortName, Attribute(Child, "desc"));
        } else if (Child->IsName("description")) {
            if (!Description)
                Description = Child;
        } else if (Child->IsName("comment")) {
            // The attribute holds a backslash and the letter n as two characters, which become a
            // line break. The last comment element wins, whereas the first description does.
            Comment = Attribute(Child, "value").replace(QStringLiteral("\\n"), QStringLiteral("<br>"));
            HasComment = true;
        }
    }
    TCommandRecord* Record =
        Add(Property, Attribute(Key, "name"), EscapeXMLText(Attribute(Key, "desc")), std::move(Format), Description);
    // The flag tells an empty comment, which overwrites the record's text, from an absent one,
    // which leaves it alone.
    if (HasComment)
        Record->Comment = Comment;
}

bool TXMLCommandKeys::IsKeyVisible(const TCommandRecord& Record) const
{
    const TxmlNode* Description = DescriptionOf(Record);
    // A "help" attribute decides in both directions; the base rule applies only when it is absent.
    if (Description && Description->ValueExists("help"))
        return Description->GetValueBool("help");
    return TConverterCommandKeys::IsKeyVisible(Record);
}

bool TXMLCommandKeys::IsDescribedKey(QObject* Instance, const TCommandRecord& Record) const
{
    const TxmlNode* Description = DescriptionOf(Record);
    if (!Description || !Description->ValueExists("visible"))
        return TConverterCommandKeys::IsDescribedKey(Instance, Record);
    const QString Visible = Attribute(Description, "visible").trimmed();
    // Any text other than "false" is taken as the name of a property of Instance itself, not as a
    // dotted path, and an unknown name hides the key.
    if (SameText(Visible, QStringLiteral("false")) || !Instance)
        return false;
    QMetaProperty Property;
    if (!FindPublishedProperty(Instance->metaObject(), Visible, Property))
        return false;
    const QVariant Value = Property.read(Instance);
    // A property that is not Boolean shows the key only at exactly 1, so an enumeration at 0 or 2
    // hides it.
    return Value.typeId() == QMetaType::Bool ? Value.toBool() : Value.toInt() == 1;
}

QString TXMLCommandKeys::GetKeyCaption(const TCommandRecord& Record) const
{
    const TxmlNode* Description = DescriptionOf(Record);
    const QString Caption = Description ? Attribute(Description, "caption") : QString();
    if (Caption.isEmpty())
        return TConverterCommandKeys::GetKeyCaption(Record);
    // Translation comes first because the lookup needs the caption as written in the scheme.
    return EscapeHTML(TranslateText(Caption), ehoKeepMarkup);
}

QString TXMLCommandKeys::FormatKeyValue(const QVariant& Value, const TCommandRecord& Record) const
{
    const TxmlNode* Description = DescriptionOf(Record);
    const QString Format = Description ? Attribute(Description, "value_format") : QString();
    if (Format.isEmpty())
        return TConverterCommandKeys::FormatKeyValue(Value, Record);
    // A "value_format" of "%d dpi" turns 300 into "300 dpi". A format that does not fit the value
    // raises EConvertError to the caller.
    return FormatVariant(Format, Value);
}
