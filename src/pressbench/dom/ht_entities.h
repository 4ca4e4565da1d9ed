#pragma once
// HTML named character references: the table of the HTML standard, the
// process-wide name-to-code-point and code-point-to-name dictionaries, and the
// escape routines of the serialisers.

#include "pressbench/dom/ht_dictionary.h"

#include <QString>
#include <QStringView>

#include <cstdint>

struct THtmlEntity
{
    QStringView Name;     // without "&" and ";"
    std::uint32_t Value;  // first code point of the replacement text
};

// Ordered by name without regard to case, then ordinally ("TRADE", "trade").
constexpr int HtmlEntityCount = 2125;
extern const THtmlEntity HtmlEntities[HtmlEntityCount];

// Name (case-sensitive) to row, hashed with HashStrRS.
class THtEntityDictionary : public THtPointerDictionary
{
public:
    THtEntityDictionary();
    // The code point of the name at P, 0 when unknown.
    std::uint32_t FindEntity(const QChar* P, int CharCount) const;
};

// Code point to the first row in table order that carries it. Code points
// below U+0100 and the Latin-extension, Greek/Cyrillic, Armenian-to-Syriac
// and general-punctuation blocks have no entry: they stay literal in output.
class THtEntityReverseDictionary : public THtIdPointerDictionary
{
public:
    THtEntityReverseDictionary();
    const THtmlEntity* FindEntity(QChar c) const;
    // Whether the code point may carry a name in output.
    static bool IsNamedRange(std::uint32_t CodePoint);
};

// The process-wide dictionaries, built by InitHtEntities (through
// InitHtUtilities). Raise EHtUtilitiesNotStarted before that.
const THtEntityDictionary& HtEntityDictionary();
const THtEntityReverseDictionary& HtEntityReverseDictionary();
void InitHtEntities();
void DoneHtEntities();
bool HtEntitiesReady();

// Escape routines. ExtraLen is the number of characters the escapes add;
// -1 lets the routine count it first. With nothing to escape Result shares
// the data of s. A wrong ExtraLen never writes past the result: the routine
// then counts for itself.

// Attribute values and general HTML text: U+0000-U+0009 as "&#n;", quote,
// "&", "<", ">" and U+00A0 as named references.
void EscapeHTMLText(const QString& s, qsizetype ExtraLen, QString& Result);
// XML attribute values: as EscapeHTMLText with "&#9;" and "&#160;"; the
// characters XML cannot carry (controls other than tab, line feed and
// carriage return, U+FFFE, U+FFFF) are left out.
void EscapeXMLText(const QString& s, qsizetype ExtraLen, QString& Result);
// The characters EscapeXMLText adds, -1 when s holds a character XML
// cannot carry.
qsizetype XMLEscapeExtra(const QString& s);
// HTML text content: "&", "<", ">", U+0000-U+0008 and U+00A0 escaped,
// characters above U+00FF by name where the reverse dictionary has one,
// characters beyond the BMP as "&#xHHHHHH;".
void EscapeHTMLEntities(const QString& s, qsizetype ExtraLen, QString& Result);
