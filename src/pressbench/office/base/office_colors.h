#pragma once
// Colour and border routines the spreadsheet, presentation and package
// readers share: the default palette of binary workbooks, tint, shade and
// saturation changes worked in the HLS model on the 240 scale, spreadsheet
// border styles as CSS, checks that keep document values safe inside CSS,
// and the fixed colours of the Windows system colour names.

#include "pressbench/dom/ht_geometry.h"  // PackRGB

#include <QString>
#include <QtGlobal>

// ARGB of a palette index; 0 (no colour) from index 64 on.
quint32 IndexedColor(int Index);
// "#rrggbb" of IndexedColor, empty where it gives 0.
QString IndexedColorCss(int Index);

struct THls240
{
    int H = 0;  // 0..239
    int S = 0;  // 0..240
    int L = 0;  // 0..240
};
THls240 RgbToHls240(quint32 Color);
// Fractions L / 240, S / 240, H / 239; alpha 0 in the result.
quint32 HlsToRgb240(double L, double S, double H);

// The spreadsheet tint (-1..1) of an ARGB colour; alpha 255.
quint32 ApplyTint(quint32 Color, double Tint);
// Colour texts in, colour texts out; the input's alpha is kept.
QString ApplyColorTint(const QString& Color, double Tint);
QString ApplyColorTintHls(const QString& Color, double Factor);
QString ApplyColorShade(const QString& Color, double Factor);
QString ApplySatMod(const QString& Color, double Factor);

// CSS style and width of a binary spreadsheet border code; false when the
// code has none.
bool BiffBorderStyle(int Code, QString& Style, QString& Width);
// Style + " " + width, or empty.
QString BiffBorderStyleCss(int Code);
// The CSS value of one spreadsheet border from its style name, width text
// and colour text.
QString XlsxBorderToCss(const QString& StyleName, const QString& WidthText, const QString& ColorText);

// Letters, digits, "%", "-" and "." only (empty is safe).
bool IsSafeCssValue(const QString& Text);
// Text when it is "#" and hexadecimal digits or letters only, empty when
// empty, else Default.
QString SanitizeCssColor(const QString& Text, const QString& Default);

QString StripPathToLastSlash(const QString& Path);

// "#" + the fixed value of a Windows system colour name (any case); else
// "#" + LastColor when given, else Name itself.
QString SystemColorToHex(const QString& Name, const QString& LastColor);
