#pragma once
// Spreadsheet number format codes turned into text: the code is split into
// sections, the section for the value is chosen by its conditions, and the
// section becomes either a numeric picture for the engine's float formatter,
// a date picture for the platform's date formatter, or the rendering of a
// text section. Nothing here raises: unreadable codes fall back to the
// value's own text or to "0.#####".

#include "platform/core/date_time.h"

#include <QString>
#include <QStringList>

#include <vector>

// Section flags of a built picture.
enum : quint8
{
    XlsxFlagText = 0x01,
    XlsxFlagDate = 0x02,
    XlsxFlagPercent = 0x04,
    XlsxFlagGeneral = 0x08,
    XlsxFlagEmpty = 0x10,
    XlsxFlagElapsed = 0x20,
    XlsxFlagUnknown = 0x40,
    XlsxFlagNumeric = 0x80,
};

// Kinds of a bracketed code.
enum TXlsxBracketKind
{
    xbUnknown = 0,
    xbColor = 1,
    xbCondition = 2,
    xbLocale = 3,
    xbCurrency = 4,
    xbNumberSystem = 5,
    xbElapsed = 6,
};

struct TXlsxCondition
{
    int Op = 0;  // 0 none, 1 "<", 2 "<=", 3 ">", 4 ">=", 5 "=", 6 "<>"
    double Value = 0;

    bool Holds(double X) const;
};

struct TXlsxTok
{
    QChar Kind;  // l literal, $ currency, c character, e elapsed, g General, p AM/PM
    QString Text;
    int Number = 0;
};

struct TXlsxPicture
{
    QString Picture;       // for the float or date formatter
    QString Text;          // the text rendering of the section
    double DateValue = 0;  // the value a date picture shows, rounded to the fractions of a second it shows
    quint8 Flags = 0;
};

// The code split at semicolons outside quotes and brackets that follow no
// "*", "\" or "_".
QStringList XlsxSplitSections(const QString& Code);
// The kind of the text between "[" and "]"; the condition of a condition
// code and the symbol of a currency code.
TXlsxBracketKind ParseFormatBracket(const QString& Inside, TXlsxCondition* Condition = nullptr,
                                    QString* Symbol = nullptr);
// [blanks][sign]digits[(.|,)digits][(e|E)[sign]digits], nothing after; "," is
// a decimal point; no NaN, no infinity, below 1e17 with an exponent.
bool TryParseFormatNumber(QStringView Text, double& Value);
// "G/" followed by the Japanese word for standard becomes "General".
QString NormalizeJapaneseGeneral(const QString& Code);
bool IsGeneralFormatCode(const QString& Code);
// General once colour, locale and number-system brackets are dropped.
bool IsGeneralWithBrackets(const QString& Code);
// The section index for X, -1 for none; MinusNeeded when the section does
// not show the sign itself.
int SelectFormatSection(const QStringList& Sections, double X, bool& MinusNeeded);
// The tokens of one section, digit placeholders ("0", "#", "?") as written;
// an unknown bracket code sets XlsxFlagUnknown in Flags.
std::vector<TXlsxTok> TokenizeFormatSection(const QString& Section, double X, quint8& Flags);
TXlsxPicture BuildFormatPicture(const QString& Section, const QString& ValueText, double X);
// ValueText is what the text rendering shows for "@" and General.
// DateBase is added to the value of a date: 1462 days in a workbook that
// counts its dates from 1904; elapsed times are not moved.
QString FormatNumberValue(const QString& Code, double X, const QString& ValueText,
                          const TFormatSettings& Settings = FormatSettings(), int DateBase = 0);
// Value in the General picture, "0." and Decimals "#": a value that picture
// would show as zero is written with an exponent ("1E-07"), as spreadsheets
// show it.
QString SheetGeneralText(double Value, int Decimals);
QString FormatTextValue(const QString& Code, const QString& Text);
