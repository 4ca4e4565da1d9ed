#pragma once
// Arrowheads of DrawingML lines (a:headEnd, a:tailEnd). SVG markers cannot
// reproduce their geometry, so each arrowhead is a filled path of its own in
// the stroke colour, and the line is shortened under it so that its square
// end does not poke out of the tip. TOOLEModel records a path's geometry in
// pixels while its path data is written, then draws the arrowheads and
// writes the shortened path again.

#include "pressbench/dom/ht_geometry.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class THtXMLNode;
class TMSOShape;
class TOOShape;

// Kind: 0 none, 1 triangle, 2 stealth, 3 diamond, 4 oval, 5 arrow. Sizes:
// 0 small, 1 medium, 2 large.
struct TOOLineEnd
{
    quint8 Kind = 0;
    quint8 Width = 1;
    quint8 Length = 1;
    // Kind in bits 0-7, width in 8-15, length in 16-23.
    int Packed() const { return Kind | (Width << 8) | (Length << 16); }
};

struct TOOPointD
{
    double X = 0;
    double Y = 0;
};
inline TOOPointD MakePointD(double X, double Y)
{
    return {X, Y};
}

// A line keeps its end point in all three points.
struct TOOLESeg
{
    quint8 Kind = 0;  // 0 line, 1 cubic
    TOOPointD C1, C2, P;
};

struct TOOLESub
{
    TOOPointD Start;
    std::vector<TOOLESeg> Segs;
    bool Closed = false;
};

// Unknown kinds and a missing element read as no line end.
void ReadLineEnd(const THtXMLNode* Element, TOOLineEnd& End);
void ReadPPTXLineEnds(const THtXMLNode* Ln, TOOLineEnd& Head, TOOLineEnd& Tail);
// The shape's own or inherited ends, else those of its theme line style.
void ReadShapeLineEnds(TMSOShape& Shape, TOOLineEnd& Head, TOOLineEnd& Tail);
// Gives the geometry the shape's line ends when it has a stroke.
void SetShapeLineEnds(TMSOShape& Shape, TOOShape& Geometry, const QString& StrokeColor, float StrokeWidth);

// 2, 3 or 5 stroke widths for small, medium and large.
int LineEndSizeFactor(int Size);
// How far the line is shortened under an arrowhead of stroke width W.
double LineEndInset(double W, int PackedEnd);
// Path data of an arrowhead whose tip is Tip, pointing along the unit
// vector Dir; K scales the arms of the open arrow.
void LineEndPathSVG(TOOPointD Tip, TOOPointD Dir, QString& Data, double W, double K, int PackedEnd);
// The arrowheads of DOCX drawings (kinds as in TOOLineEnd, Dir pointing to
// the tip): a filled path, and the inset the caller shortens the line by.
// SizeBase sizes the head, LineWidth (never above SizeBase) its arms.
void ArrowHeadPathSVG(TPointF Tip, const QString& Color, double& Inset, int PackedEnd, double DirX, double DirY,
                      double SizeBase, double LineWidth, QString& SVG);
// The last stroke-width="Old" in Markup becomes Width (2 decimals) + Unit.
void ReplaceLastStrokeWidth(const QString& Markup, const QString& Old, const QString& Unit, QString& Result,
                            double Width);
// The DOCX drawing code draws its line ends in the DOCX form.
inline bool DocxLineEndsEnabled()
{
    return true;
}

class TOOLEModel
{
public:
    explicit TOOLEModel(bool DocxForm = false) : FDocxForm(DocxForm) {}

    void MoveTo(double X, double Y);
    void LineTo(double X, double Y);
    void QuadTo(double CX, double CY, double X, double Y);
    void CubicTo(double C1X, double C1Y, double C2X, double C2Y, double X, double Y);
    // Elliptical arc without rotation, recorded as 3-degree chords.
    void ArcTo(bool Large, bool Sweep, double X, double Y, double RX, double RY);
    void ClosePath();
    // The recorded geometry as path data (2 decimals).
    void PathData(QString& Text) const;
    // Appends the arrowheads of the open subpaths to Markup and shortens
    // them in PathData when any was drawn.
    void ArrowheadsSVG(const QString& Color, QString& PathData, QString& Markup, double StrokeWidth,
                       const TOOLineEnd& Tail, const TOOLineEnd& Head);
    // Set by the DOCX form once it draws an arrowhead; 0 otherwise.
    double MinStrokeWidth() const { return FMinStrokeWidth; }
    const std::vector<TOOLESub>& Subpaths() const { return FSubs; }

private:
    TOOLESub& OpenSub();
    void AddSeg(const TOOLESeg& Seg);
    // Head and tail of one subpath; true when its geometry changed.
    bool SubArrowheads(TOOLESub& Sub, const QString& Color, QString& Markup, double StrokeWidth, const TOOLineEnd& Tail,
                       const TOOLineEnd& Head);

    std::vector<TOOLESub> FSubs;
    TOOPointD FCurrent;
    bool FOpen = false;
    bool FDocxForm = false;
    double FMinStrokeWidth = 0;
};
