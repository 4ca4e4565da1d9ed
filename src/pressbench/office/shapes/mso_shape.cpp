/*
 * Turns the properties of a DrawingML shape into pixel geometry and into CSS, SVG and HTML text.
 * Properties are looked up through OwnProperty or FindProperty under the shape's own namespace
 * prefix, and the colours found there pass through SafeColor before they reach the output.
 * ShapeRect maps EMU coordinates through the chain of Parent groups, so AddChild and the group
 * rectangles must come before it. TextBoxHTML follows the separate Inherited chain to gather body
 * properties, then writes the text container and its paragraphs.
 */
#include "pressbench/office/shapes/mso_shape.h"

#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/xml_node.h"
#include "pressbench/office/base/office_colors.h"
#include "pressbench/office/base/oo_document.h"
#include "pressbench/office/shapes/drawingml_routines.h"
#include "pressbench/office/shapes/shape_numbers.h"

#include <QSet>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// EMU per CSS pixel: 914400 per inch divided by 96 pixels per inch.
constexpr double Emu = 9525;
// (1 - 1/sqrt(2)) / 2, the share of a box side that lies between the box and the largest rectangle
// inside its ellipse.
constexpr double InscribedInset = 0.1464466094067262;

int WholePixels(qint64 EmuValue)
{
    return RoundPixels(double(EmuValue) / Emu);
}

// A missing node and a value that is no whole number both read as 0, so callers can pass the
// result of a lookup without checking it.
qint64 EmuAttr(const THtXMLNode* Node, QStringView Name)
{
    if (!Node)
        return 0;
    bool Ok = false;
    const qint64 V = Node->GetAttribute(Name).toLongLong(&Ok);
    return Ok ? V : 0;
}

// The first "img" at or below Root.
const THtXMLNode* FirstImg(const THtXMLNode* Root)
{
    if (!Root)
        return nullptr;
    if (Root->Tag() == u"img"_s)
        return Root;
    return static_cast<const THtXMLNode*>(Root->FindNode(u"img"_s));
}

// B holds left, top, right and bottom in EMU. Each step converts from a group's child space to the
// space the group itself sits in, then goes on outwards. With child space 0 to 200 shown at 100 to
// 200 the scale is 0.5, so x = 50 becomes 125.
void MapThrough(const TMSOShape* Group, double B[4])
{
    for (; Group; Group = Group->Parent) {
        const TEmuRect& C = Group->ChildRect;
        const TEmuRect& G = Group->GroupRect;
        // A child space without width has no scale; returning here avoids a division by zero and
        // leaves B as mapped so far.
        if (C.Left == C.Right)
            return;
        const double Sx = double(G.Right - G.Left) / double(C.Right - C.Left);
        const double Sy = C.Bottom != C.Top ? double(G.Bottom - G.Top) / double(C.Bottom - C.Top) : 1;
        for (int i = 0; i < 4; i += 2) {
            B[i] = (B[i] - C.Left) * Sx + G.Left;
            B[i + 1] = (B[i + 1] - C.Top) * Sy + G.Top;
        }
    }
}

}  // namespace

TMSOShape::~TMSOShape() = default;

// The parent owns the child and the child points back without owning. Child must not be null, and
// Parent has to be set before the move empties the pointer.
void TMSOShape::AddChild(std::unique_ptr<TMSOShape> Child)
{
    Child->Parent = this;
    FChildren.push_back(std::move(Child));
}

QString TMSOShape::Prefix() const
{
    QString P;
    NamespacePrefix(P);
    return P;
}

bool TMSOShape::SymbolRunText(const THtXMLNode*, const QString&, QString& Html)
{
    Html.clear();
    return false;
}

void TMSOShape::FieldValue(const THtXMLNode*, QString&)
{}

void TMSOShape::DefaultRunStyle(TCSSStyleSet&)
{}

void TMSOShape::DiagramToHTML(const QString&, int, int, int, int, QString& Html)
{
    Html.clear();
}

void TMSOShape::DiagramPart(const QString&, TOORelations*, QString& Target)
{
    Target.clear();
}

// Looks in the shape's own node only and leaves the relations argument as the caller set it, so
// callers must initialise it first.
THtXMLNode* TMSOShape::FindProperty(const QString& Path, TOORelations*&)
{
    return OwnProperty(Path);
}

THtXMLNode* TMSOShape::OwnProperty(const QString& Path) const
{
    return Node ? Node->NodebyName(Path) : nullptr;
}

// A gradient without a single stop counts as no gradient, so callers given a node can rely on at
// least one a:gs.
const THtXMLNode* TMSOShape::GradientFill(const QString& Prefix, TOORelations*& Relations)
{
    const THtXMLNode* Grad = FindProperty(Prefix + u"spPr/a:gradFill"_s, Relations);
    return Grad && Grad->NodebyName(u"a:gsLst/a:gs"_s) ? Grad : nullptr;
}

// Paragraphs are joined by a space so that the last word of one does not run into the first of the
// next; the final trim removes the space left over.
void TMSOShape::PlainText(QString& Text) const
{
    Text.clear();
    if (const THtXMLNode* Body = OwnProperty(Prefix() + u"txBody"_s))
        for (int i = 0; i < Body->Count(); ++i)
            if (const THtXMLNode* P = Body->Nodes(i); P->Tag() == u"a:p"_s)
                Text += P->TextContent() + u' ';
    Text = Text.trimmed();
}

// Holds for p:sp nodes with the flag set, unless p:spPr names a fill of its own. An explicit
// a:noFill counts as a fill here, while a missing p:spPr leaves the flag in force.
bool TMSOShape::UsesBackgroundFill() const
{
    if (!Node || Node->Tag() != u"p:sp"_s)
        return false;
    const QString Use = Node->GetAttribute(u"useBgFill"_s);
    if (Use != u"1"_s && Use != u"true"_s)
        return false;
    const THtXMLNode* SpPr = Node->NodebyName(u"p:spPr"_s);
    if (!SpPr)
        return true;
    for (const char16_t* Fill :
         {u"a:noFill", u"a:solidFill", u"a:gradFill", u"a:blipFill", u"a:pattFill", u"a:grpFill"})
        if (SpPr->NodebyName(QStringView(Fill)))
            return false;
    return true;
}

// ForSvg also decides which gradient form may pass unchanged: markup starting with '<' for SVG, a
// CSS gradient function otherwise. Any other result goes through SanitizeCssColor, since it may
// hold text from the document.
QString TMSOShape::SafeColor(const THtXMLNode* Color, const QString& PhColor, bool ForSvg)
{
    QString Result;
    ResolveColor(Color, PhColor, ForSvg, Result);
    // A style reference to a gradient fill style answers the gradient, made
    // of colours already checked; file values never start so.
    if (ForSvg ? Result.startsWith(u'<')
               : Result.startsWith(u"linear-gradient("_s) || Result.startsWith(u"radial-gradient("_s))
        return Result;
    return SanitizeCssColor(Result, QString());
}

// The shape's own a:noFill returns the untouched default TShapeLine. Otherwise the width starts at
// 1px until a w attribute replaces it: 12700 EMU, one point, is about 1.33 pixels.
TShapeLine TMSOShape::LineStyle()
{
    TShapeLine Line;
    const QString P = Prefix();
    if (OwnProperty(P + u"spPr/a:ln/a:noFill"_s))
        return Line;
    Line.WidthText = u"1px"_s;
    TOORelations* Rels = nullptr;
    auto SetWidth = [&](const THtXMLNode* From) {
        Line.WidthPx = From->GetAttrI(u"w"_s) / Emu;
        Line.WidthText = Dec2(Line.WidthPx) + u"px"_s;
    };
    if (const THtXMLNode* Ln = FindProperty(P + u"spPr/a:ln"_s, Rels)) {
        if (Ln->HasAttribute(u"w"_s))
            SetWidth(Ln);
        if (const THtXMLNode* Dash = Ln->NodebyName(u"a:prstDash"_s))
            Line.Dashed = Dash->GetAttribute(u"val"_s) == u"dash"_s;
    }
    const THtXMLNode* ColorNode = FindProperty(P + u"spPr/a:ln/a:solidFill"_s, Rels);
    if (!ColorNode) {
        ColorNode = FindProperty(P + u"style/a:lnRef"_s, Rels);
        bool Ok = false;
        const int N = ColorNode ? ColorNode->GetAttribute(u"idx"_s).toInt(&Ok) : 0;
        TOODocument* Doc = ColorNode ? Document() : nullptr;
        const THtXMLNode* List =
            Doc && Doc->ThemePart ? Doc->ThemePart->NodebyName(u"a:themeElements/a:fmtScheme/a:lnStyleLst"_s) : nullptr;
        // idx counts from 1, so idx 2 reads the second child of the list. Zero, a non-number or an
        // index past the end leaves the width alone.
        if (Ok && N >= 1 && List && List->Count() >= N && List->Nodes(N - 1)->HasAttribute(u"w"_s))
            SetWidth(List->Nodes(N - 1));
    }
    if (ColorNode)
        Line.Color = SafeColor(ColorNode, QString(), false);
    return Line;
}

// Rot is in 60000ths of a degree. The remainder by 180 degrees folds 90 and 270 together, and the
// sign is dropped: 16200000 leaves 5400000, then 0, which is a quarter turn, while 0 ends at
// 5400000 and is not. The tolerance is 3000 units, or 0.05 degrees.
bool IsQuarterTurn(qint64 Rot)
{
    const qint64 A = (std::abs(Rot) % 10800000) - 5400000;
    return std::abs(A) < 3001;
}

// Leaves Box relative to the top left corner of the direct parent group, at the scale of the
// outermost space. Without a parent, or with a parent whose child space has no width, Box stays as
// it is.
void TMSOShape::MapToGroupSpace(double Box[4]) const
{
    const TMSOShape* P = Parent;
    if (!P || P->ChildRect.Left == P->ChildRect.Right)
        return;
    MapThrough(P, Box);
    // The group's own rectangle is already in the space around it, so its mapping starts one level
    // further out than that of Box. Starting both at the same group would scale the origin once
    // too often.
    double Copy[4] = {double(P->GroupRect.Left), double(P->GroupRect.Top), double(P->GroupRect.Right),
                      double(P->GroupRect.Bottom)};
    MapThrough(P->Parent, Copy);
    for (int i = 0; i < 4; i += 2) {
        Box[i] -= Copy[0];
        Box[i + 1] -= Copy[1];
    }
}

// Returns the box before rotation, in pixels. Without Xfrm the size is zero.
TRectF TMSOShape::ShapeRect(const THtXMLNode* Xfrm) const
{
    double Box[4] = {0, 0, 0, 0};
    double W = 0, H = 0;
    if (Xfrm) {
        const THtXMLNode* Off = Xfrm->NodebyName(u"a:off"_s);
        const THtXMLNode* Ext = Xfrm->NodebyName(u"a:ext"_s);
        const double X = double(EmuAttr(Off, u"x"_s)), Y = double(EmuAttr(Off, u"y"_s));
        W = double(EmuAttr(Ext, u"cx"_s));
        H = double(EmuAttr(Ext, u"cy"_s));
        Box[0] = X;
        Box[1] = Y;
        Box[2] = X + W;
        Box[3] = Y + H;
    }
    MapToGroupSpace(Box);
    // The stored box is unrotated, but after a quarter turn its width runs down the page. In a
    // group scaled unevenly the width must therefore take the vertical scale and the height the
    // horizontal one, around the mapped centre. A 200 by 100 shape under scales 2 and 1 becomes
    // 200 by 200 here, which the turn shows as 100 x 2 wide and 200 x 1 tall.
    if (Xfrm && Parent && IsQuarterTurn(EmuAttr(Xfrm, u"rot"_s))) {
        // Mapping a square of known size yields the combined scale of all groups passed through;
        // the offsets cancel in the subtraction.
        double Unit[4] = {0, 0, 1000000, 1000000};
        MapToGroupSpace(Unit);
        const double Sx = (Unit[2] - Unit[0]) / 1000000, Sy = (Unit[3] - Unit[1]) / 1000000;
        // Scales within 0.05 percent of each other give practically the same box, so the first
        // mapping is kept. Zero or negative scales are left out too.
        if (Sx > 0 && Sy > 0 && std::fabs(Sx - Sy) > std::max(Sx, Sy) * 0.0005) {
            const double Cx = (Box[0] + Box[2]) / 2, Cy = (Box[1] + Box[3]) / 2;
            const double HalfW = W * Sy / 2, HalfH = H * Sx / 2;
            Box[0] = Cx - HalfW;
            Box[2] = Cx + HalfW;
            Box[1] = Cy - HalfH;
            Box[3] = Cy + HalfH;
        }
    }
    return {float(Box[0] / Emu), float(Box[1] / Emu), float(Box[2] / Emu), float(Box[3] / Emu)};
}

// A missing fill or one without a colour child is painted white.
QString TMSOShape::SolidFillColor(const THtXMLNode* Fill, bool ForSvg)
{
    if (!Fill || Fill->Count() == 0)
        return u"#ffffff"_s;
    return SafeColor(Fill, QString(), ForSvg);
}

QString TMSOShape::GradientFillCSS(const THtXMLNode* Gradient, const QString& PhColor)
{
    return GradientCSSText(Gradient, [&](const THtXMLNode* Stop) { return SafeColor(Stop, PhColor, false); });
}

// The id is made on first use and kept, 0 meaning none yet, so repeated calls for one shape write
// the same id.
QString TMSOShape::GradientSVG(const THtXMLNode* GradFill)
{
    if (FGradientId == 0)
        FGradientId = NewGradientId();
    return GradientSVGText(GradFill, FGradientId,
                           [&](const THtXMLNode* Stop) { return SafeColor(Stop, QString(), false); });
}

QString TMSOShape::ShadowCSS(const THtXMLNode* Shadow)
{
    int X = 0, Y = 0;
    if (Shadow->HasAttribute(u"dist"_s))
        X = Y = WholePixels(Shadow->GetAttrI(u"dist"_s) / 2);
    else {
        X = Shadow->HasAttribute(u"sx"_s) ? WholePixels(Shadow->GetAttrI(u"sx"_s) / 2) : 0;
        Y = Shadow->HasAttribute(u"sy"_s) ? WholePixels(Shadow->GetAttrI(u"sy"_s) / 2) : 0;
    }
    const QString Dir = Shadow->GetAttribute(u"dir"_s);
    int Dx = X, Dy = Y;
    if (Dir == u"b"_s)
        Dx = 0, Dy = -Y;
    else if (Dir == u"bl"_s)
        Dx = X, Dy = -Y;
    else if (Dir == u"br"_s)
        Dx = -X, Dy = -Y;
    else if (Dir == u"l"_s)
        Dx = X, Dy = 0;
    else if (Dir == u"r"_s)
        Dx = -X, Dy = 0;
    else if (Dir == u"t"_s)
        Dx = 0, Dy = Y;
    else if (Dir == u"tr"_s)
        Dx = -X, Dy = Y;
    // The radius is halved in whole EMU before the conversion: 50800 becomes 25400, about 2.67
    // pixels. A missing blurRad gives 0.
    const qint64 Blur = EmuAttr(Shadow, u"blurRad"_s);
    QString Css =
        QString::number(Dx) + u"px "_s + QString::number(Dy) + u"px "_s + Dec2(double(Blur / 2) / Emu) + u"px "_s;
    if (Shadow->Count() > 0)
        Css += SafeColor(Shadow, QString(), false);
    return Css;
}

// Writes only what the attributes state, so that TextBoxHTML can fill the gaps from inherited
// shapes. The vertical anchor maps to justify-content because the text container is a flex column,
// whose main axis is vertical.
void TMSOShape::BodyPrToCSS(const THtXMLNode* BodyPr, TCSSStyleSet& Style) const
{
    const QString Anchor = BodyPr->GetAttribute(u"anchor"_s);
    if (Anchor == u"b"_s)
        Style.SetValue(u"justify-content"_s, u"flex-end"_s);
    else if (Anchor == u"t"_s)
        Style.SetValue(u"justify-content"_s, u"flex-start"_s);
    else if (!Anchor.isEmpty())
        Style.SetValue(u"justify-content"_s, u"center"_s);
    const std::pair<const char16_t*, const char16_t*> Insets[] = {{u"lIns", u"padding-left"},
                                                                  {u"rIns", u"padding-right"},
                                                                  {u"tIns", u"padding-top"},
                                                                  {u"bIns", u"padding-bottom"}};
    for (const auto& [Attr, Css] : Insets)
        if (BodyPr->HasAttribute(QStringView(Attr)))
            Style.SetValue(QString::fromUtf16(Css),
                           QString::number(WholePixels(BodyPr->GetAttrI(QStringView(Attr)))) + u"px"_s);
    if (BodyPr->GetAttribute(u"wrap"_s) == u"none"_s)
        Style.SetValue(u"white-space"_s, u"pre"_s);
}

// Inset receives left, top, right and bottom as fractions, 25000 becoming 0.25. It is filled in
// either case; false means there is nothing to apply.
bool TMSOShape::ReadFillRect(const THtXMLNode* BlipFill, float Inset[4])
{
    Inset[0] = Inset[1] = Inset[2] = Inset[3] = 0;
    const THtXMLNode* Rect = BlipFill ? BlipFill->NodebyName(u"a:stretch/a:fillRect"_s) : nullptr;
    if (!Rect)
        return false;
    const char16_t* Names[] = {u"l", u"t", u"r", u"b"};
    for (int i = 0; i < 4; ++i)
        Inset[i] = HtStrToIntDef(Rect->GetAttribute(QStringView(Names[i])), 0) / 100000.0f;
    // Opposite insets that add up to the whole side would leave the picture no size, so they are
    // dropped together.
    if (Inset[0] + Inset[2] >= 0.999f || Inset[1] + Inset[3] >= 0.999f) {
        Inset[0] = Inset[1] = Inset[2] = Inset[3] = 0;
        return false;
    }
    return Inset[0] != 0 || Inset[1] != 0 || Inset[2] != 0 || Inset[3] != 0;
}

// Has BlipFillToHTML render the picture and reads the address back from the resulting img, which
// keeps the resolving of pictures in one place. The result is empty when nothing was rendered or
// no img is found.
QString TMSOShape::BlipSource(const THtXMLNode* Blip, TOORelations* Relations)
{
    QString Html;
    BlipFillToHTML(Blip, Relations, 0, 0, QString(), Html);
    if (Html.isEmpty())
        return {};
    const std::unique_ptr<THtXMLNode> Tree = THtXMLNode::Create(Html);
    const THtXMLNode* Img = FirstImg(Tree.get());
    return Img ? Img->GetAttribute(u"src"_s) : QString();
}

// Accepts a single path of straight segments whose points use exactly two x and two y values, as
// (0,0), (10,0), (10,5), (0,5) do. A fifth point is allowed for paths that draw the way back to
// the start. Curves fail, and so do coordinates given as guide names, since they are no integers.
bool IsRectanglePath(const THtXMLNode* CustGeom)
{
    const THtXMLNode* List = CustGeom ? CustGeom->NodebyName(u"a:pathLst"_s) : nullptr;
    if (!List || List->Count() != 1 || List->Nodes(0)->Tag() != u"a:path"_s)
        return false;
    const THtXMLNode* Path = List->Nodes(0);
    QSet<int> Xs, Ys;
    int Points = 0;
    for (int i = 0; i < Path->Count(); ++i) {
        const THtXMLNode* Cmd = Path->Nodes(i);
        if (Cmd->Tag() == u"a:close"_s || Cmd->Tag().isEmpty())
            continue;
        if (Cmd->Tag() != u"a:moveTo"_s && Cmd->Tag() != u"a:lnTo"_s)
            return false;
        const THtXMLNode* Pt = Cmd->NodebyName(u"a:pt"_s);
        if (!Pt)
            return false;
        bool OkX = false, OkY = false;
        const int X = Pt->GetAttribute(u"x"_s).toInt(&OkX), Y = Pt->GetAttribute(u"y"_s).toInt(&OkY);
        if (!OkX || !OkY)
            return false;
        Xs.insert(X);
        Ys.insert(Y);
        if (Xs.size() > 2 || Ys.size() > 2)
            return false;
        ++Points;
    }
    return Xs.size() == 2 && Ys.size() == 2 && (Points == 4 || Points == 5);
}

// The corners of the result lie on the ellipse: a box of 100 by 50 at the origin gives about 14.6,
// 7.3, 85.4, 42.7.
TRectF EllipseInscribedRect(const TRectF& Box)
{
    const float Dx = float((Box.Right - Box.Left) * InscribedInset);
    const float Dy = float((Box.Bottom - Box.Top) * InscribedInset);
    return {Box.Left + Dx, Box.Top + Dy, Box.Right - Dx, Box.Bottom - Dy};
}

// Gives the extra inset for one side, or 0 when too little room would remain for text. For Size
// 100 the inset is 15, and the room after InsetsSum must be at least 60: a sum of 20 leaves 80 and
// gives 15, a sum of 50 leaves 50 and gives 0.
int EllipseTextInset(double Size, double InsetsSum)
{
    const int E = RoundPixels(Size * InscribedInset);
    return Size <= 0 || Size - InsetsSum < 4.0 * E ? 0 : E;
}

void TMSOShape::TextBoxHTML(const TRectF& Box, bool WithText, TOORelations* Relations, QString& Html)
{
    TCSSStyleSet S;
    // A shape that resizes to its text keeps its top and grows down: the
    // stored height is only what the text needed when it was saved.
    std::optional<bool> GrowsToText;
    // Placeholder chains are short; the bound keeps a looped one finite.
    int Depth = 0;
    // The shape itself comes first, then what it inherits from, and the defaults last; this order
    // relies on Merge keeping values that are already set. The autofit mode follows the same rule,
    // as the first shape that states one decides it.
    for (TMSOShape* Shape = this; Shape && Depth < 16; Shape = Shape->Inherited, ++Depth) {
        if (const THtXMLNode* BodyPr = Shape->OwnProperty(Shape->Prefix() + u"txBody/a:bodyPr"_s)) {
            TCSSStyleSet Own;
            BodyPrToCSS(BodyPr, Own);
            S.Merge(Own);
            if (!GrowsToText && BodyPr->NodebyName(u"a:spAutoFit"_s))
                GrowsToText = true;
            else if (!GrowsToText && (BodyPr->NodebyName(u"a:noAutofit"_s) || BodyPr->NodebyName(u"a:normAutofit"_s)))
                GrowsToText = false;
        }
    }
    // The usual DrawingML insets, 91440 EMU at the sides and 45720 above and below, rounded to
    // pixels.
    TCSSStyleSet Defaults;
    Defaults.SetValue(u"padding-left"_s, u"10px"_s);
    Defaults.SetValue(u"padding-right"_s, u"10px"_s);
    Defaults.SetValue(u"padding-top"_s, u"5px"_s);
    Defaults.SetValue(u"padding-bottom"_s, u"5px"_s);
    Defaults.SetValue(u"justify-content"_s, u"flex-start"_s);
    S.Merge(Defaults);
    // CSS adds padding outside the width, so both sides are taken off first: a 200 pixel box with
    // 10 and 10 gets a width of 180.
    const double L = Box.Left + S.GetPixels(u"padding-left"_s);
    const double R = Box.Right - S.GetPixels(u"padding-right"_s);
    double B = Box.Bottom;
    // Centred and bottom text is placed by the height of the container, so the paddings must not
    // enlarge it. Text at the top starts at the same place whatever the height.
    if (S.GetValue(u"justify-content"_s) != u"flex-start"_s)
        B -= S.GetPixels(u"padding-top"_s) + S.GetPixels(u"padding-bottom"_s);
    auto I = [](double V) { return QString::number(RoundPixels(V)); };
    // Paddings larger than the box would give a negative size, which CSS rejects, hence the lower
    // bound of 0.
    Html = u"<div style=\"position:absolute;display:flex;flex-direction:column;left:"_s + I(Box.Left) + u"px;top:"_s
           + I(Box.Top) + u"px;width:"_s + I(std::max(R - L, 0.0))
           + (GrowsToText.value_or(false) ? u"px;min-height:"_s : u"px;height:"_s) + I(std::max(B - Box.Top, 0.0))
           + u"px;"_s + S.AsString() + u"\">"_s;
    if (WithText)
        if (const THtXMLNode* Body = OwnProperty(Prefix() + u"txBody"_s)) {
            // Counts a:p nodes only, from 1, so other children of the body do not shift the
            // paragraph numbers.
            int Number = 0;
            for (int i = 0; i < Body->Count(); ++i)
                if (const THtXMLNode* P = Body->Nodes(i); P->Tag() == u"a:p"_s) {
                    QString Para;
                    ParagraphToHTML(P, Relations, ++Number, nullptr, Para);
                    Html += Para;
                }
        }
    Html += u"</div>"_s;
}
