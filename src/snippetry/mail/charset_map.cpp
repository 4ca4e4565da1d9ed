/*
 * Answers which code page belongs to a GDI charset number, a locale or the user's own locale.
 * Charset questions go through a process-wide table that is filled from built-in rows on first
 * use, so callers need not load it themselves. Locale questions do not touch that table: they go
 * by the language of a QLocale, with 1252 as the fallback.
 */
#include "snippetry/mail/charset_map.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

namespace {

// Converts the Latin-1 literals to QString records. URLSuffix and CharsetName stay empty in the
// result.
std::vector<TCharsetRec> BuiltInRows()
{
    struct TRow
    {
        const char* Name;
        int CodePage;
        int CharSet;
        const char* MIME;
    };
    // Row order matters to CharsetToCodePage only among "(Windows)" rows of one charset, where the
    // first wins; otherwise the smallest number is taken wherever it stands.
    static const TRow Rows[] = {
        {"US ASCII", DefaultCharsetCodePage, 0, ""},
        {"US ASCII", DefaultCharsetCodePage, 0, "us-ascii"},
        {"Western Europe (ISO)", 28591, 0, "iso-8859-1"},
        {"Western Europe (Windows)", 1252, 0, "windows-1252"},
        {"Latin (3)", 28593, 162, "iso-8859-3"},
        {"Latin (9)", 28605, 0, "iso-8859-15"},
        {"Thai", 874, 222, "iso-8859-11"},
        {"Japanese (JIS)", 50220, 128, "iso-2022-jp"},
        {"Japanese (EUC)", 51932, 128, "euc-jp"},
        {"Japanese (EUC)", 51932, 128, "x-euc-jp"},
        {"Japanese (Shift-JIS)", 932, 128, "shift-jis"},
        {"Japanese (Shift-JIS)", 932, 128, "x-shift-jis"},
        {"Chinese - Simplified (GB2312)", 936, 134, "gb2312"},
        {"Chinese - Simplified (HZ)", 52936, 134, "hz-gb-2312"},
        {"Chinese - Traditional (Big5)", 950, 136, "big5"},
        {"Chinese - Traditional (Big5)", 950, 136, "x-big5"},
        {"Korean", 949, 129, "iso-2022-kr"},
        {"Korean", 949, 129, "KS_C_5601-1987"},
        {"Korean (EUC)", 51949, 129, "euc-kr"},
        {"Korean (EUC)", 51949, 129, "x-euc-kr"},
        {"Central European (ISO)", 28592, 238, "iso-8859-2"},
        {"Central European (Windows)", 1250, 238, "windows-1250"},
        {"Russian (KOI8-R)", 20878, 204, "koi8-r"},
        {"Russian (KOI8-R)", 20878, 204, "x-koi8-r"},
        {"Russian (KOI8)", 20866, 204, "koi8"},
        {"Russian (KOI8)", 20866, 204, "x-koi8"},
        {"Russian (ISO)", 28595, 204, "iso-8859-5"},
        {"Russian (Windows)", 1251, 204, "windows-1251"},
        {"Greek (ISO)", 28597, 161, "iso-8859-7"},
        {"Greek (Windows)", 1253, 161, "windows-1253"},
        {"Turkish (ISO)", 28599, 162, "iso-8859-9"},
        {"Hebrew (Windows)", 1255, 177, "windows-1255"},
        {"Hebrew (ISO)", 28598, 177, "iso-8859-8"},
        {"Arabic (ISO)", 28596, 178, "iso-8859-6"},
        {"Baltic (ISO)", 28594, 186, "iso-8859-4"},
        {"Unicode (UTF-8)", 65001, 0, "utf-8"},
        {"Western European (Mac)", 10000, 77, "macintosh"},
        {"Western European (Mac)", 10000, 77, "x-mac-roman"},
    };
    std::vector<TCharsetRec> Result;
    for (const TRow& Row : Rows)
        Result.push_back(
            {QString::fromLatin1(Row.Name), {}, Row.CodePage, Row.CharSet, QString::fromLatin1(Row.MIME), {}});
    return Result;
}

// The one shared table, empty until LoadCharsetMap fills it. As a local static it exists from the
// first call on, whatever the order in which other statics are set up.
std::vector<TCharsetRec>& Table()
{
    static std::vector<TCharsetRec> Rows;
    return Rows;
}

int LanguageAnsiCodePage(const QLocale& Locale)
{
    static const QHash<int, int> CodePages = {
        {QLocale::Russian, 1251},    {QLocale::Ukrainian, 1251},   {QLocale::Belarusian, 1251},
        {QLocale::Bulgarian, 1251},  {QLocale::Macedonian, 1251},  {QLocale::Kazakh, 1251},
        {QLocale::Polish, 1250},     {QLocale::Czech, 1250},       {QLocale::Slovak, 1250},
        {QLocale::Hungarian, 1250},  {QLocale::Slovenian, 1250},   {QLocale::Croatian, 1250},
        {QLocale::Romanian, 1250},   {QLocale::Albanian, 1250},    {QLocale::Greek, 1253},
        {QLocale::Turkish, 1254},    {QLocale::Azerbaijani, 1254}, {QLocale::Hebrew, 1255},
        {QLocale::Arabic, 1256},     {QLocale::Persian, 1256},     {QLocale::Urdu, 1256},
        {QLocale::Estonian, 1257},   {QLocale::Latvian, 1257},     {QLocale::Lithuanian, 1257},
        {QLocale::Vietnamese, 1258}, {QLocale::Thai, 874}};
    // Serbian is written in two scripts, so the language alone cannot decide and it has no entry
    // in the hash: Latin script gives 1250, any other 1251.
    if (Locale.language() == QLocale::Serbian)
        return Locale.script() == QLocale::LatinScript ? 1250 : 1251;
    return CodePages.value(Locale.language(), 1252);
}

}  // namespace

void LoadCharsetMap()
{
    // An empty table is the sign that nothing is loaded yet, so later calls leave the rows, and
    // references to them, as they are.
    if (Table().empty())
        Table() = BuiltInRows();
}

const std::vector<TCharsetRec>& CharsetTable()
{
    LoadCharsetMap();
    return Table();
}

int snippetry::CharsetToCodePage(int CharSet)
{
    // 0 means that no row of this charset was met; no row has code page 0.
    int Smallest = 0;
    for (const TCharsetRec& Row : CharsetTable()) {
        if (Row.CharSet != CharSet)
            continue;
        // Ends the search at once, even if a smaller number was seen. Charset 204 passes 20878,
        // 20866 and 28595 and then returns 1251 from "Russian (Windows)".
        if (Row.Name.toLower().contains(QStringLiteral("(windows)")))
            return Row.CodePage;
        // Charset 162 has no "(Windows)" row: of 28593 and 28599 it keeps 28593.
        if (Smallest == 0 || Row.CodePage < Smallest)
            Smallest = Row.CodePage;
    }
    return Smallest != 0 ? Smallest : DefaultCharsetCodePage;
}

int LocaleAnsiCodePage(TLocaleID LCID)
{
    const int Index = Languages().IndexOf(LCID);
    // An LCID that the language list lacks has no names to build a locale from.
    if (Index < 0)
        return 1252;
    // Builds a name such as "ru_RU", which gives 1251. QLocale turns a name it does not know into
    // the C locale, which ends at 1252.
    return LanguageAnsiCodePage(QLocale(Languages().ISO639Name(Index) + u'_' + Languages().ISO3166Name(Index)));
}

int UserLocaleAnsiCodePage()
{
    return LanguageAnsiCodePage(QLocale::system());
}
