#pragma once
// The constant tables behind @supports: the property names the engine
// accepts with the kinds of values each takes, keyword sets, value
// functions, units, pseudo-classes and pseudo-elements, font technologies
// and formats. Names are looked up case-sensitively: callers lower-case.

#include <QLatin1StringView>
#include <QStringView>

// Value-class bits of a property.
enum TFqValueClass : unsigned
{
    fqcLength = 0x1,  // makes the word non-zero
    fqcNumber = 0x2,  // 0x2 or 0x4: a typed property takes unitless numbers
    fqcNumberAlt = 0x4,
    fqcTyped = 0x8,  // units must match the bits below
    fqcPercent = 0x10,
    fqcTime = 0x20,
    fqcAngle = 0x40,
    fqcOtherUnit = 0x80,
    fqcFlex = 0x100,
    fqcHexColour = 0x200,
    fqcString = 0x400,
    fqcUrl = 0x800,
    fqcAnyIdent = 0x1000,
    fqcVendorIdent = 0x2000,
    fqcColour = 0x4000,  // identifiers must be colour keywords
    fqcColourAuto = 0x8000
};

// The value-class word of a property; -1 when the engine does not know it.
int FqPropertyWord(QStringView Name);
// The keyword set ("|a|b|") of a keyword-restricted property; empty otherwise.
QLatin1StringView FqPropertyKeywords(QStringView Property);
// The vendor keyword is allowed in Property by the vendor keyword table.
bool FqVendorKeywordAllowed(QStringView Keyword, QStringView Property);
bool FqIsForbiddenPair(QStringView Property, QStringView Keyword);
bool FqIsColourKeyword(QStringView Name);
bool FqIsValueFunction(QStringView Name);
bool FqIsLengthUnit(QStringView Unit);
bool FqIsOtherUnit(QStringView Unit);
bool FqIsPseudoClass(QStringView Name);
bool FqIsPseudoElement(QStringView Name);
bool FqIsFontTech(QStringView Name);
bool FqIsFontFormat(QStringView Name);
bool FqIsWideKeyword(QStringView Name);
