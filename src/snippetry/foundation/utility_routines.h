#pragma once
// Free routines shared by option classes, dialogs, wizard pages and mail
// rendering: file-size and rectangle texts, HTML escaping, HSL colours,
// rectangle helpers, a case-insensitive search, the application's main form
// and lenient number parsing.

#include "platform/core/errors.h"
#include "platform/core/graphics_types.h"
#include "snippetry/foundation/string_routines.h"

#include <QByteArray>
#include <QString>

class QWidget;

// A value outside the range its target can hold.
DECLARE_EXCEPTION(ERangeError, Exception)

// FileName unchanged when it has an extension, else FileName + "." + Ext.
QString AppendDefaultExt(const QString& FileName, const QString& Ext);
// Enables or disables Control and, recursively, every child widget that is
// not a window of its own.
void SetControlsEnabled(QWidget* Control, bool Enabled);
void SwapInt(int& A, int& B);

// Rectangle of a Width x Height picture centred in a BoxWidth x BoxHeight
// box. A picture larger than the box (or any picture with bStretch) is
// scaled proportionally to fit inside the box, or with bCover to cover it.
// An empty box gives an empty rectangle at the box's centre.
void FitRectCentered(bool bCover, bool bStretch, TRect& Rect, qint64 Height, qint64 Width, qint64 BoxHeight,
                     qint64 BoxWidth);
// Value * Multiplier div Divisor without intermediate overflow (truncated
// toward zero, saturated to the 64-bit range); 0 when Divisor is 0.
qint64 MulDivInt64(qint64 Divisor, qint64 Multiplier, qint64 Value);

// Fields of S split at the characters of Delimiters; neighbouring delimiters
// give empty fields. FieldCount is the delimiter count + 1, 0 for an empty S.
int FieldCount(const QString& S, const TSysCharSet& Delimiters);
// Field N (0-based); empty beyond the last.
QString ExtractField(const QString& S, int N, const TSysCharSet& Delimiters);

// HSL values lie in 0..1; a hue of -1 means grey. HSLToColor raises
// ERangeError for a channel outside 0..255.
TColor HSLToColor(double L, double S, double H);
void ColorToHSL(TColor Color, double& H, double& S, double& L);
// Color with its HSL lightness multiplied by Factor (kept within 0..1).
TColor AdjustColorLightness(TColor Color, double Factor);

// Size with the locale's separators: below 1 KiB (1 MiB without Fine) the
// plain number, else two decimals with " KB", " MB" or " GB".
QString FormatFileSize(bool Fine, qint64 Size);

// "[left,top,right,bottom]".
QString RectToBracketStr(const TRect& Rect);
// Reads "left,top,right,bottom", optionally enclosed in (), [] or {}; missing
// or bad fields keep Default's coordinates.
void StrToRectDef(const QString& S, const TRect& Default, TRect& Rect);
void StrToRect(const QString& S, TRect& Rect);

// Decodes &amp; &lt; &gt; &quot; &nbsp; and &#N; / &#xN; references; other
// entities are kept as written.
QString DecodeHTMLEntities(const QString& S);
// The text outside "<" ... ">", entities decoded.
QString StripHTMLTags(const QString& S);
// The text inside leading and closing Quote with doubled quotes reduced to
// one; S unchanged when it does not begin with Quote.
QString UnquoteStr(const QString& S, QChar Quote);
// Bit 0 of Options: keep " & < > as they are.
constexpr int ehoKeepMarkup = 1;
// Markup escaping: letters, digits, space, "/", ";" and "=" stay; " & < >
// become entities; character 1 is dropped; every other character becomes &#N;.
QString EscapeHTML(const QString& S, int Options = 0);
// The UTF-8 bytes of S up to the first zero byte.
QByteArray ToUTF8AnsiString(const QString& S);

// The application-window flag of a window (a taskbar button of its own).
// Changing it hides the window first; a minimised window is shown minimised
// again, a visible one only with Reshow.
void SetAppWindowExStyle(QWidget* Wnd, bool Flag, bool Reshow);
bool HasAppWindowExStyle(const QWidget* Wnd);
// Makes Form the application's main form (the parent of later dialogs)
// unless one is set already and Force is false.
void SetApplicationMainForm(QWidget* Form, bool Force);
// The main form, or nullptr (also once that form has been destroyed).
QWidget* ApplicationMainForm();

// 1-based position of Sub in S at or after Offset, without regard to letter
// case; 0 when absent, when S is empty or Offset < 1; Offset for an empty Sub.
int PosText(const QString& Sub, const QString& S, int Offset = 1);

inline int RectHeight(const TRect& R)
{
    return R.Bottom - R.Top;
}
inline int RectWidth(const TRect& R)
{
    return R.Right - R.Left;
}
void OffsetRectBy(TRect& R, int dx, int dy);
void InflateRectBy(TRect& R, int d);

// The system's default ANSI code page number as text.
QString GetDefaultAnsiCodePage();

// "1,5 MB", "10k", "2 GB" ... as a byte count; 0 for garbage.
qint64 StrToFileSize(const QString& S);
// "640x480" (lower-case x) or "300" for both sides; bad parts keep Default's.
void StrToSize(const QString& S, const TSize& Default, TSize& Size);
// True for "1" and "true" in any letter case.
bool StrToBoolean(const QString& S);
// The integer of S without the locale's thousands separators; 0 when bad.
int StrToIntLoose(const QString& S);
// The value of a hexadecimal digit of either case; -1 for any other character.
int HexDigitValue(QChar Ch);
