// Type 1 and Type 2 charstrings with one operator table: operands, path
// operators, hints (counted only, to skip the hintmask bytes), arithmetic
// and subroutine calls.
#include "pressbench/fonts/charstrings.h"

#include "pressbench/canvas/cmap.h"
#include "pressbench/canvas/custom_path.h"
#include "pressbench/fonts/glyf_table.h"
#include "pressbench/fonts/glyph_names.h"
#include "pressbench/fonts/pdf_encodings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Operand stack used from both ends: operators pop at the top, the path
// operators consume their arguments from the bottom.
class TOperandStack
{
public:
    // The live operands lie between FBottom and FTop; slots below FBottom have been consumed.
    int Count() const { return FTop - FBottom; }
    // False when the stack is full: the charstring is refused.
    bool Push(qint32 V)
    {
        // The limit applies to FTop, not to Count: slots consumed at the bottom come free again
        // when the stack is emptied or cleared.
        if (FTop == MaxCharstringOperands)
            return false;
        FValues[std::size_t(FTop++)] = V;
        return true;
    }
    // An empty stack yields 0 here and in Consume, so an operator with too few operands computes
    // with zeros.
    qint32 Pop() { return Count() > 0 ? FValues[std::size_t(--FTop)] : 0; }
    qint32 Consume()
    {
        if (Count() <= 0)
            return 0;
        const qint32 V = FValues[std::size_t(FBottom++)];
        if (FBottom == FTop)
            Clear();
        return V;
    }
    // Unchecked: Below must be less than Count, which the callers test first.
    qint32 Peek(int Below) const { return FValues[std::size_t(FTop - 1 - Below)]; }
    void Clear() { FBottom = FTop = 0; }

private:
    // Left unfilled: every slot below FTop was pushed before it is read,
    // and each glyph's runner would otherwise clear 4 KB.
    std::array<qint32, MaxCharstringOperands> FValues;
    int FBottom = 0;
    int FTop = 0;
};

// Curve pieces deviate at most about this many units from their chords.
constexpr double MaxFlatness = 2;
// Applies to each span between two turning points, not to the whole curve.
constexpr int MaxCurvePieces = 8;

struct TPointD
{
    double X = 0;
    double Y = 0;
};

// Bernstein weights, which add up to 1: at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
TPointD BezierAt(const TPointD& P0, const TPointD& P1, const TPointD& P2, const TPointD& P3, double t)
{
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * P0.X + b * P1.X + c * P2.X + d * P3.X, a * P0.Y + b * P1.Y + c * P2.Y + d * P3.Y};
}

// The derivative at t.
TPointD BezierSlope(const TPointD& P0, const TPointD& P1, const TPointD& P2, const TPointD& P3, double t)
{
    const double u = 1 - t;
    const double a = 3 * u * u, b = 6 * u * t, c = 3 * t * t;
    return {a * (P1.X - P0.X) + b * (P2.X - P1.X) + c * (P3.X - P2.X),
            a * (P1.Y - P0.Y) + b * (P2.Y - P1.Y) + c * (P3.Y - P2.Y)};
}

// Adds the parameters in (0, 1) where the coordinate of the cubic with
// these control values turns.
void AddExtremes(double a, double b, double c, double d, std::vector<double>& Cuts)
{
    // Derivative / 3: A t^2 + B t + C.
    const double A = -a + 3 * b - 3 * c + d;
    const double B = 2 * (a - 2 * b + c);
    const double C = b - a;
    // Parameters at the ends are dropped, since the caller's list already holds 0 and 1 and would
    // gain pieces of no length.
    const auto Add = [&Cuts](double t) {
        if (t > 1e-6 && t < 1 - 1e-6)
            Cuts.push_back(t);
    };
    // The derivative is linear here: control values 0, 100, 100, 0 give A = 0, B = -200, C = 100
    // and the turn at t = 0.5. Dividing by 2A below would fail. If B vanishes too, the slope is
    // constant and nothing turns.
    if (std::abs(A) < 1e-12) {
        if (std::abs(B) > 1e-12)
            Add(-C / B);
        return;
    }
    // Values 0, 100, -100, 0 give A = 600, B = -600, C = 100 and a discriminant of 120000, so the
    // turns are near t = 0.211 and 0.789. A negative discriminant means the coordinate never
    // turns.
    const double Disc = B * B - 4 * A * C;
    if (Disc < 0)
        return;
    const double Root = std::sqrt(Disc);
    Add((-B + Root) / (2 * A));
    Add((-B - Root) / (2 * A));
}

// Type 2 calls store the subroutine number minus this bias, which lets short operands reach more
// subroutines. With 300 subroutines the bias is 107, so operand -107 calls number 0.
int SubrBias(std::size_t Count)
{
    return Count < 1240 ? 107 : Count < 33900 ? 1131 : 32768;
}

// Interprets one glyph's charstring. Subroutines run through the same Run, so stack, pen position,
// hint count and limits carry over between caller and callee. Path and Stack are public because
// GlyphFromCharstring needs what is left in them: the operands of endchar are still on the stack.
class TCharstringRunner
{
public:
    TCharstringRunner(TOTFGlyph& AGlyph, const TPSSubroutines& AGlobal, const TPSSubroutines& ALocal, bool AType2)
        : Glyph(AGlyph), Global(AGlobal), Local(ALocal), Type2(AType2), WidthPending(AType2)
    {}

    void Run(QByteArrayView Bytes);

    THtCustomPath Path;
    TOperandStack Stack;

private:
    void RunOperator(int Op, QByteArrayView Bytes, qsizetype& Pos);
    void RunEscaped(int Op);
    void CallSubr(const TPSSubroutines& List, qint32 Index);
    void TakeWidthIf(bool Condition);
    void Stems();
    void MoveBy(qint32 dx, qint32 dy);
    void LineBy(qint32 dx, qint32 dy);
    void CurveBy(qint32 dx1, qint32 dy1, qint32 dx2, qint32 dy2, qint32 dx3, qint32 dy3);
    void AlternatingLines(bool Horizontal);
    void AlternatingCurves(bool Horizontal);
    void SameAxisCurves(bool Vertical);
    void Flex(int Op);
    void Push(qint32 V);

    TOTFGlyph& Glyph;
    const TPSSubroutines& Global;
    // Refers to the global list when the font has no local one.
    const TPSSubroutines& Local;
    bool Type2;
    // True until the first operator other than a call or return has run; only up to then may a
    // Type 2 charstring carry its width as an extra bottom operand. Starts false for Type 1, where
    // operator 13 gives the width.
    bool WidthPending;
    // Ends the running charstring and all its callers, as each Run loop tests it. The path drawn
    // so far is kept and still becomes a glyph.
    bool Aborted = false;
    // Has to be exact even though hints are not used: it determines how many mask bytes follow
    // operators 19 and 20.
    int HintCount = 0;
    int Depth = 0;
    // Counted over the whole glyph, subroutines included, so nested calls cannot multiply the work
    // beyond the budget.
    int Operations = 0;
    double X = 0;
    double Y = 0;
};

void TCharstringRunner::Push(qint32 V)
{
    if (!Stack.Push(V))
        Aborted = true;
}

void TCharstringRunner::Run(QByteArrayView Bytes)
{
    qsizetype Pos = 0;
    while (!Aborted && Pos < Bytes.size()) {
        if (++Operations > CharstringOperationBudget) {
            Aborted = true;
            return;
        }
        const quint8 b0 = quint8(Bytes[Pos++]);
        // Bytes missing at the end read as 0, so a truncated number still gives a value.
        const auto Next = [&]() -> quint8 { return Pos < Bytes.size() ? quint8(Bytes[Pos++]) : 0; };
        if (b0 >= 32 && b0 <= 246) {
            // One byte covers -107 to 107, with 139 standing for 0.
            Push(b0 - 139);
        } else if (b0 >= 247 && b0 <= 250) {
            // Two bytes: 247, 0 is 108 and 250, 255 is 1131. The branch below mirrors this down to
            // -1131.
            Push((b0 - 247) * 256 + Next() + 108);
        } else if (b0 >= 251 && b0 <= 254) {
            Push(-(b0 - 251) * 256 - Next() - 108);
        } else if (b0 == 28) {
            // The high byte gets its own statement because the operands of | have no fixed order
            // of evaluation. FF 9C gives -100.
            const int Hi = Next();
            Push(qint16((Hi << 8) | Next()));
        } else if (b0 == 255) {
            quint32 V = 0;
            for (int i = 0; i < 4; ++i)
                V = (V << 8) | Next();
            // Type 2: a 16.16 fixed number, taken as its integer part.
            Push(Type2 ? qint16(qint32(V) / 65536) : qint32(V));
        } else if (b0 == 14) {
            return;  // endchar ends this charstring or subroutine
        } else if (b0 != 12 || Pos < Bytes.size()) {
            // An escape byte at the very end is dropped here, which is why case 12 of RunOperator
            // can read its second byte without a test.
            RunOperator(b0, Bytes, Pos);
        }
    }
}

// The condition says whether there are more operands than the operator takes; the surplus one is
// at the bottom. WidthPending is cleared by RunOperator, not here.
void TCharstringRunner::TakeWidthIf(bool Condition)
{
    if (WidthPending && Condition)
        Glyph.AdvanceWidth = Stack.Consume();
}

// Stem hints come as pairs: five operands are a width and two stems. The width must be taken
// before the pairs are counted.
void TCharstringRunner::Stems()
{
    TakeWidthIf(Stack.Count() % 2 == 1);
    HintCount += Stack.Count() / 2;
    Stack.Clear();
}

void TCharstringRunner::MoveBy(qint32 dx, qint32 dy)
{
    X += dx;
    Y += dy;
    Path.MoveTo(float(X), float(Y));
}

void TCharstringRunner::LineBy(qint32 dx, qint32 dy)
{
    X += dx;
    Y += dy;
    Path.LineTo(float(X), float(Y));
}

// Each pair is relative to the point before it, not to the start. The sums are doubles, so large
// operands cannot overflow an int.
void TCharstringRunner::CurveBy(qint32 dx1, qint32 dy1, qint32 dx2, qint32 dy2, qint32 dx3, qint32 dy3)
{
    const TPointD P0{X, Y};
    const TPointD P1{X + dx1, Y + dy1};
    const TPointD P2{P1.X + dx2, P1.Y + dy2};
    const TPointD P3{P2.X + dx3, P2.Y + dy3};
    X = P3.X;
    Y = P3.Y;
    // The glyph builder turns each cubic into two quadratics whose control
    // points count in a TrueType glyph's box: pieces end at the curve's
    // extremes and stay flat, so those points hug the curve.
    std::vector<double> Cuts = {0, 1};
    AddExtremes(P0.X, P1.X, P2.X, P3.X, Cuts);
    AddExtremes(P0.Y, P1.Y, P2.Y, P3.Y, Cuts);
    std::sort(Cuts.begin(), Cuts.end());
    // The largest distance, per axis, between a control point and the spot it would have on a
    // straight, evenly spaced curve: one third and two thirds along the chord. A plain straight
    // line gives 0.
    const double Flatness = std::max({std::abs(3 * P1.X - 2 * P0.X - P3.X), std::abs(3 * P1.Y - 2 * P0.Y - P3.Y),
                                      std::abs(3 * P2.X - P0.X - 2 * P3.X), std::abs(3 * P2.Y - P0.Y - 2 * P3.Y)})
                            / 3;
    // Cutting a curve into n pieces divides its deviation by about n * n, hence the root: a
    // flatness of 50 gives 5 pieces, while 300 would need 13 and is held to 8.
    const int Split = std::clamp(int(std::ceil(std::sqrt(Flatness / MaxFlatness))), 1, MaxCurvePieces);
    std::vector<TPointF> Points;
    for (std::size_t c = 0; c + 1 < Cuts.size(); ++c) {
        for (int i = 0; i < Split; ++i) {
            const double t0 = Cuts[c] + (Cuts[c + 1] - Cuts[c]) * i / Split;
            const double t1 = Cuts[c] + (Cuts[c + 1] - Cuts[c]) * (i + 1) / Split;
            // Both axes may turn at the same parameter, which leaves a span of no length between
            // equal cuts.
            if (t1 - t0 < 1e-9)
                continue;
            const TPointD A = BezierAt(P0, P1, P2, P3, t0);
            const TPointD B = BezierAt(P0, P1, P2, P3, t1);
            const TPointD DA = BezierSlope(P0, P1, P2, P3, t0);
            const TPointD DB = BezierSlope(P0, P1, P2, P3, t1);
            // A cubic's control points lie a third of the parameter length along the end slopes,
            // so each piece repeats its part of the curve exactly. For t from 0 to 1, h is 1/3 and
            // the first point comes out as P1 again.
            const double h = (t1 - t0) / 3;
            Points.push_back({float(A.X + DA.X * h), float(A.Y + DA.Y * h)});
            Points.push_back({float(B.X - DB.X * h), float(B.Y - DB.Y * h)});
            Points.push_back({float(B.X), float(B.Y)});
        }
    }
    Path.AddBeziers(Points);
}

void TCharstringRunner::AlternatingLines(bool Horizontal)
{
    while (Stack.Count() > 0) {
        const qint32 D = Stack.Consume();
        Horizontal ? LineBy(D, 0) : LineBy(0, D);
        Horizontal = !Horizontal;
    }
}

void TCharstringRunner::AlternatingCurves(bool Horizontal)
{
    while (Stack.Count() >= 4) {
        const qint32 d1 = Stack.Consume();
        const qint32 dx2 = Stack.Consume();
        const qint32 dy2 = Stack.Consume();
        const qint32 d3 = Stack.Consume();
        // A single operand left over belongs to the last curve and bends its end off the axis;
        // with more left, the curve ends exactly on the axis and the next one starts along it.
        const qint32 Last = Stack.Count() == 1 ? Stack.Consume() : 0;
        if (Horizontal)
            CurveBy(d1, 0, dx2, dy2, Last, d3);
        else
            CurveBy(0, d1, dx2, dy2, d3, Last);
        Horizontal = !Horizontal;
    }
}

void TCharstringRunner::SameAxisCurves(bool Vertical)
{
    // An odd count means a leading offset across the main axis. It applies to the first curve and
    // is reset to 0 after it.
    qint32 First = Stack.Count() % 2 == 1 ? Stack.Consume() : 0;
    while (Stack.Count() >= 4) {
        const qint32 da = Stack.Consume();
        const qint32 dxb = Stack.Consume();
        const qint32 dyb = Stack.Consume();
        const qint32 dc = Stack.Consume();
        if (Vertical)
            CurveBy(First, da, dxb, dyb, 0, dc);
        else
            CurveBy(da, First, dxb, dyb, dc, 0);
        First = 0;
    }
}

void TCharstringRunner::Flex(int Op)
{
    // flex takes thirteen operands, its depth the last.
    std::array<qint32, 13> d{};
    const double StartY = Y;
    const double StartX = X;
    const int Count = Op == 34 ? 7 : Op == 35 ? 13 : Op == 36 ? 9 : 11;
    // Consumed from the bottom in operand order; the two start coordinates were saved before
    // because most variants return to one of them.
    for (int i = 0; i < Count; ++i)
        d[std::size_t(i)] = Stack.Consume();
    if (Op == 34) {  // hflex
        CurveBy(d[0], 0, d[1], d[2], d[3], 0);
        // The negated d[2] undoes the rise of the first curve, so the flex ends at the height
        // where it began.
        CurveBy(d[4], 0, d[5], -d[2], d[6], 0);
    } else if (Op == 35) {  // flex; the depth (thirteenth value) is not used
        CurveBy(d[0], d[1], d[2], d[3], d[4], d[5]);
        CurveBy(d[6], d[7], d[8], d[9], d[10], d[11]);
    } else if (Op == 36) {  // hflex1
        CurveBy(d[0], d[1], d[2], d[3], d[4], 0);
        // Y is already the end of the first curve here; the last step makes up what remains to
        // StartY.
        CurveBy(d[5], 0, d[6], d[7], d[8], qint32(StartY - (Y + d[7])));
    } else {  // flex1
        qint32 SumX = 0;
        qint32 SumY = 0;
        for (int i = 0; i < 10; i += 2) {
            SumX += d[std::size_t(i)];
            SumY += d[std::size_t(i + 1)];
        }
        CurveBy(d[0], d[1], d[2], d[3], d[4], d[5]);
        // The pen position after five of the six points. The last operand moves along the dominant
        // axis and the other coordinate goes back to the start: sums of 100 and 8 make d[10] a
        // horizontal step and end the curve at StartY.
        const double MidX = X + d[6] + d[8];
        const double MidY = Y + d[7] + d[9];
        if (std::abs(SumX) > std::abs(SumY))
            CurveBy(d[6], d[7], d[8], d[9], d[10], qint32(StartY - MidY));
        else
            CurveBy(d[6], d[7], d[8], d[9], qint32(StartX - MidX), d[10]);
    }
    Stack.Clear();
}

void TCharstringRunner::CallSubr(const TPSSubroutines& List, qint32 Index)
{
    // Widened before the bias is added, so an extreme operand cannot overflow. A number outside
    // the list drops the operands and lets the caller go on, whereas too deep a nesting aborts the
    // glyph.
    const qint64 Biased = qint64(Index) + (Type2 ? SubrBias(List.size()) : 0);
    if (Biased < 0 || Biased >= qint64(List.size())) {
        Stack.Clear();
        return;
    }
    if (Depth >= MaxCharstringSubrDepth) {
        Aborted = true;
        return;
    }
    ++Depth;
    Run(List[std::size_t(Biased)]);
    --Depth;
}

void TCharstringRunner::RunOperator(int Op, QByteArrayView Bytes, qsizetype& Pos)
{
    // Calls and returns leave WidthPending as it is, because the first operator that can carry the
    // width may be inside the subroutine.
    bool KeepsWidth = false;
    switch (Op) {
    case 0:
    case 16:
    case 17: Stack.Clear(); break;
    case 1:
    case 3:
    case 18:
    case 23: Stems(); break;
    case 19:
    case 20: {
        // Operands standing before a mask are stems without an operator of their own, so they
        // count as well.
        HintCount += Stack.Count() / 2;
        Stack.Clear();
        // One bit per hint, rounded up to bytes: 8 hints take 1 byte and 9 take 2. Read as
        // operators, these bytes would spoil the rest of the glyph. If Pos passes the end, the
        // loop in Run stops.
        Pos += (HintCount - 1) / 8 + 1;
        break;
    }
    case 4:
        // This operator needs one operand, so a second one is the width.
        TakeWidthIf(Stack.Count() > 1);
        MoveBy(0, Stack.Consume());
        Stack.Clear();
        break;
    case 22: {
        TakeWidthIf(Stack.Count() > 1);
        const qint32 dx = Stack.Consume();
        Type2 ? MoveBy(dx, 0) : LineBy(dx, 0);
        Stack.Clear();
        break;
    }
    case 21: {
        TakeWidthIf(Stack.Count() % 2 == 1);
        const qint32 dx = Stack.Consume();
        const qint32 dy = Stack.Consume();
        if (Type2 && !Path.Empty())
            Path.CloseFigure();
        (Type2 || Path.Empty()) ? MoveBy(dx, dy) : LineBy(dx, dy);
        Stack.Clear();
        break;
    }
    case 5:
        while (Stack.Count() >= 2) {
            // Read into a variable first, because two Consume calls in one argument list could run
            // in either order.
            const qint32 dx = Stack.Consume();
            LineBy(dx, Stack.Consume());
        }
        Stack.Clear();
        break;
    case 6:
    case 7: AlternatingLines(Op == 6); break;
    case 8:
    case 24:
    case 25: {
        // rlinecurve draws lines first, rcurveline curves first.
        while (Op == 25 && Stack.Count() > 6) {
            const qint32 dx = Stack.Consume();
            LineBy(dx, Stack.Consume());
        }
        // With operator 25 the loop above leaves exactly the last six for the curve: ten operands
        // are two lines and a curve. With 24 the pair after the curves becomes the line.
        while (Stack.Count() >= 6) {
            std::array<qint32, 6> d{};
            for (qint32& V : d)
                V = Stack.Consume();
            CurveBy(d[0], d[1], d[2], d[3], d[4], d[5]);
        }
        while (Op == 24 && Stack.Count() >= 2) {
            const qint32 dx = Stack.Consume();
            LineBy(dx, Stack.Consume());
        }
        Stack.Clear();
        break;
    }
    case 26:
    case 27: SameAxisCurves(Op == 26); break;
    case 30:
    case 31: AlternatingCurves(Op == 31); break;
    case 9: Path.CloseFigure(); break;
    case 10:
    case 29:
        KeepsWidth = true;
        // The subroutine number is on top; the operands below it stay for the subroutine to use.
        CallSubr(Op == 10 ? Local : Global, Stack.Pop());
        break;
    case 11: KeepsWidth = true; break;
    case 13:
        // The bearing is below the width. GlyphFromCharstring keeps this bearing for Type 1
        // glyphs.
        Glyph.LeftSideBearing = Stack.Consume();
        Glyph.AdvanceWidth = Stack.Consume();
        // Outlines start at the side bearing point.
        X = Glyph.LeftSideBearing;
        break;
    case 12: RunEscaped(quint8(Bytes[Pos++])); break;
    // Unlike a full stack or a spent budget, which end one glyph, an unknown operator throws;
    // neither GlyphFromCharstring nor CreateFromCFF catches it.
    default: throw EHtFontException(QStringLiteral("unknown charpath command"));
    }
    if (!KeepsWidth)
        WidthPending = false;
}

void TCharstringRunner::RunEscaped(int Op)
{
    switch (Op) {
    case 0:
    case 1:
    case 2:
    case 6:
    case 7:
    case 8:
    case 38: Stack.Clear(); break;
    case 3:
    case 4: {
        // The second operand is on top and comes off first; the arithmetic below depends on the
        // same order for its differences and quotients.
        const qint32 b = Stack.Pop();
        const qint32 a = Stack.Pop();
        Push(Op == 3 ? (a && b) : (a || b));
        break;
    }
    case 5: Push(Stack.Pop() == 0); break;
    // Widened because the smallest 32-bit value has no positive counterpart.
    case 9: Push(qint32(std::abs(qint64(Stack.Pop())))); break;
    case 14: Push(qint32(-qint64(Stack.Pop()))); break;
    case 10:
    case 11:
    case 24:
    case 12: {
        const qint64 b = Stack.Pop();
        const qint64 a = Stack.Pop();
        // Products of two 32-bit operands fit in 64 bits; the push keeps the low 32. Division cuts
        // towards zero, so 7 by 2 gives 3, and a zero divisor gives 0.
        const qint64 R = Op == 10 ? a + b : Op == 11 ? a - b : Op == 24 ? a * b : b == 0 ? 0 : a / b;
        Push(qint32(R));
        break;
    }
    case 15: Push(Stack.Pop() == Stack.Pop()); break;
    case 16: {
        Stack.Pop();  // the subroutine number
        const qint32 n = Stack.Consume();
        for (qint32 i = 0; i < n && Stack.Count() > 0; ++i)
            Stack.Consume();
        break;
    }
    case 17: Push(0); break;
    case 18: Stack.Pop(); break;
    case 22: {
        // The stack holds s1, s2, v1, v2 from bottom to top; s1 stays when v1 is not above v2.
        const qint32 v2 = Stack.Pop();
        const qint32 v1 = Stack.Pop();
        const qint32 s2 = Stack.Pop();
        const qint32 s1 = Stack.Pop();
        Push(v1 <= v2 ? s1 : s2);
        break;
    }
    // A negative operand loses its sign first, since its root would be NaN. The result is rounded:
    // 10 gives 3.
    case 26: Push(qint32(std::lround(std::sqrt(std::abs(double(Stack.Pop())))))); break;
    case 27:
        if (Stack.Count() > 0)
            Push(Stack.Peek(0));
        break;
    case 28:
        if (Stack.Count() >= 2) {
            const qint32 a = Stack.Pop();
            const qint32 b = Stack.Pop();
            Push(a);
            Push(b);
        }
        break;
    case 29: {
        const qint32 i = Stack.Pop();
        // Number 0 copies the top operand, and so does a negative number. One that reaches below
        // the stack pushes nothing.
        if (i < Stack.Count())
            Push(Stack.Peek(std::max(i, 0)));
        break;
    }
    case 33:
        Stack.Consume();
        Stack.Consume();
        break;
    case 34:
    case 35:
    case 36:
    case 37: Flex(Op); break;
    default: throw EHtFontException(QStringLiteral("unknown charpath command"));
    }
}

// The glyph of a Standard Encoding code through its Unicode value; -1 when
// any step finds nothing.
int StandardGlyph(const TCFFFont& Font, qint32 Code)
{
    // Tested before the glyph list is loaded: a font read without names has no Unicode values to
    // match, so the list is not needed for it.
    if (!Font.DecodeNames || Code < 0 || Code > 251)
        return -1;
    const THtCMapRec* Rec = TPDFEncoding::StandardEncoding().Find(quint32(Code));
    if (!Rec || Rec->CStart != quint32(Code))
        return -1;
    EnsureAdobeGlyphList();
    const int Unicode = AdobeGlyphList().GlyphCode(Rec->Name);
    return Unicode == 0 ? -1 : Font.FindGlyphByUnicode(Unicode);
}

}  // namespace

// Runs the charstring and builds either an outline from its path or, when nothing was drawn, a
// composite from the operands left by endchar. A null LocalSubrs makes local calls use the global
// list.
void GlyphFromCharstring(TOTFGlyph& Glyph, QByteArrayView Charstring, const TPSSubroutines& GlobalSubrs,
                         const TCFFFont& Font, bool IsType2, const TPSSubroutines* LocalSubrs)
{
    // Marks the width as not given; CreateFromCFF then works out the advance by other means.
    Glyph.AdvanceWidth = TOTFGlyph::NoAdvanceWidth;
    auto Runner =
        std::make_unique<TCharstringRunner>(Glyph, GlobalSubrs, LocalSubrs ? *LocalSubrs : GlobalSubrs, IsType2);
    Runner->Run(Charstring);
    TOperandStack& Stack = Runner->Stack;
    THtCustomPath& Path = Runner->Path;
    // A blank glyph such as a space may consist of a width and endchar, and endchar returns from
    // Run before any operator takes the width.
    if (Path.Empty() && Stack.Count() == 1)
        Glyph.AdvanceWidth = Stack.Consume();
    if (!Path.Empty()) {
        // Type 2 charstrings leave their last contour open, as endchar closes it implicitly.
        Path.CloseFigure();
        GlyphFromPath(Glyph, Path);
    } else if (Stack.Count() >= 4) {
        // endchar adx ady bchar achar: an accented glyph.
        const qint32 AChar = Stack.Pop();
        const qint32 BChar = Stack.Pop();
        const qint32 ADY = Stack.Pop();
        const qint32 ADX = Stack.Pop();
        const int Base = StandardGlyph(Font, BChar);
        const int Accent = StandardGlyph(Font, AChar);
        // Both parts must be found, otherwise the glyph stays empty. The base has to be added
        // first, since CreateFromCFF tells base and accent apart by their order.
        if (Base >= 0 && Accent >= 0) {
            AddCompositeComponent(Glyph, quint16(Base), 0, 0, false);
            AddCompositeComponent(Glyph, quint16(Accent), qint16(ADX), qint16(ADY), true);
        }
    }
    // Type 2 has no operator for the side bearing, so the left edge of the finished box is used;
    // this must come after the outline is built.
    if (IsType2)
        Glyph.LeftSideBearing = Glyph.xMin;
    Glyph.Empty = Glyph.numberOfContours == 0;
}
