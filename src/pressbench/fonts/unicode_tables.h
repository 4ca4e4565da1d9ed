#pragma once
// The script of each character (to pick the OpenType script of a layout
// table and to know whether text runs right to left) and the joining type
// of cursive scripts. The process-wide tables are filled once at font
// start-up from the resources UNICODEPOINTS and UNICODEJOIN and read
// without locking afterwards; before that every character reads as Common
// without a joining type.

#include <QByteArray>
#include <QtGlobal>

#include <array>

struct TScriptRow
{
    const char* Name;  // descriptive only
    char Tag[5];       // the OpenType script tag
    bool RightToLeft;
};

inline constexpr int ScriptRowCount = 70;

// The row index is the script class used by the shaping code.
inline constexpr TScriptRow ScriptTable[ScriptRowCount] = {
    {"Common", "DFLT", false},      {"Latin", "latn", false},
    {"Cyrillic", "cyrl", false},    {"Greek", "grek", false},
    {"Armenian", "armn", false},    {"Hebrew", "hebr", true},
    {"Arabic", "arab", true},       {"Syriac", "syrc", true},
    {"Thaana", "thaa", true},       {"Devanagari", "deva", false},
    {"Bengali", "beng", false},     {"Gurmukhi", "guru", false},
    {"Gujarati", "gujr", false},    {"Oriya", "orya", false},
    {"Tamil", "taml", false},       {"Telugu", "telu", false},
    {"Kannada", "knda", false},     {"Malayalam", "mlym", false},
    {"Sinhala", "sinh", false},     {"Thai", "thai", false},
    {"Lao", "lao ", false},         {"Tibetan", "tibt", false},
    {"Myanmar", "mymr", false},     {"Georgian", "geor", false},
    {"Hangul", "hang", false},      {"Ethiopic", "ethi", false},
    {"Cherokee", "cher", false},    {"Canadian Aboriginal", "cans", false},
    {"Ogham", "ogam", false},       {"Runic", "runr", false},
    {"Khmer", "khmr", false},       {"Mongolian", "mong", false},
    {"Hiragana", "kana", false},    {"Katakana", "kana", false},
    {"Bopomofo", "bopo", false},    {"Han", "hani", false},
    {"Yi", "yi  ", false},          {"Tagalog", "tglg", false},
    {"Hanunoo", "hano", false},     {"Buhid", "buhd", false},
    {"Tagbanwa", "tagb", false},    {"Limbu", "limb", false},
    {"Tai Le", "tale", false},      {"Braille", "brai", false},
    {"Buginese", "bugi", false},    {"Coptic", "copt", false},
    {"New Tai Lue", "talu", false}, {"Glagolitic", "glag", false},
    {"Tifinagh", "tfng", false},    {"Syloti Nagri", "sylo", false},
    {"Balinese", "bali", false},    {"Phags Pa", "phag", false},
    {"Nko", "nko ", true},          {"Sundanese", "sund", false},
    {"Lepcha", "lepc", false},      {"Ol Chiki", "olck", false},
    {"Vai", "vai ", false},         {"Saurashtra", "saur", false},
    {"Kayah Li", "kali", false},    {"Rejang", "rjng", false},
    {"Cham", "cham", false},        {"Tai Tham", "lana", false},
    {"Tai Viet", "tavt", false},    {"Samaritan", "samr", true},
    {"Lisu", "lisu", false},        {"Bamum", "bamu", false},
    {"Javanese", "java", false},    {"Meetei Mayek", "mtei", false},
    {"Batak", "batk", false},       {"Mandaic", "mand", true},
};

// A script or language-system tag packed with its first letter in the
// lowest byte: the value of the four tag bytes of a font read as a
// little-endian number, so that tags of fonts and of the table compare as
// integers.
constexpr quint32 PackScriptTag(const char* Tag)
{
    return quint32(quint8(Tag[0])) | quint32(quint8(Tag[1])) << 8 | quint32(quint8(Tag[2])) << 16
           | quint32(quint8(Tag[3])) << 24;
}

namespace unicode_tables_detail {
constexpr std::array<quint32, ScriptRowCount> PackAll()
{
    std::array<quint32, ScriptRowCount> Tags{};
    for (int i = 0; i < ScriptRowCount; ++i) {
        Tags[std::size_t(i)] = PackScriptTag(ScriptTable[i].Tag);
    }
    return Tags;
}
constexpr bool AllTagsHaveFourLetters()
{
    for (const TScriptRow& Row : ScriptTable)
        if (Row.Tag[0] == 0 || Row.Tag[1] == 0 || Row.Tag[2] == 0 || Row.Tag[3] == 0 || Row.Tag[4] != 0)
            return false;
    return true;
}
}  // namespace unicode_tables_detail

static_assert(unicode_tables_detail::AllTagsHaveFourLetters(), "a script tag is not four letters");

// Entry i is the packed tag of row i.
inline constexpr std::array<quint32, ScriptRowCount> ScriptTags = unicode_tables_detail::PackAll();

// One byte per BMP code point: its row of ScriptTable.
extern std::array<quint8, 0x10000> UnicodeScriptClasses;
// One byte per code point 0-0xFFFE: the joining-type letter ("U", "D", "R",
// "L", "C", "T", or "M" for the Arabic marks) or 0.
extern std::array<quint8, 0xFFFF> UnicodeJoiningTypes;

// Fills the tables from the program's resources.
void LoadUnicodeTables();
// Fills the tables from resource bytes: Points holds 5-byte records (first,
// last, class byte = row - 1), Join 3-byte records (code point, letter),
// little-endian. Records that name no row are left out; a trailing partial
// record is ignored.
void LoadUnicodeTables(const QByteArray& Points, const QByteArray& Join);
// Clears the tables (font shut-down).
void ReleaseUnicodeTables();

// Row 0 ("DFLT") from U+10000 up.
inline int ScriptClassOf(quint32 CodePoint)
{
    return CodePoint < 0x10000 ? UnicodeScriptClasses[CodePoint] : 0;
}
inline quint32 ScriptTagOf(int ScriptClass)
{
    return ScriptTags[std::size_t(ScriptClass)];
}
inline bool ScriptIsRightToLeft(int ScriptClass)
{
    return ScriptTable[ScriptClass].RightToLeft;
}
// The joining-type letter, 0 when the code point has none (U+FFFF up).
inline quint8 JoiningTypeOf(quint32 CodePoint)
{
    return CodePoint < 0xFFFF ? UnicodeJoiningTypes[CodePoint] : 0;
}
