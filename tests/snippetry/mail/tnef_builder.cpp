/*
 * Builds TNEF streams by appending to one byte buffer. The constructor writes the header and the
 * first two attributes; after that AddAttribute does the appending, and the other Add methods
 * encode their content and hand it over. Attributes stand in the stream in call order, and an
 * attachment starts with its render data, so its title, data and property block come after that.
 * EncodeProps produces the property blocks shared by messages, recipient rows and attachments.
 */
#include "tnef_builder.h"

#include "platform/mapi/tnef_file.h"

#include <QtEndian>

namespace {

// The outer remainder turns a pad of 4 into 0, so 5 bytes gain 3 zeros and 8 bytes gain none.
QByteArray Padded(const QByteArray& Bytes)
{
    return Bytes + QByteArray((4 - Bytes.size() % 4) % 4, '\0');
}

bool IsVariable(quint16 Type)
{
    return Type == ptString8 || Type == ptUnicode || Type == ptBinary || Type == ptObject;
}

QByteArray EncodeOne(quint32 Tag, const QByteArray& Value)
{
    // A tag such as 0x0037001F holds the type 0x001F in its low word and the ID 0x0037 in its high
    // word. The type is written first.
    const quint16 Type = quint16(Tag & 0xFFFF);
    QByteArray Out = LittleEndian<quint16>(Type) + LittleEndian<quint16>(quint16(Tag >> 16));
    if (Tag >> 16 >= 0x8000)  // named: PS_PUBLIC_STRINGS-like GUID, numeric kind, the ID itself
        Out += QByteArray(16, '\x11') + LittleEndian<quint32>(0) + LittleEndian<quint32>(Tag >> 16);
    if (!IsVariable(Type))
        return Out + Padded(Value.leftJustified(Value.size() < 4 ? 4 : 8, '\0', true));
    // The length counts the value without its padding: 5 bytes are written as length 5 followed by
    // 8 bytes.
    return Out + LittleEndian<quint32>(1) + LittleEndian<quint32>(quint32(Value.size())) + Padded(Value);
}

}  // namespace

TTnefBuilder::TTnefBuilder()
{
    FBytes = LittleEndian<quint32>(TnefSignature) + LittleEndian<quint16>(0x1234);
    AddAttribute(1, TnefAttr::TnefVersion, LittleEndian<quint32>(0x00010000));
    AddAttribute(1, TnefAttr::OemCodepage, LittleEndian<quint32>(1252) + LittleEndian<quint32>(0));
}

TTnefBuilder& TTnefBuilder::AddAttribute(quint8 Level, quint32 Id, const QByteArray& Data)
{
    quint16 Sum = 0;
    // The sum wraps at 65536. Without the uchar cast, bytes from 0x80 up would count as negative
    // where char is signed.
    for (const char C : Data)
        Sum = quint16(Sum + uchar(C));
    FBytes += char(Level) + LittleEndian<quint32>(Id) + LittleEndian<quint32>(quint32(Data.size())) + Data
              + LittleEndian<quint16>(Sum);
    return *this;
}

QByteArray TTnefBuilder::EncodeProps(const TMsgProps& Props)
{
    // AddEmbedded overwrites these first four bytes, so the count must stay at the front.
    QByteArray Out = LittleEndian<quint32>(quint32(Props.size()));
    for (const auto& [Tag, Value] : Props)
        Out += EncodeOne(Tag, TMsgBuilder::MakeProperty(Tag, Value)->Value());
    return Out;
}

TTnefBuilder& TTnefBuilder::AddMessageProps(const TMsgProps& Props)
{
    return AddAttribute(1, TnefAttr::MapiProps, EncodeProps(Props));
}

TTnefBuilder& TTnefBuilder::AddRecipients(const std::vector<TMsgProps>& Rows)
{
    QByteArray Data = LittleEndian<quint32>(quint32(Rows.size()));
    for (const TMsgProps& Row : Rows)
        Data += EncodeProps(Row);
    return AddAttribute(1, TnefAttr::RecipTable, Data);
}

TTnefBuilder& TTnefBuilder::AddAttachment(const QString& Title, const QByteArray& Data, const TMsgProps& Props)
{
    AddAttribute(2, TnefAttr::AttachRendData, QByteArray(14, '\0'));
    // The title goes out as Latin-1 with a closing NUL; characters beyond Latin-1 are lost.
    AddAttribute(2, TnefAttr::AttachTitle, Title.toLatin1() + '\0');
    AddAttribute(2, TnefAttr::AttachData, Data);
    // An empty property block is left out, as writers do.
    return Props.empty() ? *this : AddAttribute(2, TnefAttr::Attachment, EncodeProps(Props));
}

TTnefBuilder& TTnefBuilder::AddEmbedded(const TTnefBuilder& Inner, const TMsgProps& Props)
{
    AddAttribute(2, TnefAttr::AttachRendData, QByteArray(14, '\0'));
    QByteArray Block = EncodeProps(Props);
    // One property more: the object, an interface id followed by the TNEF.
    qToLittleEndian<quint32>(quint32(Props.size() + 1), Block.data());
    // Inner is copied here with its own signature and key, so attributes added to it later do not
    // reach this stream.
    Block += EncodeOne(0x3701000D, QByteArray(16, '\x07') + Inner.Bytes());
    return AddAttribute(2, TnefAttr::Attachment, Block);
}
