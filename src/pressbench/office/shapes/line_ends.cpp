#include "pressbench/office/shapes/line_ends.h"

#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/xml_node.h"
#include "pressbench/office/base/oo_document.h"
#include "pressbench/office/shapes/mso_shape.h"
#include "pressbench/office/shapes/shape_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

constexpr int CurveChords = 24;
constexpr double Kappa = 0.5522847498;

TOOPointD Lerp(TOOPointD A, TOOPointD B, double T)
{
    return {A.X + (B.X - A.X) * T, A.Y + (B.Y - A.Y) * T};
}
double Dist(TOOPointD A, TOOPointD B)
{
    return std::hypot(B.X - A.X, B.Y - A.Y);
}

TOOPointD CubicPoint(TOOPointD P0, const TOOLESeg& S, double T)
{
    const double U = 1 - T;
    const double A = U * U * U, B = 3 * U * U * T, C = 3 * U * T * T, D = T * T * T;
    return {A * P0.X + B * S.C1.X + C * S.C2.X + D * S.P.X, A * P0.Y + B * S.C1.Y + C * S.C2.Y + D * S.P.Y};
}

double SegLength(TOOPointD From, const TOOLESeg& S)
{
    if (S.Kind == 0)
        return Dist(From, S.P);
    double L = 0;
    TOOPointD Prev = From;
    for (int i = 1; i <= CurveChords; ++i) {
        const TOOPointD Pt = CubicPoint(From, S, double(i) / CurveChords);
        L += Dist(Prev, Pt);
        Prev = Pt;
    }
    return L;
}

TOOPointD SegStart(const TOOLESub& Sub, size_t Index)
{
    return Index == 0 ? Sub.Start : Sub.Segs[Index - 1].P;
}

double SubLength(const TOOLESub& Sub)
{
    double L = 0;
    for (size_t i = 0; i < Sub.Segs.size(); ++i)
        L += SegLength(SegStart(Sub, i), Sub.Segs[i]);
    return L;
}

TOOLESub Reversed(const TOOLESub& Sub)
{
    TOOLESub R;
    R.Closed = Sub.Closed;
    R.Start = Sub.Segs.empty() ? Sub.Start : Sub.Segs.back().P;
    for (size_t i = Sub.Segs.size(); i-- > 0;) {
        TOOLESeg S = Sub.Segs[i];
        std::swap(S.C1, S.C2);
        S.P = SegStart(Sub, i);
        if (S.Kind == 0)
            S.C1 = S.C2 = S.P;
        R.Segs.push_back(S);
    }
    return R;
}

// The part of a segment from its start up to length D along it.
TOOLESeg KeepFirst(TOOPointD From, const TOOLESeg& S, double D, double Length)
{
    TOOLESeg R = S;
    if (S.Kind == 0) {
        R.P = Length > 0 ? Lerp(From, S.P, D / Length) : S.P;
        R.C1 = R.C2 = R.P;
        return R;
    }
    double T = 1, Run = 0;
    TOOPointD Prev = From;
    for (int i = 1; i <= CurveChords; ++i) {
        const TOOPointD Pt = CubicPoint(From, S, double(i) / CurveChords);
        const double C = Dist(Prev, Pt);
        if (Run + C >= D) {
            T = (i - 1 + (C > 0 ? (D - Run) / C : 0)) / CurveChords;
            break;
        }
        Run += C;
        Prev = Pt;
    }
    const TOOPointD P01 = Lerp(From, S.C1, T), P12 = Lerp(S.C1, S.C2, T), P23 = Lerp(S.C2, S.P, T);
    const TOOPointD P012 = Lerp(P01, P12, T), P123 = Lerp(P12, P23, T);
    R.C1 = P01;
    R.C2 = P012;
    R.P = Lerp(P012, P123, T);
    return R;
}

void TrimEnd(TOOLESub& Sub, double D)
{
    while (D > 1e-9 && !Sub.Segs.empty()) {
        const size_t i = Sub.Segs.size() - 1;
        const TOOPointD From = SegStart(Sub, i);
        const double L = SegLength(From, Sub.Segs[i]);
        if (L <= D) {
            Sub.Segs.pop_back();
            D -= L;
        } else {
            Sub.Segs[i] = KeepFirst(From, Sub.Segs[i], L - D, L);
            D = 0;
        }
    }
}

bool EndDirection(const TOOLESub& Sub, TOOPointD& Dir)
{
    for (size_t i = Sub.Segs.size(); i-- > 0;) {
        const TOOLESeg& S = Sub.Segs[i];
        for (const TOOPointD& From : {S.C2, S.C1, SegStart(Sub, i)}) {
            const double L = Dist(From, S.P);
            if (L > 1e-4) {
                Dir = {(S.P.X - From.X) / L, (S.P.Y - From.Y) / L};
                return true;
            }
        }
    }
    return false;
}

QString Num(double V)
{
    return FloatToStrDec(2, V);
}

QString Pt(TOOPointD P)
{
    return Num(P.X) + u' ' + Num(P.Y);
}

double SizeOf(int Packed, int Shift)
{
    return LineEndSizeFactor((Packed >> Shift) & 0xFF);
}

QString ArrowPathMarkup(const QString& Color, const QString& Data)
{
    return u"<path fill=\""_s + Color + u"\" stroke=\"none\" d=\""_s + Data + u"\"/>"_s;
}

}  // namespace

void ReadLineEnd(const THtXMLNode* Element, TOOLineEnd& End)
{
    End = {};
    if (!Element)
        return;
    static const char16_t* const Kinds[] = {u"triangle", u"stealth", u"diamond", u"oval", u"arrow"};
    const QString Type = Element->GetAttribute(u"type"_s);
    for (int i = 0; i < 5; ++i)
        if (Type.compare(QStringView(Kinds[i]), Qt::CaseInsensitive) == 0)
            End.Kind = quint8(i + 1);
    if (End.Kind == 0)
        return;
    auto Size = [&](QStringView Name) -> quint8 {
        const QString V = Element->GetAttribute(Name);
        return V == u"sm"_s ? 0 : V == u"lg"_s ? 2 : 1;
    };
    End.Width = Size(u"w"_s);
    End.Length = Size(u"len"_s);
}

void ReadPPTXLineEnds(const THtXMLNode* Ln, TOOLineEnd& Head, TOOLineEnd& Tail)
{
    Head = Tail = {};
    if (!Ln)
        return;
    ReadLineEnd(Ln->NodebyName(u"a:headEnd"_s), Head);
    ReadLineEnd(Ln->NodebyName(u"a:tailEnd"_s), Tail);
}

void ReadShapeLineEnds(TMSOShape& Shape, TOOLineEnd& Head, TOOLineEnd& Tail)
{
    const QString Prefix = Shape.Prefix();
    TOORelations* Rels = nullptr;
    THtXMLNode* HeadNode = Shape.FindProperty(Prefix + u"spPr/a:ln/a:headEnd"_s, Rels);
    THtXMLNode* TailNode = Shape.FindProperty(Prefix + u"spPr/a:ln/a:tailEnd"_s, Rels);
    if (!HeadNode || !TailNode) {
        const THtXMLNode* LnRef = Shape.OwnProperty(Prefix + u"style/a:lnRef"_s);
        TOODocument* Doc = LnRef ? Shape.Document() : nullptr;
        const THtXMLNode* List =
            Doc && Doc->ThemePart ? Doc->ThemePart->NodebyName(u"a:themeElements/a:fmtScheme/a:lnStyleLst"_s) : nullptr;
        const int Idx = LnRef ? HtStrToIntDef(LnRef->GetAttribute(u"idx"_s), 0) : 0;
        if (List && Idx >= 1 && Idx <= List->Count()) {
            const THtXMLNode* Entry = List->Nodes(Idx - 1);
            if (!HeadNode)
                HeadNode = Entry->NodebyName(u"a:headEnd"_s);
            if (!TailNode)
                TailNode = Entry->NodebyName(u"a:tailEnd"_s);
        }
    }
    ReadLineEnd(HeadNode, Head);
    ReadLineEnd(TailNode, Tail);
}

void SetShapeLineEnds(TMSOShape& Shape, TOOShape& Geometry, const QString& StrokeColor, float StrokeWidth)
{
    if (StrokeColor.isEmpty())
        return;
    ReadShapeLineEnds(Shape, Geometry.HeadEnd, Geometry.TailEnd);
    Geometry.ArrowStrokeWidth = StrokeWidth;
}

int LineEndSizeFactor(int Size)
{
    return Size == 0 ? 2 : Size == 2 ? 5 : 3;
}

double LineEndInset(double W, int PackedEnd)
{
    const int Kind = PackedEnd & 0xFF;
    if (Kind == 0)
        return 0;
    const double Wf = SizeOf(PackedEnd, 8), L = SizeOf(PackedEnd, 16);
    double E = 0;
    switch (Kind) {
    case 1: E = L; break;
    case 2: E = 0.6 * L; break;
    case 3:
    case 4: E = L / 2; break;
    case 5: E = L + 0.5; break;
    default: return 0;
    }
    return std::max((E - Wf / 16) * W, 0.0);
}

void LineEndPathSVG(TOOPointD Tip, TOOPointD Dir, QString& Data, double W, double K, int PackedEnd)
{
    Data.clear();
    const double L = SizeOf(PackedEnd, 16), Wf = SizeOf(PackedEnd, 8);
    auto P = [&](double U, double V) {
        return Pt({Tip.X + W * (U * Dir.X - V * Dir.Y), Tip.Y + W * (U * Dir.Y + V * Dir.X)});
    };
    switch (PackedEnd & 0xFF) {
    case 1: Data = u"M "_s + P(0, 0) + u" L "_s + P(-L, Wf / 2) + u" L "_s + P(-L, -Wf / 2) + u" Z"_s; break;
    case 2:
        Data = u"M "_s + P(0, 0) + u" L "_s + P(-L, Wf / 2) + u" L "_s + P(-0.6 * L, 0) + u" L "_s + P(-L, -Wf / 2)
               + u" Z"_s;
        break;
    case 3:
        Data = u"M "_s + P(L / 2, 0) + u" L "_s + P(0, Wf / 2) + u" L "_s + P(-L / 2, 0) + u" L "_s + P(0, -Wf / 2)
               + u" Z"_s;
        break;
    case 4: {
        const double A = L / 2, B = Wf / 2;
        auto C = [&](double U1, double V1, double U2, double V2, double U3, double V3) {
            return u" C "_s + P(U1, V1) + u',' + P(U2, V2) + u',' + P(U3, V3);
        };
        Data = u"M "_s + P(A, 0) + C(A, Kappa * B, Kappa * A, B, 0, B) + C(-Kappa * A, B, -A, Kappa * B, -A, 0)
               + C(-A, -Kappa * B, -Kappa * A, -B, 0, -B) + C(Kappa * A, -B, A, -Kappa * B, A, 0) + u" Z"_s;
        break;
    }
    case 5: {
        const double A = L + 0.5, B = Wf / 2 + 0.25, T = 0.75 * K;
        const double C = A - T * A / (Wf + 0.5), E = B - T, H = K / 2;
        const double F = E > H ? (E - H) / B : 0, G = A - F * C;
        const double Points[][2] = {{-C, B}, {-A, E}, {-G, H}, {-A, H}, {-A, -H}, {-G, -H}, {-A, -E}, {-C, -B}};
        Data = u"M "_s + P(0, 0);
        for (const auto& Q : Points)
            Data += u" L "_s + P(Q[0], Q[1]);
        Data += u" Z"_s;
        break;
    }
    default: break;
    }
}

void ArrowHeadPathSVG(TPointF Tip, const QString& Color, double& Inset, int PackedEnd, double DirX, double DirY,
                      double SizeBase, double LineWidth, QString& SVG)
{
    Inset = 0;
    SVG.clear();
    // a units to the side, c units back from the tip
    auto P = [&](double A, double C) { return Pt({Tip.X - C * DirX - A * DirY, Tip.Y - C * DirY + A * DirX}); };
    QString Data;
    switch (PackedEnd & 0xFF) {
    case 1: {
        const double Lh = SizeOf(PackedEnd, 16) * SizeBase, Wh = SizeOf(PackedEnd, 8) * SizeBase;
        Data = u"M "_s + P(0, 0) + u" L "_s + P(Wh / 2, Lh) + u" L "_s + P(-Wh / 2, Lh) + u" Z"_s;
        Inset = std::max(Lh - SizeBase / 2, 0.0);
        break;
    }
    case 2:
    case 3:
    case 4:
        LineEndPathSVG({Tip.X, Tip.Y}, {DirX, DirY}, Data, SizeBase, LineWidth, PackedEnd);
        Inset = LineEndInset(SizeBase, PackedEnd);
        break;
    case 5: {
        const double S = SizeOf(PackedEnd, 8) * SizeBase / 2 + SizeBase / 4;
        const double G = SizeOf(PackedEnd, 16) * SizeBase + SizeBase / 2;
        const double R = LineWidth / 2;
        const double T = std::sqrt((G * G + S * S) * R * R * (S * S - R * R) + (R * R * G) * (R * R * G));
        const double U = (T - R * R * G) / (S * S - R * R);
        const double N = std::hypot(G - U, S);
        const double Alpha = (G - U) / N, Beta = S / N;
        auto Arm = [&](int i, double Side) {
            const double Th = i * std::numbers::pi / 4;
            return u" L "_s
                   + P(Side * ((Alpha * std::cos(Th) + Beta * std::sin(Th)) * R + S),
                       (Alpha * std::sin(Th) - Beta * std::cos(Th)) * R + G);
        };
        Data = u"M "_s + P(0, 0);
        for (int i = 0; i <= 4; ++i)
            Data += Arm(i, 1);
        Data += u" L "_s + P(0, 2 * U);
        for (int i = 4; i >= 0; --i)
            Data += Arm(i, -1);
        Data += u" Z"_s;
        Inset = U;
        break;
    }
    default: break;
    }
    if (!Data.isEmpty())
        SVG = ArrowPathMarkup(Color, Data);
}

void ReplaceLastStrokeWidth(const QString& Markup, const QString& Old, const QString& Unit, QString& Result,
                            double Width)
{
    Result = Markup;
    const QString Needle = u"stroke-width=\""_s + Old + u'"';
    const qsizetype At = Width > 0 ? Markup.lastIndexOf(Needle) : -1;
    if (At >= 0)
        Result.replace(At, Needle.size(), u"stroke-width=\""_s + Num(Width) + Unit + u'"');
}

TOOLESub& TOOLEModel::OpenSub()
{
    if (!FOpen) {
        if (FSubs.size() == FSubs.capacity())
            FSubs.reserve(FSubs.size() + 4);
        FSubs.push_back({FCurrent, {}, false});
        FOpen = true;
    }
    return FSubs.back();
}

void TOOLEModel::AddSeg(const TOOLESeg& Seg)
{
    OpenSub().Segs.push_back(Seg);
    FCurrent = Seg.P;
}

void TOOLEModel::MoveTo(double X, double Y)
{
    FCurrent = {X, Y};
    FOpen = false;
}

void TOOLEModel::LineTo(double X, double Y)
{
    const TOOPointD P{X, Y};
    AddSeg({0, P, P, P});
}

void TOOLEModel::QuadTo(double CX, double CY, double X, double Y)
{
    const TOOPointD C{CX, CY}, P{X, Y};
    AddSeg({1, Lerp(FCurrent, C, 2.0 / 3), Lerp(P, C, 2.0 / 3), P});
}

void TOOLEModel::CubicTo(double C1X, double C1Y, double C2X, double C2Y, double X, double Y)
{
    AddSeg({1, {C1X, C1Y}, {C2X, C2Y}, {X, Y}});
}

void TOOLEModel::ArcTo(bool Large, bool Sweep, double X, double Y, double RX, double RY)
{
    const TOOPointD P0 = FCurrent;
    RX = std::fabs(RX);
    RY = std::fabs(RY);
    const bool Finite = std::isfinite(RX) && std::isfinite(RY) && std::isfinite(X) && std::isfinite(Y)
                        && std::isfinite(P0.X) && std::isfinite(P0.Y);
    if (!Finite || RX < 1e-9 || RY < 1e-9 || (std::fabs(X - P0.X) < 1e-9 && std::fabs(Y - P0.Y) < 1e-9)) {
        LineTo(X, Y);
        return;
    }
    const double X1 = (P0.X - X) / 2, Y1 = (P0.Y - Y) / 2;
    const double Lambda = X1 * X1 / (RX * RX) + Y1 * Y1 / (RY * RY);
    if (Lambda > 1) {
        RX *= std::sqrt(Lambda);
        RY *= std::sqrt(Lambda);
    }
    const double Num = RX * RX * RY * RY - RX * RX * Y1 * Y1 - RY * RY * X1 * X1;
    const double Den = RX * RX * Y1 * Y1 + RY * RY * X1 * X1;
    double Coef = Den > 0 ? std::sqrt(std::max(Num, 0.0) / Den) : 0;
    if (Large == Sweep)
        Coef = -Coef;
    const double CX1 = Coef * RX * Y1 / RY, CY1 = -Coef * RY * X1 / RX;
    const double CX = CX1 + (P0.X + X) / 2, CY = CY1 + (P0.Y + Y) / 2;
    const double Start = std::atan2((Y1 - CY1) / RY, (X1 - CX1) / RX);
    double SweepA = std::atan2((-Y1 - CY1) / RY, (-X1 - CX1) / RX) - Start;
    if (Sweep && SweepA < 0)
        SweepA += 2 * std::numbers::pi;
    else if (!Sweep && SweepA > 0)
        SweepA -= 2 * std::numbers::pi;
    const int N = std::max(1, int(std::ceil(std::fabs(SweepA) / (3 * std::numbers::pi / 180) - 1e-9)));
    for (int i = 1; i < N; ++i) {
        const double A = Start + SweepA * i / N;
        LineTo(CX + RX * std::cos(A), CY + RY * std::sin(A));
    }
    LineTo(X, Y);
}

void TOOLEModel::ClosePath()
{
    if (FOpen && !FSubs.empty()) {
        FSubs.back().Closed = true;
        FCurrent = FSubs.back().Start;
    }
    FOpen = false;
}

void TOOLEModel::PathData(QString& Text) const
{
    Text.clear();
    for (const TOOLESub& S : FSubs) {
        if (S.Segs.empty())
            continue;
        if (!Text.isEmpty())
            Text += u' ';
        Text += u"M "_s + Pt(S.Start);
        for (const TOOLESeg& G : S.Segs)
            Text += G.Kind == 0 ? u" L "_s + Pt(G.P) : u" C "_s + Pt(G.C1) + u',' + Pt(G.C2) + u',' + Pt(G.P);
        if (S.Closed)
            Text += u" Z"_s;
    }
}

bool TOOLEModel::SubArrowheads(TOOLESub& Sub, const QString& Color, QString& Markup, double StrokeWidth,
                               const TOOLineEnd& Tail, const TOOLineEnd& Head)
{
    TOOPointD TailDir, HeadDir;
    const bool HasTail = Tail.Kind != 0 && EndDirection(Sub, TailDir);
    const bool HasHead = Head.Kind != 0 && EndDirection(Reversed(Sub), HeadDir);
    if (!HasTail && !HasHead)
        return false;
    const TOOPointD TailTip = Sub.Segs.back().P, HeadTip = Sub.Start;
    double T = 0, H = 0;
    double Slack = 0.5;
    if (FDocxForm) {
        const double W1 = std::max(4.0 / 3, StrokeWidth), W2 = std::max(8.0 / 3, StrokeWidth);
        FMinStrokeWidth = W1;
        QString Svg;
        if (HasTail) {
            ArrowHeadPathSVG(TPointF{float(TailTip.X), float(TailTip.Y)}, Color, T, Tail.Packed(), TailDir.X, TailDir.Y,
                             W2, W1, Svg);
            Markup += Svg;
        }
        if (HasHead) {
            ArrowHeadPathSVG(TPointF{float(HeadTip.X), float(HeadTip.Y)}, Color, H, Head.Packed(), HeadDir.X, HeadDir.Y,
                             W2, W1, Svg);
            Markup += Svg;
        }
        Slack = 0.005;
    } else {
        const double W = std::max(2.645669291338582677, StrokeWidth);
        const double K = std::min(std::max(1.0, StrokeWidth) / W, 1.0);
        QString Data;
        if (HasTail) {
            LineEndPathSVG(TailTip, TailDir, Data, W, K, Tail.Packed());
            Markup += ArrowPathMarkup(Color, Data);
            T = LineEndInset(W, Tail.Packed());
        }
        if (HasHead) {
            LineEndPathSVG(HeadTip, HeadDir, Data, W, K, Head.Packed());
            Markup += ArrowPathMarkup(Color, Data);
            H = LineEndInset(W, Head.Packed());
        }
    }
    if (T + H > 0) {
        if (SubLength(Sub) > T + H + Slack) {
            TrimEnd(Sub, T);
            TOOLESub R = Reversed(Sub);
            TrimEnd(R, H);
            Sub = Reversed(R);
        } else if (FDocxForm)
            Sub.Segs.clear();
    }
    return true;
}

void TOOLEModel::ArrowheadsSVG(const QString& Color, QString& PathData, QString& Markup, double StrokeWidth,
                               const TOOLineEnd& Tail, const TOOLineEnd& Head)
{
    Markup.clear();
    bool Any = false;
    for (TOOLESub& S : FSubs)
        if (!S.Closed && !S.Segs.empty())
            Any = SubArrowheads(S, Color, Markup, StrokeWidth, Tail, Head) || Any;
    if (Any)
        this->PathData(PathData);
}
