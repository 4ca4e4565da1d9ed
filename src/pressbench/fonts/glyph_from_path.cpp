// Simple TrueType glyphs from recorded paths: cubic curves become pairs of
// quadratic ones, points are delta-encoded with the short forms, and runs
// of equal flags are compressed.
#include "pressbench/fonts/glyf_table.h"

#include "pressbench/canvas/custom_path.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// With the short bit a delta is one unsigned byte and the same-or-positive bit gives its sign;
// without it that bit means a zero delta with no bytes.
constexpr quint8 OnCurve = 0x01;
constexpr quint8 XShort = 0x02;
constexpr quint8 YShort = 0x04;
constexpr quint8 Repeat = 0x08;
constexpr quint8 XSameOrPositive = 0x10;
constexpr quint8 YSameOrPositive = 0x20;
constexpr int MaxRepeat = 255;

struct TAbsPoint
{
    int x = 0;
    int y = 0;
    bool OnCurve = true;
    bool EndOfContour = false;
};

// Ties go to even in the default rounding mode (2.5 gives 2). The clamp keeps the value in 16
// bits, 40000 becoming 32767, which the qint16 casts of the bounding box rely on.
int RoundCoord(float V)
{
    return int(std::clamp<double>(std::nearbyint(double(V)), -32768.0, 32767.0));
}

TPointF Mid(const TPointF& A, const TPointF& B)
{
    return {(A.X + B.X) / 2, (A.Y + B.Y) / 2};
}

// Control point of the quadratic that replaces one cubic half.
TPointF QuadControl(const TPointF& Q0, const TPointF& Q1, const TPointF& Q2, const TPointF& Q3)
{
    // Works out to (3 Q1 + 3 Q2 - Q0 - Q3) / 4. For 0, 2, 3, 3 on one axis M is 2.5 and N is 1.5,
    // which gives 3.
    const TPointF M = Mid(Q1, Q2);
    const TPointF N = Mid(Q0, Q3);
    return {M.X + (M.X - N.X) / 2, M.Y + (M.Y - N.Y) / 2};
}

// Keeps all contours in one flat list of absolute points; a mark on the last point of each contour
// is what separates them.
class TOutlineBuilder
{
public:
    void Add(const TPointF& P, bool IsOnCurve)
    {
        if (Points.size() == Points.capacity())
            Points.reserve(Points.size() + 8);
        Points.push_back({RoundCoord(P.X), RoundCoord(P.Y), IsOnCurve, false});
    }
    void EndContour()
    {
        if (!Points.empty())
            Points.back().EndOfContour = true;
    }
    // Returns the rounded point, so a curve starts exactly where the outline already stands.
    TPointF Current() const
    {
        return Points.empty() ? TPointF{} : TPointF{float(Points.back().x), float(Points.back().y)};
    }
    // Split at t = 1/2, each half as one quadratic.
    void AddCubic(const TPointF& P1, const TPointF& P2, const TPointF& P3)
    {
        const TPointF P0 = Current();
        const TPointF A = Mid(P0, P1);
        const TPointF B = Mid(P1, P2);
        const TPointF C = Mid(P2, P3);
        const TPointF AB = Mid(A, B);
        const TPointF BC = Mid(B, C);
        const TPointF Split = Mid(AB, BC);
        Add(QuadControl(P0, A, AB, Split), false);
        Add(Split, true);
        Add(QuadControl(Split, BC, C, P3), false);
        Add(P3, true);
    }
    void AddRecord(const THtPathRec& Rec)
    {
        switch (Rec.Kind) {
        case prMoveTo:
            // The new point goes in first, so the contour it closes ends at the last but one. A
            // lone point has no contour before it.
            Add(Rec.Point, true);
            if (Points.size() > 1)
                Points[Points.size() - 2].EndOfContour = true;
            break;
        case prLineTo: Add(Rec.Point, true); break;
        case prCurveTo: {
            // A curve made from an arc carries its start point first.
            const std::size_t First = Rec.Points.size() % 3 == 1 ? 1 : 0;
            // Seven points are a start and two curves, six are two curves; an incomplete group at
            // the end is ignored.
            for (std::size_t i = First; i + 2 < Rec.Points.size(); i += 3)
                AddCubic(Rec.Points[i], Rec.Points[i + 1], Rec.Points[i + 2]);
            break;
        }
        case prCloseFigure: EndContour(); break;
        default: break;
        }
    }

    std::vector<TAbsPoint> Points;
};

// Flag bits and coordinate bytes of one delta.
void EncodeDelta(int Delta, quint8 ShortBit, quint8 SameBit, quint8& Flag, TOTFWriter& Out)
{
    // 0 writes nothing, 5 and -5 both write the byte 5 and differ in SameBit, and 300 takes a
    // 16-bit word with neither bit set.
    if (Delta == 0) {
        Flag |= SameBit;
    } else if (std::abs(Delta) > 255) {
        Out.Put(qint16(Delta));
    } else {
        Flag |= ShortBit;
        Out.Put(quint8(std::abs(Delta)));
        if (Delta > 0)
            Flag |= SameBit;
    }
}

// The first flag on its own, then runs of equal flags as the flag with the
// repeat bit and a count of at most 255.
QByteArray CompressFlags(const std::vector<quint8>& Flags)
{
    QByteArray Out;
    if (Flags.empty())
        return Out;
    Out.append(char(Flags[0]));
    for (std::size_t i = 1; i < Flags.size();) {
        std::size_t Run = 1;
        // Run can reach 256: one flag is written and up to 255 repeats are counted. Four flags of
        // 01 become 01, then 09 02.
        while (i + Run < Flags.size() && Flags[i + Run] == Flags[i] && Run <= MaxRepeat)
            ++Run;
        if (Run > 1) {
            Out.append(char(Flags[i] | Repeat));
            Out.append(char(Run - 1));
        } else {
            Out.append(char(Flags[i]));
        }
        i += Run;
    }
    return Out;
}

}  // namespace

void GlyphFromPath(TOTFGlyph& Glyph, const THtCustomPath& Path)
{
    TOutlineBuilder Builder;
    for (int i = 0; i < Path.Count(); ++i)
        Builder.AddRecord(Path.GetRec(i));
    // An empty path becomes a single point at the origin, so there is one contour and the box is
    // all zeros instead of the inverted start values below.
    std::vector<TAbsPoint>& Abs = Builder.Points;
    if (Abs.empty())
        Abs.push_back({0, 0, true, true});

    Glyph.xMin = Glyph.yMin = 32767;
    Glyph.xMax = Glyph.yMax = -32768;
    for (const TAbsPoint& P : Abs) {
        Glyph.xMin = qint16(std::min<int>(Glyph.xMin, P.x));
        Glyph.yMin = qint16(std::min<int>(Glyph.yMin, P.y));
        Glyph.xMax = qint16(std::max<int>(Glyph.xMax, P.x));
        Glyph.yMax = qint16(std::max<int>(Glyph.yMax, P.y));
    }

    Glyph.Points.clear();
    Glyph.EndPoints.clear();
    Glyph.Flags.clear();
    Glyph.Instructions.clear();
    TOTFWriter XBytes;
    TOTFWriter YBytes;
    int PrevX = 0;
    int PrevY = 0;
    for (std::size_t i = 0; i < Abs.size(); ++i) {
        const TAbsPoint& P = Abs[i];
        // The last point ends its contour even when the path was not closed.
        const bool Ends = P.EndOfContour || i + 1 == Abs.size();
        TOTFGlyphPoint G{qint16(P.x - PrevX), qint16(P.y - PrevY), quint8(P.OnCurve ? 1 : 0), quint8(Ends ? 1 : 0)};
        quint8 Flag = P.OnCurve ? OnCurve : 0;
        EncodeDelta(P.x - PrevX, XShort, XSameOrPositive, Flag, XBytes);
        EncodeDelta(P.y - PrevY, YShort, YSameOrPositive, Flag, YBytes);
        if (Ends)
            Glyph.EndPoints.push_back(quint16(i));
        Glyph.Points.push_back(G);
        Glyph.Flags.push_back(Flag);
        PrevX = P.x;
        PrevY = P.y;
    }
    Glyph.numberOfContours = qint16(Glyph.EndPoints.size());

    // The format wants end points, instruction length, flags, all x bytes, then all y bytes, which
    // is why x and y were collected apart. The contour count and box stay in Glyph's fields.
    TOTFWriter Data;
    for (quint16 End : Glyph.EndPoints)
        Data.Put(End);
    Data.Put(quint16(0));  // no instructions
    Data.Data.append(CompressFlags(Glyph.Flags));
    Data.Data.append(XBytes.Data);
    Data.Data.append(YBytes.Data);
    Glyph.Data = Data.Data;
    Glyph.Empty = Glyph.Points.empty() && Glyph.EndPoints.empty();
}
