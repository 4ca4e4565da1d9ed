// The HTML of a word-processing shape: a positioned div of class "shape"
// with CSS geometry, a line SVG or the geometry renderer's SVG, and the
// shape's text.

#include "pressbench/office/docx/drawing/drawing_nodes.h"

#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/preset_shapes.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/shapes/line_ends.h"
#include "pressbench/office/shapes/mso_shape.h"
#include "pressbench/office/shapes/shape_geometry.h"

#include <cmath>

namespace {

int Rounded(double V)
{
    // Clamping first keeps the cast within int range for extreme coordinates.
    return int(std::nearbyint(std::fmax(-2e9, std::fmin(2e9, V))));
}

// D stays empty when the line has no ends, and the plain path is then written at the bottom. With
// ends, the path goes through the arrowhead model, and A holds the extra markup that follows the
// path element.
QString LineSVG(const THtStroke& S, int W, int H, const TOOLineEnd& Head, const TOOLineEnd& Tail)
{
    QString D, A;
    double MinW = 0;
    if (Head.Kind != 0 || Tail.Kind != 0) {
        D = QStringLiteral("M0 0 l ") + QString::number(W) + u' ' + QString::number(H);
        TOOLEModel Model(DocxLineEndsEnabled());
        Model.MoveTo(0, 0);
        Model.LineTo(W, H);
        Model.ArrowheadsSVG(S.Color, D, A, S.Width, Tail, Head);
        MinW = Model.MinStrokeWidth();
    }
    QString Svg = QStringLiteral("<svg style=\"position:absolute\"><path ");
    if (!(D.isEmpty() && StrokeIsNone(S)))
        Svg += QStringLiteral("fill=\"none\"");
    QString Attrs = StrokeSVGAttrs(S);
    // The model may ask for a minimum stroke width; the width already written in the attributes is
    // then replaced by way of its text.
    if (MinW > 0) {
        QString Replaced;
        ReplaceLastStrokeWidth(Attrs, FloatToStrDec(1, S.Width), QString(), Replaced, MinW);
        Attrs = Replaced;
    }
    Svg += Attrs;
    if (D.isEmpty() && MinW <= 0)
        return Svg + QStringLiteral(" d=\"M0 0 l ") + QString::number(W) + u' ' + QString::number(H)
               + QStringLiteral("\"/></svg>");
    return Svg + QStringLiteral(" d=\"") + D + QStringLiteral("\"/>") + A + QStringLiteral("</svg>");
}

}  // namespace

// The style attribute opened with the div stays open while position, padding, transform and fill
// are added. Each branch at the end must close it before writing content, and must close the div.
void TDOCXWordShapeNode::AsHTML(TFastString& AOut)
{
    TDOCXDocument* Doc = Document();
    const THtStroke S = BorderStyle();
    const TRectF R = ShapeRect();
    int X = Rounded(R.Left), Y = Rounded(R.Top);
    const int W = Rounded(R.Right - R.Left), H = Rounded(R.Bottom - R.Top);
    TOOLineEnd Head, Tail;
    ReadPPTXLineEnds(Prop(QStringLiteral("spPr/a:ln")), Head, Tail);
    // Without a visible stroke there is nothing for arrowheads to sit on, so both ends are reset
    // to kind 0.
    if (StrokeIsNone(S))
        Head = Tail = TOOLineEnd{0, 1, 1};
    THtXMLNode* Custom = CustomGeometry();
    // SVG centres a stroke on its path, so custom geometry moves up and left by half the stroke,
    // rounded: a width of 3 shifts it by 2.
    if (Custom) {
        X -= Rounded(S.Width / 2);
        Y -= Rounded(S.Width / 2);
    }
    const TShapeHPositionAnchor HA = HPositionAnchor();
    AOut.Add(QStringView(u"<div class=\"shape\" style=\"position:"));
    // Shapes in a group or anchored to the page or its side margins leave the text flow; the
    // others are offset from where they stand in it.
    AOut.Add(InGroup() || HA == haLeftMargin || HA == haPage || HA == haRightMargin ? QStringView(u"absolute;")
                                                                                    : QStringView(u"relative;"));
    AOut.Add(QStringView(u"text-align:left;left:")).Add(X).Add(QStringView(u"px;top:")).Add(Y).Add(QStringView(u"px;"));
    if (W != 0 && H != 0)
        AOut.Add(QStringView(u"width: ")).Add(W).Add(QStringView(u"px; height:")).Add(H).Add(QStringView(u"px;"));
    TRectF P = PaddingRect();
    const QString Preset = PresetGeometry();
    // Text in an ellipse has to keep clear of the curve, so an extra inset is added to each side's
    // padding. The stroke counts on both sides, rounded up: a width of 1.5 contributes 4.
    if (!Custom && Preset == u"ellipse" && W > 0 && H > 0 && Prop(QStringLiteral("txbx"))) {
        const int StrokeSum = 2 * int(std::ceil(S.Width));
        const int Ex = EllipseTextInset(W, StrokeSum + Rounded(P.Left) + Rounded(P.Right));
        const int Ey = EllipseTextInset(H, StrokeSum + Rounded(P.Top) + Rounded(P.Bottom));
        P = {float(Ex + Rounded(P.Left)), float(Ey + Rounded(P.Top)), float(Ex + Rounded(P.Right)),
             float(Ey + Rounded(P.Bottom))};
    }
    const bool SVGMode = NeedsShapeSVG();
    // For SVG shapes the outer div gets no padding. The saved values go to WrapInPadding, so that
    // they move only the text and not the drawing.
    const TRectF P0 = P;
    if (SVGMode)
        P = TRectF();
    AOut.Add(QStringView(u"padding:")).Add(Rounded(P.Top)).Add(QStringView(u"px ")).Add(Rounded(P.Right));
    AOut.Add(QStringView(u"px ")).Add(Rounded(P.Bottom)).Add(QStringView(u"px ")).Add(Rounded(P.Left));
    AOut.Add(QStringView(u"px;"));
    THtMatrixData M;
    // The flip is put in the matrix before the rotation is applied; swapping the two would change
    // the result for shapes that have both.
    M.Init(FlipHorizontal() ? -1 : 1, 0, 0, FlipVertical() ? -1 : 1, 0, 0);
    if (const int A = Rotation(); A != 0)
        M.Rotate(float(A));
    if (M.Flags != mfIdentity) {
        // With a real size the browser's own centre origin is right; without one, the pivot has to
        // be part of the matrix.
        if (W != 0 && H != 0)
            AOut.Add(QStringView(u"transform:")).Add(M.AsString(true)).AddChar(u';');
        else
            AOut.Add(PivotTransformCSS(M, W, H));
    }
    // Stops the shape's text from inheriting the formatting of the paragraph or run around it.
    AOut.Add(QStringView(u"font-weight:normal;font-style:normal;text-decoration:none;"));
    if (const TCSSWritingMode Mode = TextDirection(); Mode == wmVerticalRL)
        AOut.Add(QStringView(u"writing-mode:vertical-rl;"));
    else if (Mode == wmVerticalLR)
        AOut.Add(QStringView(u"writing-mode:vertical-lr;"));
    QString Fill = GradientFill();
    if (Fill.isEmpty())
        Fill = SolidFill();
    // The text is rendered into its own buffer because it must follow the fill and border, or be
    // handed to the SVG renderer.
    TFastString Children;
    ChildrenHTML(Children);
    QString Text = Children.AsString();
    if (SVGMode)
        Text = WrapInPadding(Text, P0);
    auto WriteShapeSVG = [&](TOOShape& Shape) {
        Shape.HeadEnd = Head;
        Shape.TailEnd = Tail;
        Shape.ArrowStrokeWidth = S.Width;
        Shape.DocxArrowStyle = DocxLineEndsEnabled();
        QString Svg;
        // The pattern counter belongs to the document and is shared by its shapes; the local one
        // only stands in when there is no document.
        int Dummy = 0;
        Shape.ToSVG({0, 0, float(W), float(H)}, Fill, Svg, S.Dash, Text, QString(), TOOSrcRect(),
                    Doc ? Doc->PatternCounter : Dummy, FloatToStrDec(1, S.Width) + QStringLiteral("px"), S.Color);
        AOut.Add(Svg);
    };
    if (Custom) {
        AOut.Add(QStringView(u"\">"));
        TOOShape Shape(Custom->Code(), QStringLiteral("a:"));
        WriteShapeSVG(Shape);
        const TRectF T = Shape.TextRect();
        // The renderer has already received the text. When the geometry offers a text area of at
        // least 1px each way, the copy here is dropped so that the text does not appear twice.
        if (SVGMode && Custom->NodebyName(u"a:pathLst") && Rounded(T.Right - T.Left) >= 1
            && Rounded(T.Bottom - T.Top) >= 1)
            Text.clear();
        AOut.Add(Text).Add(QStringView(u"</div>\r\n"));
        return;
    }
    if (Preset.isEmpty()) {
        AOut.Add(QStringView(u"\">\r\n")).Add(Text).Add(QStringView(u"</div>\r\n"));
        return;
    }
    if (Preset == u"ellipse" || Preset == u"rect") {
        if (!Fill.isEmpty())
            AOut.Add(QStringView(u"background:")).Add(Fill).AddChar(u';');
        if (!StrokeIsNone(S))
            AOut.Add(QStringView(u"border:")).Add(StrokeBorderCSS(S)).AddChar(u';');
        // Clipping keeps a picture fill inside the curve as well as the background.
        if (Preset == u"ellipse")
            AOut.Add(QStringView(u"border-radius:50%;overflow:hidden;"));
        AOut.Add(QStringView(u"\">"));
        if (THtXMLNode* Blip = ImageFill())
            AOut.Add(ImageFillHTML(Blip, W, H));
    } else if (Preset == u"line") {
        AOut.Add(QStringView(u"\">")).Add(LineSVG(S, W, H, Head, Tail));
    } else {
        AOut.Add(QStringView(u"\">"));
        // Library shapes hand their text to the renderer and return here. An unknown preset falls
        // through and still shows its text below.
        if (const THtXMLNode* Definition = OOShapeLibrary().FindShape(Preset)) {
            TOOShape Shape(Definition->Code(), QString());
            Shape.AdjustList = Prop(QStringLiteral("spPr/a:prstGeom/a:avLst"));
            WriteShapeSVG(Shape);
            AOut.Add(QStringView(u"</div>\r\n"));
            return;
        }
    }
    AOut.Add(Text).Add(QStringView(u"</div>\r\n"));
}
