/*
 * Turns a drawing shape's property table into HTML: a div with its fill, outline, pictures, text
 * and member shapes. ToHTML settles colours, box and rotation first, then picks how the outline is
 * drawn: CSS for plain boxes, the preset library or the shape's own vertex array as SVG for the
 * rest. Later steps use and overwrite the values settled before, so their order matters. A group's
 * members go through the same method, with an offset that makes their coordinates relative to the
 * parent's div. Stored pictures and scheme colours come from the owner.
 */
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_geometry.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/preset_shapes.h"
#include "pressbench/office/metafile/emf_player.h"
#include "pressbench/office/shapes/shape_geometry.h"
#include "pressbench/office/word/officeart_shape.h"
#include "pressbench/office/word/word_bytes.h"
#include "pressbench/office/word/word_document.h"

#include <algorithm>
#include <cmath>

namespace {

// The SVG form of a fill gradient this file writes as CSS ("linear-gradient(
// to bottom, C P%, ...)" or "linear-gradient(Ndeg,C P%, ...)"): an SVG fill
// attribute cannot take the CSS text. Empty when Css is no such gradient.
QString SvgLinearGradient(const QString& Css, const QString& Id)
{
    if (!Css.startsWith(u"linear-gradient(") || !Css.endsWith(u')'))
        return {};
    // The prefix is 16 characters long and the closing bracket one, hence 16 and 17. Commas
    // separate just the direction and the stops, as the stops carry hex colours, not rgb() lists.
    const QStringList Parts = Css.mid(16, Css.size() - 17).split(u',', Qt::SkipEmptyParts);
    if (Parts.size() < 2)
        return {};
    // CSS angles turn clockwise from "to top"; the vector runs across the
    // unit box through its centre.
    const QString Direction = Parts.front().trimmed();
    double Angle = 180;
    if (Direction.endsWith(u"deg"))
        Angle = Direction.chopped(3).toDouble();
    else if (Direction != u"to bottom")
        return {};
    // For 180 degrees the sine is 0 and the cosine -1, so Dx is 0 and Dy 0.5: the vector runs from
    // (0.5, 0) to (0.5, 1), top to bottom. At 90 degrees it runs from (0, 0.5) to (1, 0.5).
    const double Rad = Angle * M_PI / 180, Dx = std::sin(Rad) / 2, Dy = -std::cos(Rad) / 2;
    QString Svg = QStringLiteral("<defs><linearGradient id=\"") + Id + QStringLiteral("\" x1=\"")
                  + FloatToStrDec(3, 0.5 - Dx) + QStringLiteral("\" y1=\"") + FloatToStrDec(3, 0.5 - Dy)
                  + QStringLiteral("\" x2=\"") + FloatToStrDec(3, 0.5 + Dx) + QStringLiteral("\" y2=\"")
                  + FloatToStrDec(3, 0.5 + Dy) + QStringLiteral("\">");
    for (qsizetype i = 1; i < Parts.size(); ++i) {
        const QStringList Stop = Parts[i].trimmed().split(u' ', Qt::SkipEmptyParts);
        // One stop that is not a hex colour and a percentage gives up the whole gradient; this
        // also catches a gradient built on an empty fill colour, whose stop is just "0%".
        if (Stop.size() != 2 || !Stop[0].startsWith(u'#') || !Stop[1].endsWith(u'%'))
            return {};
        // "#rrggbbaa" carries its opacity apart.
        const QString Colour = Stop[0].left(7);
        const QString Opacity = Stop[0].size() == 9
                                    ? QStringLiteral(" stop-opacity=\"")
                                          + FloatToStrDec(3, Stop[0].mid(7, 2).toInt(nullptr, 16) / 255.0) + u'"'
                                    : QString();
        Svg += QStringLiteral("<stop offset=\"") + Stop[1] + QStringLiteral("\" stop-color=\"") + Colour + u'"'
               + Opacity + QStringLiteral("/>");
    }
    return Svg + QStringLiteral("</linearGradient></defs>");
}

using wordbytes::I16;
using wordbytes::U16;
using wordbytes::U32;

// Indexed by the shape type number, so the position of an entry is its meaning: an inserted or
// removed line would shift the names after it. A null entry gives an empty name, and ToHTML then
// draws no preset for the shape.
const char16_t* const PresetNames[] = {
    nullptr,
    nullptr,
    u"roundRect",
    u"ellipse",
    u"diamond",
    u"triangle",
    u"rtTriangle",
    u"parallelogram",
    u"trapezoid",
    u"hexagon",
    u"octagon",
    u"mathPlus",
    u"star5",
    u"rightArrow",
    nullptr,
    u"homePlate",
    u"cube",
    u"wedgeRoundRectCallout",
    u"star16",
    u"curvedConnector2",
    u"straightConnector1",
    u"plaque",
    u"can",
    u"donut",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    u"straightConnector1",
    u"bentConnector2",
    u"bentConnector3",
    u"bentConnector4",
    u"bentConnector5",
    u"curvedConnector2",
    u"curvedConnector3",
    u"curvedConnector4",
    u"curvedConnector5",
    u"callout1",
    u"callout2",
    u"callout3",
    u"accentCallout1",
    u"accentCallout2",
    u"accentCallout3",
    u"borderCallout1",
    u"borderCallout2",
    u"borderCallout3",
    u"accentBorderCallout1",
    u"accentBorderCallout2",
    u"accentBorderCallout3",
    u"ribbon",
    u"ribbon2",
    u"chevron",
    u"pentagon",
    u"noSmoking",
    u"star8",
    u"star16",
    u"star32",
    u"wedgeRectCallout",
    u"wedgeRoundRectCallout",
    u"wedgeEllipseCallout",
    u"wave",
    u"foldedCorner",
    u"leftArrow",
    u"downArrow",
    u"upArrow",
    u"leftRightArrow",
    u"upDownArrow",
    u"irregularSeal1",
    u"irregularSeal2",
    u"lightningBolt",
    u"heart",
    u"frame",
    u"quadArrow",
    u"leftArrowCallout",
    u"rightArrowCallout",
    u"upArrowCallout",
    u"downArrowCallout",
    u"leftRightArrowCallout",
    u"upDownArrowCallout",
    u"quadArrowCallout",
    u"bevel",
    u"leftBracket",
    u"rightBracket",
    u"leftBrace",
    u"rightBrace",
    u"leftUpArrow",
    u"bentUpArrow",
    u"bentArrow",
    u"star24",
    u"stripedRightArrow",
    u"notchedRightArrow",
    u"blockArc",
    u"smileyFace",
    u"verticalScroll",
    u"horizontalScroll",
    u"circularArrow",
    nullptr,
    u"uturnArrow",
    u"curvedRightArrow",
    u"curvedLeftArrow",
    u"curvedUpArrow",
    u"curvedDownArrow",
    u"cloudCallout",
    u"ellipseRibbon",
    u"ellipseRibbon2",
    u"flowChartProcess",
    u"flowChartDecision",
    u"flowChartInputOutput",
    u"flowChartPredefinedProcess",
    u"flowChartInternalStorage",
    u"flowChartDocument",
    u"flowChartMultidocument",
    u"flowChartTerminator",
    u"flowChartPreparation",
    u"flowChartManualInput",
    u"flowChartManualOperation",
    u"ellipse",
    u"flowChartPunchedCard",
    u"flowChartPunchedTape",
    u"flowChartSummingJunction",
    u"flowChartOr",
    u"flowChartCollate",
    u"flowChartSort",
    u"flowChartExtract",
    u"flowChartMerge",
    u"flowChartOfflineStorage",
    u"flowChartOnlineStorage",
    u"flowChartMagneticTape",
    u"flowChartMagneticDisk",
    u"flowChartMagneticDrum",
    u"flowChartDisplay",
    u"flowChartDelay",
};

// Types 176 to 200, in order.
const char16_t* const LatePresetNames[] = {
    u"flowChartAlternateProcess",
    u"flowChartOffpageConnector",
    u"accentCallout1",
    u"accentCallout2",
    u"borderCallout1",
    u"borderCallout2",
    u"leftRightUpArrow",
    u"sun",
    u"moon",
    u"bracketPair",
    u"bracePair",
    u"star4",
    u"doubleWave",
    u"actionButtonBlank",
    u"actionButtonHome",
    u"actionButtonHelp",
    u"actionButtonInformation",
    u"actionButtonForwardNext",
    u"actionButtonBackPrevious",
    u"actionButtonEnd",
    u"actionButtonBeginning",
    u"actionButtonReturn",
    u"actionButtonDocument",
    u"actionButtonSound",
    u"actionButtonMovie",
};

// Coordinates from the file kept to a range whose widths fit an int.
int Pixel(double V)
{
    return int(std::lround(std::clamp(V, -1e7, 1e7)));
}

quint32 RefToARGB(quint32 C)
{
    // The file keeps red in the lowest byte, ARGB keeps blue there, so the outer two swap:
    // 0x00332211 becomes 0xFF112233. The top byte of C is dropped and the result is opaque.
    return 0xFF000000 | ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
}

QString Int(qint64 V)
{
    return QString::number(V);
}

QString Dec(int Decimals, double V)
{
    return FloatToStrDec(Decimals, V);
}

QString Hex(quint32 ARGB)
{
    return ARGBToHexColor(ARGB);
}

// Pixels from EMU as a real.
double EmuPixels(qint64 Emu)
{
    // At 96 pixels to the inch, an inch of 914400 EMU makes 9525 EMU a pixel; a line of 12700 EMU,
    // one point, is 1.33 pixels wide.
    return double(Emu) / 9525.0;
}

// Writes the end of a style attribute and closes the attribute and its tag, so nothing can be
// added to either afterwards. For a quarter turn it swaps width and height and moves the corner to
// keep the centre: a box at (10, 20) of 100 by 40 becomes one at (40, -10) of 40 by 100, both
// centred on (60, 40). The CSS rotation then turns it into the place of the first box.
QString PositionText(const QRect& R, bool QuarterTurn, int& X, int& Y)
{
    const int W = R.width(), H = R.height();
    if (QuarterTurn) {
        X = R.left() + (W - H) / 2;
        Y = R.top() - (W - H) / 2;
        return QStringLiteral("left: ") + Int(X) + QStringLiteral("px; top: ") + Int(Y) + QStringLiteral("px; height: ")
               + Int(std::max(0, W)) + QStringLiteral("px; width: ") + Int(std::max(0, H)) + QStringLiteral("px;\">");
    }
    X = R.left();
    Y = R.top();
    return QStringLiteral("left: ") + Int(X) + QStringLiteral("px; top: ") + Int(Y) + QStringLiteral("px; width: ")
           + Int(std::max(0, W)) + QStringLiteral("px; height: ") + Int(std::max(0, H)) + QStringLiteral("px;\">");
}

QString PictureSource(const TOfficeArtPicture& Picture, int Index, THtOfficeDocument* Document)
{
    if (!Document || Document->EmbedImages)
        return QStringLiteral("data:image/") + Picture.Kind.toLower() + QStringLiteral(";base64,")
               + Base64EncodeRaw(Picture.Bytes);
    return Document->ImagePath + Int(Index);
}

// The owner's picture of a 0-based index with its kind.
bool OwnerPicture(TOfficeObject* Owner, int Index, TOfficeArtPicture& Picture)
{
    if (!Owner)
        return false;
    const TOfficeImage* Image = Owner->ImageData(Index);
    if (!Image)
        return false;
    Picture = *Image;
    // A picture stored without a kind gets one guessed from its bytes, since ToHTML chooses the
    // drawing path by kind and draws nothing for an empty one.
    if (Picture.Kind.isEmpty())
        Picture.Kind = GuessPictureKind(Picture.Bytes);
    return true;
}

THtOfficeDocument* OwnerDocument(TOfficeObject* Owner)
{
    if (!Owner)
        return nullptr;
    try {
        return Owner->Document();
    } catch (const std::exception&) {
        return nullptr;
    }
}

QString MetafileHtml(const TOfficeArtPicture& Picture, const QRect& R, const QString& Style, bool NoImages)
{
    // QRect's right and bottom are the last pixels inside, while the edges passed here lie one
    // past them: a width of 100 from 0 has right() 99 and goes in as 100.
    return THtEMFImage::MetafileToHTML(Picture.Bytes, TRect{R.left(), R.top(), R.right() + 1, R.bottom() + 1}, Style,
                                       NoImages);
}

}  // namespace

QString ColorRefToHex(quint32 Value)
{
    return Hex(RefToARGB(Value));
}

QString ShapeTypePresetName(int ShapeType)
{
    const char16_t* Name = nullptr;
    if (ShapeType >= 0 && ShapeType < int(std::size(PresetNames)))
        Name = PresetNames[ShapeType];
    else if (ShapeType >= 176 && ShapeType < 176 + int(std::size(LatePresetNames)))
        Name = LatePresetNames[ShapeType - 176];
    return Name ? QString::fromUtf16(Name) : QString();
}

// Builds CSS from the stop array: a six-byte header whose first word is the count, then eight
// bytes a stop, four of colour and four of 16.16 position. A position of 0x00008000 is 0.5, hence
// 50 percent. An array shorter than its count claims answers an empty text rather than part of the
// gradient.
QString TOfficeArtShape::GradientFill() const
{
    const TOfficeArtProperty* P = Property(0x0197);
    if (!P || P->Complex.size() < 6)
        return {};
    const int Count = U16(P->Complex, 0);
    if (P->Complex.size() < qint64(Count) * 8 + 6)
        return {};
    QString Text = QStringLiteral("linear-gradient(to bottom, ");
    for (int i = 0; i < Count; ++i) {
        const quint32 C = U32(P->Complex, 6 + 8 * i);
        const qint32 Pos = qint32(U32(P->Complex, 10 + 8 * i));
        const quint32 ARGB = 0xFF000000 | ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
        Text += Hex(ARGB) + u' ' + Dec(1, FixedToFloat(Pos) * 100) + QStringLiteral("%,");
    }
    if (Text.endsWith(u','))
        Text.back() = u')';
    else
        Text += u')';
    return Text;
}

// Gives the coordinate space of the vertices. An edge the shape does not store comes from Current,
// so with none stored the space equals the box and CustomGeometryToSVG scales by 1. QRect's corner
// is the last unit inside, so 1 comes off: edges 0 and 21600 give a width of 21600.
QRect TOfficeArtShape::ReadGeometryRect(const QRect& Current) const
{
    const auto Edge = [this](int Id, int Default) {
        const TOfficeArtProperty* P = Property(Id);
        return P ? Pixel(P->Value) : Default;
    };
    return QRect(
        QPoint(Edge(0x0140, Current.left()), Edge(0x0141, Current.top())),
        QPoint(Edge(0x0142, Current.left() + Current.width()) - 1, Edge(0x0143, Current.top() + Current.height()) - 1));
}

QString TOfficeArtShape::PresetGeometryToSVG(const QString& Name, const QString& Fill, const QRectF& Shape,
                                             int* IdCounter, int DashKind, const QRect& Frame, const QString& Outline,
                                             QRect& TextRect) const
{
    (void)Shape;
    const THtXMLNode* Definition = OOShapeLibrary().FindShape(Name);
    if (!Definition)
        return {};
    TOOShape Geometry(Definition->Code(), QString());
    for (int i = 1; i <= 8; ++i)
        if (const TOfficeArtProperty* P = Property(0x0146 + i))
            Geometry.SetGuide(QStringLiteral("adj") + Int(i), QString(), P->Value);
    // ToHTML puts this SVG before the shape's div, not inside it, so the div's transform does not
    // reach it and the flips and rotation are written here as well.
    QString Transform;
    if (IsFlipH() && IsFlipV())
        Transform = QStringLiteral(" scale(-1, -1)");
    else if (IsFlipH())
        Transform = QStringLiteral("  scale(-1, 1)");
    else if (IsFlipV())
        Transform = QStringLiteral(" scale(1, -1)");
    if (const TOfficeArtProperty* R = Property(0x0004); R && R->Value != 0)
        Transform += QStringLiteral("rotate(") + Dec(1, FixedToFloat(R->Value)) + QStringLiteral("deg)");
    const QString Style = QStringLiteral("position: absolute; left: ") + Int(Frame.left()) + QStringLiteral("px; top: ")
                          + Int(Frame.top()) + QStringLiteral("px;")
                          + (Transform.isEmpty() ? QString() : QStringLiteral("transform: ") + Transform + u';');
    QString Svg;
    int Counter = 0;
    int& Ids = IdCounter ? *IdCounter : Counter;
    const QString GradientId = QStringLiteral("grad") + Int(FShapeId);
    const QString Gradient = SvgLinearGradient(Fill, GradientId);
    Geometry.ToSVG(TRectF{0, 0, float(Frame.width()), float(Frame.height())},
                   Gradient.isEmpty() ? Fill : QStringLiteral("url(#") + GradientId + u')', Svg, DashKind, QString(),
                   Style, TOOSrcRect{}, Ids, QStringLiteral("1px"), Outline);
    // The fill names the gradient by id, so its definition is put in as the first child, right
    // after the opening tag's '>'. An SVG that came out empty stays empty, which ToHTML takes as
    // not drawn.
    if (const qsizetype Open = Svg.indexOf(u'>'); !Gradient.isEmpty() && Svg.startsWith(u"<svg") && Open > 0)
        Svg.insert(Open + 1, Gradient);
    const TRectF& T = Geometry.TextRect();
    TextRect = QRect(QPoint(int(std::lround(T.Left)), int(std::lround(T.Top))),
                     QPoint(int(std::lround(T.Right)) - 1, int(std::lround(T.Bottom)) - 1));
    return Svg;
}

QString TOfficeArtShape::CustomGeometryToSVG(const QRect& Rect, const QRect& Geometry, QString Fill,
                                             QString Outline) const
{
    const TOfficeArtProperty* Vertices = Property(0x0145);
    if (!Vertices)
        return {};
    // An empty fill attribute would be ignored and the path painted in SVG's default black, so
    // having no fill must be spelled out.
    if (Fill.isEmpty())
        Fill = QStringLiteral("none");
    if (Outline.isEmpty())
        Outline = QStringLiteral("none");
    QString Svg = QStringLiteral("<svg width=\"%1\" height=\"%2\" style=\"position: absolute\">")
                      .arg(Rect.width())
                      .arg(Rect.height());
    // A path's fill attribute takes a colour or a reference, not CSS gradient text or a picture,
    // so both are defined first and named by an id made from the shape's id. The picture's pattern
    // tile has the size of the whole box.
    if (const QString Gradient = SvgLinearGradient(Fill, QStringLiteral("grad") + Int(FShapeId)); !Gradient.isEmpty()) {
        Svg += Gradient;
        Fill = QStringLiteral("url(#grad") + Int(FShapeId) + u')';
    } else if (Fill.startsWith(QStringLiteral("data:"))) {
        Svg += QStringLiteral("<defs><pattern id=\"img") + Int(FShapeId)
               + QStringLiteral("\" patternUnits=\"userSpaceOnUse\" width=\"%1\" height=\"%2\">")
                     .arg(Rect.width())
                     .arg(Rect.height())
               + QStringLiteral("<image xlink:href=\"") + Fill + QStringLiteral("\"/></pattern></defs>");
        Fill = QStringLiteral("url(#img") + Int(FShapeId) + u')';
    }
    Svg += QStringLiteral("<path stroke=\"") + Outline + QStringLiteral("\"  fill=\"") + Fill + u'"';
    if (const TOfficeArtProperty* W = Property(0x01CB))
        Svg += QStringLiteral(" stroke-width=\"") + Dec(2, EmuPixels(W->Value)) + u'"';
    Svg += QStringLiteral(" d=\"");
    const QByteArray& V = Vertices->Complex;
    std::vector<QPointF> Points;
    if (V.size() >= 6) {
        const int Count = U16(V, 0);
        const bool Short = U16(V, 4) == 0xFFF0;
        // The array may hold fewer points than its count says: 46 bytes of short points hold (46 -
        // 6) / 4 = 10, whatever the count. An element size of 0xFFF0 marks 16-bit coordinates,
        // four bytes a point; otherwise a point is read as two 32-bit values.
        const qint64 Available = (V.size() - 6) / (Short ? 4 : 8);
        const qint64 N = std::min<qint64>(Count, Available);
        // Maps geometry units to pixels of the box: 21600 units across 108 pixels give 0.005, so x
        // 10800 lands at 54. An empty geometry side scales by 1 instead of dividing by zero.
        const double SX = Geometry.width() ? double(Rect.width()) / Geometry.width() : 1;
        const double SY = Geometry.height() ? double(Rect.height()) / Geometry.height() : 1;
        for (qint64 i = 0; i < N; ++i) {
            const double X = Short ? I16(V, 6 + 4 * i) : qint32(U32(V, 6 + 8 * i));
            const double Y = Short ? I16(V, 8 + 4 * i) : qint32(U32(V, 10 + 8 * i));
            Points.emplace_back(X * SX, Y * SY);
        }
    }
    const auto P = [](const QPointF& Pt) { return Dec(4, Pt.x()) + u' ' + Dec(4, Pt.y()); };
    std::size_t Next = 0;
    const TOfficeArtProperty* Segments = Property(0x0146);
    if (Segments && Segments->Complex.size() >= 6) {
        const QByteArray& S = Segments->Complex;
        for (qint64 At = 6; At + 2 <= S.size(); At += 2) {
            const quint16 Value = U16(S, At);
            // The top three bits are the command, the low 13 its count: 0x2002 is type 1 with
            // count 2, two curves that take six points, and 0x4000 is type 2, a move that takes
            // one point. Next runs on through the points from one segment to the following one.
            const int Type = Value >> 13, Count = Value & 0x1FFF;
            if (Type == 0) {
                for (int i = 0; i < Count && Next < Points.size(); ++i)
                    Svg += QStringLiteral("L ") + P(Points[Next++]) + u' ';
            } else if (Type == 1) {
                for (int i = 0; i < Count && Next + 3 <= Points.size(); ++i) {
                    Svg += QStringLiteral("C ") + P(Points[Next]) + u',' + P(Points[Next + 1]) + u','
                           + P(Points[Next + 2]) + u' ';
                    Next += 3;
                }
            } else if (Type == 2 && Next < Points.size()) {
                Svg += QStringLiteral("M ") + P(Points[Next++]) + u' ';
            }
        }
    } else {
        for (std::size_t i = 0; i < Points.size(); ++i)
            Svg += (i == 0 ? QStringLiteral("M ") : QStringLiteral("L ")) + P(Points[i]) + u' ';
    }
    return Svg.trimmed() + QStringLiteral("\"/></svg>");
}

// Draws the picture at its uncropped size inside a clipping box of Rect's size. With a quarter
// cropped left and right, a box 100 wide shows half of the picture, so the picture is drawn 100 /
// 0.5 = 200 wide and moved 200 * 0.25 = 50 to the left. An empty Source means a metafile, drawn
// from the picture's bytes.
QString TOfficeArtShape::CroppedPictureToHTML(const TOfficeArtPicture& Picture, const QRect& Rect,
                                              const QString& Source) const
{
    const auto Crop = [this](int Id) {
        const TOfficeArtProperty* P = Property(Id);
        return P ? FixedToFloat(P->Value) : 0.0;
    };
    const double Top = Crop(0x0100), Bottom = Crop(0x0101), Left = Crop(0x0102), Right = Crop(0x0103);
    const double FW = 1 - Left - Right, FH = 1 - Top - Bottom;
    const int W = Rect.width(), H = Rect.height();
    // Empty tells the caller to draw the whole picture itself: nothing is cropped, the box has no
    // area, or less than a hundredth would remain, where the division would blow the size up.
    if ((Top == 0 && Bottom == 0 && Left == 0 && Right == 0) || FW < 0.01 || FH < 0.01 || W <= 0 || H <= 0)
        return {};
    const int FullW = int(std::lround(W / FW)), FullH = int(std::lround(H / FH));
    const QString Style = QStringLiteral("position:absolute;left:") + Int(-std::lround(FullW * Left))
                          + QStringLiteral("px;top:") + Int(-std::lround(FullH * Top)) + QStringLiteral("px;");
    const bool NoImages = FDocument && !FDocument->GetImagesEnabled();
    // A raster picture is the whole picture at its uncropped size, moved so
    // that the box shows the kept part.
    const QString Inner = Source.isEmpty()
                              ? MetafileHtml(Picture, QRect(0, 0, FullW, FullH), Style, NoImages)
                              : QStringLiteral("<img alt=\"\" style=\"") + Style + QStringLiteral("\" src=\"") + Source
                                    + QStringLiteral("\" width=\"") + Int(FullW) + QStringLiteral("\" height=\"")
                                    + Int(FullH) + QStringLiteral("\"/>");
    return QStringLiteral("<div style=\"position:absolute;overflow:hidden;left:0px;top:0px;width:") + Int(W)
           + QStringLiteral("px;height:") + Int(H) + QStringLiteral("px;\">") + Inner + QStringLiteral("</div>");
}

QString TOfficeArtShape::DrawHtml(const QString& ExtraCss, double Left, double Top, double Width, double Height)
{
    // This rectangle takes effect when the shape has no anchor of its own; ToHTML then stores it
    // as the anchor, which later calls go on using.
    const QRect Rect(QPoint(Pixel(Left), Pixel(Top)), QPoint(Pixel(Left + Width) - 1, Pixel(Top + Height) - 1));
    QString Html;
    ToHTML(FDocument, FDocument ? &FDocument->PatternCounter : nullptr, ExtraCss, &Rect, nullptr, Html);
    return Html;
}

// Builds the HTML in Out and hands it over at the end if the shape shows anything. Style opens the
// div's style attribute and has to end with a semicolon, since more declarations are appended
// straight after it. Offset, given for members, is subtracted from the shape's coordinates. Owner
// may be null; stored pictures and embedded objects are then left out.
void TOfficeArtShape::ToHTML(TOfficeObject* Owner, int* IdCounter, const QString& Style, const QRect* Rect,
                             const QPoint* Offset, QString& HTML)
{
    HTML.clear();
    THtOfficeDocument* Doc = OwnerDocument(Owner);
    const bool NoImages = FDocument && !FDocument->GetImagesEnabled();
    bool HasContent = !FText.isEmpty();
    const bool WordArt = dynamic_cast<TWordDocument*>(FDocument) && IsGeoTextShape();
    QString Out;

    // 2. fill colour
    QString Fill;
    if (const TOfficeArtProperty* P = Property(0x0181)) {
        const quint32 V = quint32(P->Value);
        // The top byte of a colour holds flags. With 0x08000000 set and 0x10000000 clear, a low
        // byte under 8 is a scheme index, passed on in the top byte: 0x08000003 goes in as
        // 0x03000000. With 0x80000000 the low 16 bits are passed. Other values keep what
        // ResolveColor gave.
        quint32 Color = ResolveColor(V, Owner);
        if (Owner && (V & 0x08000000) && (V & 0xFF) < 8 && !(V & 0x10000000))
            Color = RefToARGB(Owner->GetSchemeColor(V << 24));
        else if (Owner && (V & 0x80000000) && V <= 0xFEFFFFFF)
            Color = RefToARGB(Owner->GetSchemeColor(V & 0xFFFF));
        // Values from 0xFF000000 up name no colour and leave the fill empty. The opacity is
        // applied last, since RefToARGB makes the colour opaque.
        if (V <= 0xFEFFFFFF) {
            if (const TOfficeArtProperty* O = Property(0x0182))
                Color = ScaleColorAlpha(Color, FixedToFloat(O->Value));
            Fill = Hex(Color);
        }
    }
    // Kept now because a gradient or picture may replace Fill and the WordArt step clears it,
    // while the art is drawn in this colour.
    const QString WordArtColor = Fill;

    // 3. rectangle
    if (FAnchor.IsEmpty() && Rect)
        FAnchor = {Rect->left(), Rect->top(), Rect->left() + Rect->width(), Rect->top() + Rect->height()};
    const QRectF Bounds = GetBounds();
    int L = Pixel(Bounds.left()), T = Pixel(Bounds.top());
    int R = Pixel(Bounds.right()), B = Pixel(Bounds.bottom());
    if (R == L) {
        if (const TOfficeArtProperty* P = Property(0x0193))
            R = EmuToPixels(P->Value);
        if (const TOfficeArtProperty* P = Property(0x0194))
            B = EmuToPixels(P->Value);
    }
    // A narrow shape may round to nothing, as from 10.1 to 10.4; one pixel keeps it off the
    // zero-width path below, which stretches the div over its container.
    if (R == L && Bounds.width() > 0)
        R = L + 1;
    // Members' coordinates are in the same space as this shape's before the shift, so the offset
    // handed to them is built from these.
    const int UnshiftedLeft = L, UnshiftedTop = T;
    if (Offset) {
        L -= Offset->x();
        R -= Offset->x();
        T -= Offset->y();
        B -= Offset->y();
    }
    QRect Box(QPoint(L, T), QPoint(R - 1, B - 1));
    // These read Box anew at each call: after a preset is drawn Box is the text rectangle, and the
    // sizes used from there on are its sizes.
    const auto Width = [&] { return Box.width(); };
    const auto Height = [&] { return Box.height(); };

    // 4. page-centred WordArt
    const bool PageCentred = WordArt && FPositionH && FPositionV && Width() >= 1 && Height() >= 1;

    // 5. gradients
    if (Property(0x0197)) {
        Fill = GradientFill();
    } else if (const TOfficeArtProperty* Type = Property(0x0180); Type && Type->Value == 7) {
        QString Back = QStringLiteral("#ffffff00");
        if (Property(0x0183))
            Back = Hex(PropertyColor(Owner, 0x0183));
        const TOfficeArtProperty* Focus = Property(0x018C);
        // Focus is where the second colour stands, in percent. At 100 the gradient has two stops;
        // at 50 it runs from the fill to the second colour in the middle and back to the fill at
        // the end.
        const int F = Focus ? Focus->Value : 100;
        QString Angle = QStringLiteral("to bottom,");
        // The fill angle is 16.16 degrees, counter-clockwise from a
        // left-to-right fill; CSS measures clockwise from bottom-to-top.
        if (const TOfficeArtProperty* A = Property(0x018B))
            Angle = Int(std::lround(std::fmod(90 - FixedToFloat(A->Value) + 720, 360))) + QStringLiteral("deg,");
        // A stored angle of 0 has become 90deg here, left to right; -90 has become (90 + 90 + 720)
        // mod 360 = 180deg, top to bottom.
        Fill = QStringLiteral("linear-gradient(") + Angle + Fill + QStringLiteral(" 0%, ") + Back + u' ' + Int(F) + u'%'
               + (F == 100 ? QStringLiteral(")") : u',' + Fill + QStringLiteral(" 100%)"));
    }

    // 6. rotation
    double Rotation = 0;
    if (const TOfficeArtProperty* P = Property(0x0004); P && P->Value != 0)
        Rotation = FixedToFloat(P->Value);
    // fmod keeps the sign, so a full turn is added before the second one: -90 becomes 270, a
    // quarter turn. Exactly 45 or 135 degrees is none.
    const double Turn = std::fmod(std::fmod(Rotation, 360) + 360, 360);
    const bool QuarterTurn = (Turn > 45 && Turn < 135) || (Turn > 225 && Turn < 315);

    // 7. picture fill
    if (const TOfficeArtProperty* P = Property(0x0186); P && P->Complex.isEmpty() && P->Value > 0) {
        TOfficeArtPicture Picture;
        if (OwnerPicture(Owner, P->Value - 1, Picture)) {
            Fill.clear();
            int X = 0, Y = 0;
            Out += QStringLiteral("<div style=\"position: absolute;overflow:hidden;");
            if (Width() == 0)
                Out += QStringLiteral("left: 0px; top: 0px; width: 100%; height: 100%; \">");
            else
                Out += PositionText(Box, QuarterTurn, X, Y);
            Owner->MakeTransparent(Picture.Bytes, Picture.Kind, 0);
            if (Picture.Kind == u"EMF" || Picture.Kind == u"WMF") {
                Out += MetafileHtml(Picture, Box, QString(), NoImages);
            } else if (Picture.Kind == u"PICT") {
                QString Pict;
                PictImageToHtml(Picture.Bytes, QRectF(0, 0, Width(), Height()), NoImages, Pict);
                Out += Pict;
            } else if (!NoImages && !Picture.Kind.isEmpty()) {
                const TOfficeArtProperty* Type = Property(0x0180);
                // Fill type 1 passes the source on as Fill, and embedded data then become a
                // repeated CSS background or the pattern of a custom geometry. For other types the
                // picture is stretched to the width of its own div.
                if (Type && Type->Value == 1)
                    Fill = PictureSource(Picture, P->Value - 1, Doc);
                else if (!Doc || Doc->EmbedImages)
                    Out += QStringLiteral("<img alt=\"\" style=\"position: absolute;\" src=\"")
                           + PictureSource(Picture, P->Value - 1, Doc) + QStringLiteral("\" width=\"100%\"/>");
                else
                    Out += QStringLiteral("<img alt=\"\" style=\"position: absolute;\" loading=\"lazy\" src=\"")
                           + PictureSource(Picture, P->Value - 1, Doc) + QStringLiteral("\" width=\"100%\"/>");
            }
            Out += QStringLiteral("</div>");
            HasContent = true;
        }
    }
    // 8.
    if (!IsFillEnabled())
        Fill.clear();

    // 9. outline width
    double LineWidth = 0;
    if (const TOfficeArtProperty* P = Property(0x01CB); P && P->Value != 0)
        LineWidth = EmuPixels(P->Value);
    QString LineColor;
    if (IsLineAllowed() && FShapeType != 75 && (FWithDefaultLine || Property(0x017F))) {
        LineColor = QStringLiteral("black");
        LineWidth = 1.0;
    }
    // A line switched on without a colour has the format's default colour,
    // black: a connector that says so is drawn (the grid of a table).
    if (LineColor.isEmpty() && !Property(0x01C0) && GetBoolProperty(0x01FF, 3) == 1)
        LineColor = QStringLiteral("black");
    // 10. outline colour
    QString LineStyle;
    int DashKind = 0;
    // A stored colour overrides the default black set above. Values from 0xFF000000 up mean no
    // line. The checks below for a line switched off or not allowed clear the colour again, so
    // they have to come after this.
    if (const TOfficeArtProperty* P = Property(0x01C0)) {
        const quint32 V = quint32(P->Value);
        if (V > 0xFEFFFFFF)
            LineColor.clear();
        else if (Owner && (V & 0x08000000) && !(V & 0x10000000))
            LineColor = ColorRefToHex(Owner->GetSchemeColor(V << 24));
        else
            LineColor = Hex(ResolveColor(V, Owner));
    }
    if (GetBoolProperty(0x01FF, 3) == 0)
        LineColor.clear();
    if (!LineColor.isEmpty()) {
        LineStyle = QStringLiteral("solid");
        if (const TOfficeArtProperty* D = Property(0x01CE)) {
            if (D->Value == 2 || D->Value == 5) {
                LineStyle = QStringLiteral("dotted");
                DashKind = 2;
            } else if (D->Value == 1 || D->Value == 3 || D->Value == 4 || (D->Value >= 6 && D->Value <= 10)) {
                LineStyle = QStringLiteral("dashed");
                DashKind = 1;
            }
        }
    }
    if (!IsLineAllowed()) {
        LineWidth = 0;
        LineColor.clear();
    }
    // 11. WordArt
    if (WordArt) {
        // WordArt is drawn by its own step from WordArtColor, so fill, line and picture fill are
        // dropped here, and HasContent is worked out anew because the picture fill may have set
        // it.
        Out.clear();
        Fill.clear();
        LineColor.clear();
        LineWidth = 0;
        HasContent = !FText.isEmpty();
    }
    // 12. geometry
    bool GeometryDrawn = false;
    QString Radius;
    QString Name;
    // Round rectangles and ellipses need no SVG; a corner radius on the div does. Types 0, 1, 75
    // and 202 stay without a preset, and the others look for one by name.
    if (FShapeType == 2)
        Radius = QStringLiteral(" border-radius: 20px;");
    else if (FShapeType == 3)
        Radius = QStringLiteral("border-radius: 50%;");
    else if (FShapeType != 0 && FShapeType != 1 && FShapeType != 75 && FShapeType != 202)
        Name = ShapeTypePresetName(FShapeType);
    if (!Name.isEmpty() && !WordArt) {
        QRect TextRect;
        const QString Svg = PresetGeometryToSVG(Name, Fill, Bounds, IdCounter, DashKind, Box, LineColor, TextRect);
        if (!Svg.isEmpty()) {
            // The SVG goes before the picture fill, which then lies over it. From here on Box is
            // the preset's text rectangle, moved by the frame's corner: with the frame at (100,
            // 50), an inner corner of (10, 5) becomes (110, 55).
            Out = Svg + Out;
            GeometryDrawn = true;
            HasContent = true;
            Box = TextRect.translated(Box.left(), Box.top());
        }
    }
    // 13.
    const QRect Geometry = ReadGeometryRect(Box);

    // 14. the shape div
    QString Div = QStringLiteral("<div shape-id=\"") + Int(FShapeId) + u'"';
    if (IsGroupFlag())
        Div += QStringLiteral("isgroup=\"true\" ");
    Div += WrapMode() == 1 ? QStringLiteral(" style=\"white-space: nowrap;")
                           : QStringLiteral(" style=\"white-space: pre-line;");
    // The style attribute stays open until the position step closes it, so the declarations added
    // in between each end with a semicolon.
    Div += Style + Radius;
    // 15. Word text boxes clip their story.
    if (const auto* Word = dynamic_cast<const TWordDocument*>(FDocument);
        Word && FTextBoxIndex > 0 && Width() > 0 && Height() > 0 && WordTextBoxClips(*Word, *this))
        Div += QStringLiteral("overflow-y: hidden;");
    // 16. transform
    QString Transform;
    if (IsFlipH() && IsFlipV())
        Transform = QStringLiteral(" scale(-1, -1)");
    else if (IsFlipH())
        Transform = QStringLiteral(" scale(-1, 1)");
    else if (IsFlipV())
        Transform = QStringLiteral(" scale(1, -1)");
    if (Rotation != 0)
        Transform += QStringLiteral(" rotate(") + Dec(1, Rotation) + QStringLiteral("deg)");
    if (!Transform.isEmpty())
        Div += QStringLiteral("transform: ") + Transform + u';';
    // 17.
    if (Property(0x0145) || WordArt)
        GeometryDrawn = true;
    // 18. plain fill, shadow and outline
    if (!GeometryDrawn) {
        // A background shape's fill is the slide's background, whatever its
        // fill rectangle says.
        if (!Fill.isEmpty() && (!IsFillUseRect() || IsBackgroundShape()))
            Div += Fill.startsWith(QStringLiteral("data:"))
                       ? QStringLiteral(" background: url('") + Fill + QStringLiteral("');")
                       : QStringLiteral(" background: ") + Fill + u';';
        if (const TOfficeArtProperty* S = Property(0x0201)) {
            int Alpha = 255;
            if (const TOfficeArtProperty* O = Property(0x0204))
                Alpha = int(std::lround(std::clamp(FixedToFloat(O->Value), 0.0, 1.0) * 255));
            const quint32 C = (ResolveColor(quint32(S->Value), Owner) & 0xFFFFFF) | (quint32(Alpha) << 24);
            const TOfficeArtProperty* PX = Property(0x0205);
            const TOfficeArtProperty* PY = Property(0x0206);
            const int X = PX ? EmuToPixels(PX->Value) : 2;
            const int Y = PY ? PY->Value / 9525 : 2;
            const TOfficeArtProperty* Flags = Property(0x023F);
            if (Flags && GetBoolProperty(0x023F, 1) != 0)
                Div += QStringLiteral("box-shadow: ") + Int(X) + QStringLiteral("px ") + Int(Y)
                       + QStringLiteral("px 2px ") + Hex(C) + u';';
        }
        // A stored line colour draws a border even at width 0, then taken as one pixel; a default
        // line needs a width and a shape type above 0.
        if (Property(0x01C0) && !LineColor.isEmpty()) {
            if (LineWidth == 0)
                LineWidth = 1.0;
            for (const char16_t* Side : {u"top", u"left", u"bottom", u"right"})
                Div += QStringLiteral("border-") + QString::fromUtf16(Side) + QStringLiteral(": ") + LineStyle + u' '
                       + LineColor + u' ' + Dec(2, LineWidth) + QStringLiteral("px;");
            HasContent = true;
        } else if (!LineColor.isEmpty() && FShapeType > 0 && LineWidth > 0) {
            Div += QStringLiteral(" border: ") + LineStyle + u' ' + LineColor + u' ' + Dec(2, LineWidth)
                   + QStringLiteral("px;");
            HasContent = true;
        }
    }
    // 20. position
    QPoint MemberOffset = Offset ? *Offset : QPoint();
    // A drawn geometry keeps its position even at zero width, as an upright line may have. A plain
    // box without width fills its container, and its members get the offset this shape received.
    if (GeometryDrawn || Width() != 0) {
        if (PageCentred) {
            // Width and height trade places for a quarter turn, as in PositionText. A position of
            // 1 centres by 50% and a margin of minus half the size. Other values of FPositionH
            // take the page's middle less the left margin: a page 800 wide with a margin of 100
            // puts a box 200 wide at 400 - 100 - 100 = 200.
            const double W = QuarterTurn ? Height() : Width(), H = QuarterTurn ? Width() : Height();
            Div += QStringLiteral(" position: fixed;");
            if (FPositionH == 1)
                Div += QStringLiteral(" left: 50%; margin-left: ") + Dec(1, -W / 2) + QStringLiteral("px;");
            else
                Div +=
                    QStringLiteral(" left: ") + Dec(1, FPageWidth / 2.0 - FLeftMargin - W / 2) + QStringLiteral("px;");
            if (FPositionV == 1)
                Div += QStringLiteral(" top: 50%; margin-top: ") + Dec(1, -H / 2) + QStringLiteral("px;");
            else
                Div += QStringLiteral(" top: 100%; margin-top: ") + Dec(1, FBottomMargin - FPageHeight / 2.0 - H / 2)
                       + QStringLiteral("px;");
            Div += QStringLiteral(" width: ") + Dec(1, W) + QStringLiteral("px; height: ") + Dec(1, H)
                   + QStringLiteral("px;\">");
            MemberOffset = QPoint(UnshiftedLeft, UnshiftedTop);
        } else {
            int X = 0, Y = 0;
            Div += u' ' + PositionText(Box, QuarterTurn, X, Y);
            // For a quarter turn the corner moves as it does in PositionText. It is taken before
            // the shift by Offset, as members carry unshifted coordinates.
            MemberOffset =
                QuarterTurn ? QPoint(UnshiftedLeft + (Width() - Height()) / 2, UnshiftedTop - (Width() - Height()) / 2)
                            : QPoint(UnshiftedLeft, UnshiftedTop);
        }
    } else {
        Div += QStringLiteral(" left: 0px; top: 0px; width: 100%; height: 100%; \">");
    }
    Out += Div;
    // 21. pictures
    const qsizetype BeforePictures = Out.size();
    // The loop looks at each entry instead of asking Property, so a table with several picture
    // entries can show more than one.
    if (!FInlineBlipFollows)
        for (const TOfficeArtProperty& P : FProperties) {
            // The blip index counts from 1; 0 and below name no picture.
            if (P.Id != 0x0104 || P.Value <= 0)
                continue;
            TOfficeArtPicture Picture;
            if (!OwnerPicture(Owner, P.Value - 1, Picture) || Picture.Bytes.isEmpty())
                continue;
            HasContent = true;
            if (const TOfficeArtProperty* Tr = Property(0x0107))
                Owner->MakeTransparent(Picture.Bytes, Picture.Kind, quint32(Tr->Value));
            QRect PicBox = Box;
            if (PicBox.width() == 0) {
                const QRectF G = GetBounds();
                PicBox =
                    QRect(QPoint(Pixel(G.left()), Pixel(G.top())), QPoint(Pixel(G.right()) - 1, Pixel(G.bottom()) - 1));
            }
            if (Picture.Kind == u"EMF" || Picture.Kind == u"WMF") {
                QString Cropped = CroppedPictureToHTML(Picture, PicBox);
                Out += Cropped.isEmpty()
                           ? MetafileHtml(Picture, QRect(0, 0, PicBox.width(), PicBox.height()), QString(), NoImages)
                           : Cropped;
            } else if (Picture.Kind == u"PICT") {
                QString Pict;
                PictImageToHtml(Picture.Bytes, QRectF(0, 0, PicBox.width(), PicBox.height()), NoImages, Pict);
                Out += Pict;
            } else if (!NoImages && !Picture.Kind.isEmpty()) {
                // The picture fills its frame, as Word stretches it.
                const QString Source = PictureSource(Picture, P.Value - 1, Doc);
                const QString Cropped = CroppedPictureToHTML(Picture, PicBox, Source);
                Out += !Cropped.isEmpty()
                           ? Cropped
                           : QStringLiteral("<img alt=\"\" data-index=\"") + Int(P.Value - 1)
                                 + QStringLiteral("\" style=\"position: absolute;left: 0px; top: 0px; \" src=\"")
                                 + Source + QStringLiteral("\" loading=\"lazy\" width=\"") + Int(PicBox.width())
                                 + QStringLiteral("\" height=\"") + Int(PicBox.height()) + QStringLiteral("\"/>");
            }
        }
    // Measured by length, so a picture that yielded no HTML, as a raster one does with images
    // switched off, still lets the embedded object be drawn.
    const bool PictureShown = Out.size() > BeforePictures;
    // 22. WordArt
    if (WordArt && Width() > 0 && Height() > 0) {
        // In a quarter turn the div has its sides swapped, so the art gets the swapped sizes too.
        const QString Art = QuarterTurn ? WordArtToHTML(WordArtColor, Height(), Width())
                                        : WordArtToHTML(WordArtColor, Width(), Height());
        if (!Art.isEmpty()) {
            Out += Art;
            HasContent = true;
        }
    }
    // 23. embedded object: its presentation is the picture the shape
    // already shows, when it has one; drawn again, it would stand below it.
    if (FObjectRef != 0 && Owner && !PictureShown) {
        QString Object;
        Owner->ObjectToHTML(FObjectRef, Width(), Height(), QString(), Object);
        Out += Object;
        if (!Object.isEmpty())
            HasContent = true;
    }
    // 24. text, with the custom geometry under it
    QString Text;
    TextToHTML(Owner, Geometry, QuarterTurn, Text);
    const int Anchor = TextAnchor();
    // Values 1 and 4 centre the text vertically, 2, 5, 7 and 9 set it at the bottom, and the rest
    // leave it at the top without a wrapper.
    const bool Middle = Anchor == 1 || Anchor == 4;
    const bool Bottom = Anchor == 2 || Anchor == 5 || Anchor == 7 || Anchor == 9;
    if (Middle)
        Out += QStringLiteral("<div style=\"position: absolute; top: 50%; width:100%; transform: translatey(-50%);\">");
    else if (Bottom)
        Out += QStringLiteral("<div style=\"position: absolute; bottom: 0; width:100%;\">");
    bool List = false;
    // One run whose marker contains "li" is enough to put the custom geometry, the text and the
    // members inside one list element.
    for (const TOfficeTextRun& Run : FParagraphRuns)
        List = List || Run.Marker.contains(QStringLiteral("li"));
    if (List)
        Out += QStringLiteral("<ul>");
    if (Property(0x0145)) {
        Out += CustomGeometryToSVG(Box, Geometry, Fill, LineColor);
        HasContent = true;
    }
    Out += Text;
    // 25. members
    for (const std::unique_ptr<TOfficeArtShapeBase>& Child : Children) {
        auto* Member = dynamic_cast<TOfficeArtShape*>(Child.get());
        if (!Member)
            continue;
        if (!Member->FParent)
            Member->FParent = this;
        HasContent = true;
        QString MemberHtml;
        // No rectangle is passed, so a member depends on its own anchor. The offset goes along
        // when Style positions this shape's div, for then the member's absolute position counts
        // from the div's corner.
        Member->ToHTML(Owner, IdCounter, QStringLiteral("position: absolute;"), nullptr,
                       Style.contains(QStringLiteral("position")) ? &MemberOffset : nullptr, MemberHtml);
        Out += MemberHtml;
    }
    // 26.
    if (List)
        Out += QStringLiteral("</ul>");
    if (Middle || Bottom)
        Out += QStringLiteral("</div>");
    Out += QStringLiteral("</div>");
    // 27.
    if (!HasContent && Fill.isEmpty())
        return;
    // Not reached by a shape with neither content nor fill; its HTML stays empty from the clear at
    // the start.
    HTML = Out;
}
