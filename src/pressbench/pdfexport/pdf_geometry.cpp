/*
 * Turns metafile arcs into path steps and supplies small helpers for transforms, font tables, font
 * collections and printer resolution. An arc is reduced to a range of the ellipse's parameter,
 * split until the error estimate accepts the spans, and written to Steps as cubic curves between
 * an opening and a closing that depend on Kind. Font tables go from the device context through
 * ReadFontTable to FontTableWords, which turns big-endian bytes into native words. Nothing is kept
 * between calls apart from the constant table of face names.
 */
#include "pressbench/pdfexport/pdf_geometry.h"

#include "platform/core/errors.h"
#include "platform/gdi/gdi_fonts.h"
#include "platform/printing/printer_backend.h"
#include "platform/printing/printer_resolution.h"

#include <QHash>
#include <QtEndian>

#include <cmath>

namespace {

constexpr double TwoPi = 6.283185307;  // the value the segment limits are tuned to
// Slightly below TwoPi / 4, which is 1.57079632675. A quarter of a whole turn therefore counts as
// too wide, and the first span tested for a full ellipse is an eighth.
constexpr double HalfPi = 1.570796326;

// The cubic error estimate of L. Maisonobe's paper: rational terms
// (x (x c0 + c1) + c2) / (x + c3) of x = ry / rx.
constexpr double Coeffs3Low[2][4][4] = {{{3.85268, -21.229, -0.330434, 0.0127842},
                                         {-1.61486, 0.706564, 0.225945, 0.263682},
                                         {-0.910164, 0.388383, 0.00551445, 0.00671814},
                                         {-0.630184, 0.192402, 0.0098871, 0.0102527}},
                                        {{-0.162211, 9.94329, 0.13723, 0.0124084},
                                         {-0.253135, 0.00187735, 0.0230286, 0.01264},
                                         {-0.0695069, -0.0437594, 0.0120636, 0.0163087},
                                         {-0.0328856, -0.00926032, -0.00173573, 0.00527385}}};
constexpr double Coeffs3High[2][4][4] = {{{0.0899116, -19.2349, -4.11711, 0.183362},
                                          {0.138148, -1.45804, 1.32044, 1.38474},
                                          {0.230903, -0.450262, 0.219963, 0.414038},
                                          {0.0590565, -0.101062, 0.0430592, 0.0204699}},
                                         {{0.0164649, 9.89394, 0.0919496, 0.00760802},
                                          {0.0191603, -0.0322058, 0.0134667, -0.0825018},
                                          {0.0156192, -0.017535, 0.00326508, -0.228157},
                                          {-0.0236752, 0.0405821, -0.0173086, 0.176187}}};
constexpr double Safety3[4] = {0.001, 4.98, 0.207, 0.0067};

double Rational(double X, const double (&C)[4])
{
    return (X * (X * C[0] + C[1]) + C[2]) / (X + C[3]);
}

// Estimates how far one cubic strays from the arc between EtaA and EtaB, in the units of Rx. The
// middle angle enters through the cosines, the width of the span through K1 in the exponent, so
// halving a span changes both.
double SegmentError(double Rx, double Ry, double EtaA, double EtaB)
{
    const double X = Ry / Rx;
    // The split at 0.25 also keeps the divisor in Rational above zero. The smallest c3 of the High
    // table is -0.228157, so x + c3 is at least about 0.0218 there; the Low table, used for
    // smaller ratios, has positive c3 values.
    const auto& C = X < 0.25 ? Coeffs3Low : Coeffs3High;
    const double Mid = (EtaA + EtaB) / 2;
    const double Cos2 = std::cos(2 * Mid), Cos4 = std::cos(4 * Mid), Cos6 = std::cos(6 * Mid);
    const double K0 =
        Rational(X, C[0][0]) + Cos2 * Rational(X, C[0][1]) + Cos4 * Rational(X, C[0][2]) + Cos6 * Rational(X, C[0][3]);
    const double K1 =
        Rational(X, C[1][0]) + Cos2 * Rational(X, C[1][1]) + Cos4 * Rational(X, C[1][2]) + Cos6 * Rational(X, C[1][3]);
    return Rational(X, Safety3) * Rx * std::exp(K0 + K1 * (EtaB - EtaA));
}

// Fills pts[0] alone, which is enough for moves, lines and positions. Curves need three points and
// are built in EllipseArcSteps. Going through float rounds the coordinates to single precision.
teaDrawtype Step(tcaRes Res, QPointF P)
{
    teaDrawtype T;
    T.res = Res;
    T.pts[0] = QPointF(float(P.x()), float(P.y()));
    return T;
}

}  // namespace

// The curves run with rising parameter, so an arc that is not Clockwise is walked from its end
// point back to its start point. Both points serve as directions from the centre and need not lie
// on the ellipse. When the size is degenerate the result is false and Steps is empty.
bool EllipseArcSteps(int CenterX, int CenterY, int Width, int Height, int StartX, int StartY, int EndX, int EndY,
                     bool Clockwise, quint8 Kind, teaDrawArray& Steps)
{
    Steps.clear();
    const double Cx = CenterX, Cy = CenterY;
    // A Width of 101 gives a radius of 50. A size of 1 gives 0, which the next check must stop
    // because Eta and SegmentError divide by the radii.
    const double Rx = (Width - 1) / 2.0, Ry = (Height - 1) / 2.0;
    if (Rx <= 0 || Ry <= 0)
        return false;
    const QPointF From = Clockwise ? QPointF(StartX, StartY) : QPointF(EndX, EndY);
    const QPointF To = Clockwise ? QPointF(EndX, EndY) : QPointF(StartX, StartY);
    // Converts the direction of P into the ellipse's parameter, which differs from the plain angle
    // unless the radii are equal. With Rx = 2 and Ry = 1, a point at 45 degrees gives about 63.4
    // degrees, and Point() of that lies on the 45 degree ray.
    auto Eta = [&](QPointF P) {
        const double Lambda = std::atan2(P.y() - Cy, P.x() - Cx);
        return std::atan2(std::sin(Lambda) / Ry, std::cos(Lambda) / Rx);
    };
    const double Eta1 = Eta(From);
    double Eta2 = Eta(To);
    // Moves Eta2 into the turn that begins at Eta1. For Eta1 = 3 and Eta2 = -3 the floor is -1, so
    // Eta2 becomes about 3.283. Equal directions then mean a whole turn, not an empty arc.
    Eta2 -= TwoPi * std::floor((Eta2 - Eta1) / TwoPi);
    if (std::fabs(Eta2 - Eta1) < 1e-11)
        Eta2 += TwoPi;

    // Spans are halved until they are no wider than HalfPi and their estimates are within 0.5. N
    // doubles after the accepted pass too, so an arc accepted at 2 is drawn as 4 curves. Without
    // success the loop stops with N at 1024.
    int N = 1;
    bool Found = false;
    while (!Found && N < 1024) {
        const double DEta = (Eta2 - Eta1) / N;
        if (DEta <= HalfPi) {
            Found = true;
            for (int I = 0; Found && I < N; ++I)
                Found = SegmentError(Rx, Ry, Eta1 + I * DEta, Eta1 + (I + 1) * DEta) <= 0.5;
        }
        N <<= 1;
    }

    auto Point = [&](double E) { return QPointF(Cx + Rx * std::cos(E), Cy + Ry * std::sin(E)); };
    auto Derivative = [&](double E) { return QPointF(-Rx * std::sin(E), Ry * std::cos(E)); };
    const QPointF P = Point(Eta1), C(Cx, Cy);
    switch (Kind) {
    case 1:
        // The line goes to the caller's own point, while the curve starts at P on the ellipse,
        // hence the separate move.
        Steps.push_back(Step(caLine, Clockwise ? QPointF(StartX, StartY) : QPointF(EndX, EndY)));
        Steps.push_back(Step(caMoveto, P));
        break;
    case 3:
        Steps.push_back(Step(caMoveto, C));
        Steps.push_back(Step(caLine, P));
        break;
    default: Steps.push_back(Step(caMoveto, P));
    }
    const double DEta = (Eta2 - Eta1) / N;
    const double T = std::tan(DEta / 2);
    // Length of the control arms as a factor of the derivative. For a span of 45 degrees T is
    // about 0.4142 and Alpha about 0.2651.
    const double Alpha = std::sin(DEta) * (std::sqrt(4 + 3 * T * T) - 1) / 3;
    double E = Eta1;
    QPointF Start = P, DStart = Derivative(E);
    for (int I = 0; I < N; ++I) {
        E += DEta;
        const QPointF End = Point(E), DEnd = Derivative(E);
        teaDrawtype Curve;
        Curve.res = caCurve;
        // The arms follow the tangents at both ends. The next curve reuses this end point and
        // derivative, so neighbouring curves meet without a gap or a kink.
        const QPointF Pts[3] = {Start + Alpha * DStart, End - Alpha * DEnd, End};
        for (int K = 0; K < 3; ++K)
            Curve.pts[K] = QPointF(float(Pts[K].x()), float(Pts[K].y()));
        Steps.push_back(Curve);
        Start = End;
        DStart = DEnd;
    }
    // A pie returns to the centre and a chord to the first curve point; an arc-to records the
    // caller's other point without drawing to it.
    switch (Kind) {
    case 1: Steps.push_back(Step(caPosition, Clockwise ? QPointF(EndX, EndY) : QPointF(StartX, StartY))); break;
    case 3: Steps.push_back(Step(caLine, C)); break;
    case 4: Steps.push_back(Step(caLine, P)); break;
    default: break;
    }
    return Steps.size() > 1;
}

void ChainXForms(const TXForm& A, const TXForm& B, TXForm& R)
{
    // Points are row vectors, so A acts first. Scaling by 2 and then moving by 10 takes x = 3 to
    // 16; the other order would give 26. The product is complete before R is written, so R may be
    // A or B itself.
    const TXForm Result{A.eM11 * B.eM11 + A.eM12 * B.eM21,       A.eM11 * B.eM12 + A.eM12 * B.eM22,
                        A.eM21 * B.eM11 + A.eM22 * B.eM21,       A.eM21 * B.eM12 + A.eM22 * B.eM22,
                        A.eDx * B.eM11 + A.eDy * B.eM21 + B.eDx, A.eDx * B.eM12 + A.eDy * B.eM22 + B.eDy};
    R = Result;
}

// A null X counts as the identity. The shear terms eM12 and eM21 are dropped, and OffsetY comes
// before OffsetX in the parameter list, which is easy to swap in a call.
void XFormScaleOffset(const TXForm* X, float& ScaleX, float& ScaleY, float& OffsetY, float& OffsetX)
{
    const TXForm Identity;
    const TXForm& T = X ? *X : Identity;
    ScaleX = T.eM11;
    ScaleY = T.eM22;
    OffsetY = T.eDy;
    OffsetX = T.eDx;
}

void ResetXForm(TXForm& X)
{
    X = TXForm();
}

// Index is written on success alone. The keys are compared after lowering A to Z, so a new entry
// must have its ASCII letters in lower case.
bool CollectionFaceIndex(const QString& FontName, quint16& Index, int NumFonts)
{
    static const QHash<QString, quint16> Faces = {
        {QStringLiteral("batang"), 0},
        {QString::fromUtf8("바탕"), 0},
        {QStringLiteral("batangche"), 1},
        {QString::fromUtf8("바탕체"), 1},
        {QStringLiteral("gungsuh"), 2},
        {QString::fromUtf8("궁서"), 2},
        {QStringLiteral("gungsuhche"), 3},
        {QString::fromUtf8("궁서체"), 3},
        {QStringLiteral("cambria"), 0},
        {QStringLiteral("cambria math"), 1},
        {QStringLiteral("gulim"), 0},
        {QString::fromUtf8("굴림"), 0},
        {QStringLiteral("gulimche"), 1},
        {QString::fromUtf8("굴림체"), 1},
        {QStringLiteral("dotum"), 2},
        {QString::fromUtf8("돋움"), 2},
        {QStringLiteral("dotumche"), 3},
        {QString::fromUtf8("돋움체"), 3},
        {QStringLiteral("mingliu"), 0},
        {QString::fromUtf8("細明體"), 0},
        {QStringLiteral("pmingliu"), 1},
        {QString::fromUtf8("新細明體"), 1},
        {QStringLiteral("mingliu_hkscs"), 2},
        {QString::fromUtf8("細明體_hkscs"), 2},
        {QStringLiteral("mingliu-extb"), 0},
        {QString::fromUtf8("細明體-extb"), 0},
        {QStringLiteral("pmingliu-extb"), 1},
        {QString::fromUtf8("新細明體-extb"), 1},
        {QStringLiteral("mingliu_hkscs-extb"), 2},
        {QString::fromUtf8("細明體-extb_hkscs"), 2},
        {QStringLiteral("ms gothic"), 0},
        {QString::fromUtf8("ｍｓ ゴシック"), 0},
        {QStringLiteral("ms pgothic"), 1},
        {QString::fromUtf8("ｍｓ Ｐゴシック"), 1},
        {QStringLiteral("ms ui gothic"), 2},
        {QStringLiteral("ms mincho"), 0},
        {QString::fromUtf8("ｍｓ 明朝"), 0},
        {QStringLiteral("ms pmincho"), 1},
        {QString::fromUtf8("ｍｓ Ｐ明朝"), 1},
        {QStringLiteral("simsun"), 0},
        {QString::fromUtf8("宋体"), 0},
        {QStringLiteral("nsimsun"), 1},
        {QString::fromUtf8("新宋体"), 1},
    };
    QString Lower = FontName;
    for (QChar& C : Lower)
        if (C >= u'A' && C <= u'Z')
            C = QChar(C.unicode() + 32);
    const auto It = Faces.constFind(Lower);
    // A known name is still refused when the collection is too small for it: index 3 needs
    // NumFonts of at least 4.
    if (It == Faces.constEnd() || int(*It) >= NumFonts)
        return false;
    Index = *It;
    return true;
}

QPoint DefaultPrinterDpi()
{
    try {
        IPrinterBackend& Backend = PrinterBackend();
        // Text after the first comma is cut off, and what remains is the name used for both
        // queries below.
        const QString Name = Backend.DefaultPrinterName().trimmed().section(u',', 0, 0);
        if (Name.isEmpty())
            return QPoint(300, 300);
        QPoint Resolution;
        if (CupsPrinterResolution(Name, Resolution))
            return Resolution;
        const int Dpi = Backend.Capabilities(Name).Resolution;
        return Dpi > 0 ? QPoint(Dpi, Dpi) : QPoint(300, 300);
    } catch (const Exception&) {
        return QPoint(300, 300);
    }
}

// The first call asks for the size, the second fetches the bytes. The returned pointer aims into
// Data, so it lasts until Data is changed or destroyed. On failure Data keeps its old content.
const quint16* ReadFontTable(HDC DC, quint32 TableTag, std::vector<quint16>& Data)
{
    const quint32 Size = GetFontData(DC, TableTag, 0, nullptr, 0);
    if (Size == GDI_ERROR)
        return nullptr;
    QByteArray Bytes(qsizetype(Size), '\0');
    if (GetFontData(DC, TableTag, 0, Bytes.data(), Size) != Size)
        return nullptr;
    Data = FontTableWords(Bytes);
    return Data.data();
}

std::vector<quint16> FontTableWords(const QByteArray& Table)
{
    // An odd last byte is kept in the high half of a last word.
    std::vector<quint16> Words(size_t((Table.size() + 1) / 2) + 1, 0);
    for (size_t i = 0; 2 * i + 1 < size_t(Table.size()); ++i)
        Words[i] = qFromBigEndian<quint16>(Table.constData() + 2 * i);
    // Three bytes 12 34 56 give the words 0x1234, 0x5600 and 0. The loop handles whole pairs, and
    // the index counts back past the closing zero word.
    if (Table.size() % 2)
        Words[Words.size() - 2] = quint16(quint8(Table.back()) << 8);
    return Words;
}
