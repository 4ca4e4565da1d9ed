// The renderers of the VML element classes: each writes its positioned div
// from the prepared style, then what it draws itself (rounded corners, the
// oval's stroke ring, path SVG, a picture, WordArt text), then the
// children, so that text boxes, image data and group members nest inside.

#include "pressbench/dom/element_classes.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/vml/vml_nodes.h"
#include "pressbench/office/docx/vml/vml_support.h"
#include "pressbench/office/metafile/metafile_html.h"

#include "platform/core/errors.h"

#include <QRectF>

#include <algorithm>

namespace {

constexpr QStringView AbsolutePrefix = u"position: absolute;";

}  // namespace

// A trailing "f" marks a fixed-point number in 65536ths: "16384f" is 16384 / 65536 = 0.25, the
// same as "0.25". Text that is no number raises EConvertError in both forms, and the round
// rectangle's renderer does not catch it.
double ArcSizeFraction(const QString& Text)
{
    if (Text.endsWith(u'f')) {
        bool Ok = false;
        const int Fixed = Text.chopped(1).toInt(&Ok);
        if (!Ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text.chopped(1)));
        return Fixed / 65536.0;
    }
    return VmlStrictFloat(Text);
}

void TDOCXRectNode::AsHTML(TFastString& AOut)
{
    // Has to come before WriteDivOpen, which writes the div from the style prepared here.
    PrepareStyle();
    WriteDivOpen(AOut, AbsolutePrefix);
    ChildrenHTML(AOut);
    AOut.Add(QStringView(u"</div>"));
}

void TDOCXVGroupNode::AsHTML(TFastString& AOut)
{
    PrepareStyle();
    // A group in the line (its style places it nowhere) holds its members'
    // box: they are placed in its coordinates.
    if (!GetAttribute(u"style").contains(u"position:")) {
        Style.SetValue(QStringLiteral("position"), QStringLiteral("relative"));
        Style.SetValue(QStringLiteral("display"), QStringLiteral("inline-block"));
    }
    // A right-anchored group must not get "left:0px" as well: with a width and both sides given,
    // CSS drops the right offset in left-to-right text.
    WriteDivOpen(AOut, RightAnchored ? QStringView(u"top:0px;") : QStringView(u"left:0px;top:0px;"));
    ChildrenHTML(AOut);
    AOut.Add(QStringView(u"</div>"));
}

void TDOCXRoundRectNode::AsHTML(TFastString& AOut)
{
    PrepareStyle();
    const QString ArcSize = GetAttribute(u"arcsize");
    if (!ArcSize.isEmpty()) {
        const double F = ArcSizeFraction(ArcSize);
        const double W = Style.GetPixels(u"width");
        const double H = Style.GetPixels(u"height");
        // The radius is a share of the shorter side, so a box of 200 by 100 with an arc size of
        // 0.2 gets 20 pixels.
        Style.SetValue(QStringLiteral("border-radius"), VmlPx(std::min(H, W) * F, 1));
    }
    WriteDivOpen(AOut, AbsolutePrefix);
    ChildrenHTML(AOut);
    AOut.Add(QStringView(u"</div>"));
}

void TDOCXOvalNode::AsHTML(TFastString& AOut)
{
    PrepareStyle();
    const double W = Style.GetPixels(u"width");
    const double H = Style.GetPixels(u"height");
    // Two radii, each half a side, make a full ellipse: 200 by 100 gives 100 pixels across and 50
    // down. Without a size the div stays a plain box.
    if (W > 0 && H > 0)
        Style.SetValue(QStringLiteral("border-radius"), VmlPx(W / 2, 2) + QStringLiteral(" / ") + VmlPx(H / 2, 2));
    // A fully transparent fill is shown by removing the background. Keeping the opacity would hide
    // the stroke ring and the children too, since CSS applies it to the whole div with its
    // contents.
    if (IsZeroOpacity(ChildAttr(u"v:fill", u"opacity")))
        for (const char16_t* Name : {u"opacity", u"background", u"background-color"})
            Style.SetValue(QString::fromUtf16(Name), QString());
    WriteDivOpen(AOut, AbsolutePrefix);
    AOut.Add(OvalStrokeHTML(W, H));
    ChildrenHTML(AOut);
    AOut.Add(QStringView(u"</div>"));
}

// Draws the stroke as a div of its own, because the line lies half inside and half outside the
// oval's edge. A stroke of 4 around 200 by 100 gives a ring at -2, -2 of 204 by 104 with radii 102
// and 52. Returns an empty text when the stroke is switched off on the shape or its v:stroke
// child, or when the weight or a side is not above zero.
QString TDOCXOvalNode::OvalStrokeHTML(double Width, double Height)
{
    if (IsVmlFalse(GetAttribute(u"stroked")) || IsVmlFalse(ChildAttr(u"v:stroke", u"on")))
        return QString();
    const double S = StrokeWeight();
    if (S <= 0 || Width <= 0 || Height <= 0)
        return QString();
    const double RW = S + Width;
    const double RH = S + Height;
    // With border-box sizing the width and height include the border, so the ring's outer edge is
    // RW by RH. One arg call fills in the eight texts in a single pass, so a "%" inside one of
    // them is not taken for a placeholder.
    return QStringLiteral("<div style=\"position: absolute; left: %1; top: %1; width: %2; height: %3; "
                          "box-sizing: border-box; border: %4 %5 %6; border-radius: %7 / %8\"></div>")
        .arg(VmlPx(-S / 2, 2), VmlPx(RW, 2), VmlPx(RH, 2), VmlPx(S, 2),
             DashStyleToBorderStyle(ChildAttr(u"v:stroke", u"dashstyle")), StrokeColor(), VmlPx(RW / 2, 2),
             VmlPx(RH / 2, 2));
}

void TDOCXVShapeNode::AsHTML(TFastString& AOut)
{
    PrepareStyle();
    // For WordArt the fill colour belongs to the letters: it moves to color, and the background is
    // emptied so that no coloured box stands behind them. The copy must come first.
    if (NodebyName(u"v:textpath")) {
        Style.SetValue(QStringLiteral("color"), Style.GetValue(u"background-color"));
        Style.SetValue(QStringLiteral("background-color"), QString());
    }
    QString Markup;
    // Both helpers are handed Style, so they run before WriteDivOpen puts it out. The path is
    // tried only if the shape did not turn out to be a straight line.
    StraightShapeToLine(this, Style, Markup);
    if (Markup.isEmpty())
        PathShapeToSvg(this, Style, Markup);
    WriteDivOpen(AOut, QStringView());
    AOut.Add(Markup);
    ChildrenHTML(AOut);
    AOut.Add(QStringView(u"</div>"));
}

void TDOCXVImageNode::AsHTML(TFastString& AOut)
{
    const QString RelId = GetAttribute(u"r:id");
    TDOCXDocument* Doc = Document();
    if (RelId.isEmpty() || !Doc)
        return;
    QByteArray Bytes;
    // One call yields the part's name and its bytes, so the bytes are read even when the picture
    // is only linked below.
    const QString Name = Doc->ReadRelationPart(RelId, Bytes);
    const QString Upper = Name.toUpper();
    // Browsers do not show metafiles in an img element, so these are converted to markup and
    // written in place. The test goes by the name's ending, in either case.
    if (Upper.endsWith(QStringLiteral(".EMF")) || Upper.endsWith(QStringLiteral(".WMF"))) {
        AOut.Add(MetafileToHTML(Bytes, QRectF(0, 0, 0, 0), QString(), !Doc->ImagesEnabled));
        return;
    }
    AOut.Add(QStringView(u"<img alt=\"\" style=\"width:100%;height:100%;\""));
    // Either the bytes go into the page as base64 or the src points to a file. ImagePath and Name
    // are joined as they stand, so a separator between them must be part of one of the two.
    if (Doc->EmbedImages)
        AOut.Add(QStringView(u" src=\"data:image/bitmap;base64,")).Add(Base64EncodeRaw(Bytes)).Add(QStringView(u"\">"));
    else
        AOut.Add(QStringView(u" loading=\"lazy\" src=\""))
            .Add(DocxEscaped(Doc->ImagePath))
            .Add(DocxEscaped(Name))
            .Add(QStringView(u"\">"));
}

void TDOCXPictNode::AsHTML(TFastString& AOut)
{
    // Text boxes are stories of their own.
    TDOCXListStory Story(Document());
    ChildrenHTML(AOut);
    // Closed after the children, so that whatever it writes to AOut follows the text box's
    // contents.
    Story.Close(AOut);
}

void TDOCXVTextPath::AsHTML(TFastString& AOut)
{
    const QString Text = GetAttribute(u"string");
    if (Text.isEmpty())
        return;
    QString TextStyle = GetAttribute(u"style");
    // The style ends up in an attribute with double quotes, so a font name in double quotes is
    // changed to single ones, which CSS reads the same way.
    TextStyle.replace(u'"', u'\'');
    TCSSStyleSet Set;
    Set.Parse(TextStyle);
    double FontSize = Set.GetPixels(u"font-size");
    // Without a usable font size the view box would have no width or height.
    if (FontSize == 0)
        FontSize = 13;
    // Estimates the text's width by taking a character as the font size divided by 1.7: five
    // characters at 34 pixels give 5 * 34 / 1.7 = 100, so the view box is 100 by 34 and the SVG
    // scales it to the shape.
    const double Width = Text.size() * FontSize / 1.7;
    QString Escaped;
    EscapeHTMLEntities(Text, -1, Escaped);
    AOut.Add(QStringView(u"<svg style=\"width:100%;"))
        .Add(DocxEscaped(TextStyle))
        .Add(QStringView(u"\" viewBox=\"0 0 "))
        .Add(FloatToStrDec(2, Width))
        .AddChar(u' ')
        .Add(FloatToStrDec(2, FontSize))
        .Add(QStringView(u"\"><text x=\"0\" y=\"0\">"))
        .Add(Escaped)
        .Add(QStringView(u"</text></svg>"));
}

void RegisterVMLElementClasses(TElementClasses& Table)
{
    const struct
    {
        const char16_t* Tag;
        THtNodeClass Class;
    } Rows[] = {
        {u"w:pict", TDOCXPictNode::StaticClass()},        {u"v:group", TDOCXVGroupNode::StaticClass()},
        {u"v:rect", TDOCXRectNode::StaticClass()},        {u"v:roundrect", TDOCXRoundRectNode::StaticClass()},
        {u"v:oval", TDOCXOvalNode::StaticClass()},        {u"v:shape", TDOCXVShapeNode::StaticClass()},
        {u"v:textpath", TDOCXVTextPath::StaticClass()},   {u"v:line", TDOCXLineNode::StaticClass()},
        {u"v:imagedata", TDOCXVImageNode::StaticClass()},
    };
    // A tag that is already in the table keeps its class, so calling this again changes nothing.
    for (const auto& Row : Rows)
        if (!Table.GetObject(QString::fromUtf16(Row.Tag)))
            Table.RegisterClass(QString::fromUtf16(Row.Tag), Row.Class);
}
