/*
 * Records drawing for the tests and measures text from numbers they set. The static setters write
 * one process-wide state, which the class info behind StaticClass() reads when it measures strings
 * or lists fonts. The drawing overrides instead append to the canvas instance, calls to Calls and
 * modes to Settings, so two canvases share measuring but not recordings. Recorded paths are cloned
 * at the call and turned into text only when a test asks for PathPoints or TestPathPoints.
 */
#include "test_canvas.h"

#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/custom_path.h"

#include <QHash>

#include <algorithm>
#include <mutex>

namespace {
// Only the counter is atomic. The tables may be read by several measuring threads at once, but no
// setter may run while they do.
struct TTestClassState
{
    float Advance = 10;
    QHash<char16_t, float> Widths;
    // The pair A, V (0x41, 0x56) has the key 0x00410056.
    QHash<quint32, float> Pairs;  // first << 16 | second
    std::atomic<int> MeasureCalls{0};
    QStringList Installed;
};

// The state is built on first use, so it is ready even when a static object of another file
// measures text during start-up.
TTestClassState& State()
{
    static TTestClassState S;
    return S;
}

struct TTestCanvasClassInfo : THtCanvasClassInfo
{
    QString ClassName() const override { return QStringLiteral("TTestCanvas"); }
    std::unique_ptr<THtCanvas> Create() const override { return std::make_unique<TTestCanvas>(); }
    // Every caller gets the same list and may change it although the method is const;
    // SetInstalledFonts empties it under CanvasFontLock.
    THtStringList<>& AllFonts() const override
    {
        static THtStringList<> List(0, false);
        return List;
    }
    // Appends to what the caller's list already holds and does not clear it first.
    void GetFonts(QStringList& List) const override { List += State().Installed; }

    // Font and style are ignored, so a font of height 16 and one of height 1e30 measure alike.
    float MeasureString(const QString& s, const THtFont& /*Font*/, const THtTextStyle& /*TextStyle*/, float Scale,
                        qint32 AFirstChar, qint32 ALength) const override
    {
        const TTestClassState& S = State();
        ++State().MeasureCalls;
        // Turns the 1-based range into a 0-based half-open one, cut to the string: first 2, length
        // 2 of "abc" gives 1 to 3. The sums are 64-bit because the first character plus a huge
        // length could overflow 32 bits.
        const qint64 From = std::max<qint64>(AFirstChar, 1) - 1;
        const qint64 To = std::min<qint64>(qint64(AFirstChar) - 1 + ALength, s.size());
        float Width = 0;
        for (qint64 i = From; i < To; ++i) {
            const char16_t Ch = s[i].unicode();
            Width += S.Widths.value(Ch, S.Advance);
            // The first unit of the range has no partner, so "AV" with an adjustment of -2
            // measures 18 while "A" and "V" measured apart give 20.
            if (i > From)
                Width += S.Pairs.value(quint32(s[i - 1].unicode()) << 16 | Ch, 0);
        }
        return Width * Scale;
    }
};

// QString::number keeps six significant digits here, so expected texts must be written with that
// rounding.
QString PointText(const TPointF& P)
{
    return QString::number(P.X) + u',' + QString::number(P.Y);
}

QString PointsText(const TPointFArray& Points)
{
    QStringList Parts;
    for (const TPointF& P : Points)
        Parts += PointText(P);
    return Parts.join(u' ');
}

// Moves and lines carry a single Point, the other shapes a list in Points. A line has no letter of
// its own, which keeps plain polygons readable. An unlisted kind gives an empty text, seen as a
// double blank in the joined result.
QString RecordText(const THtPathRec& Rec)
{
    switch (Rec.Kind) {
    case prMoveTo: return u'M' + PointText(Rec.Point);
    case prLineTo: return PointText(Rec.Point);
    case prCurveTo: return u'C' + PointsText(Rec.Points);
    case prArc: return u'A' + PointsText(Rec.Points);
    case prStartFigure: return QStringLiteral("S");
    case prCloseFigure: return QStringLiteral("Z");
    case prEllipse: return u'E' + PointsText(Rec.Points);
    case prQCurveto: return u'Q' + PointsText(Rec.Points);
    case prPolyline: return u'P' + PointsText(Rec.Points);
    }
    return {};
}
}  // namespace

QString TestPathPoints(const THtPath& Path)
{
    // A path without a custom path behind it gives an empty string, not an error.
    const THtCustomPath* Custom = Path.CustomPath();
    if (!Custom)
        return {};
    QStringList Parts;
    for (int i = 0; i < Custom->Count(); ++i)
        Parts += RecordText(Custom->GetRec(i));
    return Parts.join(u' ');
}

// StaticClass() is static and touches no member, so calling it before the base is constructed is
// fine.
TTestCanvas::TTestCanvas() : THtCanvas(StaticClass())
{}

TTestCanvas::TTestCanvas(THtCanvasClass AClass) : THtCanvas(AClass)
{}

THtCanvasClass TTestCanvas::StaticClass()
{
    // One object for the whole process, so the returned pointer stays valid and equal between
    // calls.
    static const TTestCanvasClassInfo Info;
    return &Info;
}

void TTestCanvas::SetCharAdvance(float Advance)
{
    State().Advance = Advance;
}

float TTestCanvas::CharAdvance()
{
    return State().Advance;
}

void TTestCanvas::SetCharWidth(QChar Ch, float Width)
{
    State().Widths.insert(Ch.unicode(), Width);
}

void TTestCanvas::SetPairAdjustment(QChar First, QChar Second, float Adjustment)
{
    State().Pairs.insert(quint32(First.unicode()) << 16 | Second.unicode(), Adjustment);
}

int TTestCanvas::MeasureCalls()
{
    return State().MeasureCalls;
}

void TTestCanvas::SetInstalledFonts(const QStringList& Families)
{
    State().Installed = Families;
    // The lock covers the shared font list only. A caller must not already hold CanvasFontLock,
    // since locking the mutex twice in one thread would hang.
    std::lock_guard Lock(CanvasFontLock);
    StaticClass()->AllFonts().Clear();
}

QStringList TTestCanvas::InstalledFonts()
{
    return State().Installed;
}

void TTestCanvas::ResetClassState()
{
    TTestClassState& S = State();
    S.Advance = 10;
    S.Widths.clear();
    S.Pairs.clear();
    S.MeasureCalls = 0;
    // Going through the setter also empties AllFonts. Caches kept elsewhere, such as the kern
    // gaps, are not touched and need clearing of their own.
    SetInstalledFonts({});
}

void TTestCanvas::DrawPath(THtPen& Pen, THtPath& Path)
{
    TTestCanvasCall Call;
    Call.Kind = tcDrawPath;
    // The clone keeps the record unchanged when the caller reuses or frees its path.
    Call.Path = Path.Clone();
    Call.Color = Pen.Color();
    Call.PenWidth = Pen.Width();
    Call.PenStyle = Pen.Style();
    // A call owns its path through a unique_ptr, so it can be moved into the list but not copied.
    Calls.push_back(std::move(Call));
}

void TTestCanvas::FillPath(THtBrush& Brush, THtPath& Path)
{
    TTestCanvasCall Call;
    Call.Kind = tcFillPath;
    Call.Path = Path.Clone();
    Call.Color = Brush.Color();
    Call.BrushKind = Brush.Kind;
    Call.BrushColors = Brush.GradientColors;
    Call.BrushPositions = Brush.GradientPositions;
    Calls.push_back(std::move(Call));
}

void TTestCanvas::DrawString(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                             qint32 AFirstChar, qint32 ALength)
{
    TTestCanvasCall Call;
    Call.Kind = tcDrawString;
    Call.Color = TextStyle.Color;
    Call.Text = s;
    Call.R = R;
    // Only the address is kept: the font must outlive every look at the recorded call.
    Call.Font = &Font;
    Call.TextStyle = TextStyle;
    Call.FirstChar = AFirstChar;
    Call.Length = ALength;
    Calls.push_back(std::move(Call));
}

void TTestCanvas::DrawShadow(THtPath* Path, const THtShadowProps& Props)
{
    if (!RecordShadows) {
        THtCanvas::DrawShadow(Path, Props);
        return;
    }
    TTestCanvasCall Call;
    Call.Kind = tcDrawShadow;
    // A shadow without a path is still recorded, with Path left null.
    if (Path)
        Call.Path = Path->Clone();
    Call.Shadow = Props;
    Calls.push_back(std::move(Call));
}

void TTestCanvas::SetSmoothingMode(bool Smooth)
{
    Settings += QStringLiteral("smooth %1").arg(int(Smooth));
}

void TTestCanvas::SetCompositingMode(bool ModeOver)
{
    Settings += QStringLiteral("over %1").arg(int(ModeOver));
}

QStringList TTestCanvas::PathPoints() const
{
    QStringList Result;
    // Calls without a path add no entry, so an index in the result is not an index into Calls.
    for (const TTestCanvasCall& Call : Calls)
        if (Call.Path)
            Result += TestPathPoints(*Call.Path);
    return Result;
}
