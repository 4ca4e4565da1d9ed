#include "platform/mapi/tnef_file.h"

#include "platform/compound_file/compound_file.h"

#include <QHash>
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
// Level, id and size before an attribute's data, the checksum after it:
// fewer trailing bytes than this (a stray line end) hold no attribute.
constexpr qsizetype AttributeOverhead = 1 + 4 + 4 + 2;

// Raised when a stream holds more properties than a load takes.
DECLARE_EXCEPTION(ETnefTooLarge, EMapiError)

// Bounds-checked little-endian reads; any overrun raises.
class TCursor
{
public:
    explicit TCursor(const QByteArray& Bytes) : FBytes(Bytes) {}

    qsizetype Pos() const { return FPos; }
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
    // Properties counts what the whole load made, nested streams included.
    TTnefReader(int Depth, int& Properties) : FDepth(Depth), FProperties(Properties) {}

    // A damaged attribute after good ones, or more properties than a load
    // takes, ends the reading: what was read stays and the answer says
    // where it stopped. Damage before the first good attribute raises.
    QString Read(const QByteArray& Bytes, TMapiPropertyList& Props)
    {
        TCursor In(Bytes);
        if (In.Read<quint32>() != TnefSignature)
            throw EMapiError(QStringLiteral("Not a TNEF stream"));
        In.Skip(2);  // key
        TMapiProperty* Attach = nullptr;
        int Read = 0;
        while (In.Left() >= AttributeOverhead) {
            const qsizetype Start = In.Pos();
            try {
                ReadAttribute(In, Props, Attach);
            } catch (const ETnefTooLarge&) {
                return QStringLiteral("more than %1 properties in the TNEF data: the rest at byte %2 was left out")
                    .arg(MaxTnefProperties)
                    .arg(Start);
            } catch (const EMapiError&) {
                if (Read == 0)
                    throw;
                return QStringLiteral("damaged TNEF data at byte %1: the rest was left out").arg(Start);
            }
            ++Read;
        }
        return {};
    }

private:
    void ReadAttribute(TCursor& In, TMapiPropertyList& Props, TMapiProperty*& Attach)
    {
        const quint8 Level = In.Read<quint8>();
        const quint32 Id = In.Read<quint32>();
        const QByteArray Data = In.Take(In.Read<quint32>());
        In.Skip(2);  // checksum: producers disagree on it, the structure decides
        if (Level == LevelMessage) {
            MessageAttribute(Id, Data, Props);
            return;
        }
        if (Id == attAttachRendData || !Attach)
            Attach = &Append(Props, std::make_unique<TMapiProperty>(0, mpcAttachment));
        AttachAttribute(Id, Data, Attach->SubProps());
    }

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
    void FromAttribute(const QByteArray& Data, TMapiPropertyList& Props)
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
            TMapiProperty& Row = Append(Props, std::make_unique<TMapiProperty>(0, mpcRecipient));
            ReadPropList(In, Row.SubProps());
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
    void ReadEmbedded(TMapiProperty& Prop)
    {
        if (FDepth >= MaxMapiTreeDepth || Prop.Value().size() <= GuidSize)
            return;
        try {
            TTnefReader(FDepth + 1, FProperties).Read(Prop.Value().mid(GuidSize), Prop.SubProps());
        } catch (const ETnefTooLarge&) {
            throw;
        } catch (const EMapiError&) {
            Prop.SubProps().clear();  // the attachment stays, as plain data
        }
    }

    TMapiProperty& Append(TMapiPropertyList& List, std::unique_ptr<TMapiProperty> Prop)
    {
        if (++FProperties > MaxTnefProperties)
            throw ETnefTooLarge(QStringLiteral("Too many TNEF properties"));
        List.push_back(std::move(Prop));
        return *List.back();
    }

    // Where each property id of a list stands, kept as the list grows, so
    // that a stream of many properties is not searched once per property.
    QHash<quint16, size_t>& IndexOf(const TMapiPropertyList& List)
    {
        const auto Found = FIndex.find(&List);
        if (Found != FIndex.end())
            return *Found;
        QHash<quint16, size_t>& Index = FIndex[&List];
        for (size_t i = 0; i < List.size(); ++i)
            if (List[i]->Category() == mpcProperty && !Index.contains(List[i]->Id()))
                Index.insert(List[i]->Id(), i);
        return Index;
    }

    void SetIfAbsent(TMapiPropertyList& List, quint32 Tag, const QByteArray& Value)
    {
        QHash<quint16, size_t>& Index = IndexOf(List);
        const quint16 Id = quint16(Tag >> 16);
        if (Index.contains(Id))
            return;
        Append(List, std::make_unique<TMapiProperty>(Tag, Value));
        Index.insert(Id, List.size() - 1);
    }

    // A property set by a property block replaces an attribute's value.
    void SetReplacing(TMapiPropertyList& List, std::unique_ptr<TMapiProperty> Prop)
    {
        QHash<quint16, size_t>& Index = IndexOf(List);
        const quint16 Id = Prop->Id();
        if (const auto Old = Index.constFind(Id); Old != Index.constEnd()) {
            List[*Old] = std::move(Prop);
            return;
        }
        Append(List, std::move(Prop));
        Index.insert(Id, List.size() - 1);
    }

    int FDepth;
    int& FProperties;
    QHash<const TMapiPropertyList*, QHash<quint16, size_t>> FIndex;
};

}  // namespace

void TTnefFile::LoadFromBytes(const QByteArray& Bytes)
{
    Clear();
    FReadNote.clear();
    TMapiPropertyList Props;
    int Properties = 0;
    FReadNote = TTnefReader(0, Properties).Read(Bytes, Props);
    FProperties = std::move(Props);
}

void TTnefFile::LoadFromStream(QIODevice& Stream)
{
    LoadFromBytes(ReadDeviceCapped(Stream, MaxTnefSize, QStringLiteral("TNEF stream")));
}
