#pragma once
// One DrawingML shape geometry, a preset of the shape library or an
// a:custGeom, evaluated for a frame size and written as one inline
// <svg class="oo-shape">: gradient or picture-pattern definitions, a path
// element per geometry path with its arrowheads, and a foreignObject for
// the shape's text. Single use: create, set inputs, ToSVG once.

#include "pressbench/dom/ht_geometry.h"
#include "pressbench/office/shapes/drawingml_routines.h"
#include "pressbench/office/shapes/line_ends.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

class THtXMLNode;

struct TOOFormulaValue
{
    QString Name;
    QString Formula;
    double Value = 0;
};

// Crop of a picture fill in a:srcRect units (1000ths of a percent).
struct TOOSrcRect
{
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
};

class TOOShape
{
public:
    // Prefix: "a:" for a custom geometry, empty for a preset.
    TOOShape(const QString& GeometryXML, const QString& Prefix);
    ~TOOShape();
    TOOShape(const TOOShape&) = delete;
    TOOShape& operator=(const TOOShape&) = delete;

    // Adds a guide or updates it; "adj" guides set before ToSVG win over
    // the geometry's own defaults.
    void SetGuide(const QString& Name, const QString& Formula, double Value);

    // Fill: a CSS colour, gradient markup ("<..."), a picture reference
    // ("data:", "." or "ooxml-part:") or empty. Dash: 0 solid, 1 dash,
    // 2 dot, 3 dash-dot, 4 dash-dot-dot. An empty stroke colour: no stroke.
    // EHtOfficeFileCorrupted "Unknown formula " + operator for a guide
    // operator the language lacks.
    void ToSVG(const TRectF& AFrame, QString Fill, QString& Svg, int DashStyle, const QString& TextHTML,
               const QString& Style, const TOOSrcRect& Crop, int& PatternCounter, const QString& StrokeWidth,
               const QString& StrokeColor);

    double EvalFormula(const QString& Formula);
    double TokenValue(QStringView Token);
    double GuideValue(const QString& Name);

    // Picture-fill insets as fractions of the frame (a:fillRect / 100000).
    float FillLeft = 0, FillTop = 0, FillRight = 0, FillBottom = 0;
    TOOLineEnd HeadEnd, TailEnd;
    float ArrowStrokeWidth = 0;
    bool DocxArrowStyle = false;
    // The preset's own a:avLst; not owned.
    const THtXMLNode* AdjustList = nullptr;

    const TRectF& TextRect() const { return FTextRect; }
    const THtXMLNode* Geometry() const { return FGeometry.get(); }

private:
    void InitGuides();
    void SetGuides(const THtXMLNode* List);
    const THtXMLNode* Child(const QString& Name) const;
    double Coord(QStringView Token, double Scale) { return TokenValue(Token) / 9525 * Scale; }
    void PathToSVG(const THtXMLNode* Path, const QString& Fill, int DashStyle, const QString& StrokeWidth,
                   const QString& StrokeColor, QString& Svg);
    void PatternDefs(const QString& Picture, int Counter, const TOOSrcRect& Crop, QString& Svg) const;

    std::unique_ptr<THtXMLNode> FGeometry;
    QString FPrefix;
    QHash<QString, TOOFormulaValue> FGuides;
    // Guides of a custom geometry evaluated on demand, and those being
    // evaluated (a reference back to one of them gives 0).
    QHash<QString, double> FEvaluated;
    QSet<QString> FEvaluating;
    double FXScale = 1, FYScale = 1;
    float FWidth = 0, FHeight = 0;
    TRectF FFrame;
    TRectF FTextRect;
};

// Colour darkened or lightened by a path's fill mode ("darken",
// "darkenLess", "lighten", "lightenLess"); other modes leave it.
QString FillModeColor(const QString& Color, const QString& Mode);
