/*
 * Turns numbers, strings, path operators and the cross-reference table into PDF syntax on a
 * QIODevice. Numbers end in a space, so operands can be chained and an operator can follow
 * directly; names and strings get no separator. AddXRef keeps its entries sorted by object number,
 * and WriteTrailer relies on that order to group consecutive objects. WriteTrailer comes last,
 * once the offsets of the objects are known.
 */
#include "pressbench/script/pdf/pdf_writer.h"

#include "platform/core/errors.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";
constexpr double FloatLimit = 2147483647.0;

// The decimal digits of Value (non-negative) at End, left-padded with "0"
// to Digits; answers the first digit.
char* DigitsBefore(char* End, std::uint64_t Value, int Digits)
{
    // The loop runs at least once, so 0 gives "0". Digits is a minimum: 42 with 5 gives "00042",
    // and longer values are not cut.
    char* p = End;
    do {
        *--p = char('0' + Value % 10);
        Value /= 10;
        --Digits;
    } while (Value != 0);
    for (; Digits > 0; --Digits)
        *--p = '0';
    return p;
}

std::uint64_t Magnitude(std::int64_t Value)
{
    // Subtracting in unsigned arithmetic also works for the lowest 64-bit value, whose negation
    // would overflow as a signed number.
    return Value < 0 ? std::uint64_t(0) - std::uint64_t(Value) : std::uint64_t(Value);
}

}  // namespace

void THtPDFWriter::Write(const char* Data, qsizetype Size)
{
    if (Size > 0 && FStream->write(Data, Size) != Size)
        throw EWriteError(QStringLiteral("Stream write error"));
}

THtPDFWriter& THtPDFWriter::WriteHeader()
{
    // The bytes above 127 in the second line mark the file as binary for transfer programs. The
    // size less one leaves out the terminating null.
    static const char Header[] = "%PDF-1.4\r%\xE2\xE3\xCF\xD3\r\n";
    Write(Header, sizeof(Header) - 1);
    return *this;
}

THtPDFWriter& THtPDFWriter::Int(std::int64_t Value)
{
    return PaddedInt(Value, 1);
}

THtPDFWriter& THtPDFWriter::PaddedInt(std::int64_t Value, int Digits)
{
    char Buffer[64];
    char* End = Buffer + sizeof(Buffer);
    *--End = ' ';
    // The limit of 40 digits keeps the number, sign and space within Buffer. The sign is not
    // counted as padding: -7 with 3 digits gives "-007 ".
    char* p = DigitsBefore(End, Magnitude(Value), std::clamp(Digits, 1, 40));
    if (Value < 0)
        *--p = '-';
    Write(p, Buffer + sizeof(Buffer) - p);
    return *this;
}

THtPDFWriter& THtPDFWriter::Float(double Value)
{
    // The integer part must fit 32 bits; out-of-range values would be
    // undefined in the conversion below.
    if (std::isnan(Value))
        Value = 0;
    // The clamp also catches the infinities, but it would let NaN through, hence the test before
    // it.
    Value = std::clamp(Value, -FloatLimit, FloatLimit);
    const bool Negative = Value < 0;
    const double Abs = std::fabs(Value);
    const double IntegerPart = std::trunc(Abs);
    // Decimals after the fifth are cut, not rounded, so the fraction never carries into the
    // integer part: 1.999999 becomes 1.99999. PDF has no exponent notation, which is why the
    // digits are laid out by hand.
    auto Fraction = std::uint64_t((Abs - IntegerPart) * 100000);
    int FractionDigits = 5;
    // FractionDigits keeps the leading zeros. For 1.05 the fraction 5000 shrinks to 5 with two
    // digits left, which gives ".05" and not ".5".
    while (Fraction != 0 && Fraction % 10 == 0) {
        Fraction /= 10;
        --FractionDigits;
    }
    char Buffer[32];
    char* End = Buffer + sizeof(Buffer);
    *--End = ' ';
    char* p = End;
    if (Fraction != 0) {
        p = DigitsBefore(p, Fraction, FractionDigits);
        *--p = '.';
    }
    p = DigitsBefore(p, std::uint64_t(IntegerPart), 1);
    if (Negative)
        *--p = '-';
    Write(p, Buffer + sizeof(Buffer) - p);
    return *this;
}

THtPDFWriter& THtPDFWriter::Bool(bool Value)
{
    if (Value)
        Write("true ", 5);
    else
        Write("false ", 6);
    return *this;
}

THtPDFWriter& THtPDFWriter::Name(QAnyStringView Value)
{
    Value.visit([this](auto View) {
        using TView = decltype(View);
        if constexpr (std::is_same_v<TView, QStringView>) {
            QByteArray Bytes(View.size(), Qt::Uninitialized);
            // Only the low byte of a UTF-16 unit is kept, so characters above U+00FF are altered.
            // The other views go out byte for byte, without escaping.
            std::transform(View.begin(), View.end(), Bytes.begin(), [](QChar c) { return char(c.unicode() & 0xFF); });
            Write(Bytes);
        } else {
            Write(reinterpret_cast<const char*>(View.data()), View.size());
        }
    });
    return *this;
}

THtPDFWriter& THtPDFWriter::LiteralString(const QByteArray& Value)
{
    QByteArray Out;
    Out.reserve(Value.size() + 2);
    Out += '(';
    for (char c : Value) {
        switch (c) {
        case '\n': Out += "\\n"; break;
        // A raw carriage return inside a literal string would be read back as a line feed, so it
        // has to be escaped.
        case '\r': Out += "\\r"; break;
        case '(':
        case ')':
        case '\\':
            Out += '\\';
            Out += c;
            break;
        default: Out += c;
        }
    }
    Out += ')';
    Write(Out);
    return *this;
}

THtPDFWriter& THtPDFWriter::LiteralString(QStringView Value)
{
    QByteArray Bytes(Value.size(), Qt::Uninitialized);
    std::transform(Value.begin(), Value.end(), Bytes.begin(), [](QChar c) { return char(c.unicode() & 0xFF); });
    return LiteralString(Bytes);
}

THtPDFWriter& THtPDFWriter::HexString(const QString& Value)
{
    return HexString(std::span<const quint16>(reinterpret_cast<const quint16*>(Value.utf16()), Value.size()));
}

THtPDFWriter& THtPDFWriter::HexString(std::span<const quint16> Value)
{
    // Four digits per word and the two brackets. The high digit comes first whatever the byte
    // order of the machine: 0x00A3 gives "00A3".
    QByteArray Out(qsizetype(Value.size()) * 4 + 2, Qt::Uninitialized);
    char* p = Out.data();
    *p++ = '<';
    for (quint16 Word : Value) {
        *p++ = HexDigits[Word >> 12];
        *p++ = HexDigits[(Word >> 8) & 0xF];
        *p++ = HexDigits[(Word >> 4) & 0xF];
        *p++ = HexDigits[Word & 0xF];
    }
    *p = '>';
    Write(Out);
    return *this;
}

THtPDFWriter& THtPDFWriter::HexString(const QByteArray& Value)
{
    QByteArray Out(Value.size() * 2 + 2, Qt::Uninitialized);
    char* p = Out.data();
    *p++ = '<';
    for (char c : Value) {
        // Without the unsigned cast, a byte such as 0xE2 could be negative and index outside
        // HexDigits.
        const auto Byte = quint8(c);
        *p++ = HexDigits[Byte >> 4];
        *p++ = HexDigits[Byte & 0xF];
    }
    *p = '>';
    Write(Out);
    return *this;
}

THtPDFWriter& THtPDFWriter::Color(quint32 Value)
{
    // Red is in bits 16 to 23 and the top byte is ignored: 0xFF8000 gives "1 0.50196 0 ".
    return Float(((Value >> 16) & 0xFF) / 255.0).Float(((Value >> 8) & 0xFF) / 255.0).Float((Value & 0xFF) / 255.0);
}

THtPDFWriter& THtPDFWriter::Moveto(float x, float y)
{
    Float(x).Float(y);
    Write("m ", 2);
    return *this;
}

THtPDFWriter& THtPDFWriter::Lineto(float x, float y)
{
    Float(x).Float(y);
    Write("l ", 2);
    return *this;
}

THtPDFWriter& THtPDFWriter::Curveto(float x1, float y1, float x2, float y2, float x3, float y3)
{
    Float(x1).Float(y1).Float(x2).Float(y2).Float(x3).Float(y3);
    Write("c ", 2);
    return *this;
}

THtPDFWriter& THtPDFWriter::Ellipse(float X, float Y, float w, float h)
{
    // A quarter of an ellipse is approximated by a curve whose control points lie k radii from its
    // ends. In a box of 20 by 20 at the origin, the first runs from 0,10 to 10,0 with controls
    // near 0,4.477 and 4.477,0. The path is left unpainted for the caller.
    const float k = 0.5522848f;
    const float rx = w / 2, ry = h / 2;
    const float cx = X + rx, cy = Y + ry;
    Moveto(X, cy);
    Curveto(X, cy - ry * k, cx - rx * k, Y, cx, Y);
    Curveto(cx + rx * k, Y, X + w, cy - ry * k, X + w, cy);
    Curveto(X + w, cy + ry * k, cx + rx * k, Y + h, cx, Y + h);
    Curveto(cx - rx * k, Y + h, X, cy + ry * k, X, cy);
    Write("h ", 2);
    return *this;
}

void THtPDFWriter::AddXRef(int ID, int Gen, std::int64_t Offset)
{
    const auto At = std::lower_bound(FXRef.begin(), FXRef.end(), ID,
                                     [](const TXRefEntry& Entry, int Key) { return Entry.ID < Key; });
    // Adding a number again replaces its entry, so an object is listed once.
    if (At != FXRef.end() && At->ID == ID) {
        At->Gen = Gen;
        At->Offset = Offset;
    } else {
        FXRef.insert(At, TXRefEntry{ID, Gen, Offset});
    }
}

void THtPDFWriter::WriteEntry(const TXRefEntry& Entry)
{
    // Each entry must be exactly 20 bytes, because readers find entries by multiplying: 10 digits,
    // a space, 5 digits, a space and the three bytes below.
    PaddedInt(Entry.Offset, 10).PaddedInt(Entry.Gen, 5);
    Write("n \n", 3);
}

void THtPDFWriter::WriteTrailer(int CatalogID)
{
    static const char FreeEntry[] = "0000000000 65535 f \n";
    // Taken before the keyword is written, since startxref has to give the offset of "xref"
    // itself.
    const qint64 TablePos = FStream->pos();
    Write("xref\n", 5);
    auto Run = FXRef.begin();
    // Object 0 heads the first run only when the objects start at 1;
    // otherwise it gets a subsection of its own, so no number is claimed
    // that has no entry.
    if (Run != FXRef.end() && Run->ID != 1) {
        Int(0).Int(1);
        Write("\n", 1);
        Write(FreeEntry, sizeof(FreeEntry) - 1);
    }
    while (Run != FXRef.end()) {
        auto RunEnd = Run + 1;
        // Objects 1, 2, 3, 7 and 8 give two subsections: "0 4", which counts the free entry, and
        // "7 2".
        while (RunEnd != FXRef.end() && RunEnd->ID == (RunEnd - 1)->ID + 1)
            ++RunEnd;
        const auto Length = RunEnd - Run;
        if (Run == FXRef.begin() && Run->ID == 1) {
            Int(0).Int(Length + 1);
            Write("\n", 1);
            Write(FreeEntry, sizeof(FreeEntry) - 1);
        } else {
            Int(Run->ID).Int(Length);
            Write("\n", 1);
        }
        for (; Run != RunEnd; ++Run)
            WriteEntry(*Run);
    }
    Write("trailer\n<</Size ", 16);
    const QByteArray Size = QByteArray::number(qsizetype(FXRef.size()) + 1);
    Write(Size);
    Write("\n/Root ", 7);
    Int(CatalogID);
    // Int has already written the space after the catalog number, so this completes the reference
    // with generation 0.
    Write("0 R>>\nstartxref\n", 16);
    Write(QByteArray::number(TablePos));
    Write("\n%%EOF", 6);
}
