// The VML node base: the prepared CSS of a shape's div from its "style"
// attribute, coordinate space, fill, stroke and rotation, and the value
// functions of VML lengths, booleans, fractions and colours.

#include "pressbench/office/docx/vml/vml_nodes.h"

#include "pressbench/css/measure.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/office_colors.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/vml/vml_support.h"

#include <QRegularExpression>

#include <cmath>

// Turns a VML shape element into the CSS of an HTML div. PrepareStyle parses the "style" attribute
// into Style, builds Matrix from the coordinate attributes, maps the box through its parent's
// Matrix, and then lets the Apply steps add fill, border, padding and outline; WriteDivOpen later
// writes the finished Style out. A parent has to be prepared before its children, because they
// read its Matrix, and the steps within PrepareStyle read and overwrite each other's Style values,
// so their order matters. The free functions at the end parse lengths, booleans, fractions and
// colours, and give a default or report failure on text they do not accept.
TDOCXVMLNode::TDOCXVMLNode()
{
    for (float& Term : Matrix.Data)
        Term = 0;
    // Flagged as identity although the terms are zero: children test the flag alone, so a parent
    // that was never prepared is skipped instead of collapsing them to size 0.
    Matrix.Flags = mfIdentity;
}

// A missing child yields an empty string, so callers can cover an absent child and an empty
// attribute with one isEmpty test.
QString TDOCXVMLNode::ChildAttr(QStringView ChildTag, QStringView Attr) const
{
    const THtXMLNode* Child = NodebyName(ChildTag);
    return Child ? Child->GetAttribute(Attr) : QString();
}

// Expects the parent node to have been prepared already. Style is parsed afresh and Matrix reset
// first, so a repeated call starts again from the attributes.
void TDOCXVMLNode::PrepareStyle()
{
    Matrix.Reset();
    Style.Parse(GetAttribute(u"style"));
    const QString CoordSize = GetAttribute(u"coordsize");
    if (!CoordSize.isEmpty()) {
        // Width and height are read here while they are still in the parent's units; MapIntoParent
        // rescales them later and folds the parent's scale into Matrix separately.
        const float W = Style.GetPixels(u"width");
        const float H = Style.GetPixels(u"height");
        const qsizetype Comma = CoordSize.indexOf(u',');
        const int Cx = Comma >= 0 ? HtStrToIntDef(QStringView(CoordSize).left(Comma), 0) : 0;
        const int Cy = HtStrToIntDef(Comma >= 0 ? QStringView(CoordSize).mid(Comma + 1) : QStringView(CoordSize), 0);
        // A zero or unreadable size leaves the scale as Reset set it, which also avoids dividing
        // by zero. With width 200 and coordsize "1000,500", M11 becomes 0.2, so 1000 inner units
        // span the box.
        if (Cx != 0)
            Matrix.M11() = W / Cx;
        if (Cy != 0)
            Matrix.M22() = H / Cy;
        const QString Origin = GetAttribute(u"coordorigin");
        if (!Origin.isEmpty()) {
            const qsizetype OComma = Origin.indexOf(u',');
            // The origin is scaled before it is negated into the offset: with M11 at 0.2 and an
            // origin x of 100, Dx is -20, so inner x 600 lands at 120 - 20 = 100.
            if (OComma > 0)
                Matrix.Dx() = float(-VmlStrictFloat(Origin.left(OComma)) * Matrix.M11());
            Matrix.Dy() = float(-VmlStrictFloat(OComma >= 0 ? Origin.mid(OComma + 1) : Origin) * Matrix.M22());
        }
        // Children decide by Flags whether to map themselves, so the flags must follow the terms
        // just written.
        Matrix.UpdateFlags();
    }
    const auto* Parent = dynamic_cast<const TDOCXVMLNode*>(THtNode::Parent());
    // The parent's flag decides whether left and top are group coordinates that need mapping.
    // MapIntoParent makes the page-anchor check itself, which is why the other branch repeats it.
    if (Parent && Parent->Matrix.Flags != mfIdentity)
        MapIntoParent(Parent);
    else if (VerticalAnchor() == vaPage)
        Style.SetValue(QStringLiteral("position"), QStringLiteral("fixed"));

    TDOCXDocument* Doc = Document();
    // Centres the box between the vertical margins and replaces any top set so far. A page of
    // 1056, margins of 96 each and a height of 264 give (1056 - 192 - 264) / 2 = 300, measured
    // from the margin, not from the page edge.
    if (Doc && Style.GetValue(u"mso-position-vertical") == u"center" && VerticalAnchor() == vaMargin)
        Style.SetValue(QStringLiteral("top"), VmlPx((Doc->PageHeightPixels() - Doc->PageMargins[1] - Doc->PageMargins[3]
                                                     - Style.GetPixels(u"height"))
                                                        / 2,
                                                    1));
    if (Doc && Style.GetValue(u"mso-position-horizontal") == u"center" && HorizontalAnchor() == haMargin)
        Style.SetValue(
            QStringLiteral("left"),
            VmlPx((Doc->PageWidthPixels() - Doc->PageMargins[0] - Doc->PageMargins[2] - Style.GetPixels(u"width")) / 2,
                  1));
    const QString HRelative = Style.GetValue(u"mso-position-horizontal-relative");
    if (HRelative == u"page") {
        // Changes a page-based left into one measured from the left margin: 120 with a margin of
        // 96 becomes 24. It works on the left value that the mapping or centring above may have
        // written.
        if (Doc)
            Style.SetValue(QStringLiteral("left"), VmlPx(Style.GetPixels(u"left") - Doc->PageMargins[0], 2));
    } else if (HRelative == u"left-margin-area" && Style.GetValue(u"mso-position-horizontal") == u"right") {
        // Moves the box left by its own width, so that its right edge sits where its left edge
        // was.
        Style.SetValue(QStringLiteral("left"), VmlPx(Style.GetPixels(u"left") - Style.GetPixels(u"width"), 2));
    }
    if (IsFilled())
        ApplyFill();
    if (GetAttribute(u"stroked") != u"f")
        ApplyBorder();
    const QString Rotation = Style.GetValue(u"rotation");
    if (!Rotation.isEmpty()) {
        // Only a number may reach the transform.
        if (IsVmlCssNumber(Rotation))
            Style.SetValue(QStringLiteral("transform"), QStringLiteral("translate(50%, 50%) rotate(")
                                                            + Rotation.trimmed()
                                                            + QStringLiteral("deg) translate(-50%, -50%)"));
    }
    ApplyVerticalRelation();
    AnchorPageXToRight();
    ResolveHeaderFooterAlignment();
    ApplyTextBoxInset();
    // This step and the next both write the outline but cannot both act on one node: the first
    // leaves when the node has image data, the second when it has none.
    ApplyStrokeOutline();
    ApplyPictureFrame();
}

// Converts this box from the parent's coordinate units to pixels, then makes Matrix carry the
// combined scale for this node's own children. With a parent scale of 0.2 and Dx of -20, a left of
// 600 and a width of 100 become 100 and 20.
void TDOCXVMLNode::MapIntoParent(const TDOCXVMLNode* Parent)
{
    const THtMatrixData& P = Parent->Matrix;
    const float W = Style.GetPixels(u"width");
    // A zero result is left unwritten, so a box without a usable width does not gain an explicit
    // "width" of 0.
    if (W != 0)
        Style.SetValue(QStringLiteral("width"), VmlPx(P.M11() * W, 1));
    const float H = Style.GetPixels(u"height");
    if (H != 0)
        Style.SetValue(QStringLiteral("height"), VmlPx(P.M22() * H, 1));
    const float X = Style.GetPixels(u"left");
    const float Y = Style.GetPixels(u"top");
    const double X1 = double(X) * P.M11() + double(Y) * P.M21() + P.Dx();
    const double Y1 = double(X) * P.M12() + double(Y) * P.M22() + P.Dy();
    if (VerticalAnchor() == vaPage)
        Style.SetValue(QStringLiteral("position"), QStringLiteral("fixed"));
    Style.SetValue(QStringLiteral("left"), VmlPx(X1, 1));
    Style.SetValue(QStringLiteral("top"), VmlPx(Y1, 1));
    // The members' coordinates map into this box first, then scale with the
    // parent; the parent's offset is already in this box's own position.
    THtMatrixData Composed = P;
    Composed.Dx() = 0;
    Composed.Dy() = 0;
    Composed.UpdateFlags();
    Composed.Multiply(Matrix);
    Matrix = Composed;
}

// Chooses between no background, a picture and a colour, in that order. The opacity mode comes
// from FillOpacityMode.
void TDOCXVMLNode::ApplyFill()
{
    const QString Color = VmlCutAtBracket(GetAttribute(u"fillcolor"), false);
    const QString Opacity = ChildAttr(u"v:fill", u"opacity");
    double Value = 1;
    const int Mode = FillOpacityMode(Opacity, Value);
    // Only a number may reach the CSS.
    if (!Opacity.isEmpty() && Mode == 0 && IsVmlCssNumber(Opacity))
        Style.SetValue(QStringLiteral("opacity"), Opacity.trimmed());
    // A fully transparent fill gets no background at all.
    if (Mode == 2)
        return;
    const QString FillId = ChildAttr(u"v:fill", u"r:id");
    TDOCXDocument* Doc = Document();
    // A picture fill replaces the colour. Without a document the relation cannot be resolved, and
    // the colour below is used.
    if (!FillId.isEmpty() && Doc) {
        // Embedding puts the picture's bytes into the style itself; otherwise the style refers to
        // the part's name under ImagePath.
        if (Doc->EmbedImages) {
            QByteArray Bytes;
            Doc->ReadRelationPart(FillId, Bytes);
            Style.SetValue(QStringLiteral("background"), QStringLiteral("url('data:image/bitmap;base64,")
                                                             + Base64EncodeRaw(Bytes) + QStringLiteral("')"));
        } else {
            // The part name stands in a CSS string; the style attribute is
            // escaped for HTML as a whole when it is written.
            Style.SetValue(QStringLiteral("background"),
                           QStringLiteral("url('")
                               + CssEscapeFontFamily(Doc->ImagePath + Doc->ResolveRelationTarget(FillId), false)
                               + QStringLiteral("');"));
        }
        return;
    }
    Style.SetValue(QStringLiteral("background-color"),
                   ColorWithOpacity(VmlCssColor(Color, QStringLiteral("white")), Mode, Value));
}

void TDOCXVMLNode::ApplyBorder()
{
    Style.SetValue(QStringLiteral("border-color"),
                   VmlCssColor(VmlCutAtBracket(GetAttribute(u"strokecolor"), false), QStringLiteral("black")));
    const QString Weight = GetAttribute(u"stroke-weight");
    QString Width = QStringLiteral("1px");
    if (!Weight.isEmpty()) {
        TMeasure M;
        M.Parse(Weight);
        switch (M.FMUnit) {
        // These units depend on a font, a viewport or a containing box, so they have no fixed size
        // here and the width stays at 1px.
        case muPercent:
        case muEM:
        case muEX:
        case muVW:
        case muVH: break;
        default: Width = FloatToStrDec(1, M.GetValue());
        }
    }
    Style.SetValue(QStringLiteral("border-width"), Width);
}

// Depends on the final "position", so it has to run after PrepareStyle, which may set it to fixed.
// Other boxes get no attributes.
QString TDOCXVMLNode::PositionDataAttributes() const
{
    if (Style.GetValue(u"position") != u"fixed")
        return QString();
    QString Result = QStringLiteral(" data-dud-sheet-fixed=\"1\"");
    if (RightAnchored)
        Result += QStringLiteral(" data-dud-sheet-edge=\"1\"");
    return Result;
}

// Leaves the div open for the caller to close. Prefix is written unescaped inside the style
// attribute, directly before the node's own declarations, so it must already be escaped and end
// with a semicolon; on a clash, the node's later declaration wins.
void TDOCXVMLNode::WriteDivOpen(TFastString& AOut, QStringView Prefix)
{
    AOut.Add(QStringView(u"<div")).Add(PositionDataAttributes()).Add(QStringView(u" style=\"")).Add(Prefix);
    AOut.Add(DocxEscaped(Style.AsString())).Add(QStringView(u"\">"));
}

// A value on the wrap element outranks the one in the style.
QString TDOCXVMLNode::AnchorValue(const QString& WrapPath, QStringView StyleName)
{
    const QString Wrap = XPathValue(WrapPath);
    return Wrap.isEmpty() ? Style.GetValue(StyleName) : Wrap;
}

// Any value other than "page" or "margin" counts as paragraph. A style of "center" with no wrap
// anchor therefore gives vaParagraph, and the margin centring in PrepareStyle does not apply.
TShapeVPositionAnchor TDOCXVMLNode::VerticalAnchor()
{
    const QString V = AnchorValue(QStringLiteral("w10:wrap/@anchory"), u"mso-position-vertical");
    return V == u"page" ? vaPage : V == u"margin" ? vaMargin : vaParagraph;
}

TShapeHPositionAnchor TDOCXVMLNode::HorizontalAnchor()
{
    const QString H = AnchorValue(QStringLiteral("w10:wrap/@anchorx"), u"mso-position-horizontal");
    return H == u"page" ? haPage : H == u"margin" ? haMargin : haColumn;
}

// An explicit "filled" value decides first. Without one, a picture shape is unfilled, so that no
// colour shows behind its image, and other nodes follow their shape type.
bool TDOCXVMLNode::IsFilled()
{
    const QString F = GetAttribute(u"filled");
    if (IsVmlTrue(F))
        return true;
    if (IsVmlFalse(F))
        return false;
    if (dynamic_cast<const TDOCXVShapeNode*>(this) && HasImageData())
        return false;
    return !ShapeTypeUnfilled();
}

// Answers from a per-document set that is filled once for each node tree. A node without a type or
// a document is reported as not unfilled, which IsFilled turns into filled.
bool TDOCXVMLNode::ShapeTypeUnfilled()
{
    QString Type = GetAttribute(u"type");
    if (Type.startsWith(u'#'))
        Type.remove(0, 1);
    TDOCXDocument* Doc = Document();
    if (Type.isEmpty() || !Doc)
        return false;
    THtNode* TreeRoot = Root();
    // The root's address keeps the entries of different trees apart within the one set.
    const QString Key = QString::number(quintptr(TreeRoot), 16).rightJustified(8, u'0');
    TDOCXVmlCaches& Caches = VmlCaches(*Doc);
    // The bare "Key|" entry marks a tree as already walked, even if the walk found no types. Shape
    // types added to the tree after that are not picked up.
    if (!Caches.ShapeTypes.contains(Key + u'|')) {
        Caches.ShapeTypes.insert(Key + u'|');
        CollectShapeTypes(TreeRoot, Key, Caches.ShapeTypes);
    }
    return Caches.ShapeTypes.contains(Key + u'|' + Type + QStringLiteral("|1"));
}

// Looks at direct children only, and an image element without a relation id does not count.
bool TDOCXVMLNode::HasImageData() const
{
    for (int i = 0, n = Count(); i < n; ++i) {
        const THtNode* C = GetNode(i);
        if (C->Tag() == u"v:imagedata" && !C->GetAttribute(u"r:id").isEmpty())
            return true;
    }
    return false;
}

// Returns how the fill opacity is to be applied: 0 leaves the colour alone, 1 is opaque or
// unreadable, 2 is fully transparent, and 3 puts Value into the colour as alpha. "32768f" gives
// 0.5 and mode 3, or mode 0 if the fill is a picture.
int TDOCXVMLNode::FillOpacityMode(const QString& Opacity, double& Value) const
{
    Value = 1;
    if (Opacity.isEmpty())
        return 0;
    if (NodebyName(u"v:textpath"))
        return 0;
    // Must come before the fraction test, which would also accept zero and report it as mode 3.
    if (IsZeroOpacity(Opacity))
        return 2;
    if (ParseVmlFraction(Opacity, Value) && Value < 1)
        return ChildAttr(u"v:fill", u"r:id").isEmpty() ? 3 : 0;
    return 1;
}

// The stroke child outranks the attribute. Missing or unreadable text gives 1 pixel, while a
// negative weight gives 0, which callers take as no stroke.
double TDOCXVMLNode::StrokeWeight() const
{
    QString W = ChildAttr(u"v:stroke", u"weight");
    if (W.isEmpty())
        W = GetAttribute(u"strokeweight");
    return VmlLengthToPixels(W, 1);
}

QString TDOCXVMLNode::StrokeColor() const
{
    QString C = ChildAttr(u"v:stroke", u"color");
    if (C.isEmpty())
        C = GetAttribute(u"strokecolor");
    C = VmlCutAtBracket(C, true);
    return VmlCssColor(C, QStringLiteral("black"));
}

// Type is compared with its leading '#'. A path of its own or a text path means that the shape may
// not be a plain box, so a rectangular outline would not fit it.
bool TDOCXVMLNode::IsTextBoxShapeType() const
{
    const QString Type = GetAttribute(u"type");
    return (Type == u"#_x0000_t202" || Type == u"#_x0000_t1") && GetAttribute(u"path").isEmpty()
           && !NodebyName(u"v:textpath");
}

void TDOCXVMLNode::ApplyTextBoxInset()
{
    const THtXMLNode* TextBox = nullptr;
    // The loop goes on after finding the text box, because an image child further along still
    // cancels the inset.
    for (int i = 0, n = Count(); i < n; ++i) {
        const THtXMLNode* C = Nodes(i);
        if (C->Tag() == u"v:imagedata" && !C->GetAttribute(u"r:id").isEmpty())
            return;
        if (!TextBox && C->Tag() == u"v:textbox")
            TextBox = C;
    }
    if (!TextBox)
        return;
    QString BoxStyle = TextBox->GetAttribute(u"style");
    // With spaces removed, "layout-flow: vertical" matches too, as do longer values that begin
    // with "vertical".
    BoxStyle.remove(u' ');
    if (BoxStyle.toLower().contains(QStringLiteral("layout-flow:vertical")))
        return;
    double Insets[4] = {9.6, 4.8, 9.6, 4.8};  // left, top, right, bottom
    const QStringList Parts = TextBox->GetAttribute(u"inset").split(u',');
    // Missing or unreadable entries keep their defaults: "0,0" yields 0, 0, 9.6, 4.8.
    for (int i = 0; i < 4 && i < Parts.size(); ++i)
        Insets[i] = VmlLengthToPixels(Parts[i], Insets[i]);
    if (Insets[0] <= 0 && Insets[1] <= 0 && Insets[2] <= 0 && Insets[3] <= 0)
        return;
    // Keeps the padding inside the declared width and height; otherwise the box would grow by the
    // insets.
    Style.SetValue(QStringLiteral("box-sizing"), QStringLiteral("border-box"));
    // CSS lists padding as top, right, bottom, left, whereas the insets start with left, hence the
    // changed index order.
    Style.SetValue(QStringLiteral("padding"), VmlPx(Insets[1], 1) + u' ' + VmlPx(Insets[2], 1) + u' '
                                                  + VmlPx(Insets[3], 1) + u' ' + VmlPx(Insets[0], 1));
}

// Strokes lines and plain boxes that hold no image. A missing "stroked" attribute counts as
// stroked here, unlike in ApplyPictureFrame.
void TDOCXVMLNode::ApplyStrokeOutline()
{
    const bool Line = dynamic_cast<const TDOCXLineNode*>(this);
    const bool Eligible = Line || dynamic_cast<const TDOCXRectNode*>(this)
                          || dynamic_cast<const TDOCXRoundRectNode*>(this)
                          || (dynamic_cast<const TDOCXVShapeNode*>(this) && IsTextBoxShapeType());
    if (!Eligible || HasImageData() || IsVmlFalse(GetAttribute(u"stroked"))
        || IsVmlFalse(ChildAttr(u"v:stroke", u"on")))
        return;
    const double W = StrokeWeight();
    if (W <= 0)
        return;
    const QString Dash = DashStyleToBorderStyle(ChildAttr(u"v:stroke", u"dashstyle"));
    const QString Color = StrokeColor();
    if (Line) {
        // Replaces the colour and width that ApplyBorder wrote. Only the top side receives a style
        // here, so the line is drawn as a single edge.
        Style.SetValue(QStringLiteral("border-color"), Color);
        Style.SetValue(QStringLiteral("border-width"), VmlPx(W, 2));
        Style.SetValue(QStringLiteral("border-top-style"), Dash);
    } else {
        // An outline takes no layout space, so the stroke leaves the size and position of the box
        // unchanged.
        Style.SetValue(QStringLiteral("outline"), VmlPx(W, 2) + u' ' + Dash + u' ' + Color);
        Style.SetValue(QStringLiteral("outline-offset"), VmlPx(W / 2, 2));
    }
}

// Succeeds only if all four sides are single borders of equal width and colour, since one CSS
// outline cannot show differing sides. On failure Width is 0 and Color is black.
bool TDOCXVMLNode::PictureFrameBorder(double& Width, QString& Color) const
{
    Color = QStringLiteral("black");
    Width = 0;
    QString WidthText;
    QString SideColor;
    bool First = true;
    for (const char16_t* Side : {u"top", u"left", u"bottom", u"right"}) {
        const QString Name = QStringLiteral("w10:border") + QString::fromUtf16(Side);
        if (ChildAttr(Name, u"type") != u"single")
            return false;
        const QString W = ChildAttr(Name, u"width");
        QString C = GetAttribute(QStringLiteral("o:border") + QString::fromUtf16(Side) + QStringLiteral("color"))
                        .trimmed()
                        .toLower();
        C = VmlCutAtBracket(C, true);
        // These values become black before the comparison, so a side marked "auto" matches one
        // with no colour.
        if (C.isEmpty() || C == u"this" || C == u"auto")
            C = QStringLiteral("black");
        if (First) {
            WidthText = W;
            SideColor = C;
            First = false;
        } else if (W != WidthText || C != SideColor) {
            return false;
        }
    }
    const int Eighths = HtStrToIntDef(WidthText, 0);
    if (Eighths < 1 || Eighths > 24000)
        return false;
    // A width of 12 gives 2 pixels, and the upper limit of 24000 gives 4000, the same ceiling that
    // VmlLengthToPixels applies.
    Width = Eighths / 6.0;
    Color = VmlCssColor(SideColor, QStringLiteral("black"));
    return true;
}

void TDOCXVMLNode::ApplyPictureFrame()
{
    const bool Eligible = dynamic_cast<const TDOCXVShapeNode*>(this) || dynamic_cast<const TDOCXRectNode*>(this)
                          || dynamic_cast<const TDOCXRoundRectNode*>(this);
    if (!Eligible || !HasImageData())
        return;
    double W = 0;
    QString Color;
    if (PictureFrameBorder(W, Color)) {
        Style.SetValue(QStringLiteral("outline"), VmlPx(W, 2) + QStringLiteral(" solid ") + Color);
        Style.SetValue(QStringLiteral("outline-offset"), VmlPx(W, 2));
        return;
    }
    // Used when the four borders do not form a uniform frame. A picture needs an explicit true
    // value here, so images without a "stroked" attribute stay unframed.
    if (IsVmlTrue(GetAttribute(u"stroked")) && !IsVmlFalse(ChildAttr(u"v:stroke", u"on"))) {
        W = StrokeWeight();
        if (W > 0) {
            Style.SetValue(QStringLiteral("outline"), VmlPx(W, 2) + u' '
                                                          + DashStyleToBorderStyle(ChildAttr(u"v:stroke", u"dashstyle"))
                                                          + u' ' + StrokeColor());
            Style.SetValue(QStringLiteral("outline-offset"), VmlPx(W, 2));
        }
    }
}

// Accepts a plain number or one with a listed absolute unit. Text it cannot read, other units and
// results above 4000 give Default; negative lengths give 0.
double VmlLengthToPixels(const QString& Text, double Default)
{
    const QString T = Text.trimmed().toLower();
    qsizetype I = T.startsWith(u'-') ? 1 : 0;
    int Digits = 0;
    int Points = 0;
    while (I < T.size() && (T[I].isDigit() || T[I] == u'.')) {
        if (T[I] == u'.')
            ++Points;
        else
            ++Digits;
        ++I;
    }
    // Rejects text without digits, such as "" or "pt", and numbers with two points, such as
    // "1.2.3", before any conversion is tried.
    if (Digits == 0 || Points > 1)
        return Default;
    const qsizetype UnitStart = I;
    for (; I < T.size(); ++I)
        if (T[I] < u'a' || T[I] > u'z')
            return Default;
    const QStringView Unit = QStringView(T).mid(UnitStart);
    double Value = 0;
    if (Unit.isEmpty()) {
        // A bare number is divided down to pixels: "91440" gives 9.6, the same as the default left
        // inset in ApplyTextBoxInset.
        Value = FastStrToFloat(T) / 9525;
    } else if (Unit == u"px" || Unit == u"in" || Unit == u"mm" || Unit == u"pt" || Unit == u"cm" || Unit == u"pc") {
        TMeasure M;
        M.Parse(T);
        Value = M.GetValue();
    } else {
        return Default;
    }
    if (Value < 0)
        return 0;
    return Value > 4000 ? Default : Value;
}

// The match is exact and case-sensitive. Empty or unknown text is neither true here nor false in
// IsVmlFalse, so callers can tell an unset value from an explicit one.
bool IsVmlTrue(const QString& Text)
{
    return Text == u"t" || Text == u"true" || Text == u"1";
}

bool IsVmlFalse(const QString& Text)
{
    return Text == u"f" || Text == u"false" || Text == u"0";
}

// Reads a share of one: "32768f" is 32768 / 65536 = 0.5, and "50%" and ".5" give the same. Signs
// and other characters fail and leave Value at 1; results above 1 are cut to 1.
bool ParseVmlFraction(const QString& Text, double& Value)
{
    Value = 1;
    QString T = Text.trimmed();
    double Divisor = 1;
    if (T.endsWith(u'f') || T.endsWith(u'F')) {
        Divisor = 65536;
        T.chop(1);
    } else if (T.endsWith(u'%')) {
        Divisor = 100;
        T.chop(1);
    }
    double Number = 0;
    double Scale = 0.1;
    bool Fraction = false;
    bool AnyDigit = false;
    for (QChar C : T) {
        if (C == u'.' && !Fraction) {
            Fraction = true;
        } else if (C >= u'0' && C <= u'9') {
            AnyDigit = true;
            if (Fraction) {
                Number += (C.unicode() - u'0') * Scale;
                Scale /= 10;
            } else if (Number < 1e9) {
                Number = Number * 10 + (C.unicode() - u'0');
            }
        } else {
            return false;
        }
    }
    if (!AnyDigit)
        return false;
    Value = std::min(1.0, Number / Divisor);
    return true;
}

// Works on the characters, so "0", "0.0", "0f" and "0%" all count as zero whatever their suffix.
// Text without any digit does not.
bool IsZeroOpacity(const QString& Text)
{
    bool Zero = false;
    for (QChar C : Text) {
        if (C >= u'1' && C <= u'9')
            return false;
        Zero = Zero || C == u'0';
    }
    return Zero;
}

// Adds alpha to the colour in mode 3 only, so the background turns translucent while the text in
// the box stays opaque. Colours it cannot resolve are returned unchanged.
QString ColorWithOpacity(const QString& Color, int Mode, double Value)
{
    if (Mode != 3)
        return Color;
    const QString C = Color.trimmed().toLower();
    static const QRegularExpression Hex6(QStringLiteral("^#[0-9a-f]{6}$"));
    static const QRegularExpression Hex3(QStringLiteral("^#[0-9a-f]{3}$"));
    int R = 0;
    int G = 0;
    int B = 0;
    if (Hex6.match(C).hasMatch()) {
        R = C.mid(1, 2).toInt(nullptr, 16);
        G = C.mid(3, 2).toInt(nullptr, 16);
        B = C.mid(5, 2).toInt(nullptr, 16);
    } else if (Hex3.match(C).hasMatch()) {
        // Multiplying by 17 doubles a hex digit: "#f80" gives 15 * 17 = 255, 8 * 17 = 136 and 0.
        R = C.mid(1, 1).toInt(nullptr, 16) * 17;
        G = C.mid(2, 1).toInt(nullptr, 16) * 17;
        B = C.mid(3, 1).toInt(nullptr, 16) * 17;
    } else {
        const quint32 Named = NamedColorToARGB(C);
        if (Named == 0)
            return Color;
        R = (Named >> 16) & 0xFF;
        G = (Named >> 8) & 0xFF;
        B = Named & 0xFF;
    }
    QString Alpha = FloatToStrDec(3, Value);
    if (Alpha.startsWith(u'.'))
        Alpha.prepend(u'0');
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(R).arg(G).arg(B).arg(Alpha);
}

// CSS borders have no mixed dash-dot style, so every pattern other than solid and the dotted ones
// becomes dashed.
QString DashStyleToBorderStyle(const QString& Text)
{
    const QString T = Text.toLower();
    if (T.isEmpty() || T == u"solid")
        return QStringLiteral("solid");
    if (T == u"dot" || T == u"shortdot" || T == u"1 1")
        return QStringLiteral("dotted");
    return QStringLiteral("dashed");
}

// Lets text through to the CSS only if the sanitizer leaves it unchanged and it parses as a
// colour. Fallback is returned unchecked, so callers must pass a valid colour.
QString VmlCssColor(const QString& Text, const QString& Fallback)
{
    const QString T = Text.trimmed();
    if (T.isEmpty() || SanitizeCssColor(T, QString()) != T || ParseColor(T) == HtInvalidColor)
        return Fallback;
    return Text;
}
