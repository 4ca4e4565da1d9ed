/*
 * Chooses the body texts of an item from its RTF, plain and HTML properties, and turns HTML bytes
 * into ASCII markup. Parse looks at the RTF first; the other two then fill only the formats still
 * open, with FFormat recording what is settled. HTML bytes go through DecodeHTMLBody, which turns
 * to MLangDecode when no usable code page is named. DecompressRTF and CompressRTF share a cache
 * keyed by property address, so its entries must not outlive the properties.
 */
#include "snippetry/mail/outlook_message_body.h"

#include "platform/charset/char_decoder.h"
#include "platform/charset/charset_detect.h"
#include "platform/lzfu/lzfu.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/mail/charset_decoders.h"
#include "snippetry/mail/rtf_helper.h"
#include "snippetry/mail/rtf_html_decoder.h"

namespace {

constexpr int MetaSearchChars = 4096;
constexpr unsigned AsciiCodePage = 20127;
constexpr unsigned Utf8CodePage = 65001;
constexpr unsigned AnsiCodePage = 1252;

QString AnsiText(const QByteArray& Bytes)
{
    return DecodeCodePage(Bytes, AnsiCodePage);
}

// The internet code page of the item read as text; 0 when it is no number.
unsigned InternetCodePage(const TMapiMessage& AMsg)
{
    return AMsg.GetStringValue(MapiTags::InternetCodepage, mffIncludeDetails).trimmed().toUInt();
}

}  // namespace

void TOutlookMessageBody::Clear()
{
    FFormat = 0;
    FHTML.clear();
    FRTF.clear();
    FText.clear();
}

void TOutlookMessageBody::Parse(const TMapiMessage& AMsg)
{
    const QString Rtf = AMsg.GetStringValue(MapiTags::RtfCompressed, mffWithoutType);
    if (Rtf.contains(QStringLiteral("\\fromhtml"))) {
        FFormat = tdfHTML;
        FHTML = Rtf;
        // Decodes in place, which is why FHTML is first given the RTF. FRTF stays empty in this
        // case.
        DecodeHTMLFromRTF(FHTML);
    } else if (Rtf.contains(QStringLiteral("\\fromtext"))) {
        FFormat = tdfPlainText;
        FText = AMsg.GetStringValue(MapiTag(0x1000, ptUnicode), mffExact);
        // Text extracted from the RTF stands in only when the item has no Unicode plain body.
        if (FText.isEmpty())
            FText = RtfToText(Rtf);
    } else if (!Rtf.isEmpty()) {
        FFormat = tdfRTF | tdfHTML;
        FRTF = Rtf;
        FHTML = RTFToHTMLViaRichView(FRTF);
    }
    // For RTF that wraps nothing FFormat is 2 + 4 = 6 here: a plain body is added, making 7, and
    // the HTML property below is skipped.
    if (const QString Plain = AMsg.PlainBody(); !Plain.isEmpty() && !(FFormat & tdfPlainText)) {
        FFormat |= tdfPlainText;
        FText = Plain;
    }
    if (const QByteArray Html = AMsg.HtmlBody(); !Html.isEmpty() && !(FFormat & tdfHTML)) {
        FFormat |= tdfHTML;
        FHTML = DecodeHTMLBody(AMsg, Html);
    }
}

void DecompressRTF(TCompressedRTFCache& Cache, const TMapiProperty* Key, QIODevice& Stream, QString& RTF, qint64& Count)
{
    RTF.clear();
    // A negative count reads nothing.
    const QByteArray Compressed = Stream.read(std::max<qint64>(Count, 0));
    Stream.seek(0);
    // Stored before decompression is tried, so even a body that cannot be decompressed is written
    // back unchanged.
    Cache[Key] = Compressed;
    quint32 Size = 0;
    QByteArray Bytes;
    if (LzfuGetUncompressedSize(Compressed, Size) && LzfuDecompress(Compressed, Bytes)) {
        Count = Size;
        RTF = QString::fromLatin1(Bytes);
    } else {
        Count = 0;
    }
}

void CompressRTF(const TCompressedRTFCache& Cache, const TMapiProperty* Key, QIODevice& Stream)
{
    const auto Found = Cache.find(Key);
    // Without kept bytes the stream is neither written nor rewound.
    if (Found == Cache.end())
        return;
    Stream.write(Found->second);
    Stream.seek(0);
}

QString DecodeHTMLBody(const TMapiMessage& AMsg, const QByteArray& Html)
{
    static const QString Meta = QStringLiteral("CONTENT=\"TEXT/HTML; CHARSET=");
    // Latin-1 turns each byte into one character, so the tag can be searched before the real
    // charset is known.
    const QString Text = QString::fromLatin1(Html);
    const qsizetype p = Text.left(MetaSearchChars).toUpper().indexOf(Meta);
    QString Charset;
    unsigned CodePage = 0;
    if (p < 0) {
        CodePage = InternetCodePage(AMsg);
        if ((CodePage & 0xFFFF) == 0)
            return EscapeNonASCII(MLangDecode(Html));
    } else {
        const qsizetype Start = p + Meta.size();
        const qsizetype End = Text.indexOf(u'"', Start);
        // Without a closing quote the rest of the text is taken as the charset name.
        Charset = Text.mid(Start, End < 0 ? -1 : End - Start);
        CodePage = CodePageOfCharsetName(Charset.toLatin1());
    }
    // An unknown charset name, or plain ASCII, is read as Windows-1252, which also gives bytes
    // above 0x7F a meaning.
    if (CodePage == 0 || CodePage == AsciiCodePage)
        return EscapeNonASCII(AnsiText(Html));
    if (Charset.compare(QStringLiteral("utf-8"), Qt::CaseInsensitive) == 0 || CodePage == Utf8CodePage) {
        // Charset is empty when the code page came from the item and not from a META tag.
        const TCharDecoderPtr Decoder =
            Charset.isEmpty() ? GetDecoderByCodePage(quint16(CodePage)) : GetDecoderByCharsetName(Charset);
        return EscapeNonASCII(DecodeAnsiString(Html, Decoder.get()));
    }
    QString Decoded;
    if (!TryDecodeCodePage(Html, CodePage, Decoded))
        Decoded = MLangDecode(Html);
    return EscapeNonASCII(Decoded);
}

QString MLangDecode(const QByteArray& Html)
{
    // Detection sees only the visible text, as ASCII tags would say nothing about the charset. The
    // page it finds is then applied to the whole markup.
    const QString Plain = StripHTMLTags(QString::fromLatin1(Html)).trimmed();
    const unsigned CodePage = DetectCodePage(Plain.toLatin1());
    QString Decoded;
    if (CodePage == 0 || !TryDecodeCodePage(Html, CodePage, Decoded))
        return AnsiText(Html);
    return Decoded;
}
