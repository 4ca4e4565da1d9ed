#include "snippetry/foundation/utility_routines.h"

#include "platform/core/code_page.h"
#include "platform/core/date_time.h"
#include "platform/widgets/qt_colors.h"

#include <QList>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QStringView>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Windows system-colour indices (COLOR_SCROLLBAR = 0 ... COLOR_MENUBAR = 30)
// answered from the application palette.
QColor SystemColor(int Index)
{
    const QPalette Pal;
    switch (Index) {
    case 2:
    case 13:
    case 27:
    case 29:  // active caption, highlight, gradient, menu highlight
        return Pal.color(QPalette::Active, QPalette::Highlight);
    case 3:
    case 28:  // inactive caption
        return Pal.color(QPalette::Inactive, QPalette::Highlight);
    case 1:
    case 4:
    case 10:
    case 11:
    case 30:  // desktop, menu, borders, menu bar
        return Pal.color(QPalette::Window);
    case 5: return Pal.color(QPalette::Base);
    case 6:
    case 21:  // window frame, 3-D dark shadow
        return Pal.color(QPalette::Shadow);
    case 7:
    case 19:  // menu text, inactive caption text
        return Pal.color(QPalette::WindowText);
    case 8: return Pal.color(QPalette::Text);
    case 9:
    case 14:  // caption text, highlight text
        return Pal.color(QPalette::Active, QPalette::HighlightedText);
    case 12:
    case 16:  // application workspace, button shadow
        return Pal.color(QPalette::Dark);
    case 17: return Pal.color(QPalette::Disabled, QPalette::Text);
    case 18: return Pal.color(QPalette::ButtonText);
    case 20: return Pal.color(QPalette::Light);
    case 22: return Pal.color(QPalette::Midlight);
    case 23: return Pal.color(QPalette::ToolTipText);
    case 24: return Pal.color(QPalette::ToolTipBase);
    case 26: return Pal.color(QPalette::Link);
    default:  // scroll bar, button face and unknown indices
        return Pal.color(QPalette::Button);
    }
}

// Negative values name system colours by their low byte.
TColor ColorToRGB(TColor Color)
{
    if (Color >= 0)
        return Color;
    const QColor C = SystemColor(Color & 0xFF);
    return ToTColor(C);
}

bool IsAsciiDigit(QChar Ch)
{
    return Ch.unicode() >= u'0' && Ch.unicode() <= u'9';
}

// Unsigned digits in Base, the whole text; false when empty, not digits or
// above Limit.
bool TryParseDigits(QStringView S, int Base, qint64 Limit, qint64& Value)
{
    if (S.isEmpty())
        return false;
    Value = 0;
    for (QChar Ch : S) {
        const int Digit = HexDigitValue(Ch);
        if (Digit < 0 || Digit >= Base)
            return false;
        Value = Value * Base + Digit;
        if (Value > Limit)
            return false;
    }
    return true;
}

// Integer text as the classic run-time library reads it: optional sign, then
// decimal digits or "$"/"0x" hexadecimal; surrounding blanks allowed.
bool TryStrToInt(const QString& Text, int& Value)
{
    QStringView S = QStringView(Text).trimmed();
    bool Negative = false;
    if (!S.isEmpty() && (S.front() == u'-' || S.front() == u'+')) {
        Negative = S.front() == u'-';
        S = S.mid(1);
    }
    int Base = 10;
    if (S.startsWith(u'$')) {
        Base = 16;
        S = S.mid(1);
    } else if (S.startsWith(u"0x", Qt::CaseInsensitive)) {
        Base = 16;
        S = S.mid(2);
    }
    const qint64 Limit = qint64(std::numeric_limits<int>::max()) + (Negative ? 1 : 0);
    qint64 Magnitude = 0;
    if (!TryParseDigits(S, Base, Limit, Magnitude))
        return false;
    Value = int(Negative ? -Magnitude : Magnitude);
    return true;
}

// Digits of Number grouped by threes with the locale's thousands separator,
// the fraction (if any) after the locale's decimal separator: the ",0" and
// ",0.00" number formats.
QString FormatWithSeparators(const QString& Number)
{
    const TFormatSettings& Settings = FormatSettings();
    QString Digits = Number;
    QString Sign;
    if (Digits.startsWith(u'-')) {
        Sign = QStringLiteral("-");
        Digits.remove(0, 1);
    }
    const qsizetype Dot = Digits.indexOf(u'.');
    QString IntPart = Dot < 0 ? Digits : Digits.left(Dot);
    if (!Settings.ThousandSeparator.isNull())
        for (qsizetype I = IntPart.size() - 3; I > 0; I -= 3)
            IntPart.insert(I, Settings.ThousandSeparator);
    QString Result = Sign + IntPart;
    if (Dot >= 0)
        Result += Settings.DecimalSeparator + Digits.mid(Dot + 1);
    return Result;
}

QList<QStringView> SplitFields(QStringView S, const TSysCharSet& Delimiters)
{
    QList<QStringView> Fields;
    if (S.isEmpty())
        return Fields;
    qsizetype Start = 0;
    for (qsizetype I = 0; I < S.size(); ++I)
        if (Delimiters.Contains(S[I])) {
            Fields.append(S.mid(Start, I - Start));
            Start = I + 1;
        }
    Fields.append(S.mid(Start));
    return Fields;
}

void AppendCodePoint(QString& Result, char32_t Code)
{
    if (Code >= 0x10000) {
        Result += QChar(char16_t(((Code - 0x10000) >> 10) + 0xD800));
        Result += QChar(char16_t((Code & 0x3FF) + 0xDC00));
    } else {
        Result += QChar(char16_t(Code));
    }
}

// "&#N;" or "&#xN;" at the start of S: the code point and the length taken.
bool TryReadCharReference(QStringView S, char32_t& Code, qsizetype& Length)
{
    if (!S.startsWith(u"&#"))
        return false;
    qsizetype Start = 2;
    int Base = 10;
    if (Start < S.size() && (S[Start] == u'x' || S[Start] == u'X')) {
        Base = 16;
        ++Start;
    }
    const qsizetype Semicolon = S.indexOf(u';', Start);
    qint64 Value = 0;
    if (Semicolon < 0 || !TryParseDigits(S.mid(Start, Semicolon - Start), Base, 0x10FFFF, Value))
        return false;
    Code = char32_t(Value);
    Length = Semicolon + 1;
    return true;
}

int ChannelToByte(double Value)
{
    const double Scaled = std::trunc(Value * 255 + 0.5);
    if (!(Scaled >= 0 && Scaled <= 255))
        throw ERangeError(QStringLiteral("Range check error"));
    return int(Scaled);
}

const char* const kAppWindowProperty = "appWindowExStyle";

QPointer<QWidget>& MainFormSlot()
{
    static QPointer<QWidget> MainForm;
    return MainForm;
}

// Upper-case form of every UTF-16 code unit, built on first use.
const char16_t* UpperCaseTable()
{
    static const std::unique_ptr<char16_t[]> Table = [] {
        auto T = std::make_unique<char16_t[]>(0x10000);
        for (char32_t U = 0; U < 0x10000; ++U)
            T[U] = QChar(char16_t(U)).toUpper().unicode();
        return T;
    }();
    return Table.get();
}

}  // namespace

int HexDigitValue(QChar Ch)
{
    const char16_t C = Ch.unicode();
    if (C >= u'0' && C <= u'9')
        return C - u'0';
    if (C >= u'a' && C <= u'f')
        return C - u'a' + 10;
    if (C >= u'A' && C <= u'F')
        return C - u'A' + 10;
    return -1;
}

QString AppendDefaultExt(const QString& FileName, const QString& Ext)
{
    // An extension is a "." in the last path element, even a trailing one.
    if (FileName.lastIndexOf(u'.') > FileName.lastIndexOf(u'/'))
        return FileName;
    return FileName + u'.' + Ext;
}

void SetControlsEnabled(QWidget* Control, bool Enabled)
{
    if (!Control)
        return;
    Control->setEnabled(Enabled);
    for (QWidget* Child : Control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!Child->isWindow())
            SetControlsEnabled(Child, Enabled);
}

void SwapInt(int& A, int& B)
{
    std::swap(A, B);
}

void FitRectCentered(bool bCover, bool bStretch, TRect& Rect, qint64 Height, qint64 Width, qint64 BoxHeight,
                     qint64 BoxWidth)
{
    if (BoxHeight <= 0 || BoxWidth <= 0) {
        // Nothing fits an empty box: an empty rectangle where its centre is.
        const int Top = int(std::max<qint64>(BoxHeight, 0) / 2);
        const int Left = int(std::max<qint64>(BoxWidth, 0) / 2);
        Rect = TRect{Left, Top, Left, Top};
        return;
    }
    qint64 W = Width;
    qint64 H = Height;
    if (W > BoxWidth || H > BoxHeight || bStretch) {
        // H / BoxHeight < W / BoxWidth, without division.
        const bool RelativelyWider = __int128(H) * BoxWidth < __int128(W) * BoxHeight;
        if (RelativelyWider != bCover) {
            H = MulDivInt64(W, BoxWidth, H);
            W = BoxWidth;
        } else {
            W = MulDivInt64(H, BoxHeight, W);
            H = BoxHeight;
        }
        if (W < 2)
            W = 1;
        if (H < 2)
            H = 1;
    }
    const qint64 Top = BoxHeight / 2 - H / 2;
    const qint64 Left = BoxWidth / 2 - W / 2;
    Rect = TRect{int(Left), int(Top), int(Left + W), int(Top + H)};
}

qint64 MulDivInt64(qint64 Divisor, qint64 Multiplier, qint64 Value)
{
    if (Divisor == 0)
        return 0;
    const __int128 Result = __int128(Value) * Multiplier / Divisor;
    if (Result > std::numeric_limits<qint64>::max())
        return std::numeric_limits<qint64>::max();
    if (Result < std::numeric_limits<qint64>::min())
        return std::numeric_limits<qint64>::min();
    return qint64(Result);
}

int FieldCount(const QString& S, const TSysCharSet& Delimiters)
{
    return int(SplitFields(S, Delimiters).size());
}

QString ExtractField(const QString& S, int N, const TSysCharSet& Delimiters)
{
    const QList<QStringView> Fields = SplitFields(S, Delimiters);
    return N >= 0 && N < Fields.size() ? Fields[N].toString() : QString();
}

TColor HSLToColor(double L, double S, double H)
{
    if (S == 0 || H == -1) {
        const int Grey = ChannelToByte(L);
        return RGBToColor(Grey, Grey, Grey);
    }
    const double M2 = L <= 0.5 ? L * (1 + S) : L + S - L * S;
    const double M1 = 2 * L - M2;
    const double H6 = H * 6;
    const int Sector = int(std::floor(H6));
    const double F = H6 - Sector;
    const double Rising = M1 + (M2 - M1) * F;
    const double Falling = M2 - (M2 - M1) * F;
    double R = 0, G = 0, B = 0;
    switch (((Sector % 6) + 6) % 6) {
    case 0:
        R = M2;
        G = Rising;
        B = M1;
        break;
    case 1:
        R = Falling;
        G = M2;
        B = M1;
        break;
    case 2:
        R = M1;
        G = M2;
        B = Rising;
        break;
    case 3:
        R = M1;
        G = Falling;
        B = M2;
        break;
    case 4:
        R = Rising;
        G = M1;
        B = M2;
        break;
    default:
        R = M2;
        G = M1;
        B = Falling;
        break;
    }
    return RGBToColor(ChannelToByte(R), ChannelToByte(G), ChannelToByte(B));
}

void ColorToHSL(TColor Color, double& H, double& S, double& L)
{
    const TColor RGB = ColorToRGB(Color);
    const double R = GetRValue(RGB) / 255.0;
    const double G = GetGValue(RGB) / 255.0;
    const double B = GetBValue(RGB) / 255.0;
    const double Max = std::max({R, G, B});
    const double Min = std::min({R, G, B});
    L = (Max + Min) / 2;
    if (Max == Min) {
        H = -1;
        S = 0;
        return;
    }
    const double Delta = Max - Min;
    S = L <= 0.5 ? Delta / (Max + Min) : Delta / (2 - Max - Min);
    if (R == Max)
        H = (G - B) / Delta;
    else if (G == Max)
        H = 2 + (B - R) / Delta;
    else
        H = 4 + (R - G) / Delta;
    H /= 6;
    if (H < 0)
        H += 1;
}

TColor AdjustColorLightness(TColor Color, double Factor)
{
    double H = 0, S = 0, L = 0;
    ColorToHSL(Color, H, S, L);
    return HSLToColor(std::clamp(L * Factor, 0.0, 1.0), S, H);
}

QString FormatFileSize(bool Fine, qint64 Size)
{
    const qint64 Step = Fine ? 1 : 1024;
    if (Size < 1024 * Step)
        return FormatWithSeparators(QString::number(Size));
    const auto Scaled = [Size](double Unit, const char* Suffix) {
        return FormatWithSeparators(QString::number(double(Size) / Unit, 'f', 2)) + QLatin1String(Suffix);
    };
    if (Size < 1048576 * Step)
        return Scaled(1024.0, " KB");
    if (Size < 1073741824 * Step)
        return Scaled(1048576.0, " MB");
    return Scaled(1073741824.0, " GB");
}

QString RectToBracketStr(const TRect& Rect)
{
    return QStringLiteral("[%1,%2,%3,%4]").arg(Rect.Left).arg(Rect.Top).arg(Rect.Right).arg(Rect.Bottom);
}

void StrToRectDef(const QString& S, const TRect& Default, TRect& Rect)
{
    Rect = Default;
    QStringView Text(S);
    if (Text.size() >= 2 && QStringView(u"([{").contains(Text.front()) && QStringView(u")]}").contains(Text.back()))
        Text = Text.mid(1, Text.size() - 2);
    int* const Fields[] = {&Rect.Left, &Rect.Top, &Rect.Right, &Rect.Bottom};
    qsizetype Start = 0;
    for (int I = 0; I < 4; ++I) {
        // The last field is the rest; the others need their closing comma.
        qsizetype End = Text.size();
        if (I < 3) {
            End = Text.indexOf(u',', Start);
            if (End < 0)
                return;
        }
        int Value = 0;
        if (TryStrToInt(Text.mid(Start, End - Start).trimmed().left(10).toString(), Value))
            *Fields[I] = Value;
        Start = End + 1;
    }
}

void StrToRect(const QString& S, TRect& Rect)
{
    StrToRectDef(S, TRect{}, Rect);
}

QString DecodeHTMLEntities(const QString& S)
{
    static const struct
    {
        QStringView Name;
        QChar Ch;
    } Named[] = {
        {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}, {u"&nbsp;", u' '},
    };
    QString Result;
    Result.reserve(S.size());
    qsizetype I = 0;
    while (I < S.size()) {
        if (S[I] != u'&') {
            Result += S[I++];
            continue;
        }
        const QStringView Rest = QStringView(S).mid(I);
        const auto Hit =
            std::find_if(std::begin(Named), std::end(Named), [Rest](const auto& E) { return Rest.startsWith(E.Name); });
        char32_t Code = 0;
        qsizetype Length = 0;
        if (Hit != std::end(Named)) {
            Result += Hit->Ch;
            I += Hit->Name.size();
        } else if (TryReadCharReference(Rest, Code, Length)) {
            AppendCodePoint(Result, Code);
            I += Length;
        } else {
            Result += S[I++];
        }
    }
    return Result;
}

QString StripHTMLTags(const QString& S)
{
    const QList<QStringView> Fields = SplitFields(S, TSysCharSet{'<', '>'});
    QString Result;
    for (qsizetype I = 0; I < Fields.size(); I += 2)
        Result += DecodeHTMLEntities(Fields[I].toString());
    return Result;
}

QString UnquoteStr(const QString& S, QChar Quote)
{
    if (S.isEmpty() || S.front() != Quote)
        return S;
    QString Result;
    for (qsizetype I = 1; I < S.size(); ++I) {
        if (S[I] == Quote) {
            if (I + 1 >= S.size() || S[I + 1] != Quote)
                break;
            ++I;  // a doubled quote stands for one
        }
        Result += S[I];
    }
    return Result;
}

QString EscapeHTML(const QString& S, int Options)
{
    const bool KeepMarkup = (Options & ehoKeepMarkup) != 0;
    QString Result;
    Result.reserve(S.size());
    for (qsizetype I = 0; I < S.size(); ++I) {
        const char16_t C = S[I].unicode();
        if (C > 255) {
            // A surrogate pair is one character: one reference for the code point.
            char32_t Code = C;
            if (QChar::isHighSurrogate(C) && I + 1 < S.size() && S[I + 1].isLowSurrogate())
                Code = QChar::surrogateToUcs4(C, S[++I].unicode());
            Result += QStringLiteral("&#%1;").arg(uint(Code));
            continue;
        }
        if (C == 1)
            continue;
        if (C == u' ' || C == u'/' || C == u';' || C == u'=' || (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'Z')
            || (C >= u'a' && C <= u'z')) {
            Result += QChar(C);
            continue;
        }
        const char* Entity = nullptr;
        switch (C) {
        case u'"': Entity = "&quot;"; break;
        case u'&': Entity = "&amp;"; break;
        case u'<': Entity = "&lt;"; break;
        case u'>': Entity = "&gt;"; break;
        default: break;
        }
        if (Entity)
            Result += KeepMarkup ? QString(QChar(C)) : QLatin1String(Entity);
        else
            Result += QStringLiteral("&#%1;").arg(uint(C));
    }
    return Result;
}

QByteArray ToUTF8AnsiString(const QString& S)
{
    QByteArray Bytes = S.toUtf8();
    const qsizetype Zero = Bytes.indexOf('\0');
    if (Zero >= 0)
        Bytes.truncate(Zero);
    return Bytes;
}

void SetAppWindowExStyle(QWidget* Wnd, bool Flag, bool Reshow)
{
    if (!Wnd || HasAppWindowExStyle(Wnd) == Flag)
        return;
    const bool Minimised = Wnd->isMinimized();
    const bool Visible = Wnd->isVisible();
    if (Minimised || Visible)
        Wnd->hide();
    Wnd->setProperty(kAppWindowProperty, Flag);
    if (Minimised)
        Wnd->showMinimized();
    if (Reshow && Visible)
        Wnd->show();
}

bool HasAppWindowExStyle(const QWidget* Wnd)
{
    return Wnd && Wnd->property(kAppWindowProperty).toBool();
}

void SetApplicationMainForm(QWidget* Form, bool Force)
{
    QPointer<QWidget>& MainForm = MainFormSlot();
    if (!Force && MainForm)
        return;
    MainForm = Form;
}

QWidget* ApplicationMainForm()
{
    return MainFormSlot().data();
}

int PosText(const QString& Sub, const QString& S, int Offset)
{
    if (S.isEmpty() || Offset < 1)
        return 0;
    if (Sub.isEmpty())
        return Offset;
    const char16_t* Upper = UpperCaseTable();
    const auto Same = [Upper](QChar A, QChar B) { return Upper[A.unicode()] == Upper[B.unicode()]; };
    for (qsizetype Pos = Offset - 1; Pos + Sub.size() <= S.size(); ++Pos) {
        qsizetype K = 0;
        while (K < Sub.size() && Same(S[Pos + K], Sub[K]))
            ++K;
        if (K == Sub.size())
            return int(Pos + 1);
    }
    return 0;
}

void OffsetRectBy(TRect& R, int dx, int dy)
{
    R.Left += dx;
    R.Right += dx;
    R.Top += dy;
    R.Bottom += dy;
}

void InflateRectBy(TRect& R, int d)
{
    R.Left -= d;
    R.Top -= d;
    R.Right += d;
    R.Bottom += d;
}

QString GetDefaultAnsiCodePage()
{
    static const QString CodePage = [] {
        const unsigned Page = SystemAnsiCodePage();
        return Page ? QString::number(Page) : QString();
    }();
    return CodePage;
}

qint64 StrToFileSize(const QString& S)
{
    const TFormatSettings& Settings = FormatSettings();
    const auto IsDecimalSeparator = [&Settings](QChar Ch) {
        return Ch == u'.' || Ch == Settings.DecimalSeparator || (Ch == u',' && Settings.ThousandSeparator != u',');
    };
    QString Number;
    bool SeparatorSeen = false;
    qint64 Multiplier = 1;
    for (QChar Ch : S) {
        if (IsAsciiDigit(Ch)) {
            Number += Ch;
        } else if (IsDecimalSeparator(Ch)) {
            if (!SeparatorSeen)
                Number += u'.';
            SeparatorSeen = true;
        } else {
            const char16_t Unit = Ch.unicode() & ~0x20;  // ASCII upper case
            if (Ch.unicode() < 128 && (Unit == u'B' || Unit == u'K' || Unit == u'M' || Unit == u'G')) {
                Multiplier = Unit == u'K' ? 1024 : Unit == u'M' ? 1048576 : Unit == u'G' ? 1073741824 : 1;
                break;
            }
        }
    }
    bool Ok = false;
    const double Value = QLocale::c().toDouble(Number, &Ok) * double(Multiplier);
    if (!Ok)
        return 0;
    if (Value >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    return qint64(Value);
}

void StrToSize(const QString& S, const TSize& Default, TSize& Size)
{
    Size = Default;
    const qsizetype X = S.indexOf(u'x');
    if (X >= 0) {
        TryStrToInt(S.left(X).trimmed(), Size.cx);
        TryStrToInt(S.mid(X + 1).trimmed(), Size.cy);
        return;
    }
    int Value = Default.cy;
    TryStrToInt(S.trimmed(), Value);
    Size = TSize{Value, Value};
}

bool StrToBoolean(const QString& S)
{
    return S == u"1" || S.compare(u"true", Qt::CaseInsensitive) == 0;
}

int StrToIntLoose(const QString& S)
{
    QString Text = S;
    const QChar Separator = FormatSettings().ThousandSeparator;
    if (!Separator.isNull())
        Text.remove(Separator);
    int Value = 0;
    return TryStrToInt(Text, Value) ? Value : 0;
}
