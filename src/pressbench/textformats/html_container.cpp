/*
 * Turns the bytes of an HTML stream into text and adds it to the document's HTML. A byte order
 * mark decides the encoding first; without one, file input goes by its declared charset, then by
 * UTF-8 validity, then by the ANSI code page. Input loaded from a string skips the charset and
 * validity steps.
 */
#include "pressbench/textformats/html_container.h"

#include "pressbench/dom/html_encodings.h"

#include <QIODevice>
#include <QScopeGuard>
#include <QStringDecoder>

#include <algorithm>

QByteArray ReadRemainingBytes(QIODevice& Stream, qint64 StreamSize)
{
    // A position past StreamSize counts as nothing left: size 100 at position 120 reads 0 bytes,
    // not -20.
    const qint64 Left = std::max<qint64>(0, StreamSize - Stream.pos());
    return Stream.read(Left);
}

namespace {

bool HasByteOrderMark(const QByteArray& Bytes)
{
    return Bytes.startsWith("\xEF\xBB\xBF") || Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF");
}

}  // namespace

QString DecodeTextBytes(const QByteArray& Bytes)
{
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(QByteArrayView(Bytes).sliced(3));
    if (Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF")) {
        // FE FF 00 41 is big-endian and gives "A"; the mark itself is cut off.
        const bool BigEndian = Bytes.startsWith("\xFE\xFF");
        QStringDecoder Decoder(BigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE,
                               QStringDecoder::Flag::Stateless);
        return Decoder.decode(QByteArrayView(Bytes).sliced(2));
    }
    return THtCodePage(HtAnsiCodePage).Decode(Bytes);
}

QString DecodeHTMLBytes(const QByteArray& Bytes)
{
    if (HasByteOrderMark(Bytes))
        return DecodeTextBytes(Bytes);
    int CodePage = DetectMetaCharset(Bytes.constData(), Bytes.size());
    // Pure ASCII passes as UTF-8 too.
    if (CodePage == 0)
        CodePage = IsValidUTF8(Bytes.constData(), Bytes.size()) ? 65001 : HtAnsiCodePage;
    const THtCodePage Decoder(CodePage);
    // A charset that cannot be converted leaves the ANSI code page.
    return Decoder.Valid() ? Decoder.Decode(Bytes) : THtCodePage(HtAnsiCodePage).Decode(Bytes);
}

void THTMLContainer::Parse()
{
    const QByteArray Bytes = ReadRemainingBytes(*InputStream, StreamSize);
    HTML.Add(FFromString ? DecodeTextBytes(Bytes) : DecodeHTMLBytes(Bytes));
}

void THTMLContainer::LoadfromString(const QString& Text)
{
    FFromString = true;
    // Clears the flag on every exit, exceptions included, so a later Parse detects the charset
    // again.
    const auto Reset = qScopeGuard([this] { FFromString = false; });
    THtOfficeDocument::LoadfromString(Text);
}

void THTMLContainer::GetStyles(QString& CSS)
{
    CSS = QStringLiteral("body {background: white}");
}
