/*
 * Appends SVG elements and path data to the text buffer inherited from TFastString. Markup goes
 * through s, which forgets the last path command, while path methods go through Com, which
 * compares against FLastCommand to drop repeated letters. F and FS write bare numbers and leave
 * that state alone, so coordinates can follow a command without disturbing it. A path is built in
 * order: BeginPath, the path commands, then EndPath to close the attribute and the element.
 */
#include "pressbench/canvas/svg_writer.h"

#include "pressbench/canvas/path.h"
#include "pressbench/css/measure.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"

namespace {

// Dash attributes by pen style: the attribute form and the CSS form. The
// lengths are fixed, not scaled by the pen width.
struct TDashForms
{
    // A non-empty form brings its own leading blank, so it can be appended directly after a closed
    // attribute or declaration.
    const char16_t* Attribute;
    const char16_t* CSS;
};

// DashFormsOf indexes this table by the pen style's value, so the rows have to stay in the order
// of the enumerators.
constexpr TDashForms DashForms[] = {
    {u"", u""},
    {u" stroke-dasharray=\"8\"", u" stroke-dasharray:8;"},
    {u" stroke-dasharray=\"1\"", u" stroke-dasharray:1;"},
    {u" stroke-dasharray=\"8,1,1,1\"", u" stroke-dasharray:8,1,1,1;"},
    {u" stroke-dasharray=\"8,1,1,1,1,1\"", u" stroke-dasharray:8,1,1,1,1,1;"},
    {u"", u""},
};

const TDashForms& DashFormsOf(THtPenStyle AStyle)
{
    // A style value beyond hpsClear takes the row of hpsSolid instead of reading past the table.
    return DashForms[AStyle <= hpsClear ? AStyle : hpsSolid];
}

QString Escaped(const QString& Value)
{
    QString Result;
    EscapeHTMLText(Value, -1, Result);
    return Result;
}

QString Width2(float AWidth)
{
    return FloatToStrDec(2, AWidth);
}

// The stroke attributes or declarations shared by StrokeStyle and
// StrokeStyleCSS; Last closes the dash list in place of its final comma.
QString StrokeText(const QString& Head, const std::vector<float>& DashArray, QStringView DashHead, char16_t Last,
                   QStringView StyleDashes)
{
    // A given dash array wins over the pen style, whose fixed dashes count only when the array is
    // empty.
    if (DashArray.empty())
        return Head + StyleDashes.toString();
    TFastString Text(256);
    Text.Add(Head).Add(DashHead);
    for (const float Dash : DashArray)
        Text.Add(double(Dash), 0, false).AddChar(u',');
    // Each dash leaves a comma behind, so 4 and 2 give "4,2," and the last comma makes way for the
    // closing character. The early return for an empty array guarantees that there is a comma to
    // delete.
    Text.DeletefromEnd(1);
    Text.AddChar(Last);
    return Text.AsString();
}

}  // namespace

THtSVGWriter::THtSVGWriter(int ACapacity) : TFastString(ACapacity)
{}

THtSVGWriter& THtSVGWriter::s(QStringView Value)
{
    Add(Value);
    // The null character equals no command letter, so the next Com is sure to write its letter
    // after raw text.
    FLastCommand = QChar();
    return *this;
}

THtSVGWriter& THtSVGWriter::F(float Value)
{
    Add(double(Value), 4, false);
    return *this;
}

THtSVGWriter& THtSVGWriter::FS(float Value)
{
    Add(double(Value), 4, false).AddChar(u' ');
    return *this;
}

THtSVGWriter& THtSVGWriter::Color(quint32 AColor)
{
    return s(ARGBToHexColor(AColor));
}

THtSVGWriter& THtSVGWriter::Com(QChar ACommand)
{
    // Two LineTo calls, to 1 2 and then 3 4, give "L1 2 3 4": the second letter is dropped and a
    // blank keeps the 2 and the 3 apart. After FS the buffer already ends in a blank, so none is
    // added.
    if (ACommand != FLastCommand)
        AddChar(ACommand);
    else if (LastChar().isDigit())
        AddChar(u' ');
    // SVG reads further coordinate pairs after M as line ends, so Move to 1 2 and LineTo 3 4 come
    // out as "M1 2 3 4". A second Move still differs from the stored L and writes its own letter.
    FLastCommand = ACommand == u'M' ? QChar(u'L') : ACommand;
    return *this;
}

THtSVGWriter& THtSVGWriter::Move(float X, float Y)
{
    return Com(u'M').FS(X).F(Y);
}

THtSVGWriter& THtSVGWriter::MoveRel(float dx, float dy)
{
    return Com(u'm').FS(dx).FS(dy);
}

THtSVGWriter& THtSVGWriter::LineTo(float X, float Y)
{
    return Com(u'L').FS(X).F(Y);
}

THtSVGWriter& THtSVGWriter::LineRel(float dx, float dy)
{
    // The horizontal test comes first, so a step of zero in both directions is written as an h
    // command rather than dropped.
    if (SameFloat(dy, 0))
        return HRel(dx);
    if (SameFloat(dx, 0))
        return VRel(dy);
    return Com(u'l').FS(dx).FS(dy);
}

THtSVGWriter& THtSVGWriter::h(float Value)
{
    return Com(u'H').FS(Value);
}

THtSVGWriter& THtSVGWriter::HRel(float Delta)
{
    return Com(u'h').FS(Delta);
}

THtSVGWriter& THtSVGWriter::V(float Value)
{
    return Com(u'V').FS(Value);
}

THtSVGWriter& THtSVGWriter::VRel(float Delta)
{
    return Com(u'v').FS(Delta);
}

THtSVGWriter& THtSVGWriter::Arc(float Rx, float Ry, float Angle, int large, int sweep, float X, float Y)
{
    // The radii and the angle are written as decimals, the two flags as integers, each followed by
    // a blank to keep it apart from the next number.
    Com(u'A').FS(Rx).FS(Ry).FS(Angle);
    Add(large).AddChar(u' ');
    Add(sweep).AddChar(u' ');
    return FS(X).FS(Y);
}

THtSVGWriter& THtSVGWriter::Z()
{
    Com(u'z').AddChar(u' ');
    return *this;
}

THtSVGWriter& THtSVGWriter::AddFillStroke(quint32 Fill, quint32 Stroke, float StrokeWidth)
{
    // Leaving fill out is not the same as fill none: SVG then uses an inherited or styled fill,
    // and black if there is none. A missing stroke paints nothing by default.
    if (Fill != 0)
        s(u" fill=\"").Color(Fill).s(u"\"");
    if (Stroke != 0)
        s(u" stroke=\"").Color(Stroke).s(u"\"");
    if (!SameFloat(StrokeWidth, 0))
        s(u" stroke-width=\"").s(Width2(StrokeWidth)).s(u"\"");
    return *this;
}

THtSVGWriter& THtSVGWriter::Line(float x1, float y1, float x2, float y2, quint32 Stroke, float StrokeWidth)
{
    s(u"<line x1=\"").F(x1).s(u"\" y1=\"").F(y1).s(u"\" x2=\"").F(x2).s(u"\" y2=\"").F(y2).s(u"\"");
    // The fill is passed as 0 because a line has no interior to paint.
    return AddFillStroke(0, Stroke, StrokeWidth).s(u"/>");
}

THtSVGWriter& THtSVGWriter::Circle(float CX, float CY, float R, quint32 Fill, quint32 Stroke, float StrokeWidth)
{
    s(u"<circle r=\"").F(R).s(u"\" cx=\"").F(CX).s(u"\" cy=\"").F(CY).s(u"\"");
    return AddFillStroke(Fill, Stroke, StrokeWidth).s(u"/>");
}

THtSVGWriter& THtSVGWriter::Ellipse(float CX, float CY, float RX, float RY, quint32 Fill, quint32 Stroke,
                                    float StrokeWidth)
{
    s(u"<ellipse rx=\"").F(RX).s(u"\" ry=\"").F(RY).s(u"\" cx=\"").F(CX).s(u"\" cy=\"").F(CY).s(u"\"");
    return AddFillStroke(Fill, Stroke, StrokeWidth).s(u"/>");
}

THtSVGWriter& THtSVGWriter::Rect(float X, float Y, float W, float H, quint32 Fill, quint32 Stroke, float StrokeWidth,
                                 const QString& Style, float RX, float RY, const QString& Attr)
{
    s(u"<rect x=\"").F(X).s(u"\" y=\"").F(Y).s(u"\" width=\"").F(W).s(u"\" height=\"").F(H).s(u"\"");
    if (!SameFloat(RX, 0))
        s(u" rx=\"").F(RX).s(u"\"");
    if (!SameFloat(RY, 0))
        s(u" ry=\"").F(RY).s(u"\"");
    AddFillStroke(Fill, Stroke, StrokeWidth);
    // Style is escaped here, whereas Attr below goes out unchanged and must already be valid
    // markup.
    if (!Style.isEmpty())
        s(u" style=\"").s(Escaped(Style)).s(u"\"");
    return s(Attr).s(u"/>");
}

THtSVGWriter& THtSVGWriter::Stroke(quint32 AColor, float AWidth)
{
    // Unlike AddFillStroke, this writes both attributes even when they are 0, and the width keeps
    // up to 4 decimals instead of 2.
    return s(u" stroke=\"").Color(AColor).s(u"\" stroke-width=\"").F(AWidth).s(u"\"");
}

THtSVGWriter& THtSVGWriter::Stroke(const THtPen& APen)
{
    return Stroke(APen.Color(), APen.Width()).s(DashFormsOf(APen.Style()).Attribute);
}

THtSVGWriter& THtSVGWriter::BeginPath(quint32 Fill, quint32 Stroke, float StrokeWidth, const QString& Style,
                                      bool CrispEdges, const QString& Attr)
{
    s(u"<path ");
    // Splits a colour into six hex digits and a separate opacity taken from its top byte. For
    // 0x80FF0000 the alpha is 0x80, so the opacity is 128 / 255, about 0.5.
    const auto Paint = [this](QStringView Name, quint32 AColor) {
        s(u" ").s(Name).s(u"=\"#").s(ColorToHex6(AColor)).s(u"\" ").s(Name).s(u"-opacity=\"");
        s(FloatToStrDec(2, double(AColor >> 24) / 255)).s(u"\"");
    };
    if (Fill != 0)
        Paint(u"fill", Fill);
    else if (!Attr.contains(u"fill="))
        s(u" fill=\"none\"");
    if (Stroke != 0)
        Paint(u"stroke", Stroke);
    if (!SameFloat(StrokeWidth, 0))
        s(u" stroke-width=\"").s(Width2(StrokeWidth)).s(u"\"");
    if (!Style.isEmpty())
        s(u" style=\"").s(Escaped(Style)).s(u"\"");
    if (CrispEdges)
        s(u" shape-rendering=\"crispEdges\"");
    // Writing this through s also resets the remembered command, so the path data starts with its
    // own letter whatever the previous path ended on.
    return s(u" ").s(Attr).s(u" d=\"");
}

THtSVGWriter& THtSVGWriter::EndPath()
{
    return s(u"\"/>");
}

THtSVGWriter& THtSVGWriter::Path(const QString& APath, quint32 Fill, quint32 Stroke, float StrokeWidth)
{
    // Attr is empty here, so a Fill of 0 always comes out as fill none.
    return BeginPath(Fill, Stroke, StrokeWidth, QString(), false, QString()).s(Escaped(APath)).EndPath();
}

THtSVGWriter& THtSVGWriter::StrokePath(const THtPath& APath, const THtPen& Pen)
{
    s(u"<path fill=\"none\" stroke=\"").Color(Pen.Color()).s(u"\" stroke-width=\"").s(Width2(Pen.Width()));
    s(u"\"").s(DashFormsOf(Pen.Style()).Attribute);
    return s(u" d=\"").s(APath.AsString()).s(u"\"/>");
}

THtSVGWriter& THtSVGWriter::Text(float X, float Y, const QString& Anchor, const QString& Value, const QString& Style,
                                 const QString& Transform, const QString& Attrs)
{
    s(u"<text x=\"").F(X).s(u" \" y=\"").F(Y).s(u" \"");
    // Leaves an empty attribute out altogether and escapes the value of the others; Attrs below is
    // written as given.
    const auto Attribute = [this](QStringView Name, const QString& AValue) {
        if (!AValue.isEmpty())
            s(u" ").s(Name).s(u"=\"").s(Escaped(AValue)).s(u"\"");
    };
    Attribute(u"text-anchor", Anchor);
    Attribute(u"style", Style);
    Attribute(u"transform", Transform);
    if (!Attrs.isEmpty())
        s(u" ").s(Attrs);
    QString Content;
    EscapeHTMLEntities(Value, -1, Content);
    return s(u">").s(Content).s(u"</text>");
}

// Builds a separate string and touches no writer. The result has no leading blank, so the caller
// puts one before it inside a tag.
QString THtSVGWriter::StrokeStyle(quint32 AColor, float AWidth, THtPenStyle AStyle, const std::vector<float>& DashArray)
{
    const QString Head = QStringLiteral("stroke=\"") + ARGBToHexColor(AColor) + QStringLiteral("\" stroke-width=\"")
                         + Width2(AWidth) + u'"';
    return StrokeText(Head, DashArray, u" stroke-dasharray=\"", u'"', DashFormsOf(AStyle).Attribute);
}

QString THtSVGWriter::StrokeStyleCSS(quint32 AColor, float AWidth, THtPenStyle AStyle,
                                     const std::vector<float>& DashArray)
{
    const QString Head =
        QStringLiteral("stroke:") + ARGBToHexColor(AColor) + QStringLiteral("; stroke-width:") + Width2(AWidth) + u';';
    // The semicolon ends the dash list here where the attribute form has a quote: dashes 4 and 2
    // give " stroke-dasharray:4,2;".
    return StrokeText(Head, DashArray, u" stroke-dasharray:", u';', DashFormsOf(AStyle).CSS);
}
