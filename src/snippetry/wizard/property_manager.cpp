/*
 * Copies values between option objects and page controls through Qt's property system, driven by
 * binding texts. Each binding is split into an option path and control names, then the path is
 * resolved to the object that owns the property and the names to widgets. The kind of the option
 * property picks the conversion, and loading and saving branch alike so that one undoes the other.
 * Which property of a control is read or written comes from the shared registry, which must know
 * the control's class or one of its base classes before bindings run.
 */
#include "snippetry/wizard/property_manager.h"

#include "platform/widgets/button_edit.h"
#include "platform/widgets/radio_group.h"
#include "snippetry/foundation/string_routines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

// The kinds the bindings ask the registry for. Enumerations, booleans and sets all ask with
// IntegerKind, since their controls exchange a number or a check state.
const TBindKind CharKind = pkChar;
const TBindKind IntegerKind = pkInteger;
const TBindKind AnyKind = std::nullopt;
// A set travels as the bits of a quint32, and shifting by 32 or more would be undefined; controls
// beyond this count are ignored.
constexpr int MaxSetMembers = 32;

[[noreturn]] void RaiseUnknownProperty(const QString& Name)
{
    throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(Name));
}

// A property of an object, every property of its class counted (QObject's
// own too, so a control binds any of its properties); letter case ignored.
bool FindAnyProperty(const QObject* Object, const QString& Name, QMetaProperty& Prop)
{
    // Indexes run from the base classes to the class itself, so of two names that differ only in
    // letter case the base class's is found.
    const QMetaObject* const Meta = Object->metaObject();
    for (int I = 0; I < Meta->propertyCount(); ++I)
        if (TextEquals(QString::fromLatin1(Meta->property(I).name()), Name)) {
            Prop = Meta->property(I);
            return true;
        }
    return false;
}

// Object is the owner of Prop, which for a dotted path is the nested group and not the option set.
// It is borrowed, not owned.
struct TBoundOption
{
    QObject* Object = nullptr;
    QMetaProperty Prop;
};

// Prop of the option set, or a dotted path through nested option groups.
TBoundOption FindOption(QObject* Properties, const QString& Path)
{
    TBoundOption Result{Properties, {}};
    const QStringList Parts = Path.split(u'.');
    for (int I = 0; I < Parts.size(); ++I) {
        // For "A.B" the first round finds A in the option set and moves to the object it holds,
        // the second finds B there. A null group raises the same error as an unknown name, and the
        // message gives the whole path.
        if (!Result.Object || !FindPublishedProperty(Result.Object->metaObject(), Parts[I], Result.Prop))
            RaiseUnknownProperty(Path);
        // The last part is not followed, so Object stays the one on which Prop is read and
        // written.
        if (I + 1 < Parts.size())
            Result.Object = GetPropertyObject(Result.Object, Result.Prop);
    }
    return Result;
}

// Searches all levels below Owner, not Owner itself, and takes the first match. Object names must
// therefore be unique within a page, even when letter case is ignored.
QWidget* FindControl(QWidget* Owner, const QString& Name)
{
    if (Name.isEmpty())
        return nullptr;  // unnamed widgets are no controls of the page
    for (QWidget* Control : Owner->findChildren<QWidget*>())
        if (TextEquals(Control->objectName(), Name))
            return Control;
    return nullptr;
}

QMetaProperty ControlProperty(const QObject* Control, TBindKind Kind)
{
    const QString Name = PropertyManager().GetDefProp(Control, Kind);
    // Only a request without a kind reports the missing default property. With a kind, the empty
    // name goes on to the lookup below, finds nothing and raises EPropertyError instead.
    if (!Kind && Name.isEmpty())
        throw EDefaultPropertyError(QStringLiteral("Default property for class %1 not defined")
                                        .arg(QString::fromLatin1(Control->metaObject()->className())));
    QMetaProperty Prop;
    if (!FindAnyProperty(Control, Name, Prop))
        RaiseUnknownProperty(Name);
    return Prop;
}

void WriteValue(QObject* Object, const QMetaProperty& Prop, const QVariant& Value)
{
    // Qt converts the value to the property's type where it can. False means that it could not, or
    // that the property cannot be written.
    if (!Prop.write(Object, Value))
        throw EConvertError(
            QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                .arg(QString::fromLatin1(Value.typeName()), QString::fromLatin1(Prop.metaType().name())));
}

void WriteControl(QObject* Control, TBindKind Kind, const QVariant& Value)
{
    WriteValue(Control, ControlProperty(Control, Kind), Value);
}

QVariant ReadControl(const QObject* Control, TBindKind Kind)
{
    return ControlProperty(Control, Kind).read(Control);
}

// The character of a one-byte or a wide character option as text; the
// character 0 is no text at all.
QString CharText(const QVariant& Value)
{
    // Going through uchar keeps bytes from 128 up positive: the byte 0xE9 becomes U+00E9 and is
    // not sign-extended.
    const QChar Ch =
        Value.metaType().id() == QMetaType::Char ? QChar(uchar(Value.value<char>())) : Value.value<QChar>();
    return Ch.isNull() ? QString() : QString(Ch);
}

// Reverse of CharText: empty text gives the character 0, and of longer text only the first
// character counts. A one-byte option keeps the low byte, so U+00E9 is stored as 0xE9.
QVariant TextChar(const QMetaProperty& Prop, const QString& Text)
{
    const QChar Ch = Text.isEmpty() ? QChar() : Text.front();
    if (Prop.metaType().id() == QMetaType::Char)
        return QVariant::fromValue(char(Ch.unicode() & 0xFF));
    return QVariant::fromValue(Ch);
}

// A boolean is handled as an enumeration of two values; bound to two controls, the first stands
// for false and the second for true.
bool IsEnumeration(TPropertyKind Kind)
{
    return Kind == pkEnumeration || Kind == pkBoolean;
}

struct TBinding
{
    QString Prop;
    QStringList Controls;
};

// "Mode=a,b" gives Mode with the controls a and b. Text without "=" has no controls: nothing is
// moved, yet the property must still exist.
TBinding ParseBinding(const QString& Text)
{
    const qsizetype Eq = Text.indexOf(u'=');
    if (Eq < 0)
        return {Text, {}};
    return {Text.left(Eq), Text.mid(Eq + 1).split(u',')};
}

// The controls of a binding by position; null where a name finds none.
QList<QWidget*> FindControls(QWidget* Owner, const QStringList& Names)
{
    // A missing control keeps its place as null, because the position is the enumeration value or
    // set bit; dropping it would shift all later ones.
    QList<QWidget*> Result;
    for (const QString& Name : Names)
        Result << FindControl(Owner, Name);
    return Result;
}

void LoadBinding(const TBinding& Binding, QObject* Properties, QWidget* Owner)
{
    const TBoundOption Option = FindOption(Properties, Binding.Prop);
    const TPropertyKind Kind = PropertyKind(Option.Prop);
    const QVariant Value = Option.Prop.read(Option.Object);
    const QList<QWidget*> Controls = FindControls(Owner, Binding.Controls);
    if (Kind == pkChar) {
        // value(0) yields null for an empty list too, so a binding without controls is skipped
        // like one whose control is missing.
        if (QWidget* Control = Controls.value(0))
            WriteControl(Control, CharKind, CharText(Value));
    } else if (IsEnumeration(Kind) && Controls.size() > 1) {
        // One control per value, the position being the ordinal: for ordinal 2 of three controls
        // they receive false, false, true. The values must thus count up from 0 without gaps.
        const int Ordinal = Value.toInt();
        for (int I = 0; I < Controls.size(); ++I)
            if (Controls[I])
                WriteControl(Controls[I], IntegerKind, Ordinal == I);
    } else if (IsEnumeration(Kind)) {
        if (QWidget* Control = Controls.value(0))
            WriteControl(Control, IntegerKind, Value.toInt());
    } else if (Kind == pkSet) {
        const quint32 Members = quint32(Value.toLongLong());
        for (int I = 0; I < std::min<int>(Controls.size(), MaxSetMembers); ++I)
            if (Controls[I])
                WriteControl(Controls[I], IntegerKind, bool(Members & (quint32(1) << I)));
    } else if (QWidget* Control = Controls.value(0)) {
        WriteControl(Control, AnyKind, Value);
    }
}

void SaveBinding(const TBinding& Binding, QObject* Properties, QWidget* Owner)
{
    const TBoundOption Option = FindOption(Properties, Binding.Prop);
    const TPropertyKind Kind = PropertyKind(Option.Prop);
    const QList<QWidget*> Controls = FindControls(Owner, Binding.Controls);
    if (Kind == pkChar) {
        if (QWidget* Control = Controls.value(0))
            WriteValue(Option.Object, Option.Prop, TextChar(Option.Prop, ReadControl(Control, CharKind).toString()));
    } else if (IsEnumeration(Kind) && Controls.size() > 1) {
        // The first checked control wins. When none is checked, nothing is written and the option
        // keeps its value.
        for (int I = 0; I < Controls.size(); ++I)
            if (Controls[I] && ReadControl(Controls[I], IntegerKind).toInt() == 1) {
                WriteValue(Option.Object, Option.Prop, I);
                break;
            }
    } else if (IsEnumeration(Kind)) {
        if (QWidget* Control = Controls.value(0))
            WriteValue(Option.Object, Option.Prop, ReadControl(Control, IntegerKind).toInt());
    } else if (Kind == pkSet) {
        // Built up from zero rather than from the stored value, so a member without a control on
        // the page ends up cleared.
        quint32 Members = 0;
        for (int I = 0; I < std::min<int>(Controls.size(), MaxSetMembers); ++I)
            if (Controls[I] && ReadControl(Controls[I], IntegerKind).toInt() == 1)
                Members |= quint32(1) << I;
        // A signed 64-bit value holds all 32 bits without turning negative, matching the
        // toLongLong on loading.
        WriteValue(Option.Object, Option.Prop, qint64(Members));
    } else if (QWidget* Control = Controls.value(0)) {
        WriteValue(Option.Object, Option.Prop, ReadControl(Control, AnyKind));
    }
}

}  // namespace

// ------------------------------------------------------------ registry

TPropertyManager::TPropertyManager()
{
    const auto Name = [](const QMetaObject& Meta) { return QString::fromLatin1(Meta.className()); };
    // These entries are registered without a kind and so serve every request for their class.
    RegisterProperty(Name(TRadioGroup::staticMetaObject), QStringLiteral("ItemIndex"));
    RegisterProperty(Name(QLineEdit::staticMetaObject), QStringLiteral("text"));
    RegisterProperty(Name(QCheckBox::staticMetaObject), QStringLiteral("checked"));
    RegisterProperty(Name(QComboBox::staticMetaObject), QStringLiteral("currentText"));
    RegisterProperty(Name(TButtonEdit::staticMetaObject), QStringLiteral("Text"));
    RegisterProperty(Name(QPlainTextEdit::staticMetaObject), QStringLiteral("plainText"));
    // the second radio group of the original control set is the same class here
    RegisterProperty(Name(TRadioGroup::staticMetaObject), QStringLiteral("ItemIndex"));
}

void TPropertyManager::RegisterProperty(const QString& ClassName, const QString& PropName, TBindKind Kind)
{
    const QString Text = ClassName + u'=' + PropName;
    // Kind is not part of the comparison. A second registration of the same pair is dropped even
    // if its kind differs, and the first one's kind stands.
    if (TextInArray(Text, Entries()))
        return;
    FEntries.push_back({ClassName, PropName, Kind});
}

QString TPropertyManager::GetDefProp(const QString& ClassName, TBindKind Kind) const
{
    // Order matters: an earlier entry without a kind beats a later one of exactly the requested
    // kind, so special entries have to be registered before general ones.
    for (const TEntry& Entry : FEntries)
        if (TextEquals(Entry.ClassName, ClassName) && (!Entry.Kind || Entry.Kind == Kind))
            return Entry.PropName;
    for (const TEntry& Entry : FEntries)
        if (TextEquals(Entry.ClassName, ClassName))
            return Entry.PropName;
    return {};
}

QString TPropertyManager::GetDefProp(const QObject* Control, TBindKind Kind) const
{
    // Any entry of a nearer class ends the walk, even one made for another kind, because the
    // lookup by name falls back to it.
    for (const QMetaObject* Meta = Control->metaObject(); Meta; Meta = Meta->superClass()) {
        const QString Prop = GetDefProp(QString::fromLatin1(Meta->className()), Kind);
        if (!Prop.isEmpty())
            return Prop;
    }
    return {};
}

QStringList TPropertyManager::Entries() const
{
    QStringList Result;
    for (const TEntry& Entry : FEntries)
        Result << Entry.ClassName + u'=' + Entry.PropName;
    return Result;
}

TPropertyManager& PropertyManager()
{
    // Built on the first call, so code that registers classes during static initialisation finds
    // it ready.
    static TPropertyManager Manager;
    return Manager;
}

// ------------------------------------------------------------ bindings

void LoadBindings(const QStringList& Bindings, QObject* Properties, QWidget* Owner)
{
    // Bindings run in order, and an exception ends the loop; values moved before it stay moved,
    // here as in SaveBindings.
    for (const QString& Text : Bindings)
        LoadBinding(ParseBinding(Text), Properties, Owner);
}

void SaveBindings(const QStringList& Bindings, QObject* Properties, QWidget* Owner)
{
    for (const QString& Text : Bindings)
        SaveBinding(ParseBinding(Text), Properties, Owner);
}
