/*
 * Picks iconv decoders from fixed tables, one set keyed by code page number and one by lower-case
 * charset name, and turns byte text into UTF-16 through a chosen decoder. Both lookups give null
 * when nothing matches. DecodeAnsiString takes that null as a request for the ANSI code page, so a
 * failed lookup still yields text.
 */
#include "snippetry/mail/charset_decoders.h"

#include "platform/core/code_page.h"

#include <utility>

namespace {

struct TCodePageName
{
    quint16 CodePage;
    const char* IconvName;
};

// Code pages with a decoder of another name than "CP" + number.
constexpr TCodePageName NamedCodePages[] = {
    {1361, "JOHAB"},        {1200, "UTF-16LE"},     {1201, "UTF-16BE"}, {21866, "KOI8-U"}, {28605, "ISO-8859-15"},
    {50220, "ISO-2022-JP"}, {50225, "ISO-2022-KR"}, {65000, "UTF-7"},   {65001, "UTF-8"},
};

// Here the iconv name is "CP" plus the number, so 1251 asks for "CP1251". A number missing from
// this list gets no decoder by code page even if CharsetNames knows it: 1257 gives null, while
// "windows-1257" gives CP1257.
constexpr quint16 CpCodePages[] = {437, 737, 775, 850, 852, 857,  860,  861,  862,  863,  864,  865,  866, 869,
                                   874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1258};

struct TCharsetName
{
    // Has to be lower case: the lookup lowers the name it is asked for, not this one.
    const char* Name;
    // Null marks the name that is served by CreateBig5OnlyDecoder instead of iconv.
    const char* IconvName;
};

// In the order of comparison. glibc has no ISO-2022-JP-1: JP-2 is its
// superset. CP853 has no glibc converter and is left out.
constexpr TCharsetName CharsetNames[] = {
    {"utf-8", "UTF-8"},
    {"utf-16", "UTF-16"},
    {"utf-7", "UTF-7"},
    {"iso-8859-1", "ISO-8859-1"},
    {"iso-8859-2", "ISO-8859-2"},
    {"iso-8859-3", "ISO-8859-3"},
    {"iso-8859-4", "ISO-8859-4"},
    {"iso-8859-5", "ISO-8859-5"},
    {"iso-8859-6", "ISO-8859-6"},
    {"iso-8859-7", "ISO-8859-7"},
    {"iso-8859-8", "ISO-8859-8"},
    {"iso-8859-9", "ISO-8859-9"},
    {"iso-8859-10", "ISO-8859-10"},
    {"iso-8859-13", "ISO-8859-13"},
    {"iso-8859-14", "ISO-8859-14"},
    {"iso-8859-15", "ISO-8859-15"},
    {"iso-8859-16", "ISO-8859-16"},
    {"koi8-r", "KOI8-R"},
    {"koi8-u", "KOI8-U"},
    {"koi8-ru", "KOI8-RU"},
    {"windows-1250", "CP1250"},
    {"windows-1251", "CP1251"},
    {"windows-1252", "CP1252"},
    {"windows-1253", "CP1253"},
    {"windows-1254", "CP1254"},
    {"windows-1255", "CP1255"},
    {"windows-1256", "CP1256"},
    {"windows-1257", "CP1257"},
    {"windows-1258", "CP1258"},
    {"windows-850", "CP850"},
    {"windows-858", "CP858"},
    {"windows-874", "CP874"},
    {"windows-1161", "CP1161"},
    {"windows-1162", "CP1162"},
    {"windows-1129", "CP1129"},
    {"windows-1163", "CP1163"},
    {"windows-862", "CP862"},
    {"windows-866", "CP866"},
    {"windows-932", "CP932"},
    {"windows-936", "CP936"},
    {"windows-949", "CP949"},
    {"iso-2022-jp", "ISO-2022-JP"},
    {"iso-2022-jp1", "ISO-2022-JP-2"},
    {"iso-2022-jp2", "ISO-2022-JP-2"},
    {"euc_tw", "EUC-TW"},
    {"ces_big5", "BIG5"},
    {"cp950", "CP950"},
    {"big5", nullptr},  // the two-byte set alone
    {"cp949", "CP949"},
    {"johab", "JOHAB"},
    {"iso2022_kr", "ISO-2022-KR"},
    {"cp856", "CP856"},
    {"cp922", "CP922"},
    {"cp1046", "CP1046"},
    {"cp1124", "CP1124"},
    {"cp437", "CP437"},
    {"cp737", "CP737"},
    {"cp775", "CP775"},
    {"cp852", "CP852"},
    {"cp855", "CP855"},
    {"cp857", "CP857"},
    {"cp860", "CP860"},
    {"cp861", "CP861"},
    {"cp863", "CP863"},
    {"cp864", "CP864"},
    {"cp865", "CP865"},
    {"cp869", "CP869"},
    {"cp1125", "CP1125"},
};

}  // namespace

TCharDecoderPtr GetDecoderByCodePage(quint16 CodePage)
{
    for (const TCodePageName& Entry : NamedCodePages)
        if (Entry.CodePage == CodePage)
            return CreateIconvDecoder(Entry.IconvName);
    // The nine ISO pages differ from their part number by 28590: 28595 gives "ISO-8859-5". Part 15
    // (28605) falls outside this range and therefore has a row in NamedCodePages.
    if (CodePage >= 28591 && CodePage <= 28599)
        return CreateIconvDecoder(("ISO-8859-" + QByteArray::number(CodePage - 28590)).constData());
    for (const quint16 Number : CpCodePages)
        if (Number == CodePage)
            return CreateIconvDecoder(("CP" + QByteArray::number(CodePage)).constData());
    return nullptr;
}

TCharDecoderPtr GetDecoderByCharsetName(const QString& Name)
{
    const QByteArray Lower = Name.toLower().toLatin1();
    for (const TCharsetName& Entry : CharsetNames)
        if (Lower == Entry.Name)
            return Entry.IconvName ? CreateIconvDecoder(Entry.IconvName) : CreateBig5OnlyDecoder();
    return nullptr;
}

QString DecodeAnsiString(const QByteArray& S, TCharDecoder* Decoder)
{
    // Tested first because the decoder is dereferenced below.
    if (!Decoder || S.isEmpty())
        return AnsiToUnicode(S);
    return DecodeBytes(*Decoder, S);
}
