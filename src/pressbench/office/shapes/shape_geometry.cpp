/*
 * Turns a DrawingML geometry definition into inline SVG. ToSVG drives the work: it sorts the fill
 * into colour, gradient markup or picture, writes the svg element, switches the frame from pixels
 * to EMU, fills the guide table, derives the text rectangle and then converts each path. Guide
 * formulas are evaluated by TokenValue, GuideValue and EvalFormula calling one another, with
 * results kept in the object. Adjustments, picture insets and line ends must therefore be set
 * before ToSVG, and the text rectangle is meaningful after it.
 */
#include "pressbench/office/shapes/shape_geometry.h"

#include "pressbench/office/shapes/shape_numbers.h"

#include "pressbench/canvas/path.h"
#include "pressbench/canvas/svg_writer.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/xml_node.h"
#include "pressbench/office/base/office_exceptions.h"

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

// EMU per CSS pixel: 914400 per inch divided by 96.
constexpr double Emu = 9525;
constexpr double DegToRad = std::numbers::pi / 180;
// Deeper guide references than this count as a cycle.
constexpr int MaxGuideDepth = 256;

QString Attr(const QString& Value)
{
    QString Result;
    EscapeHTMLText(Value, -1, Result);
    return Result;
}

// Radians folded into 0..2pi.
float Folded(double Degrees)
{
    // fmod keeps the sign, so -90 degrees first gives -pi/2 and then 3pi/2. An infinite or NaN
    // angle becomes 0.
    double R = std::fmod(Degrees * DegToRad, 2 * std::numbers::pi);
    if (R < 0)
        R += 2 * std::numbers::pi;
    return std::isfinite(R) ? float(R) : 0.0f;
}

double Degrees(float Radians)
{
    return double(Radians) / DegToRad;
}

bool IsPicture(const QString& Fill)
{
    return Fill.startsWith(u"data:"_s) || Fill.startsWith(u'.') || Fill.startsWith(u"ooxml-part:"_s);
}

}  // namespace

QString FillModeColor(const QString& Color, const QString& Mode)
{
    // Gradients and patterns keep their reference.
    if (Mode.isEmpty() || Mode == u"norm"_s || Color.startsWith(u"url("_s))
        return Color;
    const quint32 C = ParseColor(Color);
    if (Mode == u"darken"_s)
        return ARGBToHexColor(DarkenColor(C, 20));
    if (Mode == u"darkenLess"_s)
        return ARGBToHexColor(DarkenColor(C, 10));
    if (Mode == u"lighten"_s)
        return ARGBToHexColor(LightenColor(C, 20));
    if (Mode == u"lightenLess"_s)
        return ARGBToHexColor(LightenColor(C, 10));
    return ARGBToHexColor(C);
}

TOOShape::TOOShape(const QString& GeometryXML, const QString& Prefix)
    : FGeometry(THtXMLNode::Create(GeometryXML)), FPrefix(Prefix)
{
    FGuides.reserve(16);
}

TOOShape::~TOOShape() = default;

// The first value of an adj name stays, others are overwritten. InitGuides reads the shape's own
// adjustments first, so an adj of 25000 there outlives a default of 50000 in the definition.
void TOOShape::SetGuide(const QString& Name, const QString& Formula, double Value)
{
    auto It = FGuides.find(Name);
    if (It == FGuides.end())
        FGuides.insert(Name, {Name, Formula, Value});
    else if (!Name.startsWith(u"adj"_s))
        *It = {Name, Formula, Value};
}

const THtXMLNode* TOOShape::Child(const QString& Name) const
{
    return FGeometry->NodebyName(FPrefix + Name);
}

// Known guides come first because names such as 3cd4 begin with a digit. After them whole numbers
// are taken literally; the rest, such as 1.5, is looked up as a name and gives 0 when no guide has
// it.
double TOOShape::TokenValue(QStringView Token)
{
    if (Token.isEmpty())
        return 0;
    const QString Name = Token.toString();
    if (auto It = FGuides.constFind(Name); It != FGuides.constEnd())
        return It->Value;
    if (Token[0] == u'-' || Token[0].isDigit()) {
        bool Ok = false;
        const int V = Token.toInt(&Ok);
        if (Ok)
            return V;
    }
    return GuideValue(Name);
}

// Evaluates a guide on demand, so a formula can refer to one that is not stored yet. gdLst is
// searched before avLst; an unknown name gives 0.
double TOOShape::GuideValue(const QString& Name)
{
    if (auto It = FGuides.constFind(Name); It != FGuides.constEnd())
        return It->Value;
    if (auto It = FEvaluated.constFind(Name); It != FEvaluated.constEnd())
        return *It;
    const THtXMLNode* GdLst = Child(u"gdLst"_s);
    if (!GdLst)
        return 0;
    const THtXMLNode* Gd = GdLst->NodebyAttr(u"name"_s, Name);
    if (!Gd)
        if (const THtXMLNode* AvLst = Child(u"avLst"_s))
            Gd = AvLst->NodebyAttr(u"name"_s, Name);
    if (!Gd)
        return 0;
    // A guide met again while it is being evaluated counts as 0, which ends a cycle. With a = b +
    // 1 and b = a + 1, asking for a finds b = 0 + 1 = 1 and returns 2. The size check bounds the
    // recursion for long chains too.
    if (FEvaluating.contains(Name) || FEvaluating.size() >= MaxGuideDepth)
        return 0;
    FEvaluating.insert(Name);
    double V = 0;
    // EvalFormula throws on an unknown operator; the name must leave the set even then, or later
    // look-ups would take it for a cycle.
    try {
        V = EvalFormula(Gd->GetAttribute(u"fmla"_s));
    } catch (...) {
        FEvaluating.remove(Name);
        throw;
    }
    FEvaluating.remove(Name);
    // Kept, so that every guide is evaluated once however often it is
    // referenced; inside a cycle the first evaluation's value stays.
    FEvaluated.insert(Name, V);
    return V;
}

double TOOShape::EvalFormula(const QString& Formula)
{
    const QString Text = Formula.simplified();
    if (Text.isEmpty())
        return 0;
    const QList<QStringView> Words = QStringView(Text).split(u' ');
    const QStringView Op = Words[0];
    // Missing operands count as 0. All three are evaluated up front, also for operators that use
    // fewer.
    auto Arg = [&](int i) { return i < Words.size() ? TokenValue(Words[i]) : 0.0; };
    const double X = Arg(1), Y = Arg(2), Z = Arg(3);
    // Operands 200, 1 and 4 give 50; a zero divisor gives 0 instead of infinity.
    if (Op == u"*/"_s)
        return Z == 0 ? 0 : X * Y / Z;
    if (Op == u"+-"_s)
        return X + Y - Z;
    if (Op == u"+/"_s)
        return Z == 0 ? 0 : (X + Y) / Z;
    // The condition is rounded first, so 0.4 selects the third operand.
    if (Op == u"?:"_s)
        return std::nearbyint(X) > 0 ? Y : Z;
    if (Op == u"abs"_s)
        return std::fabs(X);
    // The result is an angle in 60000ths of a degree: operands 1 and 1 give 45 degrees, 2700000.
    if (Op == u"at2"_s)
        return std::atan2(Y, X) / DegToRad * 60000;
    // Scales X by the cosine of the angle whose sides are Y and Z: 100, 3 and 4 give 100 * 3/5 =
    // 60, and sat2 gives 80.
    if (Op == u"cat2"_s)
        return X * std::cos(std::atan2(Z, Y));
    if (Op == u"cos"_s)
        return X * std::cos(std::nearbyint(Y / 60000) * DegToRad);
    if (Op == u"max"_s)
        return std::max(X, Y);
    if (Op == u"min"_s)
        return std::min(X, Y);
    // Length of a vector, not a remainder: 3, 4 and 0 give 5.
    if (Op == u"mod"_s)
        return std::sqrt(X * X + Y * Y + Z * Z);
    // Clamps the middle operand between the other two: 0, 60000 and 50000 give 50000.
    if (Op == u"pin"_s)
        return Y < X ? X : Y > Z ? Z : Y;
    if (Op == u"sat2"_s)
        return X * std::sin(std::atan2(Z, Y));
    if (Op == u"sin"_s)
        return X * std::sin(Y / 60000 * DegToRad);
    if (Op == u"sqrt"_s)
        return X > 0 ? std::sqrt(X) : 0;
    if (Op == u"tan"_s)
        return X * std::tan(Y / 60000 * DegToRad);
    if (Op == u"val"_s)
        return X;
    // Nothing in ToSVG catches this, so one unknown operator stops the whole shape.
    throw EHtOfficeFileCorrupted(u"Unknown formula "_s + Op.toString());
}

void TOOShape::SetGuides(const THtXMLNode* List)
{
    if (!List)
        return;
    for (int i = 0; i < List->Count(); ++i) {
        const THtXMLNode* Gd = List->Nodes(i);
        const QString Fmla = Gd->GetAttribute(u"fmla"_s);
        SetGuide(Gd->GetAttribute(u"name"_s), Fmla, EvalFormula(Fmla));
    }
}

void TOOShape::InitGuides()
{
    const double W = FWidth, H = FHeight;
    const double SS = std::min(W, H);
    // Angles are in 60000ths of a degree, so cd4 is 90 degrees. Lengths are in EMU: W and H arrive
    // converted, while the frame's edges are still pixels and are multiplied here.
    const std::pair<const char16_t*, double> Fixed[] = {
        {u"3cd4", 16200000},
        {u"3cd8", 8100000},
        {u"5cd8", 13500000},
        {u"7cd8", 18900000},
        {u"b", FFrame.Bottom * Emu},
        {u"cd2", 10800000},
        {u"cd4", 5400000},
        {u"cd8", 2700000},
        {u"hc", (double(FFrame.Left) + FFrame.Right) * Emu / 2},
        {u"h", H},
        {u"hd2", H / 2},
        {u"hd3", H / 3},
        {u"hd4", H / 4},
        {u"hd5", H / 5},
        {u"hd6", H / 6},
        {u"hd8", H / 8},
        {u"l", FFrame.Left * Emu},
        {u"ls", std::max(W, H)},
        {u"r", FFrame.Right * Emu},
        {u"ss", SS},
        {u"ssd2", SS / 2},
        {u"ssd4", SS / 4},
        {u"ssd6", SS / 6},
        {u"ssd8", SS / 8},
        {u"ssd16", SS / 16},
        {u"ssd32", SS / 32},
        {u"t", FFrame.Top * Emu},
        {u"vc", (double(FFrame.Top) + FFrame.Bottom) * Emu / 2},
        {u"w", W},
        {u"wd2", W / 2},
        {u"wd3", W / 3},
        {u"wd4", W / 4},
        {u"wd5", W / 5},
        {u"wd6", W / 6},
        {u"wd8", W / 8},
        {u"wd10", W / 10},
        {u"wd12", W / 12},
        {u"wd32", W / 32},
    };
    for (const auto& [Name, Value] : Fixed)
        SetGuide(QString::fromUtf16(Name), {}, Value);
    // The fixed names must be in the table first, since the formulas use them. The shape's
    // adjustments precede the definition's defaults, and both precede the guides computed from
    // them.
    SetGuides(AdjustList);
    SetGuides(FGeometry->NodebyName(u"avLst"_s));
    SetGuides(FGeometry->NodebyName(u"gdLst"_s));
}

// The caller refers to the pattern as url(#imgN), with N the same counter. The image's numbers are
// fractions of the painted shape's box because of objectBoundingBox.
void TOOShape::PatternDefs(const QString& Picture, int Counter, const TOOSrcRect& Crop, QString& Svg) const
{
    // "+ 0.0" keeps a negative zero from printing as "-0".
    auto N = [](double V) { return FloatToStrDec(4, V + 0.0); };
    // The picture is stretched over its box, as the crop arithmetic assumes.
    Svg += u"<defs><pattern id=\"img"_s + QString::number(Counter)
           + u"\" patternUnits=\"userSpaceOnUse\" patternContentUnits=\"objectBoundingBox\" width=\""_s
           + FloatToStrDec(2, double(FFrame.Right) - FFrame.Left) + u"\" height=\""_s
           + FloatToStrDec(2, double(FFrame.Bottom) - FFrame.Top) + u"\"><image xlink:href=\""_s + Attr(Picture)
           + u"\" preserveAspectRatio=\"none\""_s;
    // U and V are the parts of the picture left after cropping. Cutting 25000 off both sides
    // leaves U = 0.5, so the image is drawn 2 boxes wide at x = -0.5 and its middle half fills the
    // box. If nothing is left, the size is not written, which avoids a division by zero.
    const double U = 1 - (double(Crop.Left) + Crop.Right) / 100000;
    const double V = 1 - (double(Crop.Top) + Crop.Bottom) / 100000;
    if (FillLeft != 0 || FillTop != 0 || FillRight != 0 || FillBottom != 0) {
        if (U != 0) {
            const double W = (1 - double(FillLeft) - FillRight) / U;
            Svg += u" x=\""_s + N(FillLeft - Crop.Left / 100000.0 * W) + u"\" width=\""_s + N(W) + u'"';
        }
        if (V != 0) {
            const double H = (1 - double(FillTop) - FillBottom) / V;
            Svg += u" height=\""_s + N(H) + u"\" y=\""_s + N(FillTop - Crop.Top / 100000.0 * H) + u'"';
        }
    } else {
        if (U != 0)
            Svg += u" x=\""_s + N(-Crop.Left / (U * 100000)) + u"\" width=\""_s + N(1 / U) + u'"';
        if (V != 0)
            Svg += u" height=\""_s + N(1 / V) + u"\" y=\""_s + N(-Crop.Top / (V * 100000)) + u'"';
    }
    Svg += u"/></pattern></defs>"_s;
}

void TOOShape::PathToSVG(const THtXMLNode* Path, const QString& Fill, int DashStyle, const QString& StrokeWidth,
                         const QString& StrokeColor, QString& Svg)
{
    THtSVGWriter Data(1024);
    const QString StrokeAttr = Path->GetAttribute(u"stroke"_s);
    const QString FillAttr = Path->GetAttribute(u"fill"_s);
    // Built when a stroked path has a line end. It mirrors the path for the arrowheads, so each
    // command below has to go to Data and Model alike.
    std::unique_ptr<TOOLEModel> Model;
    if (!StrokeColor.isEmpty() && StrokeAttr != u"false"_s && (HeadEnd.Kind != 0 || TailEnd.Kind != 0))
        Model = std::make_unique<TOOLEModel>(DocxArrowStyle);
    // A path may have its own coordinate space. With w = 100 in a shape of 1905000 EMU (200 px)
    // the scale is 19050; without w or h that axis is not scaled.
    const double PW = Path->GetAttribute(u"w"_s).toDouble(), PH = Path->GetAttribute(u"h"_s).toDouble();
    FXScale = PW != 0 ? FWidth / PW : 1;
    FYScale = PH != 0 ? FHeight / PH : 1;
    auto PointOf = [&](const THtXMLNode* Cmd, int Index, double& X, double& Y) {
        const THtXMLNode* P = Index < Cmd->Count() ? Cmd->Nodes(Index) : nullptr;
        X = P ? Coord(P->GetAttribute(u"x"_s), FXScale) : 0;
        Y = P ? Coord(P->GetAttribute(u"y"_s), FYScale) : 0;
    };
    // An arc gives radii and angles but no start point, so each drawing command must leave the pen
    // position here.
    TPointF Current;
    int Segments = 0;
    for (int i = 0; i < Path->Count(); ++i) {
        const THtXMLNode* Cmd = Path->Nodes(i);
        const QString Tag = Cmd->Tag();
        double X = 0, Y = 0;
        if (Tag == FPrefix + u"moveTo"_s) {
            PointOf(Cmd, 0, X, Y);
            Data.Move(float(X), float(Y));
            if (Model)
                Model->MoveTo(X, Y);
            Current = {float(X), float(Y)};
        } else if (Tag == FPrefix + u"lnTo"_s) {
            PointOf(Cmd, 0, X, Y);
            Data.LineTo(float(X), float(Y));
            if (Model)
                Model->LineTo(X, Y);
            Current = {float(X), float(Y)};
            ++Segments;
        } else if (Tag == FPrefix + u"arcTo"_s) {
            const float WR = float(Coord(Cmd->GetAttribute(u"wR"_s), FXScale));
            const float HR = float(Coord(Cmd->GetAttribute(u"hR"_s), FYScale));
            // Skips arcs with a radius under half a pixel and leaves the pen where it was; the
            // negated test also catches NaN.
            if (!(2 * WR >= 1 && 2 * HR >= 1))
                continue;
            const double St = TokenValue(Cmd->GetAttribute(u"stAng"_s)) / 60000;
            const double Sw = TokenValue(Cmd->GetAttribute(u"swAng"_s)) / 60000;
            const double StT = Degrees(THtPath::XCircle(Folded(St), WR, HR));
            // The pen stands on the ellipse at the start angle, so the centre lies in the opposite
            // direction: from (10, 0) with radius 10 and start 0 it is (0, 0).
            const TPointF Centre = THtPath::GetPositionForAngle(StT + 180, Current, WR, HR);
            const int Sweep = Sw >= 0 ? 1 : 0;
            auto At = [&](double A) {
                return THtPath::GetPositionForAngle(Degrees(THtPath::XCircle(Folded(A), WR, HR)), Centre, WR, HR);
            };
            auto Arc = [&](int Large, TPointF P) {
                Data.Arc(WR, HR, 0, Large, Sweep, P.X, P.Y);
                if (Model)
                    Model->ArcTo(Large != 0, Sweep != 0, P.X, P.Y, WR, HR);
                Current = P;
            };
            // SVG draws nothing for an arc that ends where it starts, so a full turn is split in
            // two halves: from 0 with a sweep of 360 they end at 180 and 360.
            if (Sw >= 359) {
                Arc(1, At(St + Sw / 2));
                Arc(1, At(St + Sw));
            } else
                Arc(std::fabs(Sw) > 180 ? 1 : 0, At(St + Sw));
            ++Segments;
        } else if (Tag == FPrefix + u"quadBezTo"_s && Cmd->Count() >= 2) {
            double X1 = 0, Y1 = 0;
            PointOf(Cmd, 0, X1, Y1);
            PointOf(Cmd, 1, X, Y);
            Data.s(u"Q "_s).FS(float(X1)).FS(float(Y1)).FS(float(X)).FS(float(Y));
            if (Model)
                Model->QuadTo(X1, Y1, X, Y);
            Current = {float(X), float(Y)};
            ++Segments;
        } else if (Tag == FPrefix + u"cubicBezTo"_s && Cmd->Count() >= 3) {
            double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
            PointOf(Cmd, 0, X1, Y1);
            PointOf(Cmd, 1, X2, Y2);
            PointOf(Cmd, 2, X, Y);
            Data.s(u"C "_s).FS(float(X1)).FS(float(Y1)).s(u","_s).FS(float(X2)).FS(float(Y2)).s(u","_s);
            Data.FS(float(X)).FS(float(Y));
            if (Model)
                Model->CubicTo(X1, Y1, X2, Y2, X, Y);
            Current = {float(X), float(Y)};
            ++Segments;
        } else if (Tag == FPrefix + u"close"_s && Segments > 0) {
            // A close counts after at least one drawn segment; the counter is then reset, so a
            // repeated close is ignored.
            Data.Z();
            if (Model)
                Model->ClosePath();
            Segments = 0;
        }
    }
    Svg += u"<path "_s;
    if (Fill.isEmpty() || FillAttr == u"none"_s || FillAttr == u"false"_s)
        Svg += u"fill=\"none\" "_s;
    else
        Svg += u"fill=\""_s + Attr(FillModeColor(Fill, FillAttr)) + u"\" "_s;
    if (StrokeColor.isEmpty() || StrokeAttr == u"false"_s)
        Svg += u"stroke=\"none\" "_s;
    else
        Svg += u"stroke=\""_s + Attr(StrokeColor) + u"\" "_s;
    Svg += u"stroke-width=\""_s + Attr(StrokeWidth) + u"\" "_s;
    static const char16_t* const Dashes[] = {u"", u" stroke-dasharray=\"8\" ", u" stroke-dasharray=\"1\" ",
                                             u" stroke-dasharray=\"8,1,1,1\" ", u" stroke-dasharray=\"8,1,1,1,1,1\" "};
    if (DashStyle >= 1 && DashStyle <= 4)
        Svg += QStringView(Dashes[DashStyle]);
    QString PathData = Data.AsString();
    QString Arrowheads;
    // Svg still holds the paths before this one, so just the last stroke width may be replaced by
    // the model's minimum. The path data is handed to ArrowheadsSVG first and written afterwards.
    if (Model) {
        Model->ArrowheadsSVG(Attr(StrokeColor), PathData, Arrowheads, ArrowStrokeWidth, TailEnd, HeadEnd);
        if (Model->MinStrokeWidth() > 0) {
            QString Replaced;
            ReplaceLastStrokeWidth(Svg, Attr(StrokeWidth), u"px"_s, Replaced, Model->MinStrokeWidth());
            Svg = Replaced;
        }
    }
    Svg += u"d=\""_s + PathData + u"\"/>"_s + Arrowheads;
}

void TOOShape::ToSVG(const TRectF& AFrame, QString Fill, QString& Svg, int DashStyle, const QString& TextHTML,
                     const QString& Style, const TOOSrcRect& Crop, int& PatternCounter, const QString& StrokeWidth,
                     const QString& StrokeColor)
{
    FFrame = AFrame;
    FWidth = FFrame.Right - FFrame.Left;
    FHeight = FFrame.Bottom - FFrame.Top;
    QString Gradient, Picture;
    // The kind of fill is told from its text: markup is a gradient, a picture source becomes a
    // numbered pattern, the rest is used as it stands. The counter is raised before use, so a
    // count of 0 gives img1.
    if (Fill.startsWith(u'<')) {
        Gradient = Fill;
        Fill.clear();
    } else if (IsPicture(Fill)) {
        Picture = Fill;
        ++PatternCounter;
        Fill = u"url(#img"_s + QString::number(PatternCounter) + u')';
    }
    Svg = u"<svg style=\""_s + Attr(Style) + u"\" class=\"oo-shape\" shape-type=\""_s + Attr(FGeometry->Tag())
          + u"\" shape-fill=\""_s + Attr(Fill) + u"\" shape-stroke=\""_s + Attr(StrokeColor) + u"\" "_s;
    if (FWidth != 0)
        Svg += u"width=\""_s + FloatToStrDec(2, FWidth) + u"\" "_s;
    if (FHeight != 0)
        Svg += u"height=\""_s + FloatToStrDec(2, FHeight) + u"\" "_s;
    Svg += u'>';
    if (!Gradient.isEmpty()) {
        const std::unique_ptr<THtXMLNode> G = THtXMLNode::Create(Gradient);
        Svg += Gradient;
        Fill = u"url(#"_s + Attr(G->GetAttribute(u"id"_s)) + u')';
    }
    if (!Picture.isEmpty())
        PatternDefs(Picture, PatternCounter, Crop, Svg);
    // Width and height are written in pixels above; from here on the guides and path scales need
    // EMU.
    FWidth *= float(Emu);
    FHeight *= float(Emu);
    InitGuides();
    FXScale = FYScale = 1;
    // Guide values are EMU and the text rectangle is pixels: 95250 becomes 10. A definition
    // without a rect uses the whole frame.
    if (const THtXMLNode* R = Child(u"rect"_s))
        FTextRect = {float(TokenValue(R->GetAttribute(u"l"_s)) / Emu), float(TokenValue(R->GetAttribute(u"t"_s)) / Emu),
                     float(TokenValue(R->GetAttribute(u"r"_s)) / Emu),
                     float(TokenValue(R->GetAttribute(u"b"_s)) / Emu)};
    else
        FTextRect = FFrame;
    if (const THtXMLNode* List = Child(u"pathLst"_s)) {
        for (int i = 0; i < List->Count(); ++i)
            PathToSVG(List->Nodes(i), Fill, DashStyle, StrokeWidth, StrokeColor, Svg);
        const QString Box = QStringLiteral("<foreignObject x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
                                .arg(RoundPixels(FTextRect.Left))
                                .arg(RoundPixels(FTextRect.Top))
                                .arg(RoundPixels(FTextRect.Right - FTextRect.Left))
                                .arg(RoundPixels(FTextRect.Bottom - FTextRect.Top));
        // Without text the box is still written, with a blank in it; ShapeToHTML takes this way
        // and adds its text outside the svg.
        if (!TextHTML.isEmpty())
            Svg += Box + u" >"_s + TextHTML + u"</foreignObject>"_s;
        else
            Svg += Box
                   + u"><div style=\"width:100%;height:100%;text-align:center;display:table-cell;"_s
                     u"vertical-align:middle\">&nbsp;</div></foreignObject>"_s;
    }
    Svg += u"</svg>"_s;
}
