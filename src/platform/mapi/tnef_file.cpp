#include "platform/mapi/tnef_file.h"

#include "platform/compound_file/compound_file.h"

#include <QtEndian>

namespace {

// Attribute IDs (type in the upper word) the reader maps.
constexpr quint32 attFrom = 0x00008000;
constexpr quint32 attSubject = 0x00018004;
constexpr quint32 attDateSent = 0x00038005;
constexpr quint32 attDateRecd = 0x00038006;
constexpr quint32 attMessageClass = 0x00078008;
constexpr quint32 attBody = 0x0002800C;
constexpr quint32 attAttachData = 0x0006800F;
constexpr quint32 attAttachTitle = 0x00018010;
constexpr quint32 attAttachRendData = 0x00069002;
constexpr quint32 attMAPIProps = 0x00069003;
constexpr quint32 attRecipTable = 0x00069004;
constexpr quint32 attAttachment = 0x00069005;
constexpr quint32 attOemCodepage = 0x00069007;

constexpr quint8 LevelMessage = 1;
constexpr int GuidSize = 16;

// Bounds-checked little-endian reads; any overrun raises.
class TCursor
{
public:
    explicit TCursor(const QByteArray& Bytes) : FBytes(Bytes) {}

    bool AtEnd() const { return FPos >= FBytes.size(); }
    qsizetype Left() const { return FBytes.size() - FPos; }
    QByteArray Take(qint64 Size)
    {
        if (Size < 0 || Size > Left())
            throw EMapiError(QStringLiteral("Invalid TNEF data"));
        const QByteArray Result = FBytes.mid(FPos, qsizetype(Size));
        FPos += qsizetype(Size);
        return Result;
    }
    void Skip(qint64 Size) { Take(Size); }
    template <class T>
    T Read()
    {
        const QByteArray Bytes = Take(sizeof(T));
        return qFromLittleEndian<T>(Bytes.constData());
    }
    // Values in property blocks are padded to 4 bytes.
    void Align(qint64 Size) { Skip((4 - Size % 4) % 4); }

private:
    const QByteArray& FBytes;
    qsizetype FPos = 0;
};

bool IsVariable(quint16 Type)
{
    return Type == ptString8 || Type == ptUnicode || Type == ptBinary || Type == ptObject;
}

int FixedValueSize(quint16 Type)
{
    switch (Type) {
    case ptShort:
    case ptBoolean:
    case ptLong:
    case ptFloat:
    case ptError: return 4;
    case ptClsid: return GuidSize;
    default: return 8;
    }
}

void SetIfAbsent(TMapiPropertyList& List, quint32 Tag, const QByteArray& Value)
{
    if (!FindMapiProperty(List, Tag, mffWithoutType))
        List.push_back(std::make_unique<TMapiProperty>(Tag, Value));
}

// A property set by a property block replaces an attribute's value.
void SetReplacing(TMapiPropertyList& List, std::unique_ptr<TMapiProperty> Prop)
{
    for (auto& Old : List)
        if (Old->Category() == mpcProperty && Old->Id() == Prop->Id()) {
            Old = std::move(Prop);
            return;
        }
    List.push_back(std::move(Prop));
}

QByteArray DateValue(const QByteArray& Data)
{
    TCursor In(Data);
    quint16 F[6];
    for (quint16& V : F)
        V = In.Read<quint16>();
    TDateTime Day = 0;
    TDateTime Time = 0;
    if (!TryEncodeDate(F[0], F[1], F[2], Day) || !TryEncodeTime(F[3], F[4], F[5], 0, Time))
        return {};
    QByteArray Value(8, '\0');
    qToLittleEndian<quint64>(DateTimeToFileTime(Day + Time), Value.data());
    return Value;
}

class TTnefReader
{
public:
    explicit TTnefReader(int Depth) : FDepth(Depth) {}

    void Read(const QByteArray& Bytes, TMapiPropertyList& Props)
    {
        TCursor In(Bytes);
        if (In.Read<quint32>() != TnefSignature)
            throw EMapiError(QStringLiteral("Not a TNEF stream"));
        In.Skip(2);  // key
        TMapiProperty* Attach = nullptr;
        while (!In.AtEnd()) {
            const quint8 Level = In.Read<quint8>();
            const quint32 Id = In.Read<quint32>();
            const QByteArray Data = In.Take(In.Read<quint32>());
            In.Skip(2);  // checksum: producers disagree on it, the structure decides
            if (Level == LevelMessage) {
                MessageAttribute(Id, Data, Props);
                continue;
            }
            if (Id == attAttachRendData || !Attach) {
                Props.push_back(std::make_unique<TMapiProperty>(0, mpcAttachment));
                Attach = Props.back().get();
            }
            AttachAttribute(Id, Data, Attach->SubProps());
        }
    }

private:
    void MessageAttribute(quint32 Id, const QByteArray& Data, TMapiPropertyList& Props)
    {
        switch (Id) {
        case attFrom: FromAttribute(Data, Props); break;
        case attSubject: SetIfAbsent(Props, MapiTags::Subject, Data); break;
        case attMessageClass: SetIfAbsent(Props, MapiTags::MessageClass, Data); break;
        case attBody: SetIfAbsent(Props, MapiTags::Body, Data); break;
        case attDateSent: SetIfAbsent(Props, MapiTags::ClientSubmitTime, DateValue(Data)); break;
        case attDateRecd: SetIfAbsent(Props, MapiTags::MessageDeliveryTime, DateValue(Data)); break;
        case attOemCodepage: SetIfAbsent(Props, MapiTags::MessageCodepage, Data.left(4)); break;
        case attMAPIProps: ReadProps(Data, Props); break;
        case attRecipTable: ReadRecipients(Data, Props); break;
        default: break;
        }
    }

    void AttachAttribute(quint32 Id, const QByteArray& Data, TMapiPropertyList& Props)
    {
        switch (Id) {
        case attAttachTitle: SetIfAbsent(Props, MapiTags::AttachFilename, Data); break;
        case attAttachData: SetIfAbsent(Props, MapiTags::AttachDataBin, Data); break;
        case attAttachment: ReadProps(Data, Props); break;
        default: break;
        }
    }

    // The sender triple: ids, name length, address length, name, address.
    static void FromAttribute(const QByteArray& Data, TMapiPropertyList& Props)
    {
        TCursor In(Data);
        In.Skip(4);
        const quint16 NameSize = In.Read<quint16>();
        const quint16 AddressSize = In.Read<quint16>();
        SetIfAbsent(Props, MapiTags::SenderName, In.Take(NameSize));
        QByteArray Address = In.Take(AddressSize);
        if (Address.startsWith("SMTP:"))
            Address = Address.mid(5);
        SetIfAbsent(Props, MapiTags::SenderEmailAddress, Address);
    }

    void ReadRecipients(const QByteArray& Data, TMapiPropertyList& Props)
    {
        TCursor In(Data);
        for (quint32 Rows = In.Read<quint32>(); Rows > 0; --Rows) {
            auto Row = std::make_unique<TMapiProperty>(0, mpcRecipient);
            ReadPropList(In, Row->SubProps());
            Props.push_back(std::move(Row));
        }
    }

    void ReadProps(const QByteArray& Data, TMapiPropertyList& Props)
    {
        TCursor In(Data);
        ReadPropList(In, Props);
    }

    void ReadPropList(TCursor& In, TMapiPropertyList& Props)
    {
        for (quint32 Count = In.Read<quint32>(); Count > 0; --Count) {
            const quint16 Type = In.Read<quint16>();
            const quint16 Id = In.Read<quint16>();
            if (Id >= 0x8000) {
                In.Skip(GuidSize);
                if (In.Read<quint32>() == 0) {
                    In.Skip(4);
                } else {
                    const quint32 Size = In.Read<quint32>();
                    In.Skip(Size);
                    In.Align(Size);
                }
            }
            auto Prop = std::make_unique<TMapiProperty>(MapiTag(Id, Type));
            Prop->SetValue(ReadValues(In, Type));
            if (Type == ptObject)
                ReadEmbedded(*Prop);
            SetReplacing(Props, std::move(Prop));
        }
    }

    // One value; a multi-valued property keeps its values concatenated.
    static QByteArray ReadValues(TCursor& In, quint16 Type)
    {
        const quint16 Base = Type & ~ptMultiValued;
        const quint32 Count = (Type & ptMultiValued) || IsVariable(Base) ? In.Read<quint32>() : 1;
        QByteArray Value;
        for (quint32 i = 0; i < Count; ++i) {
            if (!IsVariable(Base)) {
                Value += In.Take(FixedValueSize(Base));
                continue;
            }
            const quint32 Size = In.Read<quint32>();
            Value += In.Take(Size);
            In.Align(Size);
        }
        return Value;
    }

    // An embedded message: an interface id, then a TNEF stream of its own.
    void ReadEmbedded(TMapiProperty& Prop) const
    {
        if (FDepth >= MaxMapiTreeDepth || Prop.Value().size() <= GuidSize)
            return;
        try {
            TTnefReader(FDepth + 1).Read(Prop.Value().mid(GuidSize), Prop.SubProps());
        } catch (const EMapiError&) {
            Prop.SubProps().clear();  // the attachment stays, as plain data
        }
    }

    int FDepth;
};

}  // namespace

void TTnefFile::LoadFromBytes(const QByteArray& Bytes)
{
    Clear();
    TMapiPropertyList Props;
    TTnefReader(0).Read(Bytes, Props);
    FProperties = std::move(Props);
}

void TTnefFile::LoadFromStream(QIODevice& Stream)
{
    LoadFromBytes(ReadDeviceCapped(Stream, MaxTnefSize, QStringLiteral("TNEF stream")));
}
