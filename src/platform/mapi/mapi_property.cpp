#include "platform/mapi/mapi_property.h"

#include "platform/charset/char_decoder.h"

#include <QtEndian>

#include <cmath>

namespace {

bool TagMatches(const TMapiProperty& Prop, quint32 Tag, TMapiFindFlags Flags)
{
    if (Prop.Category() != mpcProperty)
        return false;
    return (Flags & mffWithoutType) ? Prop.Id() == quint16(Tag >> 16) : Prop.Tag() == Tag;
}

TMapiProperty* FindAtDepth(const TMapiPropertyList& List, quint32 Tag, TMapiFindFlags Flags, int Depth)
{
    for (const auto& Prop : List)
        if (TagMatches(*Prop, Tag, Flags))
            return Prop.get();
    if (!(Flags & mffIncludeDetails) || Depth >= MaxMapiTreeDepth)
        return nullptr;
    for (const auto& Prop : List)
        if (TMapiProperty* Found = FindAtDepth(Prop->SubProps(), Tag, Flags, Depth + 1))
            return Found;
    return nullptr;
}

// Milliseconds between 1601-01-01 and 1970-01-01.
constexpr qint64 FileTimeEpochOffset = 11644473600000;

}  // namespace

TMapiProperty* FindMapiProperty(const TMapiPropertyList& List, quint32 Tag, TMapiFindFlags Flags)
{
    return FindAtDepth(List, Tag, Flags, 0);
}

TMapiProperty& TMapiProperty::Add(std::unique_ptr<TMapiProperty> Prop)
{
    FSubProps.push_back(std::move(Prop));
    return *FSubProps.back();
}

TMapiProperty& TMapiProperty::Add(quint32 Tag, const QByteArray& Value)
{
    return Add(std::make_unique<TMapiProperty>(Tag, Value));
}

TMapiProperty* TMapiProperty::Find(quint32 Tag, TMapiFindFlags Flags) const
{
    return FindMapiProperty(FSubProps, Tag, Flags);
}

qint64 TMapiProperty::AsInteger() const
{
    const uchar* P = reinterpret_cast<const uchar*>(FValue.constData());
    switch (Type()) {
    case ptShort: return FValue.size() >= 2 ? qFromLittleEndian<qint16>(P) : 0;
    case ptBoolean: return FValue.size() >= 2 ? (qFromLittleEndian<qint16>(P) != 0) : 0;
    case ptLongLong:
    case ptSysTime:
    case ptCurrency: return FValue.size() >= 8 ? qFromLittleEndian<qint64>(P) : 0;
    default: return FValue.size() >= 4 ? qFromLittleEndian<qint32>(P) : 0;
    }
}

TDateTime FileTimeToDateTime(quint64 FileTime)
{
    if (FileTime == 0)
        return 0;
    // Whole milliseconds, so that no rounding of doubles moves the time.
    const qint64 MSecs = qint64(FileTime / 10000) - FileTimeEpochOffset;
    return QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(MSecs, Qt::UTC));
}

quint64 DateTimeToFileTime(TDateTime Value)
{
    if (!std::isfinite(Value) || std::fabs(Value) > 3e6)  // beyond year 9999
        return 0;
    const qint64 MSecs = DateTimeToQDateTime(Value).toMSecsSinceEpoch() + FileTimeEpochOffset;
    return MSecs < 0 ? 0 : quint64(MSecs) * 10000;
}

TDateTime TMapiProperty::AsDateTime() const
{
    return FValue.size() >= 8 ? FileTimeToDateTime(quint64(AsInteger())) : 0;
}

QString TMapiProperty::AsString(unsigned CodePage) const
{
    switch (Type()) {
    case ptString8: {
        // Only the terminators go: a NUL inside the text is the caller's to judge.
        qsizetype Size = FValue.size();
        while (Size > 0 && FValue[Size - 1] == '\0')
            --Size;
        return DecodeCodePage(FValue.left(Size), CodePage);
    }
    case ptUnicode: {
        QString Text(reinterpret_cast<const QChar*>(FValue.constData()), FValue.size() / 2);
        if (Q_BYTE_ORDER == Q_BIG_ENDIAN)
            for (QChar& C : Text)
                C = QChar(qbswap(C.unicode()));
        while (Text.endsWith(QChar(0)))
            Text.chop(1);
        return Text;
    }
    case ptSysTime: return AsDateTime() == 0 ? QString() : FormatDateTime(QStringLiteral("c"), AsDateTime());
    case ptBinary:
    case ptObject:
    case ptClsid:
        return QString::fromLatin1(FValue.left(FValue.indexOf('\0') < 0 ? FValue.size() : FValue.indexOf('\0')));
    default: return QString::number(AsInteger());
    }
}
