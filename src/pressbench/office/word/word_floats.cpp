// Where a floating object of a Word story goes: the side it floats to and
// its margins against the text area, found by walking up from the element
// it is added to.

#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/office/word/word_bytes.h"
#include "pressbench/office/word/word_document.h"
#include "pressbench/office/word/word_frames.h"
#include "pressbench/office/word/word_line_height.h"
#include "pressbench/office/word/word_props_css.h"
#include "pressbench/office/word/word_story.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// A px length's integer part; anything else counts as 0.
int PxPart(const QString& Value)
{
    // The fraction is cut off, not rounded: "12.7px" gives 12 and "-3px" gives -3, while "2em" and
    // an empty value give 0.
    static const QRegularExpression Px(QStringLiteral("^\\s*([+-]?\\d+)(\\.\\d*)?px\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto M = Px.match(Value);
    return M.hasMatch() ? M.captured(1).toInt() : 0;
}

int DeclPx(const QString& Style, const char* Name)
{
    return PxPart(CssDeclValue(Style, QLatin1String(Name)));
}

// A wrap distance of the shape in px, 0..1000.
int WrapDistance(const TOfficeArtShapeBase* Shape, int Id, quint32 Default)
{
    quint32 V = Default;
    if (Shape)
        Shape->FindProperty(Id, V);
    // One px is 9525 units, so the default of 114300 gives 12. The value is read as signed, so a
    // negative distance becomes 0 and not a huge number.
    return std::clamp(int(std::lround(qint32(V) / 9525.0)), 0, 1000);
}

bool IsBlock(THtNode* N)
{
    static const char16_t* Tags[] = {u"div", u"p", u"ul", u"ol", u"li", u"table"};
    return std::any_of(std::begin(Tags), std::end(Tags), [N](const char16_t* T) { return N->Tag() == QStringView(T); });
}

// The first child of the parent that is not blank text.
bool IsFirstChild(THtNode* N)
{
    THtNode* Parent = N->Parent();
    if (!Parent)
        return false;
    for (int i = 0; i < Parent->Count(); ++i) {
        const THtNode* C = Parent->GetNodes()->GetNode(i);
        if (C == N)
            return true;
        if (!C->IsText() || !C->Content().trimmed().isEmpty())
            return false;
    }
    return false;
}

int LeftOffsetOf(const THtNode* N)
{
    const QString Style = N->GetAttribute(u"style");
    const QString MarginLeft = CssDeclValue(Style, QStringLiteral("margin-left"));
    // A list item with no left margin of its own counts as indented by 40 px. With a padding of
    // 5px it gives 45, and with a margin of 10px besides, 15.
    return (N->Tag() == u"li" && MarginLeft.isEmpty() ? 40 : PxPart(MarginLeft)) + DeclPx(Style, "padding-left");
}

}  // namespace

// Adds up the left margins and paddings from the node upwards, leaving out the root. Inside a
// table cell the answer is 0, whatever was summed on the way.
int AncestorLeftOffset(THtmlNode* Node)
{
    int Sum = 0;
    for (const THtNode* N = Node; N && N->Parent(); N = N->Parent()) {
        if (N->IsText())
            continue;
        if (N->Tag() == u"td" || N->Tag() == u"th")
            return 0;
        Sum += LeftOffsetOf(N);
    }
    return Sum;
}

// Climbs from Current until a cell, a page header or footer, or a positioned element settles the
// result, or until the root means plain flow. LeftSum and RightSum cover only the elements passed
// before that stop.
TWordDocument::TFloatWalk TWordDocument::WalkFloatAncestors() const
{
    TFloatWalk W;
    for (const THtNode* N = Current; N; N = N->Parent()) {
        if (!N->Parent()) {
            W.Result = TFloatWalk::Flow;
            break;
        }
        if (N->IsText())
            continue;
        const QString Style = N->GetAttribute(u"style");
        // Tested before the stops below, so that the direction of the cell or header itself counts
        // too. One rtl on the way is enough, even if an element further in says ltr.
        if (CssDeclValue(Style, QStringLiteral("direction")).trimmed().toLower() == u"rtl")
            W.Rtl = true;
        if (N->Tag() == u"td" || N->Tag() == u"th") {
            W.Result = TFloatWalk::Cell;
            break;
        }
        const QString Class = N->GetAttribute(u"class");
        if (Class == u"pageheader" || Class == u"pagefooter") {
            W.Result = TFloatWalk::Header;
            // Kept because FloatPosition finds the header's section by these two paddings.
            W.PaddingLeft = DeclPx(Style, "padding-left");
            W.PaddingRight = DeclPx(Style, "padding-right");
            break;
        }
        const QString Position = CssDeclValue(Style, QStringLiteral("position")).trimmed().toLower();
        if (Position == u"absolute" || Position == u"relative" || Position == u"fixed"
            || QRegularExpression(QStringLiteral("(^|;)\\s*float\\s*:")).match(Style).hasMatch()
            || CssDeclValue(Style, QStringLiteral("display")).trimmed().toLower() == u"inline-block") {
            W.Result = TFloatWalk::Positioned;
            break;
        }
        W.LeftSum += LeftOffsetOf(N);
        W.RightSum += DeclPx(Style, "margin-right") + DeclPx(Style, "padding-right");
    }
    return W;
}

// Works out the margin that puts a float at X, and the side it belongs to (1 left, 2 right). On
// every false return Margin is still 10 and Side 0, and FloatCss then chooses the side from X
// alone.
bool TWordDocument::FloatPosition(double X, double Width, int HorzRelation, const TOfficeArtShapeBase* Shape,
                                  double& Margin, int& Side) const
{
    Margin = 10;
    Side = 0;
    if (Sections.empty())
        return false;
    const TFloatWalk W = WalkFloatAncestors();
    quint32 Horizontal = 0;
    if (W.Rtl && Shape && Shape->FindProperty(911, Horizontal) && Horizontal >= 1 && Horizontal <= 5)
        return false;
    if (W.Result == TFloatWalk::Cell || W.Result == TFloatWalk::Positioned)
        return false;
    // FloatCss uses the same limit of 200 when Side is 0, so the two have to change together.
    const bool Right = X > 200;
    double Left = 0, TextWidth = 0, PageWidth = 0;
    if (W.Result == TFloatWalk::Header) {
        // The first section with matching margins is taken, or the first of all if none matches.
        const TWordSection* S = &Sections.front();
        for (const TWordSection& Each : Sections)
            if (Each.LeftPx == W.PaddingLeft && Each.RightPx == W.PaddingRight) {
                S = &Each;
                break;
            }
        TextWidth = S->PageWidthPx - W.PaddingLeft - W.PaddingRight;
        PageWidth = W.PaddingLeft + W.PaddingRight + TextWidth;
        Left = W.PaddingLeft;
    } else {
        const int Index = std::clamp(CurrentSection, 0, int(Sections.size()) - 1);
        int Start = Index;
        // Sections with a Bkc below 2 go on from the one before, so the page's width and margins
        // come from the section found by walking back, corrected by the deltas.
        while (Start > 0 && Sections[std::size_t(Start)].Bkc < 2)
            --Start;
        const TWordSection& S = Sections[std::size_t(Index)];
        const TWordSection& Page = Sections[std::size_t(Start)];
        int DeltaLeft = 0, DeltaRight = 0;
        ContinuousMarginDelta(Index, DeltaLeft, DeltaRight);
        Left = Page.LeftPx + DeltaLeft;
        PageWidth = Page.PageWidthPx;
        TextWidth = Page.PageWidthPx - Page.LeftPx - Page.RightPx - DeltaLeft - DeltaRight;
        // With several columns a margin is worked out only for left-to-right text, and there only
        // if the columns are uneven or the object is on the left with HorzRelation 2.
        if (S.Columns > 1 && ((S.EvenColumns && (Right || HorzRelation != 2)) || W.Rtl))
            return false;
    }
    // At is measured from the left edge of the text. With relation 1, X counts from the page edge,
    // so X 546 with Left 96 gives 450.
    double At = HorzRelation == 1 ? X - Left : X;
    if (W.Rtl) {
        // Keeps the object on the page. The lower limit comes second, so an object wider than the
        // page starts at its left edge.
        At = std::min(At, PageWidth - Left - Width);
        At = std::max(At, -Left);
    }
    if (Right) {
        if (TextWidth <= 0)
            return false;
        // The ancestors' own offsets already move the float, so they are taken off. With TextWidth
        // 600, RightSum 0, At 450 and Width 100 the margin is 50, and it turns negative when the
        // object reaches out past the text.
        Margin = TextWidth - W.RightSum - At - Width;
        Side = 2;
    } else {
        Margin = At - W.LeftSum;
        Side = 1;
    }
    return true;
}

QString TWordDocument::FloatCss(double X, int WrapSide, const TOfficeArtShapeBase* Shape, double Margin, int Side,
                                double Height, double Top) const
{
    // The outer side first gets 10 in place of its wrap distance, and Margin replaces that if
    // FloatPosition found one. With Side 1, Margin 24 and no shape, the left margin is 24, the
    // right 12 and the bottom 0.
    const bool Left = Side == 1 || (Side == 0 && X <= 200);
    QString Css = Left ? QStringLiteral("float: left;") : QStringLiteral("float: right;");
    double L = WrapDistance(Shape, 900, 114300);
    double R = WrapDistance(Shape, 902, 114300);
    double B = WrapDistance(Shape, 903, 0);
    (Left ? L : R) = 10;
    if (Side == 1)
        L = Margin;
    else if (Side == 2)
        R = Margin;
    if (Top >= Height + B)
        B += 20;
    Css += QStringLiteral("margin: 0px %1px %2px %3px;")
               .arg(FloatToStrDec(2, R), FloatToStrDec(2, B), FloatToStrDec(2, L));
    if (WrapSide == 3)
        Css += QStringLiteral("clear: both;");
    else if (WrapSide == 1)
        Css += QStringLiteral("clear: left;");
    else if (WrapSide == 2)
        Css += QStringLiteral("clear: right;");
    return Css;
}

QString TWordDocument::FloatBottomMargin(double Top, double Height, const TOfficeArtShapeBase* Shape) const
{
    const int B = WrapDistance(Shape, 903, 0);
    // Handles offsets smaller than the height plus the bottom distance; from that sum on, FloatCss
    // adds 20 px instead. Top 30, Height 100 and B 5 give 35 px.
    if (Top > 0 && Top < Height + B)
        return QStringLiteral("margin-bottom:") + FloatToStrDec(2, Top + B) + QStringLiteral("px;");
    return {};
}

bool TWordDocument::CurrentOpensCell() const
{
    for (THtNode* N = Current; N && N->Parent(); N = N->Parent()) {
        if (N->Tag() == u"td" || N->Tag() == u"th")
            return true;
        // Only blocks have to come first in their parent; inline elements on the way up are passed
        // over. Blank text before a block does not count.
        if (IsBlock(N) && !IsFirstChild(N))
            return false;
    }
    return false;
}

double TWordDocument::ClampTopInCell(double Top) const
{
    // At the very start of a cell an object cannot move up over earlier content, so a negative
    // offset becomes 0. Headers and footers keep theirs.
    return Top < 0 && !HeaderFooterMode && CurrentOpensCell() ? 0 : Top;
}

double TWordDocument::EstimatedLineHeight() const
{
    quint16 HalfPoints = 0;
    // Half points become px at 96 per inch, times 1.15 for the line: 24 half points are 12 pt or
    // 16 px, which gives 18.4, the same as the default.
    const double Height = ParagraphOrRunWord(0x4A43, HalfPoints) ? HalfPoints / 2.0 * 96 / 72 * 1.15 : 18.4;
    const TWordProperty* Spacing = ParagraphCharDefaults ? FindSprm(*ParagraphCharDefaults, 0x6412) : nullptr;
    if (!Spacing)
        return Height;
    const int Value = quint16(wordbytes::U16(Spacing->Operand, 0));
    const int Multiple = wordbytes::U16(Spacing->Operand, 2);
    // Here Value counts 240ths of a line, so 360 makes one and a half lines: 27.6 px for a height
    // of 18.4.
    if (Multiple == 1)
        return Value < 31680 ? Value * Height / 240 : Height;
    // Values this high are negative 16-bit numbers and give an exact height in 15ths of a px:
    // 65296 stands for -240 and gives 16 px.
    if (Value > 33855)
        return (65536 - Value) / 15.0;
    // Other values are a minimum: 300 gives 20 px, but never less than the font's own height. Zero
    // sets no minimum.
    return Value != 0 ? std::max(Value / 15.0, Height) : Height;
}
