/*
 * Builds a message as a property tree in memory, saves it as a compound file, loads it back and
 * checks what the lookups return. The same sample tree feeds the round trip, the lookup flags and
 * the RTF handlers, so a change to it affects several tests at once. Damaged message and TNEF
 * input and the date conversion are tested apart from that tree.
 */
#include "platform/lzfu/lzfu.h"
#include "platform/mapi/msg_file.h"
#include "platform/mapi/tnef_file.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>

namespace {

// Gives the code units in the machine's byte order, without a terminating zero.
QByteArray Utf16(const QString& Text)
{
    return QByteArray(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
}

QByteArray Le32(quint32 Value)
{
    QByteArray Bytes(4, '\0');
    qToLittleEndian<quint32>(Value, Bytes.data());
    return Bytes;
}

// Makes a container with tag 0, whose category says what it stands for; the values become its
// children in the given order.
std::unique_ptr<TMapiProperty> Node(TMapiPropCategory Category, std::vector<std::pair<quint32, QByteArray>> Props)
{
    auto Result = std::make_unique<TMapiProperty>(0, Category);
    for (const auto& [Tag, Value] : Props)
        Result->Add(Tag, Value);
    return Result;
}

// A message with a recipient, a file attachment, an embedded message and a
// named-property map listing 0x8083 twice.
TMapiPropertyList SampleTree()
{
    // A tag holds the property id in its high half and the type in its low half: 0x001F is UTF-16
    // text, 0x001E 8-bit text, 0x0102 binary, 0x0003 a 32-bit integer and 0x000D an object.
    TMapiPropertyList Props;
    Props.push_back(std::make_unique<TMapiProperty>(0x0037001F, Utf16("Quarterly")));
    // 0xE9 is é in code page 1252, the number stored under 0x3FFD0003 below.
    Props.push_back(std::make_unique<TMapiProperty>(0x0C1A001E, QByteArray("Ann\xE9")));
    Props.push_back(std::make_unique<TMapiProperty>(0x10090102, LzfuCompress("{\\rtf1 hi}")));
    Props.push_back(std::make_unique<TMapiProperty>(0x3FFD0003, Le32(1252)));
    Props.push_back(std::make_unique<TMapiProperty>(0x8001001F, Utf16("first")));
    Props.push_back(Node(mpcRecipient, {{0x3001001F, Utf16("Bob")}, {0x39FE001E, "bob@example.org"}}));
    Props.push_back(Node(mpcAttachment, {{0x3707001F, Utf16("a.txt")}, {0x37010102, "data"}}));
    auto Embedded = Node(mpcAttachment, {{0x3001001F, Utf16("Inner")}});
    // The embedded message hangs below its attachment as an object property. Its children are
    // added through this reference before the attachment is moved into the list.
    TMapiProperty& Object = Embedded->Add(std::make_unique<TMapiProperty>(0x3701000D));
    Object.Add(0x001A001E, "IPM.Note");
    Object.Add(0x0037001E, "Minutes");
    Props.push_back(std::move(Embedded));
    // Each entry takes 8 bytes, the name's id first. The entry's position gives the property
    // number: the first stands for 0x8000, the second for 0x8001.
    auto Map =
        Node(mpcNamedMap, {{0x00020102, {}}, {0x00030102, Le32(0x8083) + Le32(0x20000) + Le32(0x8083) + Le32(0)}});
    Props.push_back(std::move(Map));
    return Props;
}

QByteArray Save(const TMsgFile& Writer, const TMapiPropertyList& Props)
{
    QByteArray Bytes;
    QBuffer Stream(&Bytes);
    Stream.open(QIODevice::WriteOnly);
    Writer.SaveToMsgStream(Props, Stream);
    return Bytes;
}

// Bytes is a copy because QBuffer needs a writable array. Array and stream end with this call, so
// the tests read the message after its source is gone.
void Load(TMapiMessage& Msg, QByteArray Bytes)
{
    QBuffer Stream(&Bytes);
    Stream.open(QIODevice::ReadOnly);
    Msg.LoadFromStream(Stream);
}

TEST(MapiTree, MsgRoundTrip)
{
    TMsgFile Msg;
    Load(Msg, Save(TMsgFile(), SampleTree()));
    EXPECT_EQ(Msg.Subject(), "Quarterly");
    EXPECT_EQ(Msg.SenderName(), QString::fromUtf8("Ann\u00E9"));
    EXPECT_EQ(Msg.GetStringValue(0x10090102, mffExact), "{\\rtf1 hi}");
    ASSERT_EQ(Msg.GetAttachmentCount(), 2);
    EXPECT_EQ(Msg.GetAttachmentFileName(0), "a.txt");
    EXPECT_EQ(Msg.GetAttachmentName(1), "Inner");
    // This attachment has no file name, so one is made from its index counted from one.
    EXPECT_EQ(Msg.GetAttachmentFileName(1), "Attachment 2");
    // Index 2 is one past the last attachment.
    EXPECT_THROW(Msg.GetAttachment(2), EMapiError);
    // Matches on the id alone and ignores the type half of the tag.
    const TMapiProperty* Object = Msg.GetAttachment(1)->Find(0x3701000D, mffWithoutType);
    ASSERT_TRUE(Object);
    EXPECT_EQ(Object->Find(0x0037001E, mffExact)->AsString(), "Minutes");
    // Named entries: the first of two equal names wins.
    ASSERT_EQ(Msg.NameEntries().size(), 2);
    EXPECT_EQ(Msg.FindTag(0x8083), 0x8000001Fu);
    EXPECT_EQ(Msg.FindTag(0x9999), 0u);
    ASSERT_TRUE(Msg.FindEntry(0x8001001F));
    EXPECT_EQ(Msg.FindEntry(0x8001001F)->ID, 0x8083u);
    // There are only two entries, so number 0x8002 has none, although the first entry's second
    // word carries a 2 in its high half.
    EXPECT_FALSE(Msg.FindEntry(0x8002001F));
}

TEST(MapiTree, LookupFlags)
{
    TMsgFile Msg;
    Load(Msg, Save(TMsgFile(), SampleTree()));
    struct TCase
    {
        quint32 Tag;
        TMapiFindFlags Flags;
        QString Text;
    };
    // The subject is stored as 0x0037001F, so the exact search for type 0x001E misses and gives
    // empty text. The address sits inside the recipient and is found only when details are
    // included. Both the recipient and the embedded attachment have a 0x3001 value; the recipient
    // comes first and wins. An integer reads as decimal text.
    const TCase Cases[] = {
        {0x0037001E, mffExact, ""},
        {0x0037001E, mffWithoutType, "Quarterly"},
        {0x39FE001E, mffExact, ""},
        {0x39FE001E, mffIncludeDetails, "bob@example.org"},
        {0x3001001E, mffWithoutType | mffIncludeDetails, "Bob"},
        {0x3FFD0003, mffExact, "1252"},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(Msg.GetStringValue(Case.Tag, Case.Flags), Case.Text) << std::hex << Case.Tag;
}

TEST(MapiTree, RtfEvents)
{
    TMsgFile Msg;
    const TMapiProperty* Seen = nullptr;
    // The handler gets the stream of the property with its byte count, and the text it sets is
    // returned in place of the built-in result.
    Msg.OnDecompressRTF = [&](const TMapiProperty* Key, QIODevice& Stream, QString& RTF, qint64& Count) {
        Seen = Key;
        EXPECT_EQ(Stream.size(), Count);
        RTF = "handled";
    };
    Load(Msg, Save(TMsgFile(), SampleTree()));
    EXPECT_EQ(Msg.GetStringValue(0x10090102, mffExact), "handled");
    // The handler must be given the very node of the loaded tree, not a copy.
    EXPECT_EQ(Seen, Msg.FindProperty(0x10090102, mffExact));

    TMsgFile Writer;
    // The handler has to write packed data, because the second reader has no handler of its own
    // and unpacks the value itself.
    Writer.OnCompressRTF = [](const TMapiProperty*, QIODevice& Stream) { Stream.write(LzfuCompress("{\\rtf1 new}")); };
    TMsgFile Reread;
    Load(Reread, Save(Writer, SampleTree()));
    EXPECT_EQ(Reread.GetStringValue(0x10090102, mffExact), "{\\rtf1 new}");
}

TEST(MapiTree, CorruptInputRaises)
{
    TMsgFile Msg;
    EXPECT_ANY_THROW(Load(Msg, "not a compound file"));
    TTnefFile Tnef;
    const QByteArray Start = Le32(TnefSignature) + QByteArray(2, '\0');
    // In order: no data, a wrong signature, an attribute that declares 1000 bytes but has five,
    // and a property list whose four-byte body claims 0x7FFFFFFF properties. The last must fail on
    // the missing data rather than try to make room for that many.
    const QByteArray Cases[] = {
        QByteArray(),
        Le32(0x12345678),
        Start + '\x01' + Le32(0x00018004) + Le32(1000) + "short",
        Start + '\x01' + Le32(0x00069003) + Le32(4) + Le32(0x7FFFFFFF) + "\0\0",
    };
    for (const QByteArray& Bytes : Cases)
        EXPECT_THROW(Tnef.LoadFromBytes(Bytes), EMapiError);
}

TEST(MapiTree, DateConversion)
{
    const TDateTime Value = 45000.25;
    // The fraction .25 is six in the morning. The tolerance of 1e-6 days is about 0.09 seconds.
    EXPECT_NEAR(FileTimeToDateTime(DateTimeToFileTime(Value)), Value, 1e-6);
    // A zero file time means no date and must not become the start of the FILETIME scale in 1601,
    // which would be a large negative number.
    EXPECT_EQ(FileTimeToDateTime(0), 0);
}

}  // namespace
