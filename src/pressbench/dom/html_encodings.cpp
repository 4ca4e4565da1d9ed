/*
 * Finds out which encoding a document uses and converts text between UTF-16 and code pages.
 * Detection looks at byte order marks, UTF-8 sequences and charset declarations, and turns charset
 * names into Windows code page numbers. A code page object picks its converter once, at
 * construction: iconv first, then ICU or a built-in table for Macintosh pages. The redecoder
 * builds on both directions: it turns text that was read in the ANSI page back into bytes and
 * decodes those again in the right encoding.
 */
#include "pressbench/dom/html_encodings.h"

#include "platform/core/errors.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <unicode/ucnv.h>
#include <vector>

namespace {

constexpr qsizetype FileSniffSize = 4096;

// The iconv name of a Windows code page.
QByteArray IconvName(int CodePage)
{
    if (CodePage == 65001)
        return "UTF-8";
    // The numbers run in step with the parts of the standard: 28592 gives ISO-8859-2 and 28605
    // gives ISO-8859-15.
    if (CodePage >= 28591 && CodePage <= 28605)
        return "ISO-8859-" + QByteArray::number(CodePage - 28590);
    switch (CodePage) {
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 936: return "GBK";
    case 950: return "BIG5";
    case 932: return "SHIFT_JIS";
    case 949: return "EUC-KR";
    // Macintosh pages go by name; glibc knows only a few of them.
    case 10000: return "MACINTOSH";
    case 10007: return "MAC-CYRILLIC";
    case 10017: return "MACUKRAINIAN";
    case 10029: return "MAC-CENTRALEUROPE";
    case 10079: return "MAC-IS";
    // The Macintosh CJK pages are these standards plus a few Apple symbols.
    case 10001: return "SHIFT_JIS";
    case 10002: return "BIG5";
    case 10003: return "EUC-KR";
    case 10008: return "GB2312";
    // 1251 becomes CP1251. A number iconv does not know still gets a name here; iconv_open then
    // refuses it and the page ends up not valid.
    default: return "CP" + QByteArray::number(CodePage);
    }
}

bool IsAscii(QStringView S)
{
    // Empty text counts as ASCII, so the converters below are never run on empty input.
    return std::all_of(S.begin(), S.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool IsAscii(QByteArrayView B)
{
    return std::all_of(B.begin(), B.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Bytes that Windows-1252 leaves undefined; they map to the same C1 codes.
bool IsUndefinedIn1252(unsigned Code)
{
    return Code == 0x81 || Code == 0x8D || Code == 0x8F || Code == 0x90 || Code == 0x9D;
}

bool IsContinuation(unsigned char b)
{
    return b >= 0x80 && b <= 0xBF;
}

// Whether a valid three-byte sequence starts at i.
bool IsThreeByteSequence(const unsigned char* B, qsizetype i, qsizetype Len)
{
    // A sequence cut off by the end of the buffer counts as not valid here.
    if (i + 2 >= Len || !IsContinuation(B[i + 2]))
        return false;
    const unsigned char Lead = B[i];
    const unsigned char Second = B[i + 1];
    // After E0 a second byte below A0 would be an overlong form (E0 80 80 for zero), and after ED
    // one above 9F would encode a surrogate (ED A0 80 is U+D800).
    if (Lead == 0xE0)
        return Second >= 0xA0 && Second <= 0xBF;
    if (Lead == 0xED)
        return Second >= 0x80 && Second <= 0x9F;
    return Lead >= 0xE1 && Lead <= 0xEF && IsContinuation(Second);
}

qsizetype FindBytes(const char* Buffer, qsizetype From, qsizetype Limit, QByteArrayView What)
{
    // The view ends at Limit, so a match has to lie wholly before it. Callers clamp From to Limit,
    // where the search simply finds nothing.
    const qsizetype At = QByteArrayView(Buffer, Limit).indexOf(What, From);
    return At;
}

}  // namespace

int HtCharsetToCodepage(QStringView Charset)
{
    // Names are matched as case-sensitive substrings, so callers pass lower-case text and stray
    // quotes or spaces around a name do no harm. ISO-8859-1 and -9 go to the Windows pages 1252
    // and 1254, which add printable characters in 0x80-0x9F.
    static constexpr struct
    {
        QStringView Name;
        int CodePage;
    } Names[] = {{u"iso-8859-1", 1252},  {u"iso-8859-2", 28592}, {u"iso-8859-5", 28595}, {u"iso-8859-6", 28596},
                 {u"iso-8859-7", 28597}, {u"iso-8859-9", 1254},  {u"iso-8859-8", 1255},  {u"koi8", 20866}};
    for (const auto& Name : Names)
        if (Charset.contains(Name.Name))
            return Name.CodePage;
    const qsizetype Windows = Charset.indexOf(u"windows-");
    if (Windows >= 0) {
        bool Ok = false;
        // "windows-1251" yields 1251, and "windows-874" yields 874 because mid stops at the end of
        // the text. When the characters are not a number the answer is 0, without trying the names
        // below.
        const int CodePage = Charset.mid(Windows + 8, 4).toInt(&Ok);
        return Ok ? CodePage : 0;
    }
    if (Charset.contains(u"gb2312"))
        return 936;
    if (Charset.contains(u"utf-8"))
        return 65001;
    if (Charset.contains(u"big5"))
        return 950;
    return 0;
}

bool IsValidUTF8(const char* Buffer, qsizetype Len)
{
    const auto* B = reinterpret_cast<const unsigned char*>(Buffer);
    // Set by the first multi-byte sequence. Pure ASCII therefore answers false, which lets
    // HtFileEncoding go on to look for a charset declaration.
    bool Seen = false;
    qsizetype i = 0;
    while (i < Len) {
        const unsigned char Lead = B[i];
        if (Lead < 0x80) {
            ++i;
        } else if (Lead == 0xC0 || Lead == 0xC1) {
            return false;
        } else if (Lead >= 0xC2 && Lead <= 0xDF) {
            // A pair cut off by the end of the buffer ends the walk.
            if (i + 1 >= Len)
                break;
            if (!IsContinuation(B[i + 1]))
                return false;
            Seen = true;
            i += 2;
        } else if (IsThreeByteSequence(B, i, Len)) {
            Seen = true;
            i += 3;
        } else {
            // Leaving the loop keeps the verdict reached so far, whereas the returns above
            // overrule it. A three-byte sequence split by the end of the buffer also lands here
            // and does not undo earlier evidence.
            break;
        }
    }
    return Seen;
}

int DetectMetaCharset(const char* Buffer, qsizetype Len)
{
    if (!Buffer || Len < 20)
        return 0;
    // The last 20 bytes are never searched, and neither is anything after the first 1000: 500
    // bytes give a limit of 480.
    const qsizetype Limit = std::min<qsizetype>(Len - 20, 1000);
    qsizetype At = 0;
    for (;;) {
        const qsizetype Lower = FindBytes(Buffer, At, Limit, "<met");
        const qsizetype Upper = FindBytes(Buffer, At, Limit, "<MET");
        qsizetype Meta = Lower < 0 ? Upper : (Upper < 0 ? Lower : std::min(Lower, Upper));
        if (Meta < 0)
            return 0;
        // Steps over "<meta". This can pass Limit when the tag starts close to it, hence the
        // clamping in the searches that follow.
        Meta += 5;
        qsizetype TagEnd = FindBytes(Buffer, std::min(Meta, Limit), Limit, ">");
        if (TagEnd < 0)
            TagEnd = Limit;
        const qsizetype Char = FindBytes(Buffer, std::min(Meta, TagEnd), TagEnd, "char");
        if (Char < 0) {
            // A tag without "char", such as one for the viewport, is passed over. At moves forward
            // each round, so the loop ends.
            At = std::min(Meta, Limit);
            continue;
        }
        // The 7 is the length of "charset". The first tag that contains "char" settles the answer,
        // even when its name is unknown and gives 0.
        qsizetype P = FindBytes(Buffer, std::min(Char + 7, Limit), Limit, "=");
        if (P < 0)
            return 0;
        ++P;
        while (P < Limit && Buffer[P] == ' ')
            ++P;
        if (P < Limit && (Buffer[P] == '"' || Buffer[P] == '\''))
            ++P;
        const qsizetype Start = P;
        // In content="text/html; charset=koi8-r" no quote follows the equals sign and the closing
        // one ends the name; in charset="koi8-r" the opening quote was skipped above.
        while (P < Limit && Buffer[P] != ' ' && Buffer[P] != '"' && Buffer[P] != '\'' && Buffer[P] != '>')
            ++P;
        return HtCharsetToCodepage(QString::fromLatin1(Buffer + Start, P - Start).toLower());
    }
}

THtmlEncoding HtFileEncoding(const QString& FileName, int& CodePage)
{
    // Stays 0 unless a charset declaration is found. That case still returns heDefault, so callers
    // have to look at both results.
    CodePage = 0;
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    const QByteArray Head = File.read(FileSniffSize);
    // A read error ends here as well, since read then returns no bytes.
    if (Head.isEmpty())
        return heDefault;
    if (Head.startsWith("\xEF\xBB\xBF"))
        return heUTF8;
    if (Head.startsWith("\xFF\xFE"))
        return heUTF16;
    // The explicit length is needed because the pattern starts with a zero byte. It matches "<" in
    // big-endian text, and in little-endian text a "<" after a character whose high byte is zero:
    // "a<" is 61 00 3C 00.
    if (Head.contains(QByteArrayView("\0<", 2)))
        return heUTF16;
    // Tried before the declaration, so real UTF-8 sequences win over a charset that says
    // otherwise.
    if (IsValidUTF8(Head.constData(), Head.size()))
        return heUTF8;
    // Only the ASCII parts matter for the search, so any ANSI page will do; lower case is what
    // HtCharsetToCodepage expects.
    const QString Text = THtCodePage(HtAnsiCodePage).Decode(Head).toLower();
    const qsizetype Charset = Text.indexOf(u"charset");
    if (Charset < 0)
        return heDefault;
    qsizetype P = Text.indexOf(u'=', Charset + 7);
    if (P < 0)
        return heDefault;
    ++P;
    while (P < Text.size() && (Text[P] == u' ' || Text[P] == u'"'))
        ++P;
    qsizetype End = P;
    // Spaces and single quotes may remain in the name, which the substring matching tolerates.
    while (End < Text.size() && Text[End] != u'"' && Text[End] != u'>')
        ++End;
    CodePage = HtCharsetToCodepage(QStringView(Text).sliced(P, End - P));
    return heDefault;
}

namespace {

// Upper halves of the single-byte Macintosh pages no converter library
// has.
struct TMacCodePage
{
    int CodePage;
    // Entry i is the character of byte 0x80 + i; the lower half is plain ASCII and is not stored.
    char16_t Upper[128];
};

const TMacCodePage MacCodePages[] = {
#include "pressbench/dom/mac_code_pages.inc"
};

const char16_t* MacCodePageTable(int CodePage)
{
    for (const TMacCodePage& Page : MacCodePages)
        if (Page.CodePage == CodePage)
            return Page.Upper;
    return nullptr;
}

}  // namespace

struct THtCodePage::TConverters
{
    // iconv_open reports failure with -1, not null, so the same value marks a handle that is not
    // open. The destructor tests each handle by itself, as one direction can open while the other
    // fails.
    iconv_t ToBytes = reinterpret_cast<iconv_t>(-1);
    iconv_t ToText = reinterpret_cast<iconv_t>(-1);
    // Macintosh pages glibc lacks come from ICU (Greek, Turkish) or from
    // a table of their upper halves (Arabic, Hebrew, Thai).
    UConverter* Icu = nullptr;
    const char16_t* Table = nullptr;

    ~TConverters()
    {
        if (ToBytes != reinterpret_cast<iconv_t>(-1))
            iconv_close(ToBytes);
        if (ToText != reinterpret_cast<iconv_t>(-1))
            iconv_close(ToText);
        if (Icu)
            ucnv_close(Icu);
    }
    bool IconvValid() const
    {
        return ToBytes != reinterpret_cast<iconv_t>(-1) && ToText != reinterpret_cast<iconv_t>(-1);
    }
};

THtCodePage::THtCodePage(int CodePage) : FCodePage(CodePage), FConverters(std::make_unique<TConverters>())
{
    const QByteArray Name = IconvName(CodePage);
    // Naming the byte order keeps iconv from writing or expecting a byte order mark. It matches
    // QString's memory on a little-endian machine.
    FConverters->ToBytes = iconv_open(Name.constData(), "UTF-16LE");
    FConverters->ToText = iconv_open("UTF-16LE", Name.constData());
    if (!FConverters->IconvValid() && CodePage >= 10000 && CodePage < 11000) {
        UErrorCode Status = U_ZERO_ERROR;
        // ICU is asked by a name such as "windows-10006". Icu and Table are filled only when iconv
        // lacks a direction, so Encode and Decode can test them first and otherwise rely on both
        // iconv handles.
        FConverters->Icu = ucnv_open(("windows-" + QByteArray::number(CodePage)).constData(), &Status);
        if (U_FAILURE(Status) && FConverters->Icu) {
            ucnv_close(FConverters->Icu);
            FConverters->Icu = nullptr;
        }
        if (FConverters->Icu) {
            Status = U_ZERO_ERROR;
            // Makes ICU write "?" for characters the page lacks, as the table and iconv paths do.
            ucnv_setSubstChars(FConverters->Icu, "?", 1, &Status);
        } else
            FConverters->Table = MacCodePageTable(CodePage);
    }
}

// Defined here because the unique_ptr needs the complete TConverters to delete it.
THtCodePage::~THtCodePage() = default;

bool THtCodePage::Valid() const
{
    return FConverters->IconvValid() || FConverters->Icu || FConverters->Table;
}

QByteArray THtCodePage::Encode(QStringView S) const
{
    // An unknown page falls back to Latin-1 instead of failing.
    if (!Valid() || IsAscii(S))
        return S.toLatin1();
    if (const char16_t* Table = FConverters->Table) {
        QByteArray Out;
        Out.reserve(S.size());
        for (const QChar c : S) {
            // Character to byte is a linear search: a match at Table[5] gives byte 0x85, and no
            // match gives "?".
            const char16_t* Hit = c.unicode() < 0x80 ? nullptr : std::find(Table, Table + 128, c.unicode());
            Out += c.unicode() < 0x80 ? char(c.unicode()) : Hit != Table + 128 ? char(0x80 + (Hit - Table)) : '?';
        }
        return Out;
    }
    if (UConverter* Icu = FConverters->Icu) {
        UErrorCode Status = U_ZERO_ERROR;
        ucnv_reset(Icu);
        QByteArray Out(S.size() * 4 + 16, Qt::Uninitialized);
        const int32_t N = ucnv_fromUChars(Icu, Out.data(), int32_t(Out.size()), S.utf16(), int32_t(S.size()), &Status);
        // A failed conversion yields an empty result, not a partial one.
        Out.truncate(U_SUCCESS(Status) ? N : 0);
        return Out;
    }
    // A call without buffers returns the converter to its initial state, so nothing carries over
    // from an earlier text. Since even const calls change this state, two threads must not share
    // one object.
    iconv(FConverters->ToBytes, nullptr, nullptr, nullptr, nullptr);
    QByteArray Result(S.size() * 4 + 16, Qt::Uninitialized);
    auto* In = const_cast<char*>(reinterpret_cast<const char*>(S.data()));
    size_t InLeft = size_t(S.size()) * 2;
    char* Out = Result.data();
    size_t OutLeft = size_t(Result.size());
    while (InLeft > 0) {
        // On failure iconv has already moved the pointers and counts to the place where it
        // stopped, so each round resumes there.
        if (iconv(FConverters->ToBytes, &In, &InLeft, &Out, &OutLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            // resize may move the buffer, so Out is saved as an offset and rebuilt.
            const qsizetype Used = Out - Result.data();
            Result.resize(Result.size() * 2);
            Out = Result.data() + Used;
            OutLeft = size_t(Result.size() - Used);
            continue;
        }
        // A character the code page lacks (or a lone surrogate).
        const char16_t c = *reinterpret_cast<const char16_t*>(In);
        const bool Pair = QChar::isHighSurrogate(c) && InLeft >= 4
                          && QChar::isLowSurrogate(*reinterpret_cast<const char16_t*>(In + 2));
        *Out++ = FCodePage == 1252 && IsUndefinedIn1252(c) ? char(c) : '?';
        --OutLeft;
        In += Pair ? 4 : 2;
        InLeft -= Pair ? 4 : 2;
        if (OutLeft == 0) {
            const qsizetype Used = Out - Result.data();
            Result.resize(Result.size() * 2);
            Out = Result.data() + Used;
            OutLeft = size_t(Result.size() - Used);
        }
    }
    Result.truncate(Out - Result.data());
    return Result;
}

QString THtCodePage::Decode(QByteArrayView Bytes) const
{
    if (!Valid() || IsAscii(Bytes))
        return QString::fromLatin1(Bytes);
    if (FCodePage == 65001)
        return QString::fromUtf8(Bytes);
    if (const char16_t* Table = FConverters->Table) {
        // Each byte gives exactly one UTF-16 unit, so the size is known beforehand.
        QString Out(Bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < Bytes.size(); ++i) {
            const quint8 b = quint8(Bytes[i]);
            Out[i] = QChar(b < 0x80 ? char16_t(b) : Table[b - 0x80]);
        }
        return Out;
    }
    if (UConverter* Icu = FConverters->Icu) {
        UErrorCode Status = U_ZERO_ERROR;
        ucnv_reset(Icu);
        QString Out(Bytes.size() * 2 + 16, Qt::Uninitialized);
        const int32_t N = ucnv_toUChars(Icu, reinterpret_cast<char16_t*>(Out.data()), int32_t(Out.size()), Bytes.data(),
                                        int32_t(Bytes.size()), &Status);
        Out.truncate(U_SUCCESS(Status) ? N : 0);
        return Out;
    }
    iconv(FConverters->ToText, nullptr, nullptr, nullptr, nullptr);
    QString Result(Bytes.size() + 16, Qt::Uninitialized);
    auto* In = const_cast<char*>(Bytes.data());
    size_t InLeft = size_t(Bytes.size());
    auto* OutStart = reinterpret_cast<char*>(Result.data());
    char* Out = OutStart;
    // iconv counts bytes while QString counts two-byte units, hence the factor 2 here and the
    // division at the end.
    size_t OutLeft = size_t(Result.size()) * 2;
    auto Grow = [&] {
        const qsizetype Used = Out - OutStart;
        Result.resize(Result.size() * 2);
        OutStart = reinterpret_cast<char*>(Result.data());
        Out = OutStart + Used;
        OutLeft = size_t(Result.size()) * 2 - size_t(Used);
    };
    while (InLeft > 0) {
        if (iconv(FConverters->ToText, &In, &InLeft, &Out, &OutLeft) != size_t(-1))
            break;
        // The second test makes sure the two-byte replacement fits. After growing, the same input
        // byte fails again, now with room for its replacement.
        if (errno == E2BIG || OutLeft < 2) {
            Grow();
            continue;
        }
        // An undefined byte, or a sequence cut off at the end.
        const auto Byte = static_cast<unsigned char>(*In);
        const char16_t Replacement = FCodePage == 1252 && IsUndefinedIn1252(Byte) ? char16_t(Byte) : char16_t(0xFFFD);
        std::memcpy(Out, &Replacement, 2);
        Out += 2;
        OutLeft -= 2;
        // EINVAL means an incomplete sequence at the end of the input: one replacement stands for
        // all its bytes. For an invalid sequence only one byte is skipped, so the next one gets a
        // fresh chance.
        if (errno == EINVAL)
            break;
        ++In;
        --InLeft;
    }
    Result.truncate((Out - OutStart) / 2);
    return Result;
}

QByteArray HtAnsiBytes(QStringView S)
{
    // One converter per thread, opened on first use, so the shared conversion state is never
    // touched by two threads.
    static thread_local THtCodePage Ansi(HtAnsiCodePage);
    return Ansi.Encode(S);
}

bool HtFitsAnsiCodePage(QStringView S)
{
    // The characters of the ANSI code page's bytes 0x80-0xFF, sorted.
    static const std::vector<char16_t> Upper = [] {
        // Decoding all 128 upper bytes in one go gives the page's character set, which assumes a
        // single-byte page. It is built once and then only read.
        QByteArray Bytes;
        for (int b = 0x80; b <= 0xFF; ++b)
            Bytes.append(char(b));
        const QString Text = THtCodePage(HtAnsiCodePage).Decode(Bytes);
        std::vector<char16_t> Chars;
        for (const QChar c : Text)
            Chars.push_back(c.unicode());
        std::sort(Chars.begin(), Chars.end());
        return Chars;
    }();
    return std::all_of(S.begin(), S.end(), [](QChar c) {
        return c.unicode() < 0x80 || std::binary_search(Upper.begin(), Upper.end(), c.unicode());
    });
}

THtRedecoder::THtRedecoder(THtmlEncoding NewEncoding, int CodePage) : FEncoding(NewEncoding)
{
    if (NewEncoding == heUTF8) {
        FActive = true;
    } else if (NewEncoding == heANSI && CodePage != 0 && CodePage != HtAnsiCodePage) {
        FTarget = std::make_unique<THtCodePage>(CodePage);
        // A page without a converter leaves the redecoder inactive, and Apply returns its text
        // unchanged.
        FActive = FTarget->Valid();
    }
}

THtRedecoder::~THtRedecoder() = default;

QString THtRedecoder::Apply(const QString& S) const
{
    // Text with a character outside the ANSI page cannot have come from it, and encoding it would
    // turn that character into "?", so it is returned as it is.
    if (!FActive || IsAscii(S) || !HtFitsAnsiCodePage(S))
        return S;
    const QByteArray Bytes = HtAnsiBytes(S);
    // With 1252 as the ANSI page, "Ã©" becomes the bytes C3 A9 and then "é" for UTF-8. FTarget is
    // set whenever the redecoder is active for another encoding, so it is not null here.
    return FEncoding == heUTF8 ? QString::fromUtf8(Bytes) : FTarget->Decode(Bytes);
}
