#pragma once
// Builds SVG markup and SVG path data in a chunked text buffer. Every
// operation answers the writer, so calls chain. It fixes the textual form of
// all SVG the engine writes: numbers with up to 4 decimals and no zero
// before the point (.5), widths and opacities with up to 2, "#rrggbb" colours
// ("#rrggbbaa" when not opaque), the attribute order, and path command
// letters left out where they repeat.

#include "pressbench/canvas/pen.h"
#include "pressbench/dom/ht_fast_string.h"

#include <QString>

#include <vector>

class THtPath;

class THtSVGWriter : public TFastString
{
public:
    // ACapacity: characters per chunk (4096 for path data, 2^20 for a page).
    explicit THtSVGWriter(int ACapacity);

    // Nothing written yet.
    bool Empty() const { return TotalLength() == 0; }

    // Raw text; the next path command writes its letter again.
    THtSVGWriter& s(QStringView Value);
    THtSVGWriter& F(float Value);   // up to 4 decimals
    THtSVGWriter& FS(float Value);  // the same and a blank
    THtSVGWriter& Color(quint32 AColor);
    // Writes a path command letter unless it repeats the last one (then only
    // a blank where a digit would otherwise touch the next number). After
    // "M" the implicit command is "L".
    THtSVGWriter& Com(QChar ACommand);

    // Path commands.
    THtSVGWriter& Move(float X, float Y);
    THtSVGWriter& MoveRel(float dx, float dy);
    THtSVGWriter& LineTo(float X, float Y);
    // "h" when dy is 0, "v" when only dx is 0, else "l".
    THtSVGWriter& LineRel(float dx, float dy);
    THtSVGWriter& h(float Value);
    THtSVGWriter& HRel(float Delta);
    THtSVGWriter& V(float Value);
    THtSVGWriter& VRel(float Delta);
    THtSVGWriter& Arc(float Rx, float Ry, float Angle, int large, int sweep, float X, float Y);
    THtSVGWriter& Z();

    // Elements. A colour or width of 0 leaves its attribute out.
    THtSVGWriter& AddFillStroke(quint32 Fill, quint32 Stroke, float StrokeWidth);
    THtSVGWriter& Line(float x1, float y1, float x2, float y2, quint32 Stroke, float StrokeWidth);
    THtSVGWriter& Circle(float CX, float CY, float R, quint32 Fill, quint32 Stroke, float StrokeWidth);
    THtSVGWriter& Ellipse(float CX, float CY, float RX, float RY, quint32 Fill, quint32 Stroke, float StrokeWidth);
    // Attr is written as given: the caller supplies its leading blank.
    THtSVGWriter& Rect(float X, float Y, float W, float H, quint32 Fill, quint32 Stroke, float StrokeWidth,
                       const QString& Style, float RX, float RY, const QString& Attr);
    THtSVGWriter& Stroke(quint32 AColor, float AWidth);
    // Colour and width of the pen, then the dash attribute of its style.
    THtSVGWriter& Stroke(const THtPen& APen);
    // Opens '<path ... d="'; the caller writes the path data and EndPath.
    // Fill 0 writes fill="none" unless Attr already holds "fill=".
    THtSVGWriter& BeginPath(quint32 Fill, quint32 Stroke, float StrokeWidth, const QString& Style, bool CrispEdges,
                            const QString& Attr);
    THtSVGWriter& EndPath();
    // A whole path element; the path text is escaped for the attribute.
    THtSVGWriter& Path(const QString& APath, quint32 Fill, quint32 Stroke, float StrokeWidth);
    // An unfilled path element with the pen's stroke and the path's data.
    THtSVGWriter& StrokePath(const THtPath& APath, const THtPen& Pen);
    THtSVGWriter& Text(float X, float Y, const QString& Anchor, const QString& Value, const QString& Style,
                       const QString& Transform, const QString& Attrs);

    // 'stroke="#.." stroke-width=".."' and the dashes: DashArray rounded to
    // integers when given, else the dash attribute of AStyle.
    static QString StrokeStyle(quint32 AColor, float AWidth, THtPenStyle AStyle, const std::vector<float>& DashArray);
    // The same as CSS declarations: 'stroke:#..; stroke-width:..;' ...
    static QString StrokeStyleCSS(quint32 AColor, float AWidth, THtPenStyle AStyle,
                                  const std::vector<float>& DashArray);

private:
    QChar FLastCommand;  // the command letter written last, 0 after raw text
};
