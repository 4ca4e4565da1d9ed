/*
 * Builds PDF syntax in a fixed buffer, Tmp, with B marking the next free byte, and passes it on to
 * the destination stream in order. Methods that write through B call Reserve for their worst case
 * first, while longer runs go through Add, which can bypass the buffer. Save empties the buffer
 * and advances fDestStreamPosition, so bytes still in Tmp are not yet in the stream or in that
 * count. The string writers differ in whether they encrypt through the document, which decides
 * where each may be used.
 */
#include "pressbench/pdfexport/pdf_write.h"

#include "pressbench/dom/ht_geometry.h"
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_encryption.h"
#include "pressbench/pdfexport/pdf_numbers.h"

#include "platform/codepage/windows_code_pages.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr char HexChars[] = "0123456789ABCDEF";

// The bytes a name writes as #xx: controls, space, delimiters and 127..255.
constexpr std::array<bool, 256> MakeNameEscapes()
{
    std::array<bool, 256> Set{};
    // Zero stays unmarked because AddEscapeName stops at the terminating null before consulting
    // this table.
    for (int I = 1; I <= 32; ++I)
        Set[I] = true;
    for (char C : {'#', '%', '(', ')', '/', '<', '>', '[', ']', '{', '}'})
        Set[uchar(C)] = true;
    for (int I = 127; I <= 255; ++I)
        Set[I] = true;
    return Set;
}
constexpr std::array<bool, 256> NameEscapes = MakeNameEscapes();

}  // namespace

// Without a document the code page falls back to CP_WINANSI and Encrypted returns plain bytes.
// Counting starts at the stream's current position, not at zero.
TPdfWrite::TPdfWrite(TPdfDocument* Destination, QIODevice* DestStream)
    : B(Tmp), fDestStreamPosition(DestStream ? DestStream->pos() : 0), fDestStream(DestStream),
      fCodePage(Destination ? Destination->CodePage() : CP_WINANSI), fDoc(Destination)
{}

void TPdfWrite::Save()
{
    const qsizetype Len = B - Tmp;
    if (Len == 0)
        return;
    if (fDestStream->write(Tmp, Len) != Len)
        throw EWriteError(QStringLiteral("Stream write error"));
    fDestStreamPosition += Len;
    B = Tmp;
}

QByteArray TPdfWrite::ToPDFString()
{
    // Nothing has reached the stream yet, so the buffer alone is the whole result and stays
    // unflushed.
    if (fDestStreamPosition == 0 && fDestStream->pos() == 0)
        return QByteArray(Tmp, B - Tmp);
    Save();
    const qint64 Pos = fDestStream->pos();
    // Reads from the very start, so content that preceded this writer is included; the position is
    // then restored so later writes continue where they left off.
    fDestStream->seek(0);
    QByteArray All = fDestStream->readAll();
    fDestStream->seek(Pos);
    return All;
}

TPdfWrite& TPdfWrite::Add(char C)
{
    Reserve(1);
    *B++ = C;
    return *this;
}

TPdfWrite& TPdfWrite::Add(const char* Text, qsizetype Len)
{
    if (Len <= 0)
        return *this;
    if (B + Len <= Tmp + BufSize) {
        std::memcpy(B, Text, size_t(Len));
        B += Len;
        return *this;
    }
    // Buffered bytes must go out first to keep the order; the text that did not fit is then
    // written directly, whatever its length.
    Save();
    if (fDestStream->write(Text, Len) != Len)
        throw EWriteError(QStringLiteral("Stream write error"));
    fDestStreamPosition += Len;
    return *this;
}

TPdfWrite& TPdfWrite::Add(QByteArrayView Text)
{
    return Add(Text.data(), Text.size());
}

// Writes the low ByteSize bytes, most significant first: 258 in 3 bytes gives 00 01 02. ByteSize
// must not exceed the 8 bytes reserved.
TPdfWrite& TPdfWrite::AddIntegerBin(qint64 Value, int ByteSize)
{
    Reserve(8);
    for (int I = ByteSize - 1; I >= 0; --I)
        *B++ = char((quint64(Value) >> (8 * I)) & 0xFF);
    return *this;
}

TPdfWrite& TPdfWrite::Add(int Value)
{
    Reserve(24);
    B += FormatPdfInteger(Value, B);
    return *this;
}

TPdfWrite& TPdfWrite::AddWithSpace(int Value)
{
    return Add(Value).Add(' ');
}

// Fixed-width, zero-padded decimal plus a space: 17 with 10 digits gives "0000000017 ". Negative
// values become zero, and digits beyond the width are lost from the left, so 1234 with 3 digits
// gives "234 ".
TPdfWrite& TPdfWrite::Add(qint64 Value, int DigitCount)
{
    DigitCount = qBound(1, DigitCount, 15);
    Reserve(17);
    char Digits[16];
    quint64 V = Value < 0 ? 0 : quint64(Value);
    for (int I = DigitCount - 1; I >= 0; --I) {
        Digits[I] = char('0' + V % 10);
        V /= 10;
    }
    std::memcpy(B, Digits, size_t(DigitCount));
    B += DigitCount;
    *B++ = ' ';
    return *this;
}

TPdfWrite& TPdfWrite::Add(double Value)
{
    Reserve(32);
    char Text[64];
    int Len = FormatPdfFixed(Value, 2, Text);
    if (Len < 0)
        Len = std::snprintf(Text, sizeof(Text), "%.2f", Value);
    // Text of 32 characters or more would overrun the reservation and is replaced by "0".
    // Otherwise trailing zeros go: "12.00" drops three characters to "12", "12.50" drops one to
    // "12.5".
    if (Len <= 0 || Len >= 32)
        Len = std::snprintf(Text, sizeof(Text), "0");
    else if (Text[Len - 1] == '0')
        Len -= Text[Len - 2] == '0' ? 3 : 1;
    std::memcpy(B, Text, size_t(Len));
    B += Len;
    return *this;
}

TPdfWrite& TPdfWrite::AddWithSpace(double Value)
{
    // Cuts off rather than rounds: 0.008 becomes 0, and tiny negatives lose their sign.
    if (std::fabs(Value) < 0.01)
        return Add("0 ", 2);
    return Add(Value).Add(' ');
}

TPdfWrite& TPdfWrite::AddWithSpace(double Value, int Decimals)
{
    char Text[64];
    const int Digits = qBound(0, Decimals, 15);
    int Len = FormatPdfFixed(Value, Digits, Text);
    if (Len >= 0)
        Text[Len++] = ' ';
    else
        Len = std::snprintf(Text, sizeof(Text), "%.*f ", Digits, Value);
    // snprintf returns the length it wanted, which can exceed the buffer, so the clamp keeps Add
    // from reading past Text.
    return Add(Text, qBound(0, Len, int(sizeof(Text) - 1)));
}

TPdfWrite& TPdfWrite::AddColorStr(qint32 Color)
{
    // Negative values are system colours to be resolved first. Red sits in the lowest byte, so
    // 0x0000FF gives "1 0 0 ".
    const quint32 Rgb = quint32(Color < 0 ? SysColorToRGB(Color) : Color);
    AddWithSpace((Rgb & 0xFF) / 255.0);
    AddWithSpace(((Rgb >> 8) & 0xFF) / 255.0);
    return AddWithSpace(((Rgb >> 16) & 0xFF) / 255.0);
}

TPdfWrite& TPdfWrite::AddEscape(const char* Text, qsizetype TextLen)
{
    for (qsizetype I = 0; I < TextLen; ++I) {
        Reserve(4);
        const char C = Text[I];
        switch (C) {
        case '\0':
            // All three octal digits are needed, or a digit following in the text would be read as
            // part of the escape.
            std::memcpy(B, "\\000", 4);
            B += 4;
            break;
        case '\b':
            *B++ = '\\';
            *B++ = 'b';
            break;
        case '\t':
            *B++ = '\\';
            *B++ = 't';
            break;
        case '\n':
            *B++ = '\\';
            *B++ = 'n';
            break;
        case '\f':
            *B++ = '\\';
            *B++ = 'f';
            break;
        // PDF readers turn a raw carriage return in a literal string into a line feed, which would
        // corrupt encrypted bytes.
        case '\r':
            *B++ = '\\';
            *B++ = 'r';
            break;
        case '(':
        case ')':
        case '\\':
            *B++ = '\\';
            *B++ = C;
            break;
        default: *B++ = C;
        }
    }
    return *this;
}

// Works on a copy, leaving the caller's data untouched, and keeps the length.
QByteArray TPdfWrite::Encrypted(QByteArrayView Data) const
{
    QByteArray Copy(Data.data(), Data.size());
    if (fDoc && fDoc->Encryption() && !Copy.isEmpty())
        fDoc->Encryption()->EncryptBytes(Copy.data(), Copy.data(), int(Copy.size()));
    return Copy;
}

TPdfWrite& TPdfWrite::AddEscapeContent(QByteArrayView Text)
{
    // Encryption precedes escaping because the encrypted bytes may themselves contain parentheses
    // or backslashes, and a reader unescapes before it decrypts.
    if (fDoc && fDoc->Encryption()) {
        const QByteArray Copy = Encrypted(Text);
        return AddEscape(Copy.constData(), Copy.size());
    }
    return AddEscape(Text.data(), Text.size());
}

TPdfWrite& TPdfWrite::AddEscapeText(const char* Text, quint8* UsedCodes)
{
    for (; *Text; ++Text) {
        Reserve(4);
        const uchar C = uchar(*Text);
        // One bit per character code, so UsedCodes needs 32 bytes: 'A' (65) sets bit 1 of byte 8.
        // Code 0xA0 is recorded as itself although a space is written.
        if (UsedCodes)
            UsedCodes[C >> 3] |= quint8(1u << (C & 7));
        if (C == '(' || C == ')' || C == '\\') {
            *B++ = '\\';
            *B++ = char(C);
        } else
            *B++ = C == 0xA0 ? ' ' : char(C);
    }
    return *this;
}

TPdfWrite& TPdfWrite::AddEscapeName(const char* Text)
{
    for (; *Text; ++Text) {
        Reserve(4);
        const uchar C = uchar(*Text);
        // "A B" becomes "A#20B". A slash is escaped too, so the name's leading slash must be
        // written separately.
        if (NameEscapes[C]) {
            *B++ = '#';
            *B++ = HexChars[C >> 4];
            *B++ = HexChars[C & 15];
        } else
            *B++ = char(C);
    }
    return *this;
}

TPdfWrite& TPdfWrite::AddHex(QByteArrayView Bin)
{
    for (char C : Bin) {
        Reserve(4);
        *B++ = HexChars[uchar(C) >> 4];
        *B++ = HexChars[uchar(C) & 15];
    }
    return *this;
}

// Always four digits and never encrypted, unlike AddUnicodeHex.
TPdfWrite& TPdfWrite::AddHex4(quint16 Value)
{
    Reserve(4);
    for (int Shift = 12; Shift >= 0; Shift -= 4)
        *B++ = HexChars[(Value >> Shift) & 15];
    return *this;
}

TPdfWrite& TPdfWrite::AddUnicodeHex(const char16_t* PW, qsizetype WideCharCount)
{
    if (WideCharCount <= 0)
        return *this;
    QByteArray Be(WideCharCount * 2, Qt::Uninitialized);
    for (qsizetype I = 0; I < WideCharCount; ++I) {
        // High byte first regardless of the host's byte order; encryption then covers these raw
        // bytes, before the hex digits are made.
        Be[2 * I] = char(PW[I] >> 8);
        Be[2 * I + 1] = char(PW[I] & 0xFF);
    }
    return AddHex(Encrypted(Be));
}

TPdfWrite& TPdfWrite::AddToUnicodeHex(QByteArrayView Text)
{
    const QString Wide = CodePageToUnicode(fCodePage, Text);
    return AddUnicodeHex(Wide);
}

TPdfWrite& TPdfWrite::AddIso8601(const QDateTime& DateTime)
{
    return Add(DateTime.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1());
}
