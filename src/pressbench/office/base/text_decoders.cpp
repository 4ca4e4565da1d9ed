/*
 * Decodes bytes into strings by code page, and maps Arabic presentation forms to their base
 * letters. Stream reads go through BytesToUnicode, which tries the Windows converters, then the
 * HTML engine's encodings, and finally the ANSI page.
 */
#include "pressbench/office/base/text_decoders.h"

#include "platform/codepage/windows_code_pages.h"
#include "pressbench/dom/html_encodings.h"

#include <QChar>
#include <QIODevice>

#include <array>

namespace {

constexpr int ArabicFirst = 0xFB50;
constexpr int ArabicLast = 0xFEFF;

// Built once from the Unicode compatibility decompositions Qt carries.
const std::array<int, ArabicLast - ArabicFirst + 1>& ArabicBaseTable()
{
    static const auto Table = [] {
        std::array<int, ArabicLast - ArabicFirst + 1> T{};
        for (int C = ArabicFirst; C <= ArabicLast; ++C) {
            const QChar Ch{char16_t(C)};
            const auto Tag = Ch.decompositionTag();
            const QString D = Ch.decomposition();
            const bool Positional =
                Tag == QChar::Isolated || Tag == QChar::Final || Tag == QChar::Initial || Tag == QChar::Medial;
            // Only one-letter positional forms are kept: U+FE91 gives U+0628, while the lam-alef
            // ligature U+FEFB decomposes into two letters and gives -1.
            T[std::size_t(C - ArabicFirst)] = Positional && D.size() == 1 ? D[0].unicode() : -1;
        }
        return T;
    }();
    return Table;
}

}  // namespace

QString ReadCodePageString(QIODevice& Stream, int Count, unsigned CodePage)
{
    // A negative Count reads nothing; a stream that ends early yields a shorter string.
    return BytesToUnicode(Stream.read(std::max(Count, 0)), CodePage);
}

QString BytesToUnicode(const QByteArray& Bytes, unsigned CodePage, qsizetype Start, qsizetype Count)
{
    const qsizetype From = std::clamp<qsizetype>(Start, 0, Bytes.size());
    // A negative Count means up to the end. With 10 bytes, Start 8 and Count 5, two bytes are
    // decoded.
    const qsizetype Length = Count < 0 ? Bytes.size() - From : std::min(Count, Bytes.size() - From);
    if (Length <= 0)
        return {};
    const QByteArray Slice = Bytes.mid(From, Length);
    // The Windows pages (Mac Roman 10000 among them) have one converter for
    // every reader; anything else goes through the HTML engine's encodings.
    if (IsWindowsCodePage(CodePage))
        return CodePageToUnicode(CodePage, Slice);
    THtCodePage Page(CodePage == 0 ? HtAnsiCodePage : int(CodePage));
    if (Page.Valid())
        return Page.Decode(Slice);
    return THtCodePage(HtAnsiCodePage).Decode(Slice);
}

bool CanDecodeCodePage(unsigned CodePage)
{
    // Page 0 is refused here, although BytesToUnicode decodes it as the ANSI page.
    return CodePage != 0 && (IsWindowsCodePage(CodePage) || THtCodePage(int(CodePage)).Valid());
}

QString AsciiBytesToString(const QByteArray& Bytes, qsizetype Index, qsizetype Count)
{
    const qsizetype Start = std::clamp<qsizetype>(Index, 0, Bytes.size());
    // Unlike in BytesToUnicode, a negative Count gives an empty string.
    const qsizetype End = std::clamp<qsizetype>(Start + std::max<qsizetype>(Count, 0), Start, Bytes.size());
    QString Text(End - Start, Qt::Uninitialized);
    for (qsizetype i = Start; i < End; ++i) {
        const uchar B = uchar(Bytes[i]);
        // Each byte yields exactly one character, so offsets in the text match those in the bytes.
        Text[i - Start] = QChar(B < 0x80 ? char16_t(B) : u'?');
    }
    return Text;
}

int ArabicPresentationToBase(int CodePoint)
{
    // The range check must precede the lookup, as the table covers only these code points.
    if (CodePoint < ArabicFirst || CodePoint > ArabicLast)
        return -1;
    return ArabicBaseTable()[std::size_t(CodePoint - ArabicFirst)];
}
