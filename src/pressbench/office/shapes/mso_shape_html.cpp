// TMSOShape::ShapeToHTML: one shape, picture or connector as HTML.

#include "pressbench/canvas/matrix.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/xml_node.h"
#include "pressbench/office/base/preset_shapes.h"
#include "pressbench/office/shapes/diagram_switch.h"
#include "pressbench/office/shapes/line_ends.h"
#include "pressbench/office/shapes/mso_shape.h"
#include "pressbench/office/shapes/shape_geometry.h"
#include "pressbench/office/shapes/shape_numbers.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString Fixed3(double V)
{
    return QString::number(V, 'f', 3);
}

// The style attribute and the tag stay open here: the caller appends position, transform,
// background and border, and the geometry branch it takes writes the closing quote and bracket.
QString ShapeOpen(double W, double H)
{
    return u"<div class=\"shape\" style=\"position: absolute; width: "_s + Dec2(W) + u"px; height:"_s + Dec2(H)
           + u"px;"_s;
}

// What the rendering of one shape collects on its way.
struct TShapeState
{
    double Left = 0, Top = 0, W = 0, H = 0;
    QString Prst;
    bool NeedsSvg = false;
    bool CssBox = false;
    TShapeLine Line;
    TOOSrcRect Crop;
    QString Fill;
};

}  // namespace

// Writes the div's style first, then lets one geometry branch close the tag and draw. Custom
// paths, CSS boxes and lines go on to the shared picture and text steps at the end; a preset found
// in the shape library finishes its own div and returns early. PatternCounter runs on from shape
// to shape so that the ids of picture patterns differ.
void TMSOShape::ShapeToHTML(bool WithText, TOORelations* Relations, int& PatternCounter, const TShapePlacement& Place,
                            QString& Html)
{
    const QString P = Prefix();
    TOORelations* Found = Relations;
    TShapeState St;
    if (const THtXMLNode* Geom = FindProperty(P + u"spPr/a:prstGeom"_s, Found))
        St.Prst = Geom->GetAttribute(u"prst"_s);
    // A shape marked userDrawn gets its text even when the caller asked for none.
    if (const THtXMLNode* NvPr = OwnProperty(P + u"nvSpPr/"_s + P + u"nvPr"_s); NvPr && NvPr->GetAttrB(u"userDrawn"_s))
        WithText = true;
    const THtXMLNode* Xfrm = FindProperty(P + u"spPr/a:xfrm"_s, Found);
    const bool FlipH = Xfrm && Xfrm->GetAttrB(u"flipH"_s);
    const bool FlipV = Xfrm && Xfrm->GetAttrB(u"flipV"_s);
    bool RotOk = false;
    const int Rot = Xfrm ? Xfrm->GetAttribute(u"rot"_s).toInt(&RotOk) : 0;
    TRectF Box = ShapeRect(Xfrm);
    if (Place.Absolute) {
        const float Bw = Box.Right - Box.Left, Bh = Box.Bottom - Box.Top;
        Box = {float(Place.X), float(Place.Y), float(Place.X + Bw), float(Place.Y + Bh)};
        if (Place.Width >= 0 && Place.Height >= 0) {
            Box.Right = float(Place.X + Place.Width);
            Box.Bottom = float(Place.Y + Place.Height);
        }
    } else {
        if (Place.ScaleX != 1 || Place.ScaleY != 1) {
            const double Sx = Place.ScaleX, Sy = Place.ScaleY;
            // Box is the box before rotation, so after a quarter turn its width runs down the page
            // and must take the vertical scale. With Sx 2 and Sy 1, a 100 x 40 box at the origin
            // becomes 100 x 80 around (100, 20), which covers 80 x 100 once turned. Scales within
            // 0.05 percent of each other count as equal.
            if (IsQuarterTurn(Rot) && std::fabs(Sx - Sy) > std::max(Sx, Sy) * 0.0005) {
                const double Cx = (Box.Left + Box.Right) / 2.0 * Sx, Cy = (Box.Top + Box.Bottom) / 2.0 * Sy;
                const double Hw = (Box.Right - Box.Left) / 2.0 * Sy, Hh = (Box.Bottom - Box.Top) / 2.0 * Sx;
                Box = {float(Cx - Hw), float(Cy - Hh), float(Cx + Hw), float(Cy + Hh)};
            } else
                Box = {float(Box.Left * Sx), float(Box.Top * Sy), float(Box.Right * Sx), float(Box.Bottom * Sy)};
        }
        Box = {float(Box.Left + Place.X), float(Box.Top + Place.Y), float(Box.Right + Place.X),
               float(Box.Bottom + Place.Y)};
    }
    St.Left = Box.Left;
    St.Top = Box.Top;
    St.W = double(Box.Right) - Box.Left;
    St.H = double(Box.Bottom) - Box.Top;
    if (const THtXMLNode* Src = Node ? static_cast<const THtXMLNode*>(Node->FindNode(u"a:srcRect"_s)) : nullptr)
        St.Crop = {float(Src->GetAttrF(u"l"_s)), float(Src->GetAttrF(u"t"_s)), float(Src->GetAttrF(u"r"_s)),
                   float(Src->GetAttrF(u"b"_s))};
    St.Line = LineStyle();
    TOORelations* Dummy = nullptr;
    const THtXMLNode* CustGeom = FindProperty(P + u"spPr/a:custGeom"_s, Dummy);
    // A 4 px line moves the div 2 px left and up, so that a border outside the content box is
    // centred on the shape's edge. This has to come before the matrix and the left and top texts,
    // which read St.Left and St.Top.
    if (!CustGeom) {
        St.Left -= St.Line.WidthPx / 2;
        St.Top -= St.Line.WidthPx / 2;
    }
    const double W = St.W, H = St.H;
    Html = ShapeOpen(std::max(W, 0.0), std::max(H, 0.0));

    // The transform.
    bool Centred = false;
    // A box that is 0.00 wide or high at two decimals, such as a flat connector, gets its turning
    // point written into the matrix. Other boxes rely on the CSS default origin, the middle of the
    // element.
    if (Rot != 0 || FlipH || FlipV)
        Centred = std::nearbyint(std::max(W, 0.0) * 100) == 0 || std::nearbyint(std::max(H, 0.0) * 100) == 0;
    THtMatrixData M;
    M.Init(1, 0, 0, 1, float(St.Left), float(St.Top));
    auto Then = [&M](const THtMatrixData& Step) {
        // Step is applied in the shape's own space, before what M holds.
        M.Multiply(Step);
    };
    // The steps act on a point in reverse order: centre to origin, flip, rotate, back, then move
    // into place. A 100 px flat line turned by 90 degrees keeps its middle at (50, 0) and has its
    // ends at (50, -50) and (50, 50), before Left and Top are added.
    if (Centred) {
        THtMatrixData T;
        T.Init(1, 0, 0, 1, float(W / 2), float(H / 2));
        Then(T);
    }
    if (Rot != 0) {
        THtMatrixData R;
        R.CreateRotation(float(Rot / 60000.0));
        Then(R);
    }
    if (FlipH || FlipV) {
        THtMatrixData F;
        F.Init(FlipH ? -1 : 1, 0, 0, FlipV ? -1 : 1, 0, 0);
        Then(F);
    }
    if (Centred) {
        THtMatrixData T;
        T.Init(1, 0, 0, 1, float(-W / 2), float(-H / 2));
        Then(T);
    }
    // Without rotation or flip, plain left and top are enough. Otherwise the matrix holds the
    // position too, so left and top must be 0 or the shape would be moved twice.
    if (M.Flags == mfIdentity || M.Flags == mfTranslation)
        Html += u"left:"_s + Fixed3(St.Left) + u"px;top:"_s + Fixed3(St.Top) + u"px;"_s;
    else {
        Html += u"left:0px;top:0px;transform:"_s + M.AsString(true) + u';';
        if (Centred)
            Html += u"transform-origin:0 0;"_s;
    }

    St.NeedsSvg = CustGeom || (St.Prst != u"rect"_s && St.Prst != u"line"_s && St.Prst != u"ellipse"_s);
    St.CssBox = !CustGeom && (St.Prst == u"rect"_s || St.Prst == u"ellipse"_s);
    TSlideBackground Bg;
    const bool UseBg = UsesBackgroundFill();
    // A background that is not a plain colour leaves BgColor empty, which clears the fill below; a
    // CSS box can then get a cut-out of the background picture further down.
    if (UseBg)
        SlideBackground(Bg);
    const QString BgColor = Bg.HasColor ? Bg.Color : QString();
    TOORelations* FillRels = nullptr;
    // The shape's own a:noFill beats an inherited fill. After it the first match wins: gradient,
    // solid fill, then the style's reference. The gradient is CSS text here, and the SVG branches
    // use gradient markup in its place.
    if (!OwnProperty(P + u"spPr/a:noFill"_s)) {
        if (const THtXMLNode* Grad = GradientFill(P, FillRels))
            St.Fill = GradientFillCSS(Grad, QString());
        else if (const THtXMLNode* Solid = FindProperty(P + u"spPr/a:solidFill"_s, FillRels))
            St.Fill = SolidFillColor(Solid, St.NeedsSvg);
        else if (const THtXMLNode* Ref = OwnProperty(P + u"style/a:fillRef"_s))
            St.Fill = SolidFillColor(Ref, St.NeedsSvg);
    }
    if (UseBg)
        St.Fill = BgColor;
    if (const THtXMLNode* Shadow = FindProperty(P + u"spPr/a:effectLst/a:outerShdw"_s, FillRels))
        Html += u"box-shadow: "_s + ShadowCSS(Shadow) + u';';
    if (const THtXMLNode* FontRef = FindProperty(P + u"style/a:fontRef"_s, FillRels))
        Html += u"color:"_s + SafeColor(FontRef, QString(), false) + u';';

    const QString LineWidthText = St.Line.WidthText.isEmpty() ? u"1px"_s : St.Line.WidthText;
    // Offset just behind the opening tag of a custom path's div, where its picture goes so as to
    // lie beneath the outline; -1 for other shapes.
    qsizetype InsertAt = -1;
    bool PictureAsPattern = false;
    TOORelations* BlipRels = Relations;
    // Looks for a shape's picture fill first, then for the picture element's own. BlipRels moves
    // to the part where the fill was found, since the blip's relationship id has to be resolved
    // there.
    auto BlipFillNode = [&]() -> const THtXMLNode* {
        if (const THtXMLNode* F = FindProperty(P + u"spPr/a:blipFill"_s, BlipRels))
            return F;
        return FindProperty(P + u"blipFill"_s, BlipRels);
    };
    if (CustGeom) {
        Html += u"\">"_s;
        InsertAt = Html.size();
        // SVG needs the gradient as markup, which ToSVG recognises by its leading angle bracket.
        // The background colour is set again because the gradient may just have replaced it.
        if (const THtXMLNode* Grad = GradientFill(P, FillRels))
            St.Fill = GradientSVG(Grad);
        if (UseBg)
            St.Fill = BgColor;
        TOOShape Geometry(CustGeom->Code(), u"a:"_s);
        if (!St.Line.Color.isEmpty())
            SetShapeLineEnds(*this, Geometry, St.Line.Color, float(St.Line.WidthPx));
        // A picture inside a non-rectangular path becomes an SVG pattern so that the path clips
        // it. A rectangular path leaves it to the div-based step below, and PictureAsPattern keeps
        // that step from drawing it twice.
        if (const THtXMLNode* BlipFill = BlipFillNode())
            if (const THtXMLNode* Blip = BlipFill->NodebyName(u"a:blip"_s); Blip && !IsRectanglePath(CustGeom)) {
                const QString Src = BlipSource(Blip, BlipRels);
                if (!Src.isEmpty()) {
                    St.Fill = Src;
                    PictureAsPattern = true;
                    float Inset[4];
                    if (ReadFillRect(BlipFill, Inset)) {
                        Geometry.FillLeft = Inset[0];
                        Geometry.FillTop = Inset[1];
                        Geometry.FillRight = Inset[2];
                        Geometry.FillBottom = Inset[3];
                    }
                }
            }
        QString Svg;
        Geometry.ToSVG({0, 0, float(W), float(H)}, St.Fill, Svg, St.Line.Dashed ? 1 : 0, QString(), QString(), St.Crop,
                       PatternCounter, LineWidthText, St.Line.Color);
        Html += Svg;
    } else if (FindProperty(P + u"spPr/a:prstGeom"_s, Dummy)) {
        if (St.CssBox) {
            if (!St.Fill.isEmpty())
                Html += u"background: "_s + St.Fill + u';';
            if (!St.Line.Color.isEmpty())
                Html += u"border: "_s + QString(St.Line.Dashed ? u"dashed "_s : u"solid "_s) + St.Line.Color + u' '
                        + St.Line.WidthText + u';';
            // Hiding the overflow makes the rounded border clip the picture and the text.
            Html += St.Prst == u"ellipse"_s ? u"border-radius: 50%; overflow: hidden;\">"_s : u"\">"_s;
        } else if (St.Prst == u"line"_s) {
            Html += u"\">"_s;
            QString PathText = u"M0 0 l "_s + Dec2(W) + u' ' + Dec2(H);
            QString Heads;
            if (!St.Line.Color.isEmpty()) {
                TOOLineEnd Head, Tail;
                ReadShapeLineEnds(*this, Head, Tail);
                if (Head.Kind != 0 || Tail.Kind != 0) {
                    TOOLEModel Model;
                    Model.MoveTo(0, 0);
                    Model.LineTo(W, H);
                    Model.ArrowheadsSVG(St.Line.Color, PathText, Heads, St.Line.WidthPx, Tail, Head);
                }
            }
            Html += u"<svg style=\"position:absolute;height:"_s + Dec2(std::max(St.Line.WidthPx, H)) + u";width:"_s
                    + Dec2(std::max(St.Line.WidthPx, W)) + u"\"><path "_s;
            // A line without a width is drawn one pixel wide, not hidden.
            if (!St.Line.Color.isEmpty())
                Html += u"stroke=\""_s + St.Line.Color + u"\" stroke-width=\""_s
                        + Dec2(St.Line.WidthPx > 0 ? St.Line.WidthPx : 1) + u'"';
            if (St.Line.Dashed)
                Html += u" stroke-dasharray=\"8\" "_s;
            Html += u" d=\""_s + PathText + u"\"/>"_s + Heads + u"</svg>"_s;
        } else {
            Html += u"\">"_s;
            const THtXMLNode* Def = OOShapeLibrary().FindShape(St.Prst);
            if (Def) {
                TOOShape Geometry(Def->Code(), QString());
                TOORelations* GeomRels = nullptr;
                // Must be set before ToSVG. SetGuide keeps the first value of a name starting with
                // adj, so the shape's own adjustments win over the library's defaults.
                Geometry.AdjustList = FindProperty(P + u"spPr/a:prstGeom/a:avLst"_s, GeomRels);
                if (!St.Line.Color.isEmpty())
                    SetShapeLineEnds(*this, Geometry, St.Line.Color, float(St.Line.WidthPx));
                // Later assignments win: solid fill or style reference, gradient, a:noFill, slide
                // background, picture. A shape with a:noFill therefore still shows its picture.
                QString Fill;
                if (const THtXMLNode* Solid = FindProperty(P + u"spPr/a:solidFill"_s, FillRels))
                    Fill = SolidFillColor(Solid, St.NeedsSvg);
                else if (const THtXMLNode* Ref = FindProperty(P + u"style/a:fillRef"_s, FillRels))
                    Fill = SolidFillColor(Ref, St.NeedsSvg);
                if (const THtXMLNode* Grad = GradientFill(P, FillRels))
                    Fill = GradientSVG(Grad);
                if (OwnProperty(P + u"spPr/a:noFill"_s))
                    Fill.clear();
                if (UseBg)
                    Fill = BgColor;
                TOORelations* PicRels = Relations;
                const THtXMLNode* Blip = FindProperty(P + u"blipFill/a:blip"_s, PicRels);
                if (!Blip && !PptxDiagramFixOff())
                    Blip = FindProperty(P + u"spPr/a:blipFill/a:blip"_s, PicRels);
                if (Blip)
                    if (const QString Src = BlipSource(Blip, PicRels); !Src.isEmpty())
                        Fill = Src;
                QString Svg;
                Geometry.ToSVG({0, 0, float(W), float(H)}, Fill, Svg, St.Line.Dashed ? 1 : 0, QString(), QString(),
                               St.Crop, PatternCounter, LineWidthText, St.Line.Color);
                // TextRect is computed by ToSVG, so the text has to follow it. The picture is
                // already the path's fill; going on to the steps below would draw it and the text
                // again.
                QString Text;
                TextBoxHTML(Geometry.TextRect(), WithText, Relations, Text);
                Html += Svg + Text + u"</div>\r\n"_s;
                return;
            }
        }
    } else
        Html += u"\">\r\n"_s;

    // The picture.
    QString Picture;
    const THtXMLNode* BlipFill = BlipFillNode();
    const THtXMLNode* Blip = BlipFill ? BlipFill->NodebyName(u"a:blip"_s) : nullptr;
    bool PictureDone = Blip && PictureAsPattern;
    if (Blip && !PictureDone) {
        float Inset[4];
        const bool HasInset = ReadFillRect(BlipFill, Inset);
        // With insets of 0.1 left and right, a 200 px wide box gets a 160 px picture placed at 20
        // px. Negative insets make the picture larger than the box, and the outer div cuts it off.
        if (HasInset || St.NeedsSvg) {
            PictureDone = true;
            const int PW = RoundPixels((1 - Inset[0] - Inset[2]) * W);
            const int PH = RoundPixels((1 - Inset[1] - Inset[3]) * H);
            // Zero asks BlipFillToHTML for the natural size, so a tiny box is raised to one pixel.
            BlipFillToHTML(Blip, BlipRels, std::max(PW, 1), std::max(PH, 1), QString(), Picture);
            if (!Picture.isEmpty()) {
                if (HasInset)
                    Picture = u"<div style=\"position:absolute;left:"_s + Dec2(W * Inset[0]) + u"px;top:"_s
                              + Dec2(H * Inset[1]) + u"px;width:"_s + Dec2((1 - Inset[0] - Inset[2]) * W)
                              + u"px;height:"_s + Dec2((1 - Inset[1] - Inset[3]) * H) + u"px;\">"_s + Picture
                              + u"</div>"_s;
                Picture = u"<div style=\"position:absolute;left:0px;top:0px;width:"_s + Dec2(std::max(W, 0.0))
                          + u"px;height:"_s + Dec2(std::max(H, 0.0)) + u"px;overflow:hidden;\">"_s + Picture
                          + u"</div>"_s;
                if (InsertAt >= 0) {
                    Html.insert(InsertAt, Picture);
                    Picture.clear();
                }
            }
        }
    }
    TRectF TextBox{0, 0, float(W), float(H)};
    if (St.CssBox && St.Prst == u"ellipse"_s)
        TextBox = EllipseInscribedRect(TextBox);
    // The slide's background showing through the box.
    QString BgPicture;
    const THtXMLNode* Up = Node ? Node->Parent() : nullptr;
    // The cut-out is placed by the shape's position on the slide, so turned, mirrored and grouped
    // shapes, whose Left and Top do not give that directly, are left out.
    if (UseBg && St.CssBox && !Bg.HasColor && !Bg.Html.isEmpty() && Rot == 0 && !FlipH && !FlipV
        && !(Up && Up->Tag() == P + u"grpSp"_s)) {
        // Positions inside the div count from the inner edge of its border: with a 4 px line and a
        // box at 100 px, Left is 98 and the cut-out starts at 102.
        const double Stroke = St.Line.Color.isEmpty() ? 0 : St.Line.WidthPx;
        BgPicture = SlideBackgroundClipHTML(W, H, St.Left + Stroke, St.Top + Stroke, Bg);
    }
    QString Text;
    TextBoxHTML(TextBox, WithText, Relations, Text);
    Html += BgPicture + Picture + Text;
    // Reached by rect, ellipse and line presets whose picture has no insets; the picture fills the
    // whole box.
    if (Blip && !PictureDone) {
        QString Full;
        BlipFillToHTML(Blip, BlipRels, RoundPixels(W), RoundPixels(H), QString(), Full);
        Html += Full;
    }
    Html += u"</div>\r\n"_s;
}
