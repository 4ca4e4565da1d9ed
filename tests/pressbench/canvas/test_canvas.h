#pragma once
// A canvas for the tests: it implements the five abstract operations by
// recording what it is asked. DrawPath, FillPath and DrawString (and
// DrawShadow when asked to) append a TTestCanvasCall with a copy of the path
// and the pen, brush, text or shadow;
// MeasureString answers a fixed advance per character (settable, with
// per-character overrides and pair adjustments for kerning); AllFonts and
// GetFonts serve a settable installed-font list. The smoothing and
// compositing settings are recorded too.
//
// The class-level settings are process-wide like a back-end's; a test that
// changes them restores them with TTestCanvas::ResetClassState() (the
// fixture TTestCanvasTest does it before and after every test).

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/path.h"

#include <gtest/gtest.h>

#include <QChar>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

enum TTestCanvasCallKind
{
    tcDrawPath,
    tcFillPath,
    tcDrawString,
    tcDrawShadow
};

struct TTestCanvasCall
{
    TTestCanvasCallKind Kind = tcDrawPath;
    std::unique_ptr<THtPath> Path;  // a clone of the path (DrawPath, FillPath, DrawShadow when given)
    quint32 Color = 0;              // pen, brush or text colour
    float PenWidth = 0;             // DrawPath
    THtPenStyle PenStyle = hpsSolid;
    THtBrushKind BrushKind = hbSolid;   // FillPath
    std::vector<quint32> BrushColors;   // gradient colours of the brush (FillPath)
    std::vector<float> BrushPositions;  // gradient positions of the brush (FillPath)
    QString Text;                       // DrawString: the whole string
    TRectF R;                           // DrawString
    const THtFont* Font = nullptr;      // DrawString
    THtTextStyle TextStyle;             // DrawString
    qint32 FirstChar = 0;               // DrawString, 1-based
    qint32 Length = 0;                  // DrawString
    THtShadowProps Shadow;              // DrawShadow
};

// The points of a recorded path as "x,y" pairs joined by blanks, with "M" in
// front of the first point of each figure and "Z" after a closed one.
QString TestPathPoints(const THtPath& Path);

class TTestCanvas : public THtCanvas
{
public:
    TTestCanvas();
    // A canvas of a class derived from the test canvas's (tests of other
    // back-ends' object classes).
    explicit TTestCanvas(THtCanvasClass AClass);

    static THtCanvasClass StaticClass();

    // Class-level measuring: every UTF-16 unit advances CharAdvance (10 at
    // start), or its own width when one is set; a pair of adjacent units
    // within the measured range adds its adjustment. The sum is multiplied
    // by Scale. MeasureString also counts its calls.
    static void SetCharAdvance(float Advance);
    static float CharAdvance();
    static void SetCharWidth(QChar Ch, float Width);
    static void SetPairAdjustment(QChar First, QChar Second, float Adjustment);
    static int MeasureCalls();
    // The families GetFonts reports (as given); also empties AllFonts so
    // the next HasFont fills it again.
    static void SetInstalledFonts(const QStringList& Families);
    static QStringList InstalledFonts();
    // Advance 10, no widths or pairs, no installed fonts, AllFonts empty,
    // measure count 0.
    static void ResetClassState();

    void DrawPath(THtPen& Pen, THtPath& Path) override;
    void FillPath(THtBrush& Brush, THtPath& Path) override;
    void DrawString(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                    qint32 AFirstChar, qint32 ALength) override;
    // Recorded in Settings as "smooth 0|1" and "over 0|1".
    void SetSmoothingMode(bool Smooth) override;
    void SetCompositingMode(bool ModeOver) override;
    // With RecordShadows a call is appended; otherwise the base shadow is
    // drawn (tests of the base shadow rely on it).
    void DrawShadow(THtPath* Path, const THtShadowProps& Props) override;

    // The recorded calls in order.
    std::vector<TTestCanvasCall> Calls;
    QStringList Settings;
    bool RecordShadows = false;
    // TestPathPoints of every recorded path, in order (DrawString skipped).
    QStringList PathPoints() const;
};

// Resets the test canvas class state around every test.
class TTestCanvasTest : public ::testing::Test
{
protected:
    void SetUp() override { TTestCanvas::ResetClassState(); }
    void TearDown() override { TTestCanvas::ResetClassState(); }
};
