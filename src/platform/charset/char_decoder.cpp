/*
 * Turns byte text of a named or numbered charset into UTF-16 through iconv, by two separate
 * routes. The stepping route opens a descriptor that yields UTF-32, and DecodeBytes walks the
 * input with it one character per call, moving on by one byte wherever a step fails. The
 * whole-text route converts everything at once to UTF-16LE and rejects the input at the first bad
 * sequence; DecodeCodePage then retries it as 1252 and last as Latin-1. A stepping decoder carries
 * shift state from call to call, so it serves one text at a time and is reset before the next.
 */
#include "platform/charset/char_decoder.h"

#include <cerrno>
#include <iconv.h>

namespace {

// Longest byte sequence of one character in the supported sets (UTF-7
// runs and ISO-2022 escapes included).
constexpr int MaxCharBytes = 8;

class TIconvDecoder : public TCharDecoder
{
public:
    explicit TIconvDecoder(iconv_t Cd) : FCd(Cd) {}
    ~TIconvDecoder() override { iconv_close(FCd); }

    int Next(const char* In, int Len, char32_t& Out) override
    {
        // Feed one byte more until iconv completes a character or calls the
        // bytes invalid; state changes only on success.
        for (int Take = 1; Take <= qMin(Len, MaxCharBytes); ++Take) {
            // iconv moves the pointers and counts it is given, so each attempt starts again at In
            // with fresh ones. For the UTF-8 bytes E2 82 AC, the attempts with one and two bytes
            // end in EINVAL and the third gives U+20AC, so 3 is returned.
            char* InPtr = const_cast<char*>(In);
            size_t InLeft = size_t(Take);
            char32_t Buffer = 0;
            char* OutPtr = reinterpret_cast<char*>(&Buffer);
            size_t OutLeft = sizeof(Buffer);
            if (iconv(FCd, &InPtr, &InLeft, &OutPtr, &OutLeft) != size_t(-1) || InLeft < size_t(Take)) {
                if (InLeft != 0)
                    continue;
                // Bytes that were consumed without filling the buffer, such as an ISO-2022-JP
                // escape, gave no character; NoChar lets the caller move past them and write
                // nothing.
                Out = OutLeft == 0 ? Buffer : NoChar;
                return Take;
            }
            // EINVAL means a valid beginning that needs more bytes. Other errors, such as EILSEQ,
            // are not cured by a longer attempt.
            if (errno != EINVAL)
                return 0;
        }
        // No attempt within Len and MaxCharBytes completed a character; callers treat this like an
        // invalid sequence.
        return 0;
    }
    void Reset() override { iconv(FCd, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t FCd;
};

class TBig5OnlyDecoder : public TCharDecoder
{
public:
    explicit TBig5OnlyDecoder(TCharDecoderPtr Big5) : FBig5(std::move(Big5)) {}

    int Next(const char* In, int Len, char32_t& Out) override
    {
        // The wrapped decoder takes ASCII too, so it is refused before the call. The cast matters
        // where char is signed: 0xA4 would be negative there and pass for a value below 0x80.
        if (uchar(In[0]) < 0x80)
            return 0;
        return FBig5->Next(In, Len, Out);
    }
    void Reset() override { FBig5->Reset(); }

private:
    TCharDecoderPtr FBig5;
};

}  // namespace

QString DecodeBytes(TCharDecoder& Decoder, const QByteArray& Bytes)
{
    Decoder.Reset();
    // Sized once: no byte gives more than one UTF-16 unit but the four-byte
    // sequences, which give two.
    QString Result;
    Result.reserve(Bytes.size());
    for (qsizetype Pos = 0; Pos < Bytes.size();) {
        char32_t C = 0;
        const int Used = Decoder.Next(Bytes.constData() + Pos, int(Bytes.size() - Pos), C);
        // Moving by a single byte keeps the loop going forward and still finds a good character
        // that follows a stray lead byte.
        if (Used <= 0) {
            ++Pos;
            continue;
        }
        // NoChar is itself above 0xFFFF and has to be kept out of the surrogate branch. U+1F600
        // becomes the pair D83D DE00.
        if (C > 0xFFFF && C != TCharDecoder::NoChar) {
            Result += QChar::highSurrogate(C);
            Result += QChar::lowSurrogate(C);
        } else if (C != TCharDecoder::NoChar) {
            Result += QChar(char16_t(C));
        }
        Pos += Used;
    }
    return Result;
}

TCharDecoderPtr CreateIconvDecoder(const char* IconvName)
{
    // The byte order is spelled out because plain "UTF-32" makes iconv write a byte-order mark
    // first. It follows the host, since Next reads the four bytes as one char32_t.
    const iconv_t Cd = iconv_open(Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-32LE" : "UTF-32BE", IconvName);
    if (Cd == iconv_t(-1))
        return nullptr;
    return std::make_unique<TIconvDecoder>(Cd);
}

TCharDecoderPtr CreateBig5OnlyDecoder()
{
    TCharDecoderPtr Big5 = CreateIconvDecoder("BIG5");
    return Big5 ? std::make_unique<TBig5OnlyDecoder>(std::move(Big5)) : nullptr;
}

QByteArray IconvNameOfCodePage(unsigned CodePage)
{
    struct TName
    {
        unsigned CodePage;
        const char* Name;
    };
    static constexpr TName Names[] = {
        {65001, "UTF-8"},       {65000, "UTF-7"},       {1200, "UTF-16LE"},      {1201, "UTF-16BE"},
        {20127, "ASCII"},       {20866, "KOI8-R"},      {21866, "KOI8-U"},       {28603, "ISO-8859-13"},
        {28605, "ISO-8859-15"}, {50220, "ISO-2022-JP"}, {50221, "ISO-2022-JP"},  {50222, "ISO-2022-JP"},
        {50225, "ISO-2022-KR"}, {51932, "EUC-JP"},      {51949, "EUC-KR"},       {54936, "GB18030"},
        {1361, "JOHAB"},        {10000, "MACINTOSH"},   {10007, "MAC-CYRILLIC"}, {52936, "HZ"},
        {51950, "EUC-TW"},      {20932, "EUC-JP"},      {12000, "UTF-32LE"},     {12001, "UTF-32BE"},
    };
    for (const TName& N : Names)
        if (N.CodePage == CodePage)
            return N.Name;
    // 28592 gives 28592 - 28590 = 2, so "ISO-8859-2".
    if (CodePage >= 28591 && CodePage <= 28599)
        return "ISO-8859-" + QByteArray::number(CodePage - 28590);
    // The table has to be searched first: 1200 and 1201 lie in this range but need their UTF-16
    // names. A name built here may still be unknown to iconv, which shows when it is opened.
    if ((CodePage >= 437 && CodePage <= 1258) || CodePage == 874)
        return "CP" + QByteArray::number(CodePage);
    return {};
}

bool TryDecodeCodePage(const QByteArray& Bytes, unsigned CodePage, QString& Text)
{
    const QByteArray Name = IconvNameOfCodePage(CodePage);
    if (Name.isEmpty())
        return false;
    const iconv_t Cd = iconv_open("UTF-16LE", Name.constData());
    if (Cd == iconv_t(-1))
        return false;
    // Every byte gives at most two UTF-16 units.
    QByteArray Out(Bytes.size() * 4 + 4, Qt::Uninitialized);
    char* InPtr = const_cast<char*>(Bytes.constData());
    size_t InLeft = size_t(Bytes.size());
    char* OutPtr = Out.data();
    size_t OutLeft = size_t(Out.size());
    // The second call has no input and flushes what the converter holds back, such as a CP1258
    // letter that a combining mark might have followed. Without it the last character could be
    // missing.
    const bool Ok = iconv(Cd, &InPtr, &InLeft, &OutPtr, &OutLeft) != size_t(-1)
                    && iconv(Cd, nullptr, nullptr, &OutPtr, &OutLeft) != size_t(-1);
    iconv_close(Cd);
    if (!Ok)
        return false;
    const qsizetype Units = (Out.size() - qsizetype(OutLeft)) / 2;
    // Text is assigned only on success, so a failed try leaves the caller's string as it was.
    Text = QString(reinterpret_cast<const QChar*>(Out.constData()), Units);
    return true;
}

QString DecodeCodePage(const QByteArray& Bytes, unsigned CodePage)
{
    QString Text;
    if (TryDecodeCodePage(Bytes, CodePage, Text))
        return Text;
    // Windows-1252 leaves five bytes undefined; they stay as their Latin-1
    // characters, so nothing is lost.
    if (TryDecodeCodePage(Bytes, 1252, Text))
        return Text;
    // Latin-1 cannot fail, as each byte becomes the code point of the same value.
    return QString::fromLatin1(Bytes);
}
