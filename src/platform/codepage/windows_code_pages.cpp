/*
 * Converts 8-bit text of a fixed set of Windows code pages to UTF-16 and back through iconv.
 * IconvName is both the list of supported pages and the source of their iconv names; a page it
 * does not know is converted as CP1252. Either direction opens a descriptor for the one call and
 * hands it to RunIconv, which puts a replacement where a sequence cannot be converted. The mapping
 * from font character sets to page numbers stands apart and opens nothing.
 */
#include "platform/codepage/windows_code_pages.h"

#include <errno.h>
#include <iconv.h>

#include <memory>

namespace {

const char* IconvName(unsigned CodePage)
{
    switch (CodePage) {
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1252: return "CP1252";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    case 10000: return "MACINTOSH";
    default: return nullptr;
    }
}

struct TIconvClose
{
    void operator()(void* Cd) const { iconv_close(static_cast<iconv_t>(Cd)); }
};
using TIconv = std::unique_ptr<void, TIconvClose>;

TIconv OpenIconv(const char* To, const char* From)
{
    iconv_t Cd = iconv_open(To, From);
    // iconv_open reports failure as -1, which a unique_ptr would take for a live descriptor and
    // close. Null avoids that and lets callers test the result with !Cd.
    if (Cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    return TIconv(Cd);
}

// Converts In with Cd; an input sequence that cannot be converted is replaced
// by Replacement (already in the target encoding) and skipped by SkipBytes.
QByteArray RunIconv(void* Cd, QByteArrayView In, QByteArrayView Replacement, int SkipBytes, bool* Lossless)
{
    QByteArray Out;
    Out.reserve(In.size() * 2 + 16);
    char* Src = const_cast<char*>(In.data());
    size_t SrcLeft = size_t(In.size());
    char Chunk[1024];
    if (Lossless)
        *Lossless = true;
    while (SrcLeft > 0) {
        char* Dst = Chunk;
        size_t DstLeft = sizeof(Chunk);
        size_t R = iconv(static_cast<iconv_t>(Cd), &Src, &SrcLeft, &Dst, &DstLeft);
        // iconv has already moved Src past what it converted before an error, so this output must
        // be kept before the error is looked at.
        Out.append(Chunk, qsizetype(sizeof(Chunk) - DstLeft));
        if (R != size_t(-1))
            continue;
        // A full chunk is no failure: Src stands at the rest, and the next round continues with an
        // empty chunk.
        if (errno == E2BIG)
            continue;
        // EILSEQ or a truncated sequence at the end: replace and go on.
        if (Lossless)
            *Lossless = false;
        Out.append(Replacement.data(), Replacement.size());
        // The rest may be shorter than SkipBytes, and the limit keeps the unsigned SrcLeft from
        // wrapping around. Skipping at least one byte per failure is also what ends the loop.
        size_t Skip = qMin(size_t(SkipBytes), SrcLeft);
        Src += Skip;
        SrcLeft -= Skip;
    }
    return Out;
}

}  // namespace

bool IsWindowsCodePage(unsigned CodePage)
{
    return IconvName(CodePage) != nullptr;
}

QString CodePageToUnicode(unsigned CodePage, QByteArrayView Text)
{
    const char* Name = IconvName(CodePage);
    TIconv Cd = OpenIconv("UTF-16LE", Name ? Name : "CP1252");
    if (!Cd || Text.isEmpty())
        return QString();
    static const char16_t Replacement = u'?';
    // The replacement goes straight into UTF-16 output, so it is passed as the two bytes of a code
    // unit. The input is bytes, so each failure skips one.
    QByteArray Utf16 =
        RunIconv(Cd.get(), Text, QByteArrayView(reinterpret_cast<const char*>(&Replacement), 2), 1, nullptr);
    return QString(reinterpret_cast<const QChar*>(Utf16.constData()), Utf16.size() / 2);
}

QByteArray UnicodeToCodePage(unsigned CodePage, QStringView Text, bool* Lossless)
{
    const char* Name = IconvName(CodePage);
    TIconv Cd = OpenIconv(Name ? Name : "CP1252", "UTF-16LE");
    // Empty text returns before RunIconv could set the flag, so it is set here.
    if (Lossless)
        *Lossless = true;
    if (!Cd || Text.isEmpty())
        return QByteArray();
    // Unpaired surrogates fail too; each bad code unit is skipped on its own.
    return RunIconv(Cd.get(), QByteArrayView(reinterpret_cast<const char*>(Text.data()), Text.size() * 2), "?", 2,
                    Lossless);
}

unsigned CharsetAnsiCodePage(int Charset)
{
    switch (Charset) {
    case 0: return CP_WINANSI;
    case 128: return 932;
    case 129: return 949;
    // IconvName does not list 1361, so IsWindowsCodePage answers false for it.
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0;
    }
}
