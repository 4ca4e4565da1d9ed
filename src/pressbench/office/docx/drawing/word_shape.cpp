// Word-processing shapes: rectangles and ellipses drawn with CSS, lines as
// a small SVG, every other geometry through the shared DrawingML geometry
// renderer, with outline, fills, text padding and transform.

#include "pressbench/office/docx/drawing/drawing_nodes.h"

#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/office_colors.h"
#include "pressbench/office/base/preset_shapes.h"
#include "pressbench/office/base/zip_entries.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/metafile/metafile_html.h"
#include "pressbench/office/shapes/drawingml_routines.h"
#include "pressbench/office/shapes/mso_shape.h"
#include "pressbench/office/shapes/shape_geometry.h"

#include <cmath>

namespace {

// DrawingML lengths are in EMU, 914400 to the inch; at 96 CSS pixels per inch that is 9525 per
// pixel, so 19050 becomes 2.
constexpr double EmuPerPixel = 9525;

int Rounded(double V)
{
    return int(std::nearbyint(V));
}

// A strict integer attribute in pixels: a malformed or missing value raises
// the integer parser's conversion error.
float StrictEmu(const THtXMLNode* Node, QStringView Name)
{
    return float(Node->GetAttrI(Name) / EmuPerPixel);
}

bool IsTrue(const QString& Text)
{
    return Text == u"1" || Text == u"true" || Text == u"on";
}

// Index counts from zero, while the idx attributes of style references count from one, so callers
// subtract one. An idx that is missing or 0 arrives as -1 and yields null, as does one past the
// end of the list.
THtXMLNode* ThemeListEntry(const TDOCXDocument* Doc, QStringView List, int Index)
{
    if (!Doc || !Doc->ThemePart || Index < 0)
        return nullptr;
    const THtXMLNode* L = Doc->ThemePart->NodebyName(QStringLiteral("a:themeElements/a:fmtScheme/") + List.toString());
    return L && Index < L->Count() ? L->Nodes(Index) : nullptr;
}

QString Dec(int Decimals, double V)
{
    return FloatToStrDec(Decimals, V);
}

}  // namespace

// Any one of the three conditions makes the stroke invisible. The CSS border, the SVG attributes
// and the line ends all use this test, so they agree on when nothing is drawn.
bool StrokeIsNone(const THtStroke& S)
{
    return S.Dash == 5 || S.Color.isEmpty() || S.Width == 0;
}

QString StrokeBorderCSS(const THtStroke& S)
{
    if (StrokeIsNone(S))
        return QString();
    // CSS borders have no dash-dot style, so codes 3 and 4, which StrokeSVGAttrs can draw, come
    // out solid here. Code 1 with width 1.5 and colour #FF0000 gives "dashed #FF0000 1.5px".
    const char16_t* Kind = S.Dash == 1 ? u"dashed " : S.Dash == 2 ? u"dotted " : u"solid ";
    return QString::fromUtf16(Kind) + S.Color + u' ' + Dec(1, S.Width) + QStringLiteral("px");
}

QString StrokeSVGAttrs(const THtStroke& S)
{
    if (StrokeIsNone(S))
        return QString();
    // The leading space lets callers append the result straight after other markup. LineSVG passes
    // the same one-decimal width text to ReplaceLastStrokeWidth, so the two formats must stay in
    // step.
    QString A = QStringLiteral(" stroke-width=\"") + Dec(1, S.Width) + QStringLiteral("\" stroke=\"") + S.Color + u'"';
    // A single number serves as both dash and gap, so code 1 draws 8 on and 8 off. Codes 3 and 4
    // follow a dash of 8 with one or two dots of 1; other codes leave the line solid.
    switch (S.Dash) {
    case 1: A += QStringLiteral(" stroke-dasharray=\"8\" "); break;
    case 2: A += QStringLiteral(" stroke-dasharray=\"1\" "); break;
    case 3: A += QStringLiteral(" stroke-dasharray=\"8,1,1,1\" "); break;
    case 4: A += QStringLiteral(" stroke-dasharray=\"8,1,1,1,1,1\" "); break;
    default: break;
    }
    return A;
}

QString WrapInPadding(const QString& Text, const TRectF& P)
{
    // Sides are rounded before the zero test, so padding of 0.4 on all sides adds no wrapper.
    const int T = Rounded(P.Top), R = Rounded(P.Right), B = Rounded(P.Bottom), L = Rounded(P.Left);
    if (Text.isEmpty() || (T == 0 && R == 0 && B == 0 && L == 0))
        return Text;
    // The numbers are filled in before Text is appended, so a "%1" inside the text is left alone.
    return QStringLiteral("<div style=\"padding:%1px %2px %3px %4px;\">").arg(T).arg(R).arg(B).arg(L) + Text
           + QStringLiteral("</div>");
}

// Serves shapes with a zero width or height, for which AsHTML writes no size and the browser's
// default origin need not be the shape's centre. The pivot is therefore built into the matrix and
// the origin pinned to the corner. For a horizontal flip with W 100 and H 0, the point x = 0 goes
// to -50, then 50, then 100.
QString PivotTransformCSS(const THtMatrixData& M, int W, int H)
{
    THtMatrixData T;
    T.Translate(-W / 2.0f, -H / 2.0f);
    T.Multiply(M);
    THtMatrixData Back;
    Back.Translate(W / 2.0f, H / 2.0f);
    // A point is moved to the pivot, transformed, then moved back.
    Back.Multiply(T);
    return QStringLiteral("transform-origin:0px 0px;transform:") + Back.AsString(true) + u';';
}

// The shape's prefix goes on the first step of the path only; deeper steps carry their own, as in
// spPr/a:xfrm. Callers must be ready for null.
THtXMLNode* TDOCXWordShapeNode::Prop(const QString& Path) const
{
    return NodebyName(NamespacePrefix() + Path);
}

TDOCXDrawingNode* TDOCXWordShapeNode::Drawing() const
{
    return dynamic_cast<TDOCXDrawingNode*>(UpTo(u"w:drawing"));
}

QString TDOCXWordShapeNode::ColorOf(THtXMLNode* ColorNode, const QString& Placeholder) const
{
    TDOCXDocument* Doc = Document();
    if (!ColorNode || !Doc)
        return QString();
    QString Color;
    Doc->ResolveDrawingMLColor(ColorNode, Placeholder, Color);
    // The colour is later pasted into style and SVG attributes without escaping, so it is
    // sanitized here. An empty result means no paint to the callers.
    return SanitizeCssColor(Color, QString());
}

// The offset is read before the extent because Right and Bottom build on Left and Top: x = 95250
// and cx = 952500 give Left 10 and Right 110. An absent a:off or a:ext is tolerated, but one that
// is present must have valid numbers, since StrictEmu raises otherwise.
TRectF TDOCXWordShapeNode::ShapeRect() const
{
    TRectF R;
    const THtXMLNode* Xfrm = Prop(QStringLiteral("spPr/a:xfrm"));
    if (!Xfrm)
        return R;
    if (const THtXMLNode* Off = Xfrm->NodebyName(u"a:off")) {
        R.Left = StrictEmu(Off, u"x");
        R.Top = StrictEmu(Off, u"y");
    }
    if (const THtXMLNode* Ext = Xfrm->NodebyName(u"a:ext")) {
        R.Right = R.Left + StrictEmu(Ext, u"cx");
        R.Bottom = R.Top + StrictEmu(Ext, u"cy");
    }
    return R;
}

int TDOCXWordShapeNode::Rotation() const
{
    const THtXMLNode* Xfrm = Prop(QStringLiteral("spPr/a:xfrm"));
    if (!Xfrm || !Xfrm->HasAttribute(u"rot"))
        return 0;
    const double V = Xfrm->GetAttribute(u"rot").toDouble();
    // The angle is stored in 60000ths of a degree, so 5400000 gives 90. Text that is not a number
    // reads as 0, and the clamp keeps the cast within int range.
    return Rounded(std::fmax(-2e9, std::fmin(2e9, V / 60000)));
}

bool TDOCXWordShapeNode::FlipHorizontal() const
{
    const THtXMLNode* Xfrm = Prop(QStringLiteral("spPr/a:xfrm"));
    return Xfrm && IsTrue(Xfrm->GetAttribute(u"flipH"));
}

bool TDOCXWordShapeNode::FlipVertical() const
{
    const THtXMLNode* Xfrm = Prop(QStringLiteral("spPr/a:xfrm"));
    return Xfrm && IsTrue(Xfrm->GetAttribute(u"flipV"));
}

QString TDOCXWordShapeNode::PresetGeometry() const
{
    const THtXMLNode* G = Prop(QStringLiteral("spPr/a:prstGeom"));
    return G ? G->GetAttribute(u"prst") : QString();
}

THtXMLNode* TDOCXWordShapeNode::CustomGeometry() const
{
    return Prop(QStringLiteral("spPr/a:custGeom"));
}

THtXMLNode* TDOCXWordShapeNode::ImageFill() const
{
    return Prop(QStringLiteral("spPr/a:blipFill/a:blip"));
}

// Only the direct parent counts. AsHTML positions such shapes absolutely, whatever their anchor
// says.
bool TDOCXWordShapeNode::InGroup() const
{
    const THtNode* P = THtNode::Parent();
    return P && P->Tag() == u"wpg:wgp";
}

TShapeHPositionAnchor TDOCXWordShapeNode::HPositionAnchor() const
{
    const THtXMLNode* Anchor = static_cast<THtXMLNode*>(UpTo(u"wp:anchor"));
    if (!Anchor)
        return haCharacter;
    const THtXMLNode* P = Anchor->NodebyName(u"wp:positionH");
    // The position may be wrapped in a compatibility block; its fallback branch is consulted only
    // when there is no direct wp:positionH. A shape with no anchor at all is treated as placed at
    // the character.
    if (!P)
        P = Anchor->NodebyName(u"mc:AlternateContent/mc:Fallback/wp:positionH");
    return P ? ParseHPositionAnchor(P->GetAttribute(u"relativeFrom"), haCharacter) : haCharacter;
}

TDOCXPositionAlign TDOCXWordShapeNode::HPositionAlign() const
{
    const THtXMLNode* Anchor = static_cast<THtXMLNode*>(UpTo(u"wp:anchor"));
    const THtXMLNode* A = Anchor ? Anchor->NodebyName(u"wp:positionH/wp:align") : nullptr;
    return A ? ParsePositionAlign(A->Value(), paLeft) : paLeft;
}

THtStroke TDOCXWordShapeNode::BorderStyle() const
{
    THtStroke S;
    const THtXMLNode* L = Prop(QStringLiteral("spPr/a:ln"));
    if (!L || L->NodebyName(u"a:noFill"))
        return S;
    // A width given on the line itself is raised to at least one pixel: 3175 EMU is a third of a
    // pixel and becomes 1. A missing width also starts at 1, but the theme may still replace it
    // below.
    S.Width = L->HasAttribute(u"w") ? std::max(StrictEmu(L, u"w"), 1.0f) : 1.0f;
    if (const THtXMLNode* Dash = L->NodebyName(u"a:prstDash"); Dash && Dash->GetAttribute(u"val") == u"dash")
        S.Dash = 1;
    THtXMLNode* C = L->NodebyName(u"a:solidFill");
    QString Placeholder;
    // The theme is consulted only when the line has no solid fill of its own. Its width then
    // applies only if the line gives none, while its dash can turn dashing on but never off.
    if (!C)
        if (THtXMLNode* Ref = Prop(QStringLiteral("style/a:lnRef"))) {
            C = nullptr;
            const int Index = HtStrToIntDef(Ref->GetAttribute(u"idx"), 0) - 1;
            const THtXMLNode* T = ThemeListEntry(Document(), u"a:lnStyleLst", Index);
            if (T && T->HasAttribute(u"w")) {
                if (!L->HasAttribute(u"w"))
                    S.Width = float(HtStrToIntDef(T->GetAttribute(u"w"), 0) / EmuPerPixel);
                if (const THtXMLNode* Dash = T->NodebyName(u"a:prstDash");
                    Dash && Dash->GetAttribute(u"val") == u"dash")
                    S.Dash = 1;
                // Theme line styles usually name a placeholder colour instead of a real one. The
                // colour carried by the reference is resolved first, so that ColorOf can put it in
                // that place.
                if (TDOCXDocument* Doc = Document())
                    Doc->ResolveDrawingMLColor(Ref, QString(), Placeholder, true);
                C = T->NodebyName(u"a:solidFill");
            }
        }
    if (C)
        S.Color = ColorOf(C, Placeholder);
    return S;
}

// An explicit a:noFill wins over everything, then the shape's own fill, then the colour of the
// style reference. AsHTML asks for this only when GradientFill returns nothing.
QString TDOCXWordShapeNode::SolidFill() const
{
    if (Prop(QStringLiteral("spPr/a:noFill")))
        return QString();
    THtXMLNode* C = Prop(QStringLiteral("spPr/a:solidFill"));
    // A picture fill blocks the style colour, which would otherwise show behind the picture.
    if (!C && !Prop(QStringLiteral("spPr/a:blipFill")))
        C = Prop(QStringLiteral("style/a:fillRef"));
    return ColorOf(C, QString());
}

QString TDOCXWordShapeNode::GradientFill() const
{
    if (Prop(QStringLiteral("spPr/a:noFill")))
        return QString();
    THtXMLNode* G = Prop(QStringLiteral("spPr/a:gradFill"));
    QString Placeholder;
    if (!G)
        if (THtXMLNode* Ref = Prop(QStringLiteral("style/a:fillRef"))) {
            // The reference's colour is kept as the placeholder for gradient stops that do not
            // name a colour themselves.
            if (TDOCXDocument* Doc = Document())
                Doc->ResolveDrawingMLColor(Ref, QString(), Placeholder, true);
            THtXMLNode* T =
                ThemeListEntry(Document(), u"a:fillStyleLst", HtStrToIntDef(Ref->GetAttribute(u"idx"), 0) - 1);
            // A theme entry of another kind leaves the result empty, and AsHTML then turns to
            // SolidFill, which reads the colour from the same reference.
            if (T && T->Tag() == u"a:gradFill")
                G = T;
        }
    return G ? GradientCSS(G, SanitizeCssColor(Placeholder, QString())) : QString();
}

QString TDOCXWordShapeNode::GradientCSS(THtXMLNode* G, const QString& Placeholder) const
{
    QString Css;
    const THtXMLNode* Path = G->NodebyName(u"a:path");
    if (Path && Path->GetAttribute(u"path") == u"circle") {
        Css = QStringLiteral("radial-gradient(circle at ");
        if (const THtXMLNode* To = Path->NodebyName(u"a:fillToRect")) {
            // Percentages are stored in thousandths, so l = 25000 becomes 25%. A side that is
            // absent means the middle, 50.
            const int L = To->HasAttribute(u"l") ? To->GetAttrI(u"l") / 1000 : 50;
            const int T = To->HasAttribute(u"t") ? To->GetAttrI(u"t") / 1000 : 50;
            Css += QStringLiteral("%1% %2%,").arg(L).arg(T);
        } else {
            Css += QStringLiteral("center,");
        }
    } else {
        Css = QStringLiteral("linear-gradient(") + GradientAngleCSS(G);
    }
    if (const THtXMLNode* List = G->NodebyName(u"a:gsLst"))
        for (int i = 0, n = List->Count(); i < n; ++i) {
            THtXMLNode* Stop = List->Nodes(i);
            // Text nodes between the stops, such as line breaks, have no tag and are not stops.
            if (Stop->Tag().isEmpty())
                continue;
            // Integer division drops the fraction: pos = 33500 becomes 33%.
            Css += ColorOf(Stop, Placeholder) + u' ' + QString::number(Stop->GetAttrI(u"pos") / 1000)
                   + QStringLiteral("%,");
        }
    // Each stop was written with a comma after it, so the last one is removed before the bracket
    // closes.
    Css.chop(1);
    return Css + u')';
}

// The members run left, top, right, bottom. The 10 and 5 match DrawingML's default insets of 91440
// and 45720 EMU, which are 9.6 and 4.8 pixels.
TRectF TDOCXWordShapeNode::PaddingRect() const
{
    TRectF P{5, 5, 5, 5};
    if (UsesDefaultInsets())
        P = {10, 5, 10, 5};
    if (const THtXMLNode* Body = Prop(QStringLiteral("bodyPr"))) {
        // A side changes only if its attribute is present, so an explicit 0 is honoured and an
        // absent one keeps the default. A malformed number counts as 0, not as the default.
        auto Side = [Body](QStringView Name, float& Value) {
            if (Body->HasAttribute(Name))
                Value = float(Rounded(HtStrToIntDef(Body->GetAttribute(Name), 0) / EmuPerPixel));
        };
        Side(u"lIns", P.Left);
        Side(u"tIns", P.Top);
        Side(u"rIns", P.Right);
        Side(u"bIns", P.Bottom);
    }
    return P;
}

TCSSWritingMode TDOCXWordShapeNode::TextDirection() const
{
    const THtXMLNode* Body = NodebyName(u"wps:bodyPr");
    const QString V = Body ? Body->GetAttribute(u"vert") : QString();
    if (V == u"eaVert" || V == u"vert")
        return wmVerticalRL;
    return V == u"vert270" ? wmVerticalLR : wmHorizontalTB;
}

int TDOCXWordShapeNode::TextRotation() const
{
    const THtXMLNode* Body = NodebyName(u"wps:bodyPr");
    return Body ? Rounded(HtStrToIntDef(Body->GetAttribute(u"rot"), 0) / 60000.0) : 0;
}

// Tells AsHTML whether the outline is drawn as SVG, in which case the text padding moves to an
// inner div. Custom geometry comes before a preset; rect and ellipse are left to CSS, and a preset
// unknown to the shape library gives false.
bool TDOCXWordShapeNode::NeedsShapeSVG() const
{
    if (CustomGeometry())
        return true;
    const QString G = PresetGeometry();
    if (G.isEmpty() || G == u"rect" || G == u"ellipse")
        return false;
    return G == u"line" || OOShapeLibrary().FindShape(G) != nullptr;
}

bool TDOCXWordShapeNode::UsesDefaultInsets() const
{
    return Prop(QStringLiteral("txbx")) && TextDirection() == wmHorizontalTB && (NeedsShapeSVG() || !ImageFill());
}

QString TDOCXWordShapeNode::ImageFillHTML(THtXMLNode* B, int W, int H) const
{
    TDOCXDocument* Doc = Document();
    if (!B || !Doc || !Doc->ImagesEnabled)
        return QString();
    QByteArray Bytes;
    bool Found = false;
    const QString Name = DrawingRelationPart(Doc, B->GetAttribute(u"r:embed"), &Bytes, &Found);
    // Found says only that the relationship exists. The part it names may still be absent from the
    // package, and Bytes is then empty.
    if (!Found)
        return QString();
    QString Ext = Name.mid(Name.lastIndexOf(u'.') + 1).toUpper();
    if (Name.lastIndexOf(u'.') < 0)
        Ext.clear();
    // A fill without a size of its own takes the page's, which also gives the metafile converter a
    // rectangle to draw in.
    if (W == 0)
        W = Rounded(DrawingPage(Doc).Width);
    if (H == 0)
        H = Rounded(DrawingPage(Doc).Height);
    // Browsers do not display these formats as images, so they are converted to markup.
    // DrawingRelationPart loads their bytes even when images are linked and not embedded.
    if (Ext == u"EMF" || Ext == u"WMF")
        return MetafileToHTML(Bytes, QRectF(0, 0, W, H), QStringLiteral("position: absolute;"), false);
    // Recolouring edits the image bytes, which are at hand only when embedding. It is done only if
    // the target colour is valid and its top byte, the alpha, is zero, meaning that the source
    // colour is to become transparent.
    if (Doc->EmbedImages)
        if (THtXMLNode* Change = B->NodebyName(u"a:clrChange")) {
            const QString From = ColorOf(Change->NodebyName(u"a:clrFrom"), QString());
            const QString To = ColorOf(Change->NodebyName(u"a:clrTo"), QString());
            const quint32 Target = ParseColor(To);
            if (!To.isEmpty() && Target != HtInvalidColor && (Target >> 24) == 0 && THtDocumentConverter::Pictova())
                Doc->MakeTransparent(Bytes, Ext, ParseColor(From));
        }
    // Tail starts inside a style attribute that is still open: it may add an opacity (amt = 50000
    // gives 0.50), then closes the style and opens src. Both places that append it must therefore
    // come last and finish with the closing quote.
    QString Tail;
    if (const THtXMLNode* Alpha = B->NodebyName(u"a:alphaModFix"); Alpha && Alpha->HasAttribute(u"amt"))
        Tail = QStringLiteral("opacity:") + Dec(2, HtStrToIntDef(Alpha->GetAttribute(u"amt"), 0) / 100000.0) + u';';
    if (Doc->EmbedImages)
        Tail += QStringLiteral("\" src=\"data:image/") + DocxEscaped(Ext) + QStringLiteral(";base64,")
                + QString::fromLatin1(Bytes.toBase64());
    else
        Tail += QStringLiteral("\" loading=\"lazy\" src=\"") + DocxEscaped(Doc->ImagePath + Name);
    QString Html;
    TCropRect Crop;
    if (ReadSrcRect(B->Parent(), Crop)) {
        Html = QStringLiteral("<div style=\"position:absolute;max-width:100%;max-height:100%;overflow:hidden;");
        double Ox, Oy, Fw, Fh;
        const bool Framed = CropPictureFrame(Crop, W, H, Ox, Oy, Fw, Fh);
        // Crop values are percentages of the frame and become pixels once the side is known: a
        // left crop of 10 with W 200 is 20px.
        double L = Crop.Left, R = Crop.Right, T = Crop.Top, Bm = Crop.Bottom;
        if (W != 0) {
            Html += QStringLiteral("width:") + QString::number(W) + QStringLiteral("px;");
            L = W * L / 100;
            R = W * R / 100;
        }
        if (H != 0) {
            Html += QStringLiteral("height:") + QString::number(H) + QStringLiteral("px;");
            T = H * T / 100;
            Bm = H * Bm / 100;
        }
        if (Framed)
            Html += QStringLiteral("\"><img alt=\"\" style=\"position:relative;left:") + Dec(2, Ox)
                    + QStringLiteral("px;top:") + Dec(2, Oy) + QStringLiteral("px;width:") + Dec(2, Fw)
                    + QStringLiteral("px;height:") + Dec(2, Fh) + QStringLiteral("px;");
        else {
            Html += QStringLiteral("\"><img alt=\"\" style=\"position:relative;left:") + Dec(2, -L)
                    + QStringLiteral("px;top:") + Dec(2, -T) + QStringLiteral("px;");
            // The image grows by both cropped strips and shifts by the first one, while the outer
            // div clips the overhang. With W 200 and 10% cut at left and right, it is 240px wide
            // at left -20px.
            if (W != 0 && H != 0)
                Html += QStringLiteral("width:") + Dec(2, W + L + R) + QStringLiteral("px;height:") + Dec(2, H + T + Bm)
                        + QStringLiteral("px;");
            else
                Html += QStringLiteral("width:100%;height:100%;");
        }
        Html += Tail + QStringLiteral("\"/></div>");
        return Html;
    }
    Html = QStringLiteral("<img alt=\"\" style=\"position:absolute;max-width:100%;max-height:100%;");
    if (W != 0)
        Html += QStringLiteral("width:") + QString::number(W) + QStringLiteral("px;");
    if (H != 0)
        Html += QStringLiteral("height:") + QString::number(H) + QStringLiteral("px;");
    return Html + Tail + QStringLiteral("\"/>");
}

QString DrawingRelationPart(TDOCXDocument* Doc, const QString& Id, QByteArray* Bytes, bool* Found)
{
    // The outputs are reset first, so every early return leaves Found false and Bytes empty.
    if (Found)
        *Found = false;
    if (Bytes)
        Bytes->clear();
    // Ids are unique only within one relationship part, so the part being rendered comes first and
    // the main document's is the fallback.
    const TOORelations* Rels = Doc->CurrentRelations ? Doc->CurrentRelations : Doc->MainRelations.get();
    if (!Rels || Id.isEmpty())
        return QString();
    const THtNode* Rel = Rels->FindNodebyAttr(QStringView(), u"Id", Id);
    if (!Rel)
        return QString();
    if (Found)
        *Found = true;
    const QString Name = Rels->RelativetoAbsolute(Rel->GetAttribute(u"Target"));
    const int Index = Name.isEmpty() || !Doc->Package ? -1 : Doc->Package->IndexOf(Name);
    const QString Lower = Name.toLower();
    // A linked image needs only its name, so the entry is unpacked just for embedding or for
    // metafiles, which must be converted in either mode.
    if (Bytes && Index >= 0
        && (Doc->EmbedImages || Lower.endsWith(QStringLiteral(".emf")) || Lower.endsWith(QStringLiteral(".wmf"))))
        ZipReadEntry(*Doc->Package, Index, *Bytes);
    return Name;
}
