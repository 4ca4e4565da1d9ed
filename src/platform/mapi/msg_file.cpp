#include "platform/mapi/msg_file.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <set>

namespace {

const QString SubStgPrefix = QStringLiteral("__substg1.0_");
const QString PropertiesStream = QStringLiteral("__properties_version1.0");
const QString RecipPrefix = QStringLiteral("__recip_version1.0_#");
const QString AttachPrefix = QStringLiteral("__attach_version1.0_#");

constexpr int EntrySize = 16;
constexpr int TopHeaderSize = 32;
constexpr int EmbeddedHeaderSize = 24;
constexpr int ChildHeaderSize = 8;
// Bytes one load may read in all: directory entries may share their data.
constexpr qint64 LoadBudget = qint64(512) << 20;

enum class TLevel
{
    Top,
    Embedded,
    Child,  // a recipient or an attachment
};

int HeaderSize(TLevel Level)
{
    return Level == TLevel::Top ? TopHeaderSize : Level == TLevel::Embedded ? EmbeddedHeaderSize : ChildHeaderSize;
}

bool IsVariableType(quint16 Type)
{
    return Type == ptString8 || Type == ptUnicode || Type == ptBinary || Type == ptObject || Type == ptClsid
           || (Type & ptMultiValued);
}

int FixedSize(quint16 Type)
{
    switch (Type) {
    case ptShort:
    case ptBoolean: return 2;
    case ptLong:
    case ptFloat:
    case ptError: return 4;
    default: return 8;
    }
}

QString TagName(quint32 Tag)
{
    return SubStgPrefix + QStringLiteral("%1").arg(Tag, 8, 16, QLatin1Char('0')).toUpper();
}

// The tag of a "__substg1.0_XXXXXXXX" name; false for other names.
bool TagOfName(const QString& Name, quint32& Tag)
{
    if (!Name.startsWith(SubStgPrefix) || Name.size() != SubStgPrefix.size() + 8)
        return false;
    bool Ok = false;
    Tag = Name.mid(SubStgPrefix.size()).toUInt(&Ok, 16);
    return Ok;
}

class TMsgReader
{
public:
    void ReadStorage(const TStorage& Storage, TLevel Level, int Depth, TMapiPropertyList& Into)
    {
        const QList<TStorage::TEntry> Entries = Storage.Entries();
        std::set<QString> Streams;
        for (const TStorage::TEntry& Entry : Entries)
            if (!Entry.IsStorage)
                Streams.insert(Entry.Name);
        std::set<quint32> Done;
        ReadPropertyStream(Storage, Streams, Level, Into, Done);
        for (const TStorage::TEntry& Entry : Entries) {
            quint32 Tag = 0;
            if (!Entry.IsStorage) {
                if (TagOfName(Entry.Name, Tag) && !Done.count(Tag))
                    Into.push_back(std::make_unique<TMapiProperty>(Tag, Read(Storage, Entry.Name)));
                continue;
            }
            if (Depth >= MaxMapiTreeDepth)
                continue;  // deeper embedded messages are not read
            std::unique_ptr<TMapiProperty> Node;
            TLevel ChildLevel = TLevel::Child;
            if (Entry.Name.startsWith(RecipPrefix)) {
                Node = std::make_unique<TMapiProperty>(0, mpcRecipient);
            } else if (Entry.Name.startsWith(AttachPrefix)) {
                Node = std::make_unique<TMapiProperty>(0, mpcAttachment);
            } else if (Entry.Name == QLatin1String(NameIdStorageName)) {
                Node = std::make_unique<TMapiProperty>(0, mpcNamedMap);
            } else if (TagOfName(Entry.Name, Tag)) {
                Node = std::make_unique<TMapiProperty>(Tag);
                ChildLevel = TLevel::Embedded;
            } else {
                continue;
            }
            Node->SetName(Entry.Name);
            ReadStorage(*Storage.OpenStorage(Entry.Name), ChildLevel, Depth + 1, Node->SubProps());
            Into.push_back(std::move(Node));
        }
    }

private:
    QByteArray Read(const TStorage& Storage, const QString& Name)
    {
        QByteArray Bytes = Storage.ReadStream(Name);
        FBudget -= Bytes.size();
        if (FBudget < 0)
            throw EMapiError(QStringLiteral("MSG file too large"));
        return Bytes;
    }

    void ReadPropertyStream(const TStorage& Storage, const std::set<QString>& Streams, TLevel Level,
                            TMapiPropertyList& Into, std::set<quint32>& Done)
    {
        if (!Streams.count(PropertiesStream))
            return;
        const QByteArray Bytes = Read(Storage, PropertiesStream);
        for (qsizetype Pos = HeaderSize(Level); Pos + EntrySize <= Bytes.size(); Pos += EntrySize) {
            const uchar* P = reinterpret_cast<const uchar*>(Bytes.constData()) + Pos;
            const quint32 Tag = qFromLittleEndian<quint32>(P);
            const quint16 Type = quint16(Tag & 0xFFFF);
            if (!IsVariableType(Type)) {
                Into.push_back(std::make_unique<TMapiProperty>(
                    Tag, QByteArray(reinterpret_cast<const char*>(P + 8), FixedSize(Type))));
            } else if (Type != ptObject && Streams.count(TagName(Tag))) {
                Into.push_back(std::make_unique<TMapiProperty>(Tag, Read(Storage, TagName(Tag))));
            } else {
                continue;
            }
            Done.insert(Tag);
        }
    }

    qint64 FBudget = LoadBudget;
};

class TMsgWriter
{
public:
    explicit TMsgWriter(const TMsgFile& Owner) : FOwner(Owner) {}

    void WriteStorage(TStorageWriter& Out, const TMapiPropertyList& Props, TLevel Level, int Depth)
    {
        if (Depth > MaxMapiTreeDepth)
            throw EMapiError(QStringLiteral("Message nested too deeply"));
        QByteArray Entries;
        int Recips = 0;
        int Attaches = 0;
        for (const auto& Prop : Props) {
            switch (Prop->Category()) {
            case mpcRecipient: WriteChild(Out, *Prop, RecipPrefix, Recips++, Depth); break;
            case mpcAttachment: WriteChild(Out, *Prop, AttachPrefix, Attaches++, Depth); break;
            case mpcNamedMap:
                if (Level == TLevel::Top)
                    WriteNamedMap(Out, *Prop);
                break;
            case mpcProperty: Entries += WriteProperty(Out, *Prop, Depth); break;
            }
        }
        if (Level == TLevel::Top && !FindNamedMap(Props))
            if (const TMapiProperty* Map = FindNamedMap(FOwner.Properties()))
                WriteNamedMap(Out, *Map);
        QByteArray Header(HeaderSize(Level), '\0');
        if (Level != TLevel::Child) {
            uchar* H = reinterpret_cast<uchar*>(Header.data());
            qToLittleEndian<quint32>(quint32(Recips), H + 8);
            qToLittleEndian<quint32>(quint32(Attaches), H + 12);
            qToLittleEndian<quint32>(quint32(Recips), H + 16);
            qToLittleEndian<quint32>(quint32(Attaches), H + 20);
        }
        Out.WriteStream(PropertiesStream, Header + Entries);
    }

private:
    static const TMapiProperty* FindNamedMap(const TMapiPropertyList& Props)
    {
        for (const auto& Prop : Props)
            if (Prop->Category() == mpcNamedMap)
                return Prop.get();
        return nullptr;
    }

    void WriteChild(TStorageWriter& Out, const TMapiProperty& Prop, const QString& Prefix, int Index, int Depth)
    {
        const auto Child =
            Out.CreateStorage(Prefix + QStringLiteral("%1").arg(Index, 8, 16, QLatin1Char('0')).toUpper());
        WriteStorage(*Child, Prop.SubProps(), TLevel::Child, Depth + 1);
        Child->Close();
    }

    static void WriteNamedMap(TStorageWriter& Out, const TMapiProperty& Map)
    {
        const auto Child = Out.CreateStorage(QLatin1String(NameIdStorageName));
        for (const auto& Stream : Map.SubProps())
            Child->WriteStream(TagName(Stream->Tag()), Stream->Value());
        Child->Close();
    }

    QByteArray RtfBytes(const TMapiProperty& Prop) const
    {
        if (!FOwner.OnCompressRTF)
            return Prop.Value();
        QByteArray Bytes;
        QBuffer Stream(&Bytes);
        Stream.open(QIODevice::ReadWrite);
        FOwner.OnCompressRTF(&Prop, Stream);
        return Bytes.isEmpty() ? Prop.Value() : Bytes;
    }

    // Writes the value of a variable-size property into its stream (or an
    // embedded message into its storage) and answers its property entry.
    QByteArray WriteProperty(TStorageWriter& Out, const TMapiProperty& Prop, int Depth)
    {
        QByteArray Entry(EntrySize, '\0');
        uchar* E = reinterpret_cast<uchar*>(Entry.data());
        qToLittleEndian<quint32>(Prop.Tag(), E);
        qToLittleEndian<quint32>(6, E + 4);  // readable and writable
        const quint16 Type = Prop.Type();
        if (Type == ptObject) {
            const auto Child = Out.CreateStorage(TagName(Prop.Tag()));
            WriteStorage(*Child, Prop.SubProps(), TLevel::Embedded, Depth + 1);
            Child->Close();
            qToLittleEndian<quint32>(0xFFFFFFFF, E + 8);
        } else if (IsVariableType(Type)) {
            const QByteArray Value = Prop.Tag() == MapiTags::RtfCompressed ? RtfBytes(Prop) : Prop.Value();
            Out.WriteStream(TagName(Prop.Tag()), Value);
            const int Terminator = Type == ptString8 ? 1 : Type == ptUnicode ? 2 : 0;
            qToLittleEndian<quint32>(quint32(Value.size() + Terminator), E + 8);
        } else {
            std::memcpy(E + 8, Prop.Value().constData(), size_t(qMin<qsizetype>(8, Prop.Value().size())));
        }
        return Entry;
    }

    const TMsgFile& FOwner;
};

}  // namespace

void TMsgFile::LoadFromStream(QIODevice& Stream)
{
    const QByteArray Bytes = ReadDeviceCapped(Stream, MaxCompoundStreamSize, QStringLiteral("MSG file"));
    Clear();
    FEntries.clear();
    TMsgReader().ReadStorage(*TStorage::OpenBytes(Bytes), TLevel::Top, 0, FProperties);
    RebuildEntries();
}

void TMsgFile::LoadFromStorage(const TStorage& Storage)
{
    Clear();
    TMsgReader().ReadStorage(Storage, TLevel::Top, 0, FProperties);
}

void TMsgFile::RebuildEntries()
{
    FEntries.clear();
    for (const auto& Prop : FProperties) {
        if (Prop->Category() != mpcNamedMap)
            continue;
        const TMapiProperty* Stream = Prop->Find(NameIdEntryStreamTag, mffExact);
        if (!Stream)
            return;
        const QByteArray& Bytes = Stream->Value();
        for (qsizetype Pos = 0; Pos + 8 <= Bytes.size(); Pos += 8) {
            const uchar* P = reinterpret_cast<const uchar*>(Bytes.constData()) + Pos;
            FEntries.append(
                {qFromLittleEndian<quint32>(P), qFromLittleEndian<quint16>(P + 4), qFromLittleEndian<quint16>(P + 6)});
        }
        return;
    }
}

quint32 TMsgFile::FindTag(quint32 EntryID) const
{
    for (qsizetype i = 0; i < FEntries.size(); ++i)
        if (FEntries[i].ID == EntryID)
            return (quint32(0x8000 + i) << 16) | ptUnicode;
    return 0;
}

const TNameEntry* TMsgFile::FindEntry(quint32 TagID) const
{
    const qint64 i = qint64(TagID >> 16) - 0x8000;
    return i >= 0 && i < FEntries.size() ? &FEntries[qsizetype(i)] : nullptr;
}

void TMsgFile::SaveToMsgStream(const TMapiPropertyList& Props, QIODevice& Dest) const
{
    const auto Root = TStorageWriter::CreateInMemory();
    TMsgWriter(*this).WriteStorage(*Root, Props, TLevel::Top, 0);
    Root->Close();
    const QByteArray Bytes = Root->Bytes();
    if (Dest.write(Bytes) != Bytes.size())
        throw EWriteError(QStringLiteral("Stream write error"));
}

void TMsgFile::SaveToMsgFile(const TMapiPropertyList& Props, const QString& FileName) const
{
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, File.errorString()));
    SaveToMsgStream(Props, File);
}
