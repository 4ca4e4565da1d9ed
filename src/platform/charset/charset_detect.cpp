/*
 * Guesses the charset of byte text and translates charset names into Windows code page numbers.
 * The bytes pass through a uchardet detector to a name, and the name is looked up in a table and
 * then by its numbered prefix; an empty or unmatched name comes out as 0.
 */
#include "platform/charset/charset_detect.h"

#include <uchardet.h>

QByteArray DetectCharsetName(const QByteArray& Bytes)
{
    uchardet_t Detector = uchardet_new();
    QByteArray Name;
    if (uchardet_handle_data(Detector, Bytes.constData(), size_t(Bytes.size())) == 0) {
        uchardet_data_end(Detector);
        // The detector settles on a name only after the end of the data has been signalled. The
        // text belongs to the detector, so it is copied into Name before the detector is deleted.
        Name = uchardet_get_charset(Detector);
    }
    uchardet_delete(Detector);
    return Name;
}

unsigned DetectCodePage(const QByteArray& Bytes)
{
    return CodePageOfCharsetName(DetectCharsetName(Bytes));
}

unsigned CodePageOfCharsetName(const QByteArray& Name)
{
    struct TName
    {
        const char* Name;
        unsigned CodePage;
    };
    static constexpr TName Names[] = {
        {"UTF-8", 65001},       {"ASCII", 20127},        {"US-ASCII", 20127},
        {"UTF-7", 65000},       {"UTF-16LE", 1200},      {"UTF-16BE", 1201},
        {"UTF-16", 1200},       {"KOI8-R", 20866},       {"KOI8-U", 21866},
        {"SHIFT_JIS", 932},     {"SJIS", 932},           {"EUC-JP", 51932},
        {"ISO-2022-JP", 50220}, {"GB18030", 54936},      {"GB2312", 936},
        {"GBK", 936},           {"BIG5", 950},           {"EUC-KR", 51949},
        {"UHC", 949},           {"ISO-2022-KR", 50225},  {"EUC-TW", 51950},
        {"TIS-620", 874},       {"MAC-CYRILLIC", 10007}, {"X-MAC-CYRILLIC", 10007},
        {"MACINTOSH", 10000},   {"ISO-8859-13", 28603},  {"ISO-8859-15", 28605},
        {"HZ-GB-2312", 52936},  {"ISO-2022-CN", 50227},  {"MAC-CENTRALEUROPE", 10029},
    };
    const QByteArray Upper = Name.trimmed().toUpper();
    if (Upper.isEmpty())
        return 0;
    for (const TName& N : Names)
        if (Upper == N.Name)
            return N.CodePage;
    bool Ok = false;
    unsigned Number = 0;
    // The prefix has nine characters, so "ISO-8859-5" leaves 5 and gives 28595. Parts 13 and 15
    // were already matched in the table; others above 9 give 0.
    if (Upper.startsWith("ISO-8859-")) {
        Number = Upper.mid(9).toUInt(&Ok);
        return Ok && Number >= 1 && Number <= 9 ? 28590 + Number : 0;
    }
    for (const char* Prefix : {"WINDOWS-", "CP", "IBM"}) {
        if (Upper.startsWith(Prefix)) {
            // toUInt fails unless the whole rest is a number: "windows-1251" gives 1251, "CP1252X"
            // gives 0. The number is not compared with a list of existing pages.
            Number = Upper.mid(qsizetype(qstrlen(Prefix))).toUInt(&Ok);
            return Ok ? Number : 0;
        }
    }
    return 0;
}
