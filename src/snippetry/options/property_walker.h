#pragma once
// Persistence of option objects by reflection. An option class is a QObject
// whose Q_PROPERTYs are its options; one walker turns them into named values
// of the ini store over XML and reads them back. No option class writes code
// to save or load itself.
//
// How the class declarations map onto the walker (decided here, once):
//   - an option is a Q_PROPERTY; "not persisted" is STORED false;
//   - a declared default is Q_CLASSINFO("default:<Prop>", "<value>");
//   - an enumeration is a Q_ENUM, a set a Q_FLAG over an enum of bit values;
//   - a nested option object is a QObject* property (an option set or a
//     format group), kept even when read-only;
//   - password options are named once per class with
//     Q_CLASSINFO("password", "Pass;UserPassword"); they are stored in
//     protected form for the current user.
// Property types other than those in PropertyKind below are never persisted.

#include "platform/core/graphics_types.h"

#include <QByteArray>
#include <QMetaProperty>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class IXMLIni;
class QObject;

// Stored text of an empty set and of an empty text.
inline constexpr char EmptySetMarker[] = "<empty>";
inline constexpr char EmptyTextMarker[] = "<#0>";

enum TPropertyKind
{
    pkUnsupported,  // never persisted (callbacks, lists, records ...)
    pkSet,
    pkEnumeration,
    pkBoolean,
    pkInteger,
    pkInt64,
    pkFloat,
    pkChar,
    pkString,      // QString
    pkAnsiString,  // QByteArray, UTF-8
    pkVariant,
    pkObject,  // pointer to a QObject
};

TPropertyKind PropertyKind(const QMetaProperty& Prop);

// The published property Name of Object's class (letter case ignored);
// false when there is none.
bool FindPublishedProperty(const QMetaObject* Meta, const QString& Name, QMetaProperty& Prop);
// The object of an object-valued property; null for other kinds.
QObject* GetPropertyObject(const QObject* Object, const QMetaProperty& Prop);

// The text form of a property value: element names joined by "," for a set
// (no brackets, empty for an empty set), the value's name for an enumeration
// ("True"/"False" for a Boolean), decimal numbers (floats in the number
// format of the user's locale), the code of a character, the text itself.
// Empty for object-valued and unsupported properties.
QString GetPropertyText(const QObject* Object, const QMetaProperty& Prop);
// Sets a property from its text form (names without regard to case, a set
// with or without brackets; a character from its code, non-numbers giving
// code 0). Raises EConvertError when the text does not convert or the
// property refuses the value.
void SetPropertyText(QObject* Object, const QMetaProperty& Prop, const QString& Text);

// The declared default of a property of Meta's class or one of its bases.
bool GetDeclaredDefault(const QMetaObject* Meta, const QString& PropName, QString& Value);
// Whether Meta's class or one of its bases names PropName as a password.
bool IsPasswordProperty(const QMetaObject* Meta, const QString& PropName);

// Property names in the order the class lists them, each with the nested
// list of its object when that object is persisted through its own list.
class TPropertyList
{
public:
    struct TItem
    {
        QByteArray Name;
        std::unique_ptr<TPropertyList> Nested;
    };

    TPropertyList() = default;
    TPropertyList(const TPropertyList&) = delete;
    TPropertyList& operator=(const TPropertyList&) = delete;

    void Add(const QByteArray& Name, std::unique_ptr<TPropertyList> Nested = {});
    int Count() const { return int(FItems.size()); }
    const TItem& Item(int Index) const { return FItems.at(Index); }
    QStringList Names() const;

    std::vector<TItem>::const_iterator begin() const { return FItems.cbegin(); }
    std::vector<TItem>::const_iterator end() const { return FItems.cend(); }

private:
    std::vector<TItem> FItems;
};

// Process-wide cache of the property lists of option-set classes, by class
// name without regard to case. It owns the lists; they live until the
// program ends.
class TPropertyHash
{
public:
    // Stores List under ClassName and returns the stored list; a class
    // already present keeps its first list (List is dropped).
    const TPropertyList* Add(const QByteArray& ClassName, std::unique_ptr<TPropertyList> List);
    // Null for an unknown class.
    const TPropertyList* Get(const QByteArray& ClassName) const;

    static TPropertyHash& Instance();

private:
    TPropertyHash();
    ~TPropertyHash();

    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// Extra rules for the property list of an option set: names beginning with
// "wizard" or "cmd" and the names of IgnoreProps (";"-separated) are left
// out at the top level.
struct TPropertyListRules
{
    bool OptionSet = false;
    QString IgnoreProps;
};

// Fills List with the persistable properties of Object: published, writable
// (object-valued ones also when read-only), stored, of a supported kind.
// Objects that are not option sets get a nested list by the same rules.
void EnumPublishedProps(QObject* Object, TPropertyList& List, const TPropertyListRules& Rules = {});

// Write or read the properties of List into or from the key open in Ini.
// A nested object is a child key named after its property; the open key is
// the same on return, also when the store raises. Reading leaves a property
// alone when its value is absent or empty, and when its text does not
// convert. Writing raises EDataProtectionError when a password cannot be
// protected (it is never stored in plain).
void WritePropsToIni(IXMLIni& Ini, const TPropertyList& List, QObject* Object);
void ReadPropsFromIni(IXMLIni& Ini, const TPropertyList& List, QObject* Object);

// File name of the option set saved after a failed conversion.
inline constexpr char PropertiesXmlName[] = "Properties.xml";
// Writes an option set (anything else is ignored) to "Properties.xml" in the
// system temporary folder, key "properties", with its convert type.
void SavePropertiesXml(QObject* Properties);

// "(left,top,right,bottom)".
QString RectToStr(const TRect& Rect);
