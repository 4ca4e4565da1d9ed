#pragma once
// The MAPI property tree of an Outlook item, as the MSG and TNEF readers
// deliver it. A property has a 32-bit tag (upper 16 bits the ID, lower 16
// the type), its raw value bytes (little-endian; strings without their
// terminator, 8-bit or UTF-16LE) and, for recipients, attachments, embedded
// messages and the named-property map, a list of sub-properties.

#include "platform/core/date_time.h"
#include "platform/core/errors.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

DECLARE_EXCEPTION(EMapiError, Exception)

// Property types used by the readers.
enum TMapiPropType : quint16
{
    ptShort = 0x0002,
    ptLong = 0x0003,
    ptFloat = 0x0004,
    ptDouble = 0x0005,
    ptCurrency = 0x0006,
    ptAppTime = 0x0007,
    ptError = 0x000A,
    ptBoolean = 0x000B,
    ptObject = 0x000D,
    ptLongLong = 0x0014,
    ptString8 = 0x001E,
    ptUnicode = 0x001F,
    ptSysTime = 0x0040,
    ptClsid = 0x0048,
    ptBinary = 0x0102,
    ptMultiValued = 0x1000,
};

// What kind of node a property is: a plain value, or a container.
enum TMapiPropCategory
{
    mpcProperty,
    mpcRecipient,   // a recipient row; its columns are the sub-properties
    mpcAttachment,  // an attachment; its properties are the sub-properties
    mpcNamedMap,    // the named-property mapping storage; its streams are the sub-properties
};

// Lookup options: match the ID alone (any type); search the sub-property
// lists (depth first, in order) when the level itself has no match.
enum TMapiFindFlag
{
    mffExact = 0,
    mffWithoutType = 1,
    mffIncludeDetails = 2,
};
using TMapiFindFlags = int;

// Sub-property lists deeper than this are not searched or read.
inline constexpr int MaxMapiTreeDepth = 16;

constexpr quint32 MapiTag(quint16 Id, quint16 Type)
{
    return (quint32(Id) << 16) | Type;
}

class TMapiProperty;
using TMapiPropertyList = std::vector<std::unique_ptr<TMapiProperty>>;

class TMapiProperty
{
public:
    explicit TMapiProperty(quint32 Tag, TMapiPropCategory Category = mpcProperty) : FTag(Tag), FCategory(Category) {}
    TMapiProperty(quint32 Tag, const QByteArray& Value) : FTag(Tag), FValue(Value) {}

    quint32 Tag() const { return FTag; }
    quint16 Id() const { return quint16(FTag >> 16); }
    quint16 Type() const { return quint16(FTag & 0xFFFF); }
    TMapiPropCategory Category() const { return FCategory; }
    // The storage or stream name the property was read from (the named map).
    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }

    const QByteArray& Value() const { return FValue; }
    void SetValue(const QByteArray& Value) { FValue = Value; }
    // Bytes of the value as stored (FValueLength).
    int ValueLength() const { return int(FValue.size()); }

    const TMapiPropertyList& SubProps() const { return FSubProps; }
    TMapiPropertyList& SubProps() { return FSubProps; }
    bool HasSubProps() const { return !FSubProps.empty(); }
    TMapiProperty& Add(std::unique_ptr<TMapiProperty> Prop);
    TMapiProperty& Add(quint32 Tag, const QByteArray& Value);
    // A sub-property by tag (see TMapiFindFlag); null when there is none.
    TMapiProperty* Find(quint32 Tag, TMapiFindFlags Flags) const;

    // Value readers by type; 0 when the value is too short.
    qint64 AsInteger() const;
    // A ptSysTime value (UTC FILETIME) as a local date-time; 0 when unset.
    TDateTime AsDateTime() const;
    // Text of the value: strings decoded (8-bit ones in CodePage), integers
    // in decimal, times formatted, binaries as their bytes in Latin-1 up to
    // the first NUL. Untrimmed.
    QString AsString(unsigned CodePage = 1252) const;

private:
    quint32 FTag;
    TMapiPropCategory FCategory = mpcProperty;
    QString FName;
    QByteArray FValue;
    TMapiPropertyList FSubProps;
};

// A property of List by tag; null when there is none.
TMapiProperty* FindMapiProperty(const TMapiPropertyList& List, quint32 Tag, TMapiFindFlags Flags);

// Conversions between UTC FILETIME values (100 ns since 1601) and local
// date-times.
TDateTime FileTimeToDateTime(quint64 FileTime);
quint64 DateTimeToFileTime(TDateTime Value);
