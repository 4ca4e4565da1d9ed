/*
 * Turns raw bytes into a TMetafile. The leading key or signature picks the EMF or WMF reader,
 * which walks the data and copies each record into the list. A record that fails its size check or
 * libuemf's checker ends the walk, but the records before it are kept, so truncated data can still
 * load as a shorter picture. Oversized data or a header that does not parse raises EMetafileError.
 * Bounds, frame and pixel size are worked out once from the header.
 */
#include "platform/metafile/mf_file.h"

#include <uemf.h>
#include <uemf_safe.h>
#include <uwmf.h>

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr quint32 PlaceableKey = 0x9AC6CDD7u;
constexpr int ScreenLogPixels = 96;
constexpr int HundredthMMPerInch = 2540;

// MulDiv: A × B / C rounded half away from zero; 0 for C = 0.
qint32 MulDiv(qint64 A, qint64 B, qint64 C)
{
    if (C == 0)
        return 0;
    // A frame 21000 wide (210 mm) at 96 dpi gives 21000 × 96 / 2540 = 793.7, so 794 pixels.
    return qint32(std::llround(double(A) * double(B) / double(C)));
}

// Does no bounds check: callers make sure that four bytes remain at At. The address need not be
// aligned.
quint32 Read32(const QByteArray& Data, qsizetype At)
{
    return qFromLittleEndian<quint32>(Data.constData() + At);
}

// Record types libuemf's checker knows. For the others it only prints a
// warning on stderr; no player draws them, so they are kept unchecked.
bool UemfChecks(quint32 Type)
{
    static constexpr quint32 Unchecked[] = {U_EMR_UNDEF69,
                                            U_EMR_POLYTEXTOUTA,
                                            U_EMR_POLYTEXTOUTW,
                                            U_EMR_GLSRECORD,
                                            U_EMR_GLSBOUNDEDRECORD,
                                            U_EMR_DRAWESCAPE,
                                            U_EMR_EXTESCAPE,
                                            U_EMR_UNDEF107,
                                            U_EMR_FORCEUFIMAPPING,
                                            U_EMR_NAMEDESCAPE,
                                            U_EMR_COLORCORRECTPALETTE,
                                            U_EMR_SETICMPROFILEA,
                                            U_EMR_SETICMPROFILEW,
                                            U_EMR_UNDEF117,
                                            U_EMR_SETLINKEDUFIS,
                                            U_EMR_SETTEXTJUSTIFICATION,
                                            U_EMR_COLORMATCHTOTARGETW};
    // Types outside the libuemf range count as unchecked too, so an unknown record number does not
    // end the walk.
    return Type >= U_EMR_MIN && Type <= U_EMR_MAX
           && std::find(std::begin(Unchecked), std::end(Unchecked), Type) == std::end(Unchecked);
}

}  // namespace

TMetafile TMetafile::FromBytes(const QByteArray& Data)
{
    if (Data.size() > MaxBytes)
        throw EMetafileError("The metafile is too large");
    if (Data.size() >= 4 && Read32(Data, 0) == PlaceableKey)
        return ReadWmf(Data);
    // The size test comes first because the signature lies inside the minimum header. Data that is
    // no EMF goes to ReadWmf, whose header check raises the error if it is no WMF either.
    if (Data.size() >= qsizetype(U_SIZE_EMRHEADER_MIN) && Read32(Data, 0) == U_EMR_HEADER
        && Read32(Data, offsetof(U_EMRHEADER, dSignature)) == U_ENHMETA_SIGNATURE)
        return ReadEmf(Data);
    return ReadWmf(Data);
}

TMetafile TMetafile::ReadEmf(const QByteArray& Data)
{
    TMetafile M;
    M.FKind = TMetafileKind::Emf;
    qsizetype At = 0;
    while (At + qsizetype(sizeof(U_EMR)) <= Data.size()) {
        const quint32 Type = Read32(Data, At), Size = Read32(Data, At + 4);
        // Size covers the whole record with its type and size fields. A size of 0 would never
        // advance At. The comparison with the remaining bytes is done in 64 bits.
        if (Size < sizeof(U_EMR) || Size % 4 || Size > quint64(Data.size() - At))
            break;
        TMetafileRecord R{Type, Data.mid(At, Size)};
        // The copy is aligned and exactly the record, as the checker expects.
        if (UemfChecks(Type) && !U_emf_record_safe(R.Bytes.constData()))
            break;
        // The first record must be a header long enough for the memcpy below.
        if (M.FRecords.empty() && (Type != U_EMR_HEADER || Size < U_SIZE_EMRHEADER_MIN))
            break;
        M.FRecords.push_back(std::move(R));
        At += Size;
        // The end-of-file record itself is kept in the list.
        if (Type == U_EMR_EOF || qsizetype(M.FRecords.size()) >= MaxRecords)
            break;
    }
    if (M.FRecords.empty())
        throw EMetafileError("Invalid metafile header");
    U_EMRHEADER H{};
    std::memcpy(&H, M.FRecords.front().Bytes.constData(), U_SIZE_EMRHEADER_MIN);
    // This QRect constructor takes inclusive corners: right() and bottom() return the stored
    // edges, but width() is one more than their difference. The size below therefore subtracts the
    // edges itself, in 64 bits because the difference of two 32-bit values can overflow. A
    // reversed frame gives size 0.
    M.FBounds = QRect(QPoint(H.rclBounds.left, H.rclBounds.top), QPoint(H.rclBounds.right, H.rclBounds.bottom));
    M.FFrame = QRect(QPoint(H.rclFrame.left, H.rclFrame.top), QPoint(H.rclFrame.right, H.rclFrame.bottom));
    const qint64 W = qint64(H.rclFrame.right) - H.rclFrame.left, Ht = qint64(H.rclFrame.bottom) - H.rclFrame.top;
    M.FSize = QSize(std::max(0, MulDiv(W, ScreenLogPixels, HundredthMMPerInch)),
                    std::max(0, MulDiv(Ht, ScreenLogPixels, HundredthMMPerInch)));
    return M;
}

TMetafile TMetafile::ReadWmf(const QByteArray& Data)
{
    TMetafile M;
    M.FKind = TMetafileKind::Wmf;
    const char* Begin = Data.constData();
    const char* Limit = Begin + Data.size();
    U_WMRPLACEABLE Placeable{};
    U_WMRHEADER Header{};
    const int HeaderSize = Data.size() >= 18 ? wmfheader_get(Begin, Limit, &Placeable, &Header) : 0;
    if (HeaderSize <= 0 || HeaderSize > Data.size() || Header.iType != 1)
        throw EMetafileError("Invalid metafile header");
    M.FInch = 1440;
    // Without a placeable header the bounds, frame and size stay empty.
    if (Placeable.Key == PlaceableKey) {
        if (Placeable.Inch == 0)
            throw EMetafileError("Invalid metafile header");
        M.FInch = Placeable.Inch;
        const U_RECT16& B = Placeable.Dst;
        M.FBounds = QRect(B.left, B.top, B.right - B.left, B.bottom - B.top).normalized();
        // A box 1440 units wide at 1440 units per inch gives 2540 hundredths of a millimetre, then
        // 96 pixels. The box may be mirrored, hence the absolute values below.
        const qint32 MMW = MulDiv(qint64(B.right) - B.left, HundredthMMPerInch, M.FInch);
        const qint32 MMH = MulDiv(qint64(B.bottom) - B.top, HundredthMMPerInch, M.FInch);
        M.FFrame = QRect(0, 0, std::abs(MMW), std::abs(MMH));
        M.FSize = QSize(MulDiv(std::abs(MMW), ScreenLogPixels, HundredthMMPerInch),
                        MulDiv(std::abs(MMH), ScreenLogPixels, HundredthMMPerInch));
    }
    const char* P = Begin + HeaderSize;
    while (P + sizeof(U_METARECORD) <= Limit) {
        const size_t Size = U_WMRRECSAFE_get(P, Limit);
        if (Size < sizeof(U_METARECORD) || Size > size_t(Limit - P))
            break;
        // The function number follows the 32-bit size. All 16 bits are stored as the type, though
        // the test for the end looks at the low byte only.
        const quint16 Function = qFromLittleEndian<quint16>(P + 4);
        M.FRecords.push_back({Function, QByteArray(P, qsizetype(Size))});
        P += Size;
        if ((Function & 0xFF) == U_WMR_EOF || qsizetype(M.FRecords.size()) >= MaxRecords)
            break;
    }
    // Unlike an EMF, a WMF with a good header and no records is accepted; playing it draws
    // nothing.
    return M;
}
