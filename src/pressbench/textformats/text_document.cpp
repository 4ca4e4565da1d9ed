/*
 * Reads a plain text stream in chunks and serves it as text or as HTML. Parse decodes just the
 * first chunk, and GetText and GetHTML fetch the rest through ReadRest when they are asked.
 * ReadBytes fills FChunk, and Decode turns it into text at the end of FText, so FStreamPosition
 * must match what has been decoded. The encoding is chosen from the first chunk and kept for all
 * later ones.
 */
#include "pressbench/textformats/text_document.h"

#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/html_encodings.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/support/html_to_pdf_hook.h"

#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>

namespace {

// The longest UTF-8 sequence is a lead byte and three continuation bytes.
constexpr qsizetype MaxUtf8Continuation = 3;

// Chunks are decoded each on its own; a mark at the text's start stays in
// the text.
QString DecodeStateless(QStringDecoder::Encoding Encoding, const char* Bytes, qsizetype Count)
{
    // A stateless decoder keeps no half character for the next call, which is why Decode holds
    // back a cut one itself.
    QStringDecoder Decoder(Encoding, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return Decoder.decode(QByteArrayView(Bytes, Count));
}

const THtCodePage& AnsiCodePage()
{
    static const THtCodePage CodePage(HtAnsiCodePage);
    return CodePage;
}

}  // namespace

void TTextDocument::Parse()
{
    // The text is read on demand, but its HTML holds all of it: a source
    // past the conversion's limit is refused before any of it is read.
    const qint64 Limit = HtmlToPdfLimits().SourceLimitBytes;
    // A limit of 0 or less switches the check off.
    if (Limit > 0 && StreamSize > Limit)
        throw EHtOfficeTooLarge(QStringLiteral("the file is larger than the limit of %1")
                                    .arg(Limit >= (1 << 20) ? QStringLiteral("%1 MB").arg(Limit >> 20)
                                                            : QStringLiteral("%1 bytes").arg(Limit)));
    FText.clear();
    FEncoding = TTextEncoding::None;
    FStreamPosition = InputStream->pos();
    const qint64 Left = std::max<qint64>(0, StreamSize - FStreamPosition);
    if (ReadBytes(qsizetype(std::min<qint64>(Left, ChunkSize))) > 0)
        Decode(1);
}

qsizetype TTextDocument::ReadBytes(qsizetype Count)
{
    // The source may be shared: read where the last read stopped.
    if (InputStream->pos() != FStreamPosition)
        InputStream->seek(FStreamPosition);
    // The buffer grows but does not shrink, so bytes past FChunkCount may be left from an earlier
    // read.
    FChunk.resize(std::max(Count, FChunk.size()));
    const qint64 Got = Count > 0 ? InputStream->read(FChunk.data(), Count) : 0;
    // A failed read returns -1 and is counted as 0 bytes, which callers treat as the end.
    FChunkCount = qsizetype(std::max<qint64>(Got, 0));
    FStreamPosition += FChunkCount;
    return FChunkCount;
}

void TTextDocument::ChooseEncoding()
{
    // Positions past the chunk read as 0, so a file of one or two bytes cannot match a longer mark
    // by accident.
    const auto Byte = [this](qsizetype I) { return I < FChunkCount ? uchar(FChunk[I]) : 0; };
    if (Byte(0) == 0xEF && Byte(1) == 0xBB && Byte(2) == 0xBF)
        FEncoding = TTextEncoding::Utf8;
    else if (Byte(0) == 0xFF && Byte(1) == 0xFE)
        FEncoding = TTextEncoding::Utf16LE;
    else if (Byte(0) == 0xFE && Byte(1) == 0xFF)
        FEncoding = TTextEncoding::Utf16BE;
    else
        FEncoding = IsValidUTF8(FChunk.constData(), FChunkCount) ? TTextEncoding::Utf8 : TTextEncoding::Ansi;
}

qsizetype TTextDocument::IncompleteTail() const
{
    const auto Byte = [this](qsizetype I) { return uchar(FChunk[I]); };
    const qsizetype Last = FChunkCount - 1;
    if (Last < 0)
        return 0;
    if (FEncoding == TTextEncoding::Utf8) {
        if (!(Byte(Last) & 0x80))
            return 0;
        qsizetype Tail = 0;
        // Steps back over continuation bytes to the lead byte. A complete character at the end is
        // counted too: for C3 A9 the result is 2.
        while (Tail < FChunkCount && Tail <= MaxUtf8Continuation && Byte(Last - Tail) >= 0x80
               && Byte(Last - Tail) <= 0xBF)
            ++Tail;
        // A longer run of continuation bytes is no character: keep it, so
        // that every read moves on by a whole chunk.
        if (Tail > MaxUtf8Continuation)
            return 0;
        if (Tail < FChunkCount && Byte(Last - Tail) >= 0xC0)
            ++Tail;
        return Tail;
    }
    if (FEncoding == TTextEncoding::Utf16LE || FEncoding == TTextEncoding::Utf16BE) {
        // An odd byte is half a unit. With 5 bytes the tail starts at 1 and the unit at offset 2
        // is tested; if it is a high surrogate, the tail becomes 3 so the pair stays together.
        qsizetype Tail = FChunkCount % 2;
        const qsizetype Unit = FChunkCount - Tail - 2;
        if (Unit >= 0) {
            const bool BigEndian = FEncoding == TTextEncoding::Utf16BE;
            const quint16 U =
                BigEndian ? quint16(Byte(Unit) << 8 | Byte(Unit + 1)) : quint16(Byte(Unit + 1) << 8 | Byte(Unit));
            if (QChar::isHighSurrogate(U))
                Tail += 2;
        }
        return Tail;
    }
    return 0;
}

void TTextDocument::Decode(qsizetype Position)
{
    if (FEncoding == TTextEncoding::None)
        ChooseEncoding();
    qsizetype Count = FChunkCount;
    // A character cut by the chunk's end is read again with the next chunk,
    // unless it is all the chunk holds.
    const qsizetype Tail = IncompleteTail();
    // For a file ending in C3 A9 these two bytes are put back and read again alone. Tail then
    // equals Count, so they are decoded, and the loop cannot stall on them.
    if (Tail > 0 && Tail < Count) {
        Count -= Tail;
        FStreamPosition -= Tail;
    }
    QString Decoded;
    switch (FEncoding) {
    case TTextEncoding::Utf8: Decoded = DecodeStateless(QStringDecoder::Utf8, FChunk.constData(), Count); break;
    case TTextEncoding::Utf16LE: Decoded = DecodeStateless(QStringDecoder::Utf16LE, FChunk.constData(), Count); break;
    case TTextEncoding::Utf16BE: Decoded = DecodeStateless(QStringDecoder::Utf16BE, FChunk.constData(), Count); break;
    default: Decoded = AnsiCodePage().Decode(QByteArrayView(FChunk.constData(), Count)); break;
    }
    // Position counts from 1: everything from that character on is replaced by the decoded text.
    FText.truncate(Position - 1);
    FText += Decoded;
}

bool TTextDocument::ReadChunk(qsizetype Position)
{
    // The room is the number of characters from Position to the end of FText, used as a byte count
    // and capped at ChunkSize.
    const qsizetype Room = std::clamp<qsizetype>(FText.size() - Position + 1, 0, ChunkSize);
    if (Room > 0 && ReadBytes(Room) > 0) {
        Decode(Position);
        return true;
    }
    FText.truncate(Position - 1);
    return false;
}

void TTextDocument::ReadRest()
{
    for (;;) {
        const qsizetype Position = FText.size() + 1;
        // The filler characters only make room for ReadChunk. Decode cuts them off before
        // appending, and ReadChunk removes them when nothing more is read.
        FText.resize(FText.size() + ChunkSize, QChar());
        if (!ReadChunk(Position))
            return;
    }
}

bool TTextDocument::MoreToRead() const
{
    // Without a stream there is nothing to fetch, and the text already held is used.
    return InputStream && FStreamPosition < StreamSize;
}

void TTextDocument::GetHTML(QString& AHTML)
{
    // The HTML is built once and reused by later calls. All the text must be in before that, since
    // nothing is added afterwards.
    if (HTML.TotalLength() == 0) {
        if (MoreToRead())
            ReadRest();
        QString Escaped;
        EscapeHTMLEntities(FText, -1, Escaped);
        // pre-wrap keeps the line breaks and runs of spaces, which have no markup of their own
        // here.
        HTML.Add(QStringLiteral("<div class=\"part docbody\" style=\"white-space: pre-wrap\">"))
            .Add(Escaped)
            .Add(QStringLiteral("</div>"));
    }
    THtOfficeDocument::GetHTML(AHTML);
}

void TTextDocument::GetText(QString& AText, const THtTextCallback&)
{
    // After the first full read this is skipped, so repeated calls return the same FText.
    if (MoreToRead())
        ReadRest();
    AText = FText;
}

void TTextDocument::GetStyles(QString& CSS)
{
    CSS =
        QStringLiteral("a {text-decoration: none; color: inherit} a:link:hover {text-decoration:underline} "
                       ".cres {color:navy;font-weight:bold} .cstr {color:blue} .ccom {color:green;font-weight:italic}");
}
