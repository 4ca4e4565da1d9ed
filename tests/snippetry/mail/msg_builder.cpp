/*
 * Builds Outlook message files for tests from a tree of MAPI properties. The setters append to the
 * tree and return the builder, so calls can be chained; Bytes and SaveToFile then hand the whole
 * tree to TMsgFile for writing. Named properties need more state: a table of entries that grows
 * with each name and is kept in step with a map node in the tree.
 */
#include "msg_builder.h"

#include "platform/lzfu/lzfu.h"
#include "platform/mapi/msg_file.h"

#include <QBuffer>
#include <QDateTime>

namespace {

QByteArray Utf16Le(const QString& Text)
{
    QByteArray Bytes;
    for (const QChar C : Text) {
        // The low byte goes first whatever the machine's byte order: U+00E9 becomes E9 00.
        Bytes.append(char(C.unicode() & 0xFF));
        Bytes.append(char(C.unicode() >> 8));
    }
    return Bytes;
}

}  // namespace

TMsgBuilder::TMsgBuilder() = default;

TMsgBuilder::TMsgBuilder(const TMsgBuilder& Other) : FEntries(Other.FEntries)
{
    // A deep copy through the writer's reader keeps one way of copying trees.
    TMsgFile Msg;
    QByteArray Bytes = Other.Bytes();
    QBuffer Stream(&Bytes);
    Stream.open(QIODevice::ReadOnly);
    Msg.LoadFromStream(Stream);
    // Moves the properties out of the local file object, so they outlive it. FEntries was copied
    // along, so new named properties go on from the same index.
    FProps = std::move(Msg.Properties());
}

// The low 16 bits of the tag are the type and choose how the value becomes bytes. Types without a
// case must come as ready bytes.
std::unique_ptr<TMapiProperty> TMsgBuilder::MakeProperty(quint32 Tag, const QVariant& Value)
{
    QByteArray Bytes;
    switch (Tag & 0xFFFF) {
    case ptString8: Bytes = Value.toString().toLatin1(); break;
    case ptUnicode: Bytes = Utf16Le(Value.toString()); break;
    case ptLong: Bytes = LittleEndian<qint32>(Value.toInt()); break;
    case ptBoolean: Bytes = LittleEndian<qint16>(Value.toBool() ? 1 : 0); break;
    case ptSysTime: Bytes = LittleEndian<quint64>(DateTimeToFileTime(QDateTimeToDateTime(Value.toDateTime()))); break;
    default: Bytes = Value.toByteArray(); break;
    }
    return std::make_unique<TMapiProperty>(Tag, Bytes);
}

TMsgBuilder& TMsgBuilder::Set(quint32 Tag, const QVariant& Value)
{
    // Appends without looking for the tag, so setting one twice leaves two properties in the tree.
    FProps.push_back(MakeProperty(Tag, Value));
    return *this;
}

TMsgBuilder& TMsgBuilder::Set(const TMsgProps& Props)
{
    for (const auto& [Tag, Value] : Props)
        Set(Tag, Value);
    return *this;
}

TMsgBuilder& TMsgBuilder::SetRtf(const QByteArray& Rtf)
{
    return Set(0x10090102, LzfuCompress(Rtf));
}

// Finds the map node or creates it on first use. The reference stays valid while FProps grows,
// because the node itself is on the heap and only its pointer moves.
TMapiProperty& TMsgBuilder::NamedMap()
{
    for (const auto& Prop : FProps)
        if (Prop->Category() == mpcNamedMap)
            return *Prop;
    auto Map = std::make_unique<TMapiProperty>(0, mpcNamedMap);
    Map->SetName(QString::fromLatin1(NameIdStorageName));
    // The streams start out empty. The Find in SetNamed is used without a null check, so the tag
    // it asks for has to be among these.
    for (const quint32 Tag : {0x00020102u, 0x00030102u, 0x00040102u})
        Map->Add(Tag, {});
    FProps.push_back(std::move(Map));
    return *FProps.back();
}

TMsgBuilder& TMsgBuilder::SetNamed(quint32 NumericName, quint16 Type, const QVariant& Value)
{
    // Each entry takes 4 + 2 + 2 = 8 bytes, so the table's size gives the next index: the second
    // name finds 8 bytes, gets index 1 and the property id 0x8001.
    const quint32 Index = quint32(FEntries.size() / 8);
    // Numeric name, GUID index 1 (PS_MAPI) with the kind bit clear, index.
    FEntries += LittleEndian<quint32>(NumericName) + LittleEndian<quint16>(quint16(1 << 1))
                + LittleEndian<quint16>(quint16(Index));
    // Replaces the stream with the whole table, so the map matches FEntries after every call.
    NamedMap().Find(NameIdEntryStreamTag, mffExact)->SetValue(FEntries);
    return Set(MapiTag(quint16(0x8000 + Index), Type), Value);
}

TMsgBuilder& TMsgBuilder::AddRecipient(const TMsgProps& Props)
{
    auto Row = std::make_unique<TMapiProperty>(0, mpcRecipient);
    for (const auto& [Tag, Value] : Props)
        Row->Add(MakeProperty(Tag, Value));
    FProps.push_back(std::move(Row));
    return *this;
}

TMsgBuilder& TMsgBuilder::AddAttachment(const QByteArray& Data, const TMsgProps& Props)
{
    auto Attach = std::make_unique<TMapiProperty>(0, mpcAttachment);
    Attach->Add(MakeProperty(0x37050003, 1));  // by value
    Attach->Add(0x37010102, Data);
    for (const auto& [Tag, Value] : Props)
        Attach->Add(MakeProperty(Tag, Value));
    FProps.push_back(std::move(Attach));
    return *this;
}

TMsgBuilder& TMsgBuilder::AddEmbedded(const TMsgBuilder& Inner, const TMsgProps& Props)
{
    auto Attach = std::make_unique<TMapiProperty>(0, mpcAttachment);
    Attach->Add(MakeProperty(0x37050003, 5));  // embedded message
    for (const auto& [Tag, Value] : Props)
        Attach->Add(MakeProperty(Tag, Value));
    TMapiProperty& Object = Attach->Add(std::make_unique<TMapiProperty>(0x3701000D));
    // Inner is constant and its properties are owned by unique pointers, so a copy is made whose
    // nodes can be moved.
    TMsgBuilder Copy(Inner);
    for (auto& Prop : Copy.FProps)
        if (Prop->Category() != mpcNamedMap)
            Object.Add(std::move(Prop));
    FProps.push_back(std::move(Attach));
    return *this;
}

QByteArray TMsgBuilder::Bytes() const
{
    QByteArray Bytes;
    QBuffer Stream(&Bytes);
    Stream.open(QIODevice::WriteOnly);
    // The buffer writes straight into the local array, which is complete when the call returns.
    TMsgFile().SaveToMsgStream(FProps, Stream);
    return Bytes;
}

void TMsgBuilder::SaveToFile(const QString& FileName) const
{
    TMsgFile().SaveToMsgFile(FProps, FileName);
}
