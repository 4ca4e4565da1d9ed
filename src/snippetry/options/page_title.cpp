/*
 * Produces the header and footer of converted pages, from their option texts to the painted line.
 * TPageTitle owns both comments and the one TPageNumeration they share. For each page NextPage has
 * to advance the counter before Caption expands the macros, because the page number is read from
 * that counter. PaintTo draws a text it is given and does not expand macros itself. Caption also
 * keeps its last result, which Log reports later.
 */
#include "snippetry/options/page_title.h"

#include "platform/core/date_time.h"
#include "platform/widgets/qt_colors.h"
#include "snippetry/foundation/string_routines.h"
#include "snippetry/foundation/template.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/options/color_names.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/paper_properties.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <charconv>
#include <cmath>
#include <optional>

namespace {

// Shortest text that reads back to Value, decimal point.
QString FloatToText(float Value)
{
    // std::to_chars ignores the locale and picks the fewest digits that read back; no float needs
    // 32 characters in that form.
    char Buffer[32];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
    return QString::fromLatin1(Buffer, Result.ptr - Buffer);
}

std::optional<float> TextToFloat(const QString& Text)
{
    bool Ok = false;
    const float Value = Text.trimmed().toFloat(&Ok);
    // toFloat accepts words such as "inf" and "nan", so the finite test is needed to keep them out
    // of sizes and margins.
    if (!Ok || !std::isfinite(Value))
        return std::nullopt;
    return Value;
}

void ReadFloat(const QString& Text, float& Target)
{
    if (const auto Value = TextToFloat(Text))
        Target = *Value;
}

// Two numbers separated by ",", ";" or "x"; a part that is no number keeps
// its value.
void ReadPair(const QString& Text, TFloatPair& Pair)
{
    auto Kept = [](QChar C) { return (C >= u'0' && C <= u'9') || C == u',' || C == u';' || C == u'x'; };
    qsizetype First = 0;
    qsizetype Last = Text.size();
    // Cuts wrapping such as brackets or a unit from both ends only: "[10x20mm]" leaves "10x20".
    // What stands between the numbers is not touched.
    while (First < Last && !Kept(Text[First]))
        ++First;
    while (Last > First && !Kept(Text[Last - 1]))
        --Last;
    const QString Body = Text.mid(First, Last - First);
    const TSysCharSet Delimiters{',', ';', 'x'};
    ReadFloat(ExtractWord(Body, 1, Delimiters), Pair.X);
    ReadFloat(ExtractWord(Body, 2, Delimiters), Pair.Y);
}

// Rounds half away from zero, as the classic integer multiply-divide does.
int MulDiv(int Number, int Numerator, int Denominator)
{
    if (Denominator == 0)
        return -1;
    // The product is formed in 64 bits, so two large ints do not overflow before the division.
    // MulDiv(5, 1, 2) gives 3, and MulDiv(-5, 1, 2) gives -3.
    return int(std::lround(double(qint64(Number) * Numerator) / Denominator));
}

bool IsName(const TMacro& Macro, std::initializer_list<const char*> Names)
{
    for (const char* Name : Names)
        if (TextEquals(Macro.Name, QLatin1String(Name)))
            return true;
    return false;
}

// Suggested texts that MacroList offers. The parts in brackets are macros for MacroValue, so a
// name changed there has to change here as well.
const char* const MacroSuggestions[] = {
    "[Page Counter]",
    "[Page Counter] of [Total Pages]",
    "[Current Date]",
    "[File Name] ",
    "[File Path]",
    "[File Caption]",
    "Back to [Contents]",
    "confidential",
    "highly confidential",
    "for attorneys eyes only",
    "commercially sensitive",
    "other________________",
};

}  // namespace

// ------------------------------------------------------------ font

TFontProperties::TFontProperties(TCommentProperties* AOwner) : FOwner(AOwner)
{}

void TFontProperties::SetName(const QString& Value)
{
    // Compared before the assignment: FIsSetup records that a value has really been changed, and
    // setting the same value again leaves it alone. The size and colour setters follow the same
    // rule.
    if (Value != FName)
        FIsSetup = true;
    FName = Value;
}

void TFontProperties::SetSize(int Value)
{
    if (Value != FSize)
        FIsSetup = true;
    FSize = Value;
}

void TFontProperties::SetColor(TColor Value)
{
    if (Value != FColor)
        FIsSetup = true;
    FColor = Value;
}

QString TFontProperties::FontCmd() const
{
    // Gives, for example, "[Arial,12,...]" with the colour name last. The style is not part of
    // this form, so it does not survive a round trip through SetFontCmd.
    return u'[' + FName + u',' + QString::number(FSize) + u',' + ColorToColorName(FColor) + u']';
}

void TFontProperties::SetFontCmd(const QString& Value)
{
    QString Text = Value;
    if (Text.startsWith(u'[')) {
        Text.remove(0, 1);
        if (Text.endsWith(u']'))
            Text.chop(1);
    }
    const TSysCharSet Comma{','};
    // The name is always replaced, while a size that is no integer and an empty colour keep the
    // present values. "[Arial,x]" therefore changes the name only.
    SetName(ExtractField(Text, 0, Comma).trimmed());
    bool Ok = false;
    const int NewSize = ExtractField(Text, 1, Comma).trimmed().toInt(&Ok);
    if (Ok)
        SetSize(NewSize);
    const QString ColorText = ExtractField(Text, 2, Comma).trimmed();
    if (!ColorText.isEmpty())
        SetColor(ColorNameToColor(ColorText));
}

bool TFontProperties::IsCmdKeyVisible(const QString&)
{
    // IsComment is also true for a picture alone, so the text is tested separately: without text
    // there is nothing to set in this font.
    return FOwner->IsComment() && !FOwner->Text().isEmpty();
}

void TFontProperties::Assign(const TFontProperties& Source)
{
    // Goes through the setters, so this object's FIsSetup tells whether the copy changed something
    // here; the source's flag is not taken over.
    SetName(Source.FName);
    SetSize(Source.FSize);
    SetStyle(Source.FStyle);
    SetColor(Source.FColor);
}

void TFontProperties::Assign(const QFont& Source, TColor SourceColor)
{
    SetName(Source.family());
    // QFont reports -1 for the unit it was not set in. A font given in pixels is converted: 16
    // pixels on a 96 dpi screen are 12 points.
    if (Source.pointSize() > 0)
        SetSize(Source.pointSize());
    else if (Source.pixelSize() > 0)
        SetSize(MulDiv(Source.pixelSize(), 72, ScreenPixelsPerInch()));
    TFontStyles Styles;
    Styles.setFlag(fsBold, Source.bold());
    Styles.setFlag(fsItalic, Source.italic());
    Styles.setFlag(fsUnderline, Source.underline());
    Styles.setFlag(fsStrikeOut, Source.strikeOut());
    SetStyle(Styles);
    SetColor(SourceColor);
}

void TFontProperties::AssignTo(QFont& Target) const
{
    Target.setFamily(FName);
    // Qt does not accept a point size of zero or less, so the target then keeps its own size.
    if (FSize > 0)
        Target.setPointSize(FSize);
    Target.setBold(FStyle.testFlag(fsBold));
    Target.setItalic(FStyle.testFlag(fsItalic));
    Target.setUnderline(FStyle.testFlag(fsUnderline));
    Target.setStrikeOut(FStyle.testFlag(fsStrikeOut));
}

// ------------------------------------------------------------ picture

TCommentImage::TCommentImage(TCommentProperties* AOwner) : FOwner(AOwner)
{}

QString TCommentImage::SizeStr() const
{
    return FormatHundredths(Size.X) + u',' + FormatHundredths(Size.Y);
}

void TCommentImage::SetSizeStr(const QString& Value)
{
    ReadPair(Value, Size);
}

QString TCommentImage::MarginsStr() const
{
    return FormatHundredths(Margins.X) + u',' + FormatHundredths(Margins.Y);
}

void TCommentImage::SetMarginsStr(const QString& Value)
{
    ReadPair(Value, Margins);
}

bool TCommentImage::IsImage() const
{
    // Looks at the disk on each call, so the answer changes when the file appears or goes away
    // between two calls.
    return FEnabled && !FFileName.isEmpty() && QFileInfo::exists(FFileName);
}

bool TCommentImage::IsCmdKeyVisible(const QString&)
{
    return FOwner->IsComment() && IsImage();
}

// ------------------------------------------------------------ comment

TCommentProperties::TCommentProperties(TPageTitle* AOwner)
    : FOwner(AOwner), FFont(std::make_unique<TFontProperties>(this)), FImage(std::make_unique<TCommentImage>(this))
{
    Margins = {0.2f, 0.2f};
}

TCommentProperties::~TCommentProperties() = default;

void TCommentProperties::SetText(const QString& Value)
{
    FText = Value;
    // Giving a text shows the comment, unless visibility has been set explicitly before.
    if (!FVisibleOff)
        FVisible = true;
}

void TCommentProperties::SetVisibleOFF(bool Value)
{
    FVisible = !Value;
    // Set for false as well as true: from now on SetText leaves FVisible alone, so the result is
    // the same whichever of the two options is read first.
    FVisibleOff = true;
}

QString TCommentProperties::MarginsStr() const
{
    return FloatToText(Margins.X) + u'x' + FloatToText(Margins.Y);
}

void TCommentProperties::SetMarginsStr(const QString& Value)
{
    const qsizetype X = Value.indexOf(u'x');
    // A single number is the vertical margin: "0.5" sets Y and keeps X. With an "x" each side is
    // read by itself, so "1x" sets X and keeps Y.
    if (X < 0) {
        ReadFloat(Value, Margins.Y);
        return;
    }
    ReadFloat(Value.left(X), Margins.X);
    ReadFloat(Value.mid(X + 1), Margins.Y);
}

TPageNumeration* TCommentProperties::Numeration() const
{
    return FOwner->Numeration();
}

bool TCommentProperties::IsComment() const
{
    // FVisible governs the text only; an enabled picture whose file exists counts even when the
    // text is hidden or blank.
    return (FVisible && !FText.trimmed().isEmpty()) || FImage->IsImage();
}

bool TCommentProperties::IsCmdKeyVisible(const QString&)
{
    return IsComment();
}

// Names are tried from top to bottom and the event handler comes last, so a handler cannot replace
// a built-in macro. Macro is not const because the handler answers by writing its Value.
QString TCommentProperties::MacroValue(TMacro& Macro, int CurrentPage, int PageCount, const QString& FileName)
{
    const TPageNumeration& Counter = *Numeration();
    // The number printed is the running counter, not CurrentPage, which is only passed on to the
    // handler. Len is the width for the padding with zeros.
    if (IsName(Macro, {"page", "page counter", "bates"})) {
        QString Value = QString::number(Counter.TotalPages());
        PadString(Value, u'0', Counter.Len(), 1);
        return Value;
    }
    if (IsName(Macro, {"File Name"}))
        return Macro.Get(QFileInfo(FileName).fileName());
    if (IsName(Macro, {"File Path"}))
        return FileName;
    if (IsName(Macro, {"File caption", "name"}))
        return Macro.Get(QFileInfo(FileName).completeBaseName());
    if (IsName(Macro, {"nn", "File Index", "n"})) {
        QString Value = Macro.Get(Counter.FileIndex() + Counter.StartFileIndex());
        // Only "nn" pads: a file number of 3 becomes "03", while 12 stays as it is.
        if (IsName(Macro, {"nn"}) && Value.size() == 1)
            Value.prepend(u'0');
        return Value;
    }
    if (IsName(Macro, {"pages", "total pages"}))
        return QString::number(PageCount);
    if (IsName(Macro, {"count", "page count"}))
        return Macro.Get(PageCount);
    if (IsName(Macro, {"contents", "content"}))
        return TranslateText(Macro.Name);
    if (IsName(Macro, {"date", "current date"}))
        return Macro.Get(Now());
    if (const TCommentMacroEvent& Handler = FOwner->OnGetMacro()) {
        // Emptied first, so a handler that does not know the name yields an empty text instead of
        // an old value.
        Macro.Value.clear();
        Handler(this, Macro, PageCount, CurrentPage, FileName);
        return Macro.Value;
    }
    return {};
}

QString TCommentProperties::Caption(int CurrentPage, int PageCount, const QString& FileName)
{
    TTemplate Template(FText);
    // Iterates by reference: the values have to land in the template's own macros for
    // Template.Value() to use them.
    for (TMacro& Macro : Template)
        Macro.Value = MacroValue(Macro, CurrentPage, PageCount, FileName);
    FLastCaption = Template.Value();
    return FLastCaption;
}

void TCommentProperties::PaintTo(QPainter& Canvas, int PixelsPerInch, bool IsHeader, const QString& Text,
                                 const TRect& Bounds)
{
    if (!IsComment())
        return;
    QFont Font;
    FFont->AssignTo(Font);
    // The size is scaled as a point size on the screen, then drawn at the
    // screen's pixels per point.
    const int Screen = ScreenPixelsPerInch();
    // Two rounded steps: size 12 for 192 dpi output on a 96 dpi screen gives 24 points and then 32
    // pixels. Merging them would change some results through rounding. The absolute value and the
    // minimum of 1 below keep the size valid for Qt, which needs more than zero.
    const int PixelSize = std::abs(MulDiv(MulDiv(FFont->Size(), PixelsPerInch, Screen), Screen, 72));
    Font.setPixelSize(std::max(PixelSize, 1));
    Canvas.setFont(Font);
    Canvas.setPen(ToQColor(FFont->Color()));

    const QFontMetrics Metrics = Canvas.fontMetrics();
    const int cx = Metrics.horizontalAdvance(Text);
    const int cy = Metrics.height();
    const int MarginX = int(std::lround(Margins.X));
    const int MarginY = int(std::lround(Margins.Y));
    // Y is the top edge of the line. With Bottom 1000, a margin of 20 and a height of 30, a footer
    // starts at 950.
    const int Y = IsHeader ? Bounds.Top + MarginY : Bounds.Bottom - MarginY - cy;
    int X = Bounds.Left + MarginX;
    // Centred text ignores the horizontal margin: between 0 and 800, a text 200 wide starts at
    // 300.
    if (FPosition == cpCenter)
        X = (Bounds.Left + Bounds.Right - cx) / 2;
    else if (FPosition == cpRight)
        X = Bounds.Right - MarginX - cx;
    // drawText takes the baseline, so the ascent is added to the top edge.
    Canvas.drawText(X, Y + Metrics.ascent(), Text);
}

// ------------------------------------------------------------ numbering

void TPageNumeration::SetStart(int Value)
{
    FStart = Value;
    // One less than the start, because NextPage increments before the number is used: with a start
    // of 5 the first continued page gets 5.
    FTotalPages = Value - 1;
}

void TPageNumeration::NextPage(int CurrentPage)
{
    if (FContinuePrevDoc)
        ++FTotalPages;
    else
        FTotalPages = CurrentPage + FStart - 1;
}

// ------------------------------------------------------------ title

QString TCommentHelper::MacroList() const
{
    QStringList Lines;
    for (const char* Line : MacroSuggestions)
        Lines << QString::fromLatin1(Line);
    return Lines.join(QStringLiteral("\r\n"));
}

TPageTitle::TPageTitle(std::unique_ptr<TCommentHelper> Helper)
    : FNumeration(std::make_unique<TPageNumeration>()), FHeader(std::make_unique<TCommentProperties>(this)),
      FFooter(std::make_unique<TCommentProperties>(this)),
      FHelper(Helper ? std::move(Helper) : std::make_unique<TCommentHelper>())
{}

TPageTitle::~TPageTitle() = default;

bool TPageTitle::IsComment() const
{
    return FHeader->IsComment() || FFooter->IsComment();
}

QString TPageTitle::Log() const
{
    QString Result;
    // LastCaption is empty until Caption has run, so a title that was set but never expanded adds
    // no line.
    if (FHeader->IsComment() && !FHeader->LastCaption().isEmpty())
        Result += QStringLiteral("\r\n\tHeader: ") + FHeader->LastCaption();
    if (FFooter->IsComment() && !FFooter->LastCaption().isEmpty())
        Result += QStringLiteral("\r\n\tFooter: ") + FFooter->LastCaption();
    return Result;
}

bool TPageTitle::SaveAfterConvert()
{
    // Moves the start past the last number given while leaving the counter in place. After page 7
    // the start is 8 and the counter still 7, so a continued document goes on with 8. This happens
    // whatever the flags say; they decide only the result, which is true when both are set.
    FNumeration->SetStart(FNumeration->TotalPages() + 1);
    return FNumeration->ContinuePrevDoc() && FNumeration->ContinuePrevSession();
}
