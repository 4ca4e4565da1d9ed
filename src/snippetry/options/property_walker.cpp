#include "snippetry/options/property_walker.h"

#include "platform/core/date_time.h"
#include "platform/core/errors.h"
#include "platform/crypto/data_protection.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/hash_tables.h"
#include "snippetry/foundation/string_routines.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/options/custom_properties.h"

#include <QMetaEnum>
#include <QObject>
#include <QVariant>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace {

const char* const PasswordInfo = "password";
const char* const DefaultInfoPrefix = "default:";

// QObject's own "objectName" is no option.
int FirstOptionProperty()
{
    return QObject::staticMetaObject.propertyCount();
}

bool IsTextKind(TPropertyKind Kind)
{
    return Kind == pkString || Kind == pkAnsiString;
}

[[noreturn]] void RaiseInvalidValue(const QMetaProperty& Prop, const QString& Text)
{
    throw EConvertError(
        QStringLiteral("Invalid value '%1' for property %2").arg(Text, QString::fromLatin1(Prop.name())));
}

// Enumerations and sets are kept as integers of 1 to 8 bytes.
qint64 ReadOrdinal(const QVariant& Value)
{
    const void* const Data = Value.constData();
    switch (Value.metaType().sizeOf()) {
    case 1: return *static_cast<const qint8*>(Data);
    case 2: return *static_cast<const qint16*>(Data);
    case 4: return *static_cast<const qint32*>(Data);
    case 8: return *static_cast<const qint64*>(Data);
    default: return 0;
    }
}

template <class T>
QVariant OrdinalVariant(QMetaType Type, qint64 Value)
{
    const T Stored = static_cast<T>(Value);
    return QVariant(Type, &Stored);
}

QVariant MakeOrdinal(QMetaType Type, qint64 Value)
{
    switch (Type.sizeOf()) {
    case 1: return OrdinalVariant<qint8>(Type, Value);
    case 2: return OrdinalVariant<qint16>(Type, Value);
    case 4: return OrdinalVariant<qint32>(Type, Value);
    default: return OrdinalVariant<qint64>(Type, Value);
    }
}

// The value of the enumeration key Name (letter case ignored).
bool FindEnumKey(const QMetaEnum& Enum, const QString& Name, int& Value)
{
    for (int I = 0; I < Enum.keyCount(); ++I)
        if (TextEquals(QString::fromLatin1(Enum.key(I)), Name)) {
            Value = Enum.value(I);
            return true;
        }
    return false;
}

// Keys of single-bit values in ascending order of their bits.
std::vector<std::pair<quint64, QString>> SetElements(const QMetaEnum& Enum)
{
    std::vector<std::pair<quint64, QString>> Elements;
    for (int I = 0; I < Enum.keyCount(); ++I) {
        const quint64 Bit = static_cast<quint32>(Enum.value(I));
        const bool bSingleBit = Bit != 0 && (Bit & (Bit - 1)) == 0;
        const bool bKnown =
            std::any_of(Elements.begin(), Elements.end(), [Bit](const auto& Element) { return Element.first == Bit; });
        if (bSingleBit && !bKnown)
            Elements.emplace_back(Bit, QString::fromLatin1(Enum.key(I)));
    }
    std::sort(Elements.begin(), Elements.end());
    return Elements;
}

QString SetToText(const QMetaEnum& Enum, quint64 Value)
{
    QStringList Names;
    for (const auto& [Bit, Name] : SetElements(Enum))
        if (Value & Bit)
            Names << Name;
    return Names.join(u',');
}

quint64 TextToSet(const QMetaProperty& Prop, const QString& Text)
{
    QString Body = Text.trimmed();
    if (Body.startsWith(u'['))
        Body.remove(0, 1);
    if (Body.endsWith(u']'))
        Body.chop(1);
    quint64 Result = 0;
    const QMetaEnum Enum = Prop.enumerator();
    for (const QString& Piece : Body.split(u',', Qt::SkipEmptyParts)) {
        const QString Name = Piece.trimmed();
        int Value = 0;
        if (Name.isEmpty())
            continue;
        if (!FindEnumKey(Enum, Name, Value))
            throw EConvertError(QStringLiteral("Invalid property element: %1").arg(Name));
        Result |= static_cast<quint32>(Value);
    }
    return Result;
}

QString FloatToText(double Value, int Digits)
{
    QString Text = QString::number(Value, 'g', Digits);
    const QChar Separator = FormatSettings().DecimalSeparator;
    if (Separator != u'.')
        Text.replace(u'.', Separator);
    return Text;
}

double TextToFloat(const QMetaProperty& Prop, const QString& Text)
{
    QString Number = Text.trimmed();
    const QChar Separator = FormatSettings().DecimalSeparator;
    if (Separator != u'.')
        Number.replace(Separator, u'.');
    bool bOk = false;
    const double Value = Number.toDouble(&bOk);
    if (!bOk)
        RaiseInvalidValue(Prop, Text);
    return Value;
}

// Range of the integer types that options use.
std::pair<qint64, qint64> IntegerRange(int TypeId)
{
    switch (TypeId) {
    case QMetaType::Short: return {SHRT_MIN, SHRT_MAX};
    case QMetaType::UShort: return {0, USHRT_MAX};
    case QMetaType::SChar: return {SCHAR_MIN, SCHAR_MAX};
    case QMetaType::UChar: return {0, UCHAR_MAX};
    case QMetaType::UInt: return {0, UINT_MAX};
    case QMetaType::Long: return {LONG_MIN, LONG_MAX};
    case QMetaType::ULong: return {0, qint64(std::min<quint64>(ULONG_MAX, LLONG_MAX))};
    case QMetaType::LongLong: return {LLONG_MIN, LLONG_MAX};
    default: return {INT_MIN, INT_MAX};
    }
}

QVariant TextToInteger(const QMetaProperty& Prop, const QString& Text)
{
    const QString Number = Text.trimmed();
    bool bOk = false;
    if (Prop.metaType().id() == QMetaType::ULongLong) {
        const qulonglong Value = Number.toULongLong(&bOk, 10);
        if (!bOk)
            RaiseInvalidValue(Prop, Text);
        return QVariant(Value);
    }
    const qint64 Value = Number.toLongLong(&bOk, 10);
    const auto [Min, Max] = IntegerRange(Prop.metaType().id());
    if (!bOk || Value < Min || Value > Max)
        RaiseInvalidValue(Prop, Text);
    QVariant Result(qlonglong{Value});
    Result.convert(Prop.metaType());
    return Result;
}

QVariant TextToChar(const QMetaProperty& Prop, const QString& Text)
{
    bool bOk = false;
    const int Code = Text.trimmed().toInt(&bOk, 10);
    if (Prop.metaType().id() == QMetaType::Char)
        return QVariant::fromValue(char(bOk ? Code & 0xFF : 0));
    return QVariant::fromValue(QChar(bOk && Code >= 0 && Code <= 0xFFFF ? char16_t(Code) : char16_t(0)));
}

// Brings the open key back when a nested object has been walked.
class TKeyBookmark
{
public:
    explicit TKeyBookmark(IXMLIni& Ini) : FIni(Ini), FMark(Ini.GetBookmark()) {}
    ~TKeyBookmark() { FIni.SetBookmark(FMark); }
    TKeyBookmark(const TKeyBookmark&) = delete;
    TKeyBookmark& operator=(const TKeyBookmark&) = delete;

private:
    IXMLIni& FIni;
    quint32 FMark;
};

QString ChildKey(const QByteArray& Name)
{
    return u'\\' + QString::fromLatin1(Name);
}

// Objects on the path of the current walk: a nested object that refers back
// to one of them gets no list of its own.
void EnumProps(QObject* Object, TPropertyList& List, const TPropertyListRules& Rules, std::vector<const QObject*>& Path)
{
    const QMetaObject* const Meta = Object->metaObject();
    TWideStringHash Ignore;
    if (Rules.OptionSet)
        Ignore.LoadStrings(Rules.IgnoreProps.split(u';', Qt::SkipEmptyParts));
    Path.push_back(Object);
    for (int I = FirstOptionProperty(); I < Meta->propertyCount(); ++I) {
        const QMetaProperty Prop = Meta->property(I);
        const TPropertyKind Kind = PropertyKind(Prop);
        const QString Name = QString::fromLatin1(Prop.name());
        if (Kind == pkUnsupported || (Kind != pkObject && !Prop.isWritable()) || !Prop.isStored())
            continue;
        if (Rules.OptionSet
            && (Name.startsWith(u"wizard", Qt::CaseInsensitive) || Name.startsWith(u"cmd", Qt::CaseInsensitive)
                || Ignore.Exists(Name)))
            continue;
        std::unique_ptr<TPropertyList> Nested;
        QObject* const Child = Kind == pkObject ? GetPropertyObject(Object, Prop) : nullptr;
        if (Child && !qobject_cast<TCustomProperties*>(Child)
            && std::find(Path.begin(), Path.end(), Child) == Path.end()) {
            Nested = std::make_unique<TPropertyList>();
            EnumProps(Child, *Nested, {}, Path);
        }
        List.Add(Prop.name(), std::move(Nested));
    }
    Path.pop_back();
}

}  // namespace

// ------------------------------------------------------------ reflection

TPropertyKind PropertyKind(const QMetaProperty& Prop)
{
    if (Prop.isEnumType())
        return Prop.isFlagType() ? pkSet : pkEnumeration;
    const QMetaType Type = Prop.metaType();
    if (Type.flags() & QMetaType::PointerToQObject)
        return pkObject;
    switch (Type.id()) {
    case QMetaType::Bool: return pkBoolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar: return pkInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return pkInt64;
    case QMetaType::Double:
    case QMetaType::Float: return pkFloat;
    case QMetaType::QChar:
    case QMetaType::Char: return pkChar;
    case QMetaType::QString: return pkString;
    case QMetaType::QByteArray: return pkAnsiString;
    case QMetaType::QVariant: return pkVariant;
    default: return pkUnsupported;
    }
}

bool FindPublishedProperty(const QMetaObject* Meta, const QString& Name, QMetaProperty& Prop)
{
    for (int I = FirstOptionProperty(); I < Meta->propertyCount(); ++I)
        if (TextEquals(QString::fromLatin1(Meta->property(I).name()), Name)) {
            Prop = Meta->property(I);
            return true;
        }
    return false;
}

QObject* GetPropertyObject(const QObject* Object, const QMetaProperty& Prop)
{
    if (PropertyKind(Prop) != pkObject)
        return nullptr;
    return Prop.read(Object).value<QObject*>();
}

QString GetPropertyText(const QObject* Object, const QMetaProperty& Prop)
{
    const TPropertyKind Kind = PropertyKind(Prop);
    if (Kind == pkObject || Kind == pkUnsupported)
        return {};
    const QVariant Value = Prop.read(Object);
    switch (Kind) {
    case pkSet: {
        const quint64 Mask = Value.metaType().sizeOf() >= 8 ? ~quint64(0) : quint32(~0u);
        return SetToText(Prop.enumerator(), quint64(ReadOrdinal(Value)) & Mask);
    }
    case pkEnumeration: return QString::fromLatin1(Prop.enumerator().valueToKey(int(ReadOrdinal(Value))));
    case pkBoolean: return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case pkFloat: return FloatToText(Value.toDouble(), Prop.metaType().id() == QMetaType::Float ? 9 : 15);
    case pkChar:
        if (Prop.metaType().id() == QMetaType::Char)
            return QString::number(static_cast<unsigned char>(Value.value<char>()));
        return QString::number(Value.value<QChar>().unicode());
    case pkAnsiString: return QString::fromUtf8(Value.toByteArray());
    default: return Value.toString();
    }
}

void SetPropertyText(QObject* Object, const QMetaProperty& Prop, const QString& Text)
{
    QVariant Value;
    switch (PropertyKind(Prop)) {
    case pkSet: Value = MakeOrdinal(Prop.metaType(), qint64(TextToSet(Prop, Text))); break;
    case pkEnumeration: {
        int Ordinal = 0;
        if (!FindEnumKey(Prop.enumerator(), Text.trimmed(), Ordinal))
            throw EConvertError(QStringLiteral("Invalid property element: %1").arg(Text));
        Value = MakeOrdinal(Prop.metaType(), Ordinal);
        break;
    }
    case pkBoolean:
        if (TextEquals(Text.trimmed(), QStringLiteral("True")))
            Value = true;
        else if (TextEquals(Text.trimmed(), QStringLiteral("False")))
            Value = false;
        else
            throw EConvertError(QStringLiteral("Invalid property element: %1").arg(Text));
        break;
    case pkInteger:
    case pkInt64: Value = TextToInteger(Prop, Text); break;
    case pkFloat: {
        const double Number = TextToFloat(Prop, Text);
        Value = Prop.metaType().id() == QMetaType::Float ? QVariant(float(Number)) : QVariant(Number);
        break;
    }
    case pkChar: Value = TextToChar(Prop, Text); break;
    case pkString: Value = Text; break;
    case pkAnsiString: Value = Text.toUtf8(); break;
    case pkVariant: Value = Text; break;  // the variant itself is the value
    case pkObject:
    case pkUnsupported: RaiseInvalidValue(Prop, Text);
    }
    if (!Prop.write(Object, Value))
        RaiseInvalidValue(Prop, Text);
}

bool GetDeclaredDefault(const QMetaObject* Meta, const QString& PropName, QString& Value)
{
    const QString Key = QLatin1String(DefaultInfoPrefix) + PropName;
    // Highest index first: a derived class overrides its bases.
    for (int I = Meta->classInfoCount() - 1; I >= 0; --I) {
        const QMetaClassInfo Info = Meta->classInfo(I);
        if (TextEquals(QString::fromLatin1(Info.name()), Key)) {
            Value = QString::fromUtf8(Info.value());
            return true;
        }
    }
    return false;
}

bool IsPasswordProperty(const QMetaObject* Meta, const QString& PropName)
{
    for (int I = 0; I < Meta->classInfoCount(); ++I) {
        const QMetaClassInfo Info = Meta->classInfo(I);
        if (qstrcmp(Info.name(), PasswordInfo) != 0)
            continue;
        const QStringList Names = QString::fromUtf8(Info.value()).split(u';', Qt::SkipEmptyParts);
        if (TextInArray(PropName, Names))
            return true;
    }
    return false;
}

// ------------------------------------------------------------ property lists

void TPropertyList::Add(const QByteArray& Name, std::unique_ptr<TPropertyList> Nested)
{
    FItems.push_back({Name, std::move(Nested)});
}

QStringList TPropertyList::Names() const
{
    QStringList Result;
    for (const TItem& Item : FItems)
        Result << QString::fromLatin1(Item.Name);
    return Result;
}

struct TPropertyHash::TImpl
{
    TStringObjectHash<TPropertyList> Lists{true};
};

TPropertyHash::TPropertyHash() : FImpl(std::make_unique<TImpl>())
{}

TPropertyHash::~TPropertyHash() = default;

TPropertyHash& TPropertyHash::Instance()
{
    static TPropertyHash Hash;
    return Hash;
}

const TPropertyList* TPropertyHash::Add(const QByteArray& ClassName, std::unique_ptr<TPropertyList> List)
{
    if (const TPropertyList* Present = Get(ClassName))
        return Present;
    TPropertyList* const Stored = List.release();
    FImpl->Lists.Add(ClassName, Stored);
    return Stored;
}

const TPropertyList* TPropertyHash::Get(const QByteArray& ClassName) const
{
    return FImpl->Lists.Get(ClassName);
}

void EnumPublishedProps(QObject* Object, TPropertyList& List, const TPropertyListRules& Rules)
{
    std::vector<const QObject*> Path;
    EnumProps(Object, List, Rules, Path);
}

// ------------------------------------------------------------ store

namespace {

// Walks the stored items of List on Object: nested groups (an option set, or
// a group with a nested list) go to OnGroup, plain values to OnValue.
template <typename TOnGroup, typename TOnValue>
void ForEachStoredItem(const TPropertyList& List, QObject* Object, TOnGroup OnGroup, TOnValue OnValue)
{
    const QMetaObject* const Meta = Object->metaObject();
    for (const TPropertyList::TItem& Item : List) {
        QMetaProperty Prop;
        if (!FindPublishedProperty(Meta, QString::fromLatin1(Item.Name), Prop))
            continue;
        const TPropertyKind Kind = PropertyKind(Prop);
        if (Kind == pkObject) {
            QObject* const Child = GetPropertyObject(Object, Prop);
            TCustomProperties* const Set = qobject_cast<TCustomProperties*>(Child);
            if (Set || (Child && Item.Nested))
                OnGroup(Item, Child, Set);
        } else if (Kind != pkUnsupported) {
            OnValue(Prop, Kind);
        }
    }
}

}  // namespace

void WritePropsToIni(IXMLIni& Ini, const TPropertyList& List, QObject* Object)
{
    const QMetaObject* const Meta = Object->metaObject();
    ForEachStoredItem(
        List, Object,
        [&](const TPropertyList::TItem& Item, QObject* Child, TCustomProperties* Set) {
            TKeyBookmark Bookmark(Ini);
            Ini.OpenKey(ChildKey(Item.Name), true);
            if (Set)
                Set->SaveToIni(Ini);
            else
                WritePropsToIni(Ini, *Item.Nested, Child);
        },
        [&](const QMetaProperty& Prop, TPropertyKind Kind) {
            const QString Name = QString::fromLatin1(Prop.name());
            QString Text = GetPropertyText(Object, Prop);
            if (Kind == pkSet && Text.isEmpty())
                Text = QLatin1String(EmptySetMarker);
            else if (IsTextKind(Kind) && Text.isEmpty())
                Text = QLatin1String(EmptyTextMarker);
            else if (IsTextKind(Kind) && IsPasswordProperty(Meta, Name))
                Text = ProtectData(Text);
            Ini.WriteString(Name, Text);
        });
}

void ReadPropsFromIni(IXMLIni& Ini, const TPropertyList& List, QObject* Object)
{
    const QMetaObject* const Meta = Object->metaObject();
    // A setter may change other options too (a page count turns fitting
    // on, an empty version becomes the default one): a stored value that
    // the option has already is not assigned again, and a value that a
    // later setter changed is assigned once more at the end.
    std::vector<std::pair<QMetaProperty, QString>> Stored;
    const auto Assign = [Object](const QMetaProperty& Prop, const QString& Text) {
        if (GetPropertyText(Object, Prop) == Text)
            return;
        try {
            SetPropertyText(Object, Prop, Text);
        } catch (const std::exception&) {
            // One bad stored value must not stop the others.
        }
    };
    ForEachStoredItem(
        List, Object,
        [&](const TPropertyList::TItem& Item, QObject* Child, TCustomProperties* Set) {
            TKeyBookmark Bookmark(Ini);
            if (!Ini.OpenKey(ChildKey(Item.Name), false))
                return;
            if (Set)
                Set->LoadFromIni(Ini);
            else
                ReadPropsFromIni(Ini, *Item.Nested, Child);
        },
        [&](const QMetaProperty& Prop, TPropertyKind Kind) {
            const QString Name = QString::fromLatin1(Prop.name());
            QString Text = Ini.ReadString(Name, QString());
            if (Text.isEmpty() || !Prop.isWritable())
                return;
            if (Kind == pkSet && Text.compare(QLatin1String(EmptySetMarker), Qt::CaseInsensitive) == 0)
                Text.clear();
            else if (IsTextKind(Kind) && Text.compare(QLatin1String(EmptyTextMarker), Qt::CaseInsensitive) == 0)
                Text.clear();
            else if (IsTextKind(Kind) && IsPasswordProperty(Meta, Name)) {
                QString Plain;
                if (UnprotectData(Text, Plain))  // else a plain value written before
                    Text = Plain;
            }
            Assign(Prop, Text);
            Stored.emplace_back(Prop, Text);
        });
    for (const auto& [Prop, Text] : Stored)
        Assign(Prop, Text);
}

void SavePropertiesXml(QObject* Properties)
{
    TCustomProperties* const Set = qobject_cast<TCustomProperties*>(Properties);
    if (!Set)
        return;
    TXMLIni Ini(GetTempFolder() + QLatin1String(PropertiesXmlName));
    Ini.OpenKey(QStringLiteral("properties"), true);
    Ini.WriteString(QStringLiteral("ConvertType"), Set->GetConvertTypeCmd());
    Set->SaveToIni(Ini);
    Ini.Flush();
}

QString RectToStr(const TRect& Rect)
{
    return QStringLiteral("(%1,%2,%3,%4)").arg(Rect.Left).arg(Rect.Top).arg(Rect.Right).arg(Rect.Bottom);
}
