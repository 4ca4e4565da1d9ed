/*
 * Computes an sRGB ICC profile in memory and keeps it for the life of the program. The matrix
 * helpers turn chromaticities into D50 colorants, and BuildProfile writes the tag data first,
 * because the header and tag table need its offsets and total size. Header, table and data are
 * then joined in that order.
 */
#include "pressbench/pdfexport/srgb_profile.h"

#include <QtEndian>

#include <array>
#include <cmath>

namespace {

using TMatrix = std::array<std::array<double, 3>, 3>;
using TVector = std::array<double, 3>;

TMatrix Multiply(const TMatrix& A, const TMatrix& B)
{
    TMatrix R{};
    for (int I = 0; I < 3; ++I)
        for (int J = 0; J < 3; ++J)
            for (int K = 0; K < 3; ++K)
                R[I][J] += A[I][K] * B[K][J];
    return R;
}

TVector Apply(const TMatrix& M, const TVector& V)
{
    TVector R{};
    for (int I = 0; I < 3; ++I)
        R[I] = M[I][0] * V[0] + M[I][1] * V[1] + M[I][2] * V[2];
    return R;
}

TMatrix Inverse(const TMatrix& M)
{
    const double Det = M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1])
                       - M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0])
                       + M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
    TMatrix R{};
    for (int I = 0; I < 3; ++I)
        for (int J = 0; J < 3; ++J) {
            const int I1 = (J + 1) % 3, I2 = (J + 2) % 3, J1 = (I + 1) % 3, J2 = (I + 2) % 3;
            R[I][J] = (M[I1][J1] * M[I2][J2] - M[I1][J2] * M[I2][J1]) / Det;
        }
    return R;
}

// Converts a chromaticity to XYZ at luminance Y = 1.
TVector XyToXYZ(double x, double y)
{
    return {x / y, 1.0, (1 - x - y) / y};
}

// The sRGB colorants (columns R, G, B) adapted from D65 to the D50 profile
// connection space with the Bradford transform.
TMatrix ColorantsD50(const TVector& D50)
{
    const TVector Primaries[3] = {XyToXYZ(0.64, 0.33), XyToXYZ(0.30, 0.60), XyToXYZ(0.15, 0.06)};
    const TVector D65 = XyToXYZ(0.3127, 0.3290);
    TMatrix P{};
    for (int I = 0; I < 3; ++I)
        for (int J = 0; J < 3; ++J)
            P[I][J] = Primaries[J][I];
    // S holds the weights at which the three primaries add up to the D65 white; scaling the
    // columns by them makes R = G = B = 1 give exactly that white.
    const TVector S = Apply(Inverse(P), D65);
    for (int I = 0; I < 3; ++I)
        for (int J = 0; J < 3; ++J)
            P[I][J] *= S[J];
    const TMatrix Bradford{{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
    const TVector Src = Apply(Bradford, D65), Dst = Apply(Bradford, D50);
    // Adaptation scales each Bradford cone response by the ratio of target to source white, then
    // converts back to XYZ. The product applies right to left, starting with P.
    TMatrix Scale{};
    for (int I = 0; I < 3; ++I)
        Scale[I][I] = Dst[I] / Src[I];
    return Multiply(Multiply(Multiply(Inverse(Bradford), Scale), Bradford), P);
}

class TProfileWriter
{
public:
    QByteArray Data;
    void U8(quint8 V) { Data.append(char(V)); }
    void U16(quint16 V)
    {
        U8(quint8(V >> 8));
        U8(quint8(V));
    }
    void U32(quint32 V)
    {
        U16(quint16(V >> 16));
        U16(quint16(V));
    }
    void Tag(const char* Sig) { Data.append(Sig, 4); }
    // Signed 16.16 fixed point: 1.0 becomes 65536 and 0.9642 becomes 63190.
    void Fixed(double V) { U32(quint32(qint32(std::lround(V * 65536)))); }
    void Zeros(int N) { Data.append(N, '\0'); }
    void Align() { Zeros(int((4 - Data.size() % 4) % 4)); }
    void XYZ(const TVector& V)
    {
        Tag("XYZ ");
        Zeros(4);
        for (double C : V)
            Fixed(C);
    }
};

QByteArray BuildProfile()
{
    const TVector D50{0.9642, 1.0, 0.8249};
    const TMatrix M = ColorantsD50(D50);
    // The data takes 96 + 64 + 20 + 60 bytes before the curve, and the curve takes 12 + 2 * 34 =
    // 80. With the 240 bytes in front that makes 560, so changing any tag's length changes this
    // count too.
    constexpr int CurvePoints = 34;  // fills the profile to its 560 bytes

    // 240 is the 128-byte header, the 4-byte tag count and 9 table entries of 12 bytes. Adding a
    // tag moves this offset.
    TProfileWriter Body;  // tag data, from offset 240
    struct TTagEntry
    {
        const char* Sig;
        int Offset, Size;
    };
    std::array<TTagEntry, 9> Tags{};
    auto Begin = [&](int Index, const char* Sig) { Tags[size_t(Index)] = {Sig, 240 + int(Body.Data.size()), 0}; };
    auto End = [&](int Index) {
        // The size is taken before padding: "desc" records 95 bytes, yet the next tag starts 96
        // bytes later because tags begin on 4-byte boundaries.
        Tags[size_t(Index)].Size = 240 + int(Body.Data.size()) - Tags[size_t(Index)].Offset;
        Body.Align();
    };

    Begin(0, "desc");
    Body.Tag("desc");
    Body.Zeros(4);
    // The count includes the terminating zero, which the 5-byte append below copies from the
    // literal.
    Body.U32(5);
    Body.Data.append("sRGB", 5);
    Body.Zeros(4 + 4 + 2 + 1 + 67);
    End(0);
    Begin(1, "cprt");
    Body.Tag("text");
    Body.Zeros(4);
    QByteArray Copyright("No copyright, use freely");
    Copyright.append(56 - Copyright.size(), '\0');
    Body.Data.append(Copyright);
    End(1);
    Begin(2, "wtpt");
    Body.XYZ(D50);
    End(2);
    const char* const Colorants[3] = {"rXYZ", "gXYZ", "bXYZ"};
    for (int C = 0; C < 3; ++C) {
        Begin(3 + C, Colorants[C]);
        Body.XYZ({M[0][C], M[1][C], M[2][C]});
        End(3 + C);
    }
    // One sampled sRGB tone curve shared by the three channels.
    Begin(6, "rTRC");
    Body.Tag("curv");
    Body.Zeros(4);
    Body.U32(CurvePoints);
    for (int I = 0; I < CurvePoints; ++I) {
        const double X = double(I) / (CurvePoints - 1);
        // Of the 34 samples only the first two fall on the linear part; sample 1 is 1/33 = 0.0303,
        // stored as 154.
        const double Y = X <= 0.04045 ? X / 12.92 : std::pow((X + 0.055) / 1.055, 2.4);
        Body.U16(quint16(std::lround(Y * 65535)));
    }
    End(6);
    // Green and blue point at the red curve's bytes, so no further data is written for them.
    Tags[7] = {"gTRC", Tags[6].Offset, Tags[6].Size};
    Tags[8] = {"bTRC", Tags[6].Offset, Tags[6].Size};

    TProfileWriter P;
    P.U32(quint32(240 + Body.Data.size()));
    P.Zeros(4);
    P.U32(0x02100000);
    P.Tag("mntr");
    P.Tag("RGB ");
    P.Tag("XYZ ");
    // A constant creation date keeps the profile's bytes identical from run to run.
    for (int V : {2000, 1, 1, 0, 0, 0})
        P.U16(quint16(V));
    P.Tag("acsp");
    P.Zeros(4 + 4 + 4 + 4 + 8 + 4);  // platform, flags, maker, model, attributes, intent
    for (double C : D50)
        P.Fixed(C);
    P.Zeros(4 + 16 + 28);  // creator, profile id, reserved
    P.U32(quint32(Tags.size()));
    for (const TTagEntry& T : Tags) {
        P.Tag(T.Sig);
        P.U32(quint32(T.Offset));
        P.U32(quint32(T.Size));
    }
    P.Data.append(Body.Data);
    return P.Data;
}

}  // namespace

const QByteArray& SRgbIccProfile()
{
    static const QByteArray Profile = BuildProfile();
    return Profile;
}
