/*
 * Turns one attachment node of a MAPI property tree into a file name and a stream of bytes. The
 * operations start from the data property: IsMail inspects its sub-properties, and FileName and
 * Save branch on that answer first. GetMail writes an embedded message out as a file again, while
 * Save unwraps an embedded OLE object where it can and otherwise copies the bytes. No state is
 * kept between calls, but GetMail may be called only for an attachment that IsMail accepts.
 */
#include "snippetry/mail/outlook_attachment.h"

#include "platform/charset/char_decoder.h"
#include "platform/charset/charset_detect.h"
#include "platform/compound_file/compound_file.h"
#include "platform/mapi/msg_file.h"
#include "platform/mime/quoted_printable.h"
#include "snippetry/foundation/file_names.h"

#include <QRegularExpression>

namespace {

const QString ContentsStream = QStringLiteral("CONTENTS");

// Looks for two decimal digits after the percent sign, so "%20" counts and "%C3" alone does not.
// Once one such escape is found, DecodeUrlName decodes the hexadecimal ones as well.
bool HasDecimalEscape(const QString& Name)
{
    static const QRegularExpression Escape(QStringLiteral("%[0-9]{2}"));
    return Name.contains(Escape);
}

QByteArray DecodeWordBytes(const QString& Encoding, const QString& Text)
{
    if (Encoding.compare(QStringLiteral("B"), Qt::CaseInsensitive) == 0)
        return QByteArray::fromBase64(Text.toLatin1());
    // In the Q encoding an underscore stands for a space. It is replaced before decoding, so that
    // an encoded "=5F" still comes out as a real underscore.
    return DecodeQuotedPrintable(Text.toLatin1().replace('_', ' '));
}

}  // namespace

QString DecodeEncodedWords(const QString& Text)
{
    // White space after a word belongs to the match, so two adjacent words join without a gap:
    // "=?UTF-8?Q?a?= =?UTF-8?Q?b?=" gives "ab".
    static const QRegularExpression Word(QStringLiteral(R"re(=\?([^?]+)\?([bBqQ])\?([^?]*)\?=\s*)re"));
    QString Result;
    qsizetype Done = 0;
    for (QRegularExpressionMatchIterator It = Word.globalMatch(Text); It.hasNext();) {
        const QRegularExpressionMatch M = It.next();
        Result += Text.mid(Done, M.capturedStart() - Done);
        // A charset may carry a language suffix, as in "UTF-8*en"; only the part before the
        // asterisk is looked up. A name without a known code page is read as UTF-8.
        const unsigned CodePage = CodePageOfCharsetName(M.captured(1).section(u'*', 0, 0).toLatin1());
        Result += DecodeCodePage(DecodeWordBytes(M.captured(2), M.captured(3)), CodePage != 0 ? CodePage : 65001);
        Done = M.capturedEnd();
    }
    return Result + Text.mid(Done);
}

QString DecodeUrlName(const QString& Text)
{
    // Works on bytes, because one character may take several escapes: "%C3%A9" first becomes two
    // bytes and only the final UTF-8 conversion makes them one letter.
    const QByteArray Bytes = Text.toUtf8();
    QByteArray Result;
    for (qsizetype i = 0; i < Bytes.size() && Bytes[i] != '&'; ++i) {
        const char C = Bytes[i];
        if (C == '+') {
            // Both digits must be present, so a cut-off "%4" at the end is copied literally.
            Result += ' ';
        } else if (C == '%' && i + 2 < Bytes.size() && std::isxdigit(static_cast<unsigned char>(Bytes[i + 1]))
                   && std::isxdigit(static_cast<unsigned char>(Bytes[i + 2]))) {
            Result += char(Bytes.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            Result += C;
        }
    }
    return QString::fromUtf8(Result);
}

TMapiProperty* TOutlookAttachment::DataProperty(const TMapiProperty& Attach)
{
    return Attach.Find(MapiTags::AttachDataBin, mffWithoutType);
}

QString TOutlookAttachment::FileName(const TMapiMessage& Msg, const TMapiProperty& Attach, int Idx)
{
    QString Name;
    if (IsMail(Attach)) {
        const TMapiProperty* Display = Attach.Find(MapiTags::DisplayName, mffWithoutType);
        Name = Display ? Msg.PropertyText(*Display).trimmed() : QString();
        // IsMail has returned true here, which guarantees that DataProperty is not null.
        if (Name.isEmpty())
            if (const TMapiProperty* Subject = DataProperty(Attach)->Find(MapiTags::Subject, mffWithoutType))
                Name = Msg.PropertyText(*Subject).trimmed();
        if (Name.isEmpty())
            Name = Msg.GetAttachmentName(Idx);
        return (Name + QStringLiteral(".msg")).trimmed();
    }
    Name = Msg.GetAttachmentFileName(Idx);
    // The two decodings exclude each other: a name that starts with "=" is never searched for
    // percent escapes.
    if (Name.startsWith(u'='))
        Name = DecodeEncodedWords(Name);
    else if (HasDecimalEscape(Name))
        Name = DecodeUrlName(Name);
    return Name.trimmed();
}

bool TOutlookAttachment::IsMail(const TMapiProperty& Attach)
{
    const TMapiProperty* Data = DataProperty(Attach);
    return Data && Data->HasSubProps() && Data->Find(MapiTags::MessageClass, mffWithoutType);
}

// Dereferences the data property without a check, so callers must ask IsMail first, as Save does.
void TOutlookAttachment::GetMail(const TMapiProperty& Attach, QIODevice& Dest,
                                 const TMapiMessage::TCompressRTFEvent& OnCompressRTF)
{
    TMsgFile Writer;
    Writer.OnCompressRTF = OnCompressRTF;
    Writer.SaveToMsgStream(DataProperty(Attach)->SubProps(), Dest);
}

bool TOutlookAttachment::Save(const TMapiProperty& Attach, const QString& FileName, QIODevice& Stream,
                              const TMapiMessage::TCompressRTFEvent& OnCompressRTF)
{
    const TMapiProperty* Data = DataProperty(Attach);
    if (IsMail(Attach)) {
        GetMail(Attach, Stream, OnCompressRTF);
        return true;
    }
    // Without a data property the attachment node itself supplies the value.
    if (!Data)
        Data = &Attach;
    const QByteArray& Bytes = Data->Value();
    // Empty content counts as written: the stream stays untouched and the result is still true.
    if (Bytes.isEmpty())
        return true;
    // Files of these types are compound files themselves, so the signature does not mark a wrapper
    // and they are saved whole.
    static const QStringList OfficeExts = {QStringLiteral(".doc"), QStringLiteral(".xls"), QStringLiteral(".ppt"),
                                           QStringLiteral(".msg")};
    if (!IsFileExtIn(FileName, OfficeExts) && HasCompoundFileSignature(Bytes)) {
        // an embedded OLE object: its content stream when it has one; bytes
        // that do not open as a compound file are kept as they are
        try {
            const IStoragePtr Storage = TStorage::OpenBytes(Bytes);
            if (Storage->HasStream(ContentsStream)) {
                // The stream is read completely before anything is written, so a read error leaves
                // Stream unchanged for the fallback below.
                Stream.write(Storage->ReadStream(ContentsStream));
                return true;
            }
        } catch (const ECompoundFileError&) {
        }
    }
    Stream.write(Bytes);
    return true;
}
