// VML lines: a rule-line div with a top border where the line runs to the
// right, inline SVG otherwise; the stroke of two points with dashes, end
// caps and arrowheads, shared with the straight path shapes.

#include "pressbench/css/measure.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/vml/vml_nodes.h"
#include "pressbench/office/docx/vml/vml_support.h"
#include "pressbench/office/shapes/line_ends.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// Overflow stays visible because caps, arrowheads and the stroke's own thickness reach beyond the
// box spanned by the two end points.
const QString SvgOpen = QStringLiteral("<svg style=\"position:absolute;left:0;top:0;overflow:visible\">");

// One line end's arrow. Kind 0 means no arrow; Width and Length run from 0 to 2 with 1 as medium.
// Packed puts Kind in the low byte, Width in the next and Length above: kind 1 at medium size is 1
// + 256 + 65536 = 65793.
struct TVmlArrow
{
    quint8 Kind = 0;
    quint8 Width = 1;
    quint8 Length = 1;
    bool PlainBlock = false;
    int Packed() const { return Kind | (Width << 8) | (Length << 16); }
};

// End is "start" or "end" and forms the attribute names, such as startarrowwidth. An unknown or
// absent kind returns the default with Kind 0. Otherwise Kind is the position in the list plus
// one, so the order of that list matters to whatever reads Packed.
TVmlArrow ReadArrow(const TDOCXVMLNode* Node, QStringView End)
{
    TVmlArrow A;
    const QString Kind = Node->ChildAttr(u"v:stroke", End.toString() + QStringLiteral("arrow")).trimmed().toLower();
    static const std::array<QStringView, 5> Kinds = {u"block", u"classic", u"diamond", u"oval", u"open"};
    const auto It = std::find(Kinds.begin(), Kinds.end(), Kind);
    if (It == Kinds.end())
        return A;
    A.Kind = quint8(It - Kinds.begin() + 1);
    const QString W = Node->ChildAttr(u"v:stroke", End.toString() + QStringLiteral("arrowwidth")).trimmed().toLower();
    const QString L = Node->ChildAttr(u"v:stroke", End.toString() + QStringLiteral("arrowlength")).trimmed().toLower();
    A.Width = W == u"narrow" ? 0 : W == u"wide" ? 2 : 1;
    A.Length = L == u"short" ? 0 : L == u"long" ? 2 : 1;
    // Tests the text and not the numbers, because an unrecognised word also yields 1 but must not
    // count as a plain block.
    A.PlainBlock = A.Kind == 1 && (W.isEmpty() || W == u"medium") && (L.isEmpty() || L == u"medium");
    return A;
}

QString Num(double V)
{
    return FloatToStrDec(2, V);
}

QString PointText(double X, double Y)
{
    return Num(X) + u' ' + Num(Y);
}

bool StrokeOff(const TDOCXVMLNode* Node)
{
    return IsVmlFalse(Node->GetAttribute(u"stroked")) || IsVmlFalse(Node->ChildAttr(u"v:stroke", u"on"));
}

bool TransparentStroke(const TDOCXVMLNode* Node)
{
    return Node->StrokeColor().trimmed().toLower() == u"transparent";
}

QString EndCap(const TDOCXVMLNode* Node)
{
    return Node->ChildAttr(u"v:stroke", u"endcap").trimmed().toLower();
}

bool HasDashPattern(const TDOCXVMLNode* Node)
{
    std::vector<float> Pattern;
    return ParseVmlDashStyle(Node->ChildAttr(u"v:stroke", u"dashstyle"), Pattern);
}

// The end caps apply to solid lines only.
bool StyledCaps(const TDOCXVMLNode* Node)
{
    const QString Cap = EndCap(Node);
    return (Cap == u"square" || Cap == u"round") && !HasDashPattern(Node);
}

QString LinePath(const QString& Color, double Width, const QString& Data)
{
    return QStringLiteral("<path fill=\"none\" stroke=\"") + Color + QStringLiteral("\" stroke-width=\"") + Num(Width)
           + QStringLiteral("\" d=\"") + Data + QStringLiteral("\"/>");
}

// Draws a full circle as four cubic curves. K is the control-point distance that makes each
// quarter nearly circular. Half of the circle lies under the line, the other half forms the cap.
QString RoundCap(TPointF C, double R, const QString& Color)
{
    const double K = 0.5522847498 * R;
    const double X = C.X;
    const double Y = C.Y;
    auto P = [](double PX, double PY) { return PointText(PX, PY); };
    return QStringLiteral("<path fill=\"") + Color + QStringLiteral("\" stroke=\"none\" d=\"M ") + P(X + R, Y)
           + QStringLiteral(" C ") + P(X + R, Y + K) + u',' + P(X + K, Y + R) + u',' + P(X, Y + R)
           + QStringLiteral(" C ") + P(X - K, Y + R) + u',' + P(X - R, Y + K) + u',' + P(X - R, Y)
           + QStringLiteral(" C ") + P(X - R, Y - K) + u',' + P(X - K, Y - R) + u',' + P(X, Y - R)
           + QStringLiteral(" C ") + P(X + K, Y - R) + u',' + P(X + R, Y - K) + u',' + P(X + R, Y)
           + QStringLiteral(" Z\"/>");
}

// End points relative to the drawing's origin, with length and unit direction from A to B. L, UX
// and UY hold usable values only after MakeSegment has returned true.
struct TVmlSegment
{
    TPointF A;
    TPointF B;
    double L = 0;
    double UX = 0;
    double UY = 0;
};

// False for a degenerate segment.
bool MakeSegment(TPointF P1, TPointF P2, double OriginX, double OriginY, TVmlSegment& S)
{
    S.A = {float(P1.X - OriginX), float(P1.Y - OriginY)};
    S.B = {float(P2.X - OriginX), float(P2.Y - OriginY)};
    const double DX = double(S.B.X) - S.A.X;
    const double DY = double(S.B.Y) - S.A.Y;
    // Both extents must be tiny to reject: (0, 0) to (0.01, 5) passes. The test comes before the
    // divisions below, which would have no direction to compute for a zero length.
    if (std::fabs(DX) <= 0.02 && std::fabs(DY) <= 0.02)
        return false;
    S.L = std::hypot(DX, DY);
    S.UX = DX / S.L;
    S.UY = DY / S.L;
    return true;
}

// Positive T moves towards B, negative T towards A.
TPointF Along(TPointF P, const TVmlSegment& S, double T)
{
    return {float(P.X + S.UX * T), float(P.Y + S.UY * T)};
}

// Draws a stroke whose ends carry arrowheads or caps. An empty result means there is nothing
// special at the ends or nothing drawable, and callers take it as a signal to try another way of
// drawing.
QString EndStyledStroke(TDOCXVMLNode* Node, TPointF P1, TPointF P2, double OriginX, double OriginY)
{
    const TVmlArrow Start = ReadArrow(Node, u"start");
    const TVmlArrow End = ReadArrow(Node, u"end");
    const bool Caps = StyledCaps(Node);
    if (Start.Kind == 0 && End.Kind == 0 && !Caps)
        return QString();
    const double W = Node->StrokeWeight();
    if (StrokeOff(Node) || W <= 0 || W > 1000 || TransparentStroke(Node))
        return QString();
    TVmlSegment Seg;
    if (!MakeSegment(P1, P2, OriginX, OriginY, Seg))
        return QString();
    // S scales the arrowheads and H is the drawn thickness, both with a lower bound so that heads
    // on hairlines stay visible. At weight 1 with an arrow, S is 2.67 and H is 1.33; with caps
    // alone H stays 1.
    const double S = std::max(8.0 / 3, W);
    const double H = Start.Kind != 0 || End.Kind != 0 ? std::max(4.0 / 3, W) : W;
    const QString Color = VmlColorToHex(Node->StrokeColor());
    const QString Cap = Caps ? EndCap(Node) : QString();
    QString Heads;
    QString CapsText;
    // Sign is -1 at the start and 1 at the end, so Sign times the direction points outwards at
    // either end. An arrow pulls the line back by the inset the head reports, which keeps the
    // stroke from showing past the tip. A square cap pushes it out by half the thickness: with H
    // 4, an end at (10, 0) moves to (12, 0). An arrow takes precedence over a cap at the same end.
    auto DoEnd = [&](const TVmlArrow& Arrow, TPointF Tip, double Sign, TPointF& LineEnd) {
        LineEnd = Tip;
        if (Arrow.Kind != 0) {
            double Inset = 0;
            QString Svg;
            ArrowHeadPathSVG(Tip, Color, Inset, Arrow.Packed(), Sign * Seg.UX, Sign * Seg.UY, S, H, Svg);
            Heads += Svg;
            LineEnd = Along(Tip, Seg, -Sign * Inset);
        } else if (Cap == u"square") {
            LineEnd = Along(Tip, Seg, Sign * H / 2);
        } else if (Cap == u"round") {
            CapsText += RoundCap(Tip, H / 2, Color);
        }
    };
    TPointF LineStart;
    TPointF LineFinish;
    DoEnd(Start, Seg.A, -1, LineStart);
    DoEnd(End, Seg.B, 1, LineFinish);
    QString Line;
    // The dot product is the trimmed length measured along the original direction. On a short line
    // two insets can cross, making it negative; then only the heads are drawn. Dashes are measured
    // with W, not the raised H, so their spacing follows the stated weight.
    if ((double(LineFinish.X) - LineStart.X) * Seg.UX + (double(LineFinish.Y) - LineStart.Y) * Seg.UY > 0.005)
        Line = LinePath(Color, H, DashedLinePath(LineStart, LineFinish, Node->ChildAttr(u"v:stroke", u"dashstyle"), W));
    return SvgOpen + Line + Heads + CapsText + QStringLiteral("</svg>");
}

// A triangle 3 S long and 3 S wide, with (DX, DY) a unit vector pointing out through the tip. For
// S 4, a tip at (20, 0) and direction (1, 0), the base corners are (8, 6) and (8, -6).
QString BlockArrowHead(TPointF Tip, double S, double DX, double DY, const QString& Color)
{
    const double BX = Tip.X - 3 * S * DX;
    const double BY = Tip.Y - 3 * S * DY;
    return QStringLiteral("<path fill=\"") + Color + QStringLiteral("\" stroke=\"none\" d=\"M")
           + PointText(Tip.X, Tip.Y) + u'L' + PointText(BX - 1.5 * S * DY, BY + 1.5 * S * DX) + u'L'
           + PointText(BX + 1.5 * S * DY, BY - 1.5 * S * DX) + QStringLiteral("Z\"/>");
}

// Draws heads only at ends marked PlainBlock and leaves other arrow kinds undrawn, so AsHTML
// offers such lines to EndStyledStroke first. Empty means not drawable.
QString BlockArrowStroke(TDOCXVMLNode* Node, TPointF P1, TPointF P2, double OriginX, double OriginY)
{
    const double W = Node->StrokeWeight();
    if (StrokeOff(Node) || W <= 0 || TransparentStroke(Node))
        return QString();
    TVmlSegment Seg;
    if (!MakeSegment(P1, P2, OriginX, OriginY, Seg))
        return QString();
    const TVmlArrow Start = ReadArrow(Node, u"start");
    const TVmlArrow End = ReadArrow(Node, u"end");
    const double S = W > 8.0 / 3 ? W : 8.0 / 3;
    const double H = W > 4.0 / 3 ? W : 4.0 / 3;
    // Shorter than the head's 3 S, so the line runs half an S into the triangle and no gap shows
    // at the joint.
    const double D = 2.5 * S;
    const QString Color = VmlColorToHex(Node->StrokeColor());
    // Tracks what the heads leave of the line. With S 4 and a head at both ends, a length of 15
    // gives 15 - 10 - 10 = -5, and the line is skipped; drawing it would run backwards between the
    // heads.
    double Remaining = Seg.L;
    TPointF LineStart = Seg.A;
    TPointF LineFinish = Seg.B;
    QString Arrows;
    if (Start.PlainBlock) {
        LineStart = Along(Seg.A, Seg, D);
        Arrows += BlockArrowHead(Seg.A, S, -Seg.UX, -Seg.UY, Color);
        Remaining -= D;
    }
    if (End.PlainBlock) {
        LineFinish = Along(Seg.B, Seg, -D);
        Arrows += BlockArrowHead(Seg.B, S, Seg.UX, Seg.UY, Color);
        Remaining -= D;
    }
    QString Line;
    if (Remaining > 0.005)
        Line = LinePath(Color, H, DashedLinePath(LineStart, LineFinish, Node->ChildAttr(u"v:stroke", u"dashstyle"), W));
    return SvgOpen + Line + Arrows + QStringLiteral("</svg>");
}

// A plain number (pixels) or a number with a two-letter absolute unit.
std::optional<double> LineLength(const QString& Text)
{
    const QString T = Text.trimmed().toLower();
    qsizetype I = T.startsWith(u'-') ? 1 : 0;
    int Digits = 0;
    int Points = 0;
    for (; I < T.size() && (T[I].isDigit() || T[I] == u'.'); ++I)
        (T[I] == u'.' ? Points : Digits)++;
    // Rejects empty text, a lone sign or point, and a leading plus, since the scan stops there
    // without a digit.
    if (Digits == 0 || Points > 1)
        return std::nullopt;
    double Value = 0;
    if (I == T.size()) {
        Value = FastStrToFloat(T);
    } else if (T.size() - I == 2) {
        // The two characters left after the number must be a listed unit. So "2em" and "1e5" fail
        // here, and "50%" fails by its one-character rest.
        const QStringView Unit = QStringView(T).mid(I);
        if (Unit != u"px" && Unit != u"in" && Unit != u"mm" && Unit != u"pt" && Unit != u"cm" && Unit != u"pc")
            return std::nullopt;
        TMeasure M;
        M.Parse(T);
        Value = M.GetValue();
    } else {
        return std::nullopt;
    }
    // The bound keeps the later narrowing to float and the matrix arithmetic within sensible
    // numbers.
    if (!std::isfinite(Value) || std::fabs(Value) > 1e9)
        return std::nullopt;
    return Value;
}

// True for "0", "0.0", "0%" and "0f". Empty text and a lone point are not zero, because a 0 digit
// must be present.
bool IsZeroValue(const QString& Text)
{
    QString T = Text.trimmed().toLower();
    if (T.endsWith(u'f') || T.endsWith(u'%'))
        T.chop(1);
    return T.contains(u'0') && std::all_of(T.begin(), T.end(), [](QChar C) { return C == u'0' || C == u'.'; });
}

// Converts points at 96 pixels to 72 points, so "36pt" gives 48. Other units get no conversion
// here; AsHTML replaces such values with those from LineLength.
double PlainCoord(const QString& Text)
{
    if (Text.endsWith(QStringLiteral("pt")))
        return FastStrToFloat(QStringView(Text).chopped(2)) * 96 / 72;
    return FastStrToFloat(Text);
}

// Text without a comma goes wholly to Y and leaves X empty. AsHTML therefore checks for the commas
// itself before it relies on the parsed lengths.
void SplitPoint(const QString& Text, QString& X, QString& Y)
{
    const qsizetype Comma = Text.indexOf(u',');
    X = Comma >= 0 ? Text.left(Comma) : QString();
    Y = Comma >= 0 ? Text.mid(Comma + 1) : Text;
}

void RemoveDeclarations(TCSSStyleSet& Style, std::initializer_list<const char16_t*> Names)
{
    for (const char16_t* Name : Names)
        Style.SetValue(QString::fromUtf16(Name), QString());
}

}  // namespace

// Fills Pattern with alternating dash and gap lengths in multiples of the stroke width. False
// means a solid line and leaves Pattern empty, which holds for bad input too.
bool ParseVmlDashStyle(const QString& DashStyle, std::vector<float>& Pattern)
{
    Pattern.clear();
    const QString T = DashStyle.trimmed().toLower();
    if (T.isEmpty() || T == u"solid")
        return false;
    static const struct
    {
        QStringView Name;
        std::vector<float> Values;
    } Named[] = {
        {u"shortdash", {3, 1}},
        {u"shortdot", {1, 1}},
        {u"shortdashdot", {3, 1, 1, 1}},
        {u"shortdashdotdot", {3, 1, 1, 1, 1, 1}},
        {u"dot", {1, 3}},
        {u"dash", {4, 3}},
        {u"longdash", {8, 3}},
        {u"dashdot", {4, 3, 1, 3}},
        {u"longdashdot", {8, 3, 1, 3}},
        {u"longdashdotdot", {8, 3, 1, 3, 1, 3}},
    };
    for (const auto& N : Named)
        if (T == N.Name) {
            Pattern = N.Values;
            return true;
        }
    // Custom patterns may mix spaces and commas: "2,1 4" gives 2, 1, 4.
    for (QStringView Piece : QStringView(T).split(u' ', Qt::SkipEmptyParts))
        for (QStringView Item : Piece.split(u',', Qt::SkipEmptyParts)) {
            const double V = FastStrToFloat(Item);
            // One bad item discards the whole pattern, not just itself. The size is tested before
            // the push, so eight items pass and a ninth makes the line solid.
            if (Item.size() > 40 || Pattern.size() >= 8 || V < 0 || V > 1000000) {
                Pattern.clear();
                return false;
            }
            Pattern.push_back(float(V));
        }
    return !Pattern.empty();
}

// Text that ParseColor rejects becomes black, so callers can put the result straight into an
// attribute.
QString VmlColorToHex(const QString& ColorText)
{
    const quint32 C = ParseColor(ColorText.trimmed());
    return C == HtInvalidColor ? QStringLiteral("#000000") : u'#' + ColorToHex6(C);
}

// Writes each dash as its own M/L pair instead of using an SVG dash attribute. Falls back to a
// single solid segment when there is no usable pattern.
QString DashedLinePath(TPointF P1, TPointF P2, const QString& DashStyle, double Width)
{
    const QString Solid = u'M' + PointText(P1.X, P1.Y) + u'L' + PointText(P2.X, P2.Y);
    std::vector<float> P;
    if (!ParseVmlDashStyle(DashStyle, P))
        return Solid;
    double Sum = 0;
    for (float V : P)
        Sum += V;
    const double DX = double(P2.X) - P1.X;
    const double DY = double(P2.Y) - P1.Y;
    const double L = std::hypot(DX, DY);
    const size_t N = P.size();
    // The negated comparisons also catch NaN. The last test estimates the number of pieces: length
    // 100, width 1 and pattern 4 3 give 100 / 7 * 2, about 29. Above 4000 the line turns solid,
    // which bounds both the loop and the output.
    if (!(L > 0) || !(Width * Sum > 0) || L / (Width * Sum) * N > 4000)
        return Solid;
    QString Data;
    double Pos = 0;
    // Even steps draw and odd steps skip. For pattern 4 3, width 1 and length 10 the dashes are 0
    // to 4 and 7 to 10, the last one cut at the end. With an odd number of entries each entry
    // swaps between dash and gap on successive passes, since the parity follows i and not i % N.
    for (int i = 0; Pos < L && i <= 7999; ++i) {
        const double Seg = Width * P[i % N];
        if (i % 2 == 0 && Seg > 0 && L - Pos > 0.005) {
            const double End = std::min(L, Pos + Seg);
            Data += u'M' + PointText(P1.X + Pos * DX / L, P1.Y + Pos * DY / L) + u'L'
                    + PointText(P1.X + End * DX / L, P1.Y + End * DY / L);
        }
        Pos += Seg;
    }
    return Data;
}

// Entry point for a stroke between two points. The origin is subtracted so the SVG coordinates
// start at the enclosing box. Empty means the stroke is off, has no width or is transparent.
QString VmlStrokeSVG(TDOCXVMLNode* Node, TPointF P1, TPointF P2, double OriginX, double OriginY)
{
    const double W = Node->StrokeWeight();
    if (StrokeOff(Node) || W <= 0 || TransparentStroke(Node))
        return QString();
    // Line nodes skip this step because their AsHTML picks the end-styled renderers itself. For
    // other shapes an empty result falls through to the plain stroke.
    if (!dynamic_cast<const TDOCXLineNode*>(Node)) {
        const QString Styled = EndStyledStroke(Node, P1, P2, OriginX, OriginY);
        if (!Styled.isEmpty())
            return Styled;
    }
    const TPointF A{float(P1.X - OriginX), float(P1.Y - OriginY)};
    const TPointF B{float(P2.X - OriginX), float(P2.Y - OriginY)};
    return SvgOpen
           + LinePath(VmlColorToHex(Node->StrokeColor()), W,
                      DashedLinePath(A, B, Node->ChildAttr(u"v:stroke", u"dashstyle"), W))
           + QStringLiteral("</svg>");
}

// Returns the left page margin that AsHTML subtracts from X when a top-level line is placed
// relative to the page; otherwise 0. The document's current margin is the default, replaced when
// the page began in another section.
double TDOCXLineNode::PageShift()
{
    if (Style.GetValue(u"mso-position-horizontal-relative") != u"page" || !IsTopLevel())
        return 0;
    const TDOCXDocument* Doc = Document();
    if (!Doc)
        return 0;
    double Shift = std::nearbyint(Doc->PageMargins[0]);
    if (!Doc->CurrentSection || Doc->Sections.empty())
        return Shift;
    auto IndexOf = [Doc](const THtNode* S) {
        const auto It = std::find(Doc->Sections.begin(), Doc->Sections.end(), S);
        return It == Doc->Sections.end() ? -1 : int(It - Doc->Sections.begin());
    };
    const int E = IndexOf(Doc->CurrentSection);
    int N = E;
    // Only the nearest enclosing paragraph that carries section properties counts. If its section
    // is not in the list, the current section's index stays in force.
    for (THtNode* P = THtNode::Parent(); P; P = P->Parent())
        if (auto* Para = dynamic_cast<TDOCXPNode*>(P))
            if (const THtNode* S = Para->NodebyName(u"w:pPr/w:sectPr")) {
                if (const int I = IndexOf(S); I >= 0)
                    N = I;
                break;
            }
    auto Continuous = [Doc](int I) {
        const THtXMLNode* Type = Doc->Sections[size_t(I)]->NodebyName(u"w:type");
        return Type && Type->GetAttribute(u"w:val") == u"continuous";
    };
    // A continuous section starts on its predecessor's page, so the margin comes from the section
    // that opened that page. If sections 1 and 2 are continuous, a line in section 2 ends at index
    // 0.
    while (N > 0 && Continuous(N))
        --N;
    // N can still be -1 when no section was found, so it is checked before indexing. An unchanged
    // N keeps the margin taken above.
    if (N != E && N >= 0) {
        const THtXMLNode* Margins = Doc->Sections[size_t(N)]->NodebyName(u"w:pgMar");
        Shift = std::nearbyint(TwipsOrPointsToPixels(Margins ? Margins->GetAttribute(u"w:left") : QString()));
    }
    return Shift;
}

// Converts a top offset relative to the margin or the bottom margin area into one measured from
// the page, and pins the line with fixed positioning. Nothing changes when
// UniformVerticalPageMetrics reports failure.
void TDOCXLineNode::MarginAnchoring()
{
    if (!IsTopLevel())
        return;
    const QString Rel = VerticalRelation();
    double T = 0;
    double B = 0;
    double H = 0;
    if ((Rel != u"margin" && Rel != u"bottom-margin-area") || !UniformVerticalPageMetrics(T, B, H))
        return;
    // The bottom margin area starts at H - B. With page height 1056, bottom margin 96 and top 10,
    // the result is 970.
    Style.SetValue(QStringLiteral("top"), VmlPx(Style.GetPixels(u"top") + (Rel == u"margin" ? T : H - B), 2));
    Style.SetValue(QStringLiteral("position"), QStringLiteral("fixed"));
}

// Tries the renderings in a fixed order: styled ends, plain block arrows, a slanted stroke, a line
// sized by its style, and last a div with a top border. Each SVG branch returns once it has
// written, so exactly one div is produced. PrepareStyle has to run first, because the position,
// flip and rotation read below come from Style.
void TDOCXLineNode::AsHTML(TFastString& AOut)
{
    PrepareStyle();
    const double Shift = PageShift();
    QString Texts[4];
    const QString From = GetAttribute(u"from");
    const QString To = GetAttribute(u"to");
    SplitPoint(From, Texts[0], Texts[1]);
    SplitPoint(To, Texts[2], Texts[3]);
    double Plain[4];
    for (int i = 0; i < 4; ++i)
        Plain[i] = PlainCoord(Texts[i]);
    std::optional<double> Lengths[4];
    // The flag turns false at the first coordinate that doesn't parse, so later entries of Lengths
    // may be empty. They are dereferenced only while the flag is true.
    bool LengthsParse = From.contains(u',') && To.contains(u',');
    for (int i = 0; i < 4 && LengthsParse; ++i) {
        Lengths[i] = LineLength(Texts[i]);
        LengthsParse = Lengths[i].has_value();
    }
    // Corrects coordinates whose unit PlainCoord didn't convert: "1in" becomes 96. Differences up
    // to 0.05 keep the plain value.
    if (LengthsParse)
        for (int i = 0; i < 4; ++i)
            if (std::fabs(Plain[i] - *Lengths[i]) > 0.05)
                Plain[i] = *Lengths[i];
    // Applies the node's matrix as an affine map. The page shift is taken off X only, after the
    // transformation.
    auto Map = [this, Shift](double X, double Y) {
        return TPointF{float(X * Matrix.M11() + Y * Matrix.M21() + Matrix.Dx() - Shift),
                       float(X * Matrix.M12() + Y * Matrix.M22() + Matrix.Dy())};
    };
    const TPointF P1 = Map(Plain[0], Plain[1]);
    const TPointF P2 = Map(Plain[2], Plain[3]);
    // Any rotation value, even zero, rules out the SVG branches and leads to the bordered div.
    const bool Rotated = !Style.GetValue(u"rotation").isEmpty();
    const QString Flip = Style.GetValue(u"flip").toLower();
    // Swaps one coordinate between the ends, which mirrors the line within its own box: (0, 0) to
    // (10, 5) with flip x becomes (10, 0) to (0, 5).
    auto Flipped = [&Flip](TPointF& A, TPointF& B) {
        if (Flip.contains(u'x'))
            std::swap(A.X, B.X);
        if (Flip.contains(u'y'))
            std::swap(A.Y, B.Y);
    };
    // Sizes the div to the end points, matching the origin passed to the renderers. Background and
    // border declarations are removed, as they would paint the box around a line that the SVG
    // already draws.
    auto BoxStyle = [this](TPointF A, TPointF B) {
        Style.SetValue(QStringLiteral("left"), VmlPx(std::min(A.X, B.X), 2));
        Style.SetValue(QStringLiteral("top"), VmlPx(std::min(A.Y, B.Y), 2));
        Style.SetValue(QStringLiteral("width"), VmlPx(std::fabs(double(B.X) - A.X), 2));
        Style.SetValue(QStringLiteral("height"), VmlPx(std::fabs(double(B.Y) - A.Y), 2));
        RemoveDeclarations(Style,
                           {u"background-color", u"background", u"border-color", u"border-width", u"border-top-style"});
    };
    auto WriteDiv = [this, &AOut](const QString& Svg) {
        WriteDivOpen(AOut, u"position: absolute;");
        AOut.Add(Svg);
        ChildrenHTML(AOut);
        AOut.Add(QStringView(u"</div>"));
    };
    if (LengthsParse) {
        TPointF D = Map(*Lengths[0], *Lengths[1]);
        TPointF F = Map(*Lengths[2], *Lengths[3]);
        const TVmlArrow Start = ReadArrow(this, u"start");
        const TVmlArrow End = ReadArrow(this, u"end");
        const bool OtherArrow = (Start.Kind != 0 && !Start.PlainBlock) || (End.Kind != 0 && !End.PlainBlock);
        // Pass 0 takes lines with a cap or an arrow other than a plain block, and draws both ends.
        // Pass 1 takes lines with a plain block arrow, and also serves when pass 0 gave nothing
        // for a mixed line.
        for (int Renderer = 0; Renderer < 2 && !Rotated; ++Renderer) {
            if (Renderer == 0 ? !(OtherArrow || StyledCaps(this)) : !(Start.PlainBlock || End.PlainBlock))
                continue;
            // Flips copies, because D and F must stay unflipped for the next pass and for the
            // tests after the loop.
            TPointF A = D;
            TPointF B = F;
            Flipped(A, B);
            const double OX = std::min(A.X, B.X);
            const double OY = std::min(A.Y, B.Y);
            const QString Svg =
                Renderer == 0 ? EndStyledStroke(this, A, B, OX, OY) : BlockArrowStroke(this, A, B, OX, OY);
            if (!Svg.isEmpty()) {
                BoxStyle(A, B);
                WriteDiv(Svg);
                return;
            }
        }
        const double DX = double(F.X) - D.X;
        const double DY = double(F.Y) - D.Y;
        const bool Degenerate = std::fabs(DX) <= 0.02 && std::fabs(DY) <= 0.02;
        // Only a line running to the right can be a border rule, since its width is P2.X - P1.X
        // and must not be negative. A horizontal line running left is therefore drawn as SVG.
        const bool Rule = std::fabs(DY) <= 2.0 / 3 && DX > 0.02;
        // A degenerate line goes on to the style-based sizing, a rule to the final div.
        if (!Rotated && !Degenerate && !Rule) {
            Flipped(D, F);
            BoxStyle(D, F);
            WriteDiv(VmlStrokeSVG(this, D, F, std::min(D.X, F.X), std::min(D.Y, F.Y)));
            return;
        }
    }
    // Sized by its style.
    const QString Position = Style.GetValue(u"position");
    const QString WText = Style.GetValue(u"width");
    const QString HText = Style.GetValue(u"height");
    // Returns true when the percentage is absent or zero, so that the size comes from width and
    // height alone.
    auto Percent = [this](QStringView Name) {
        const QString T = Style.GetValue(Name).trimmed();
        return T.isEmpty() || IsZeroValue(T);
    };
    // Missing text counts as zero size, while unreadable or overlong text gives no value and
    // blocks the branch below.
    auto Size = [](const QString& T) -> std::optional<double> {
        if (T.isEmpty())
            return 0.0;
        return T.size() <= 24 ? LineLength(T) : std::nullopt;
    };
    const std::optional<double> W = Size(WText);
    const std::optional<double> H = Size(HText);
    // Applies only to lines without from and to, whose geometry comes from the style. One extent
    // may be zero, for a horizontal or vertical line, but not both.
    if (From.isEmpty() && To.isEmpty() && !Rotated && (Position == u"absolute" || Position == u"fixed")
        && Percent(u"mso-width-percent") && Percent(u"mso-height-percent")
        && !IsZeroValue(ChildAttr(u"v:stroke", u"opacity")) && W && H && *W >= 0 && *H >= 0
        && (*W > 0.02 || *H > 0.02)) {
        // The line is the diagonal of its box. For 100 by 50 with flip y it runs from (0, 50) to
        // (100, 0).
        TPointF D{0, 0};
        TPointF F{float(*W), float(*H)};
        Flipped(D, F);
        const QString Svg = VmlStrokeSVG(this, D, F, 0, 0);
        if (!Svg.isEmpty()) {
            // Comes only after the SVG is known to be drawable, because it changes top and
            // position in Style.
            MarginAnchoring();
            Style.SetValue(QStringLiteral("width"), VmlPx(*W, 2));
            Style.SetValue(QStringLiteral("height"), VmlPx(*H, 2));
            RemoveDeclarations(Style, {u"background-color", u"background", u"border-color", u"border-width",
                                       u"border-top-style", u"opacity"});
            WriteDiv(Svg);
            return;
        }
    }
    // Top and left come from the first point, so this form assumes the line runs right from there.
    // The top border alone shows the line; the slope is not drawn.
    Style.SetValue(QStringLiteral("top"), VmlPx(P1.Y, 2));
    Style.SetValue(QStringLiteral("left"), VmlPx(P1.X, 2));
    Style.SetValue(QStringLiteral("width"), VmlPx(double(P2.X) - P1.X, 2));
    WriteDivOpen(AOut, u"position: absolute;border-style: solid none none none;");
    ChildrenHTML(AOut);
    AOut.Add(QStringView(u"</div>"));
}
