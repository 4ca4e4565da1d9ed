/*
 * Decodes the bytes of an enhanced metafile into font, object and text operations. One walker
 * checks each record's framing and passes the records of interest to a callback; both public
 * readers sit on top of it. The capture reader follows the font selections itself, so that each
 * text-out record is paired with the font current at that moment, and it passes over unknown
 * record types. The replay reader keeps the operations as a plain list and refuses unknown types.
 * A malformed record ends either walk with False.
 */
#include "platform/gdi/gdi_text.h"
#include "pressbench/canvas/gdi/fallback_map_gdi.h"
#include "pressbench/canvas/gdi/metafile_replay_gdi.h"

#include <QtEndian>

namespace {

// Record types and sizes of the metafile format that DrawText writes.
enum : quint32
{
    EMR_HEADER = 1,
    EMR_EOF = 14,
    EMR_SETBKMODE = 18,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_MOVETOEX = 27,
    EMR_GDICOMMENT = 70,
    EMR_SELECTOBJECT = 37,
    EMR_DELETEOBJECT = 40,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    ETO_PDY = 0x2000
};
constexpr qint64 MinBits = 8;
// Four MiB, 4,194,304 bytes; a longer metafile is refused before any record is read.
constexpr qint64 MaxBits = qint64(4) << 20;
// The font description starts at byte 12 and its name 28 bytes later, so 32 two-byte units end at
// 12 + 28 + 64 = 104.
constexpr qint64 MinFontRecord = 104;
// The text part starts at byte 36 and its last field, the offset of the advances, fills bytes 72
// to 75.
constexpr qint64 MinTextRecord = 76;
constexpr qint64 MinObjectRecord = 12;
// Font indices run from 0 to 255. WalkRecords refuses a creation beyond that, which lets
// ReadCapturedText index its tables without a check of its own.
constexpr quint32 MaxFontIndex = 256;
// Stock objects 10 to 17 are the stock fonts.
constexpr quint32 FirstStockFont = 0x8000000A;
constexpr quint32 LastStockFont = 0x80000011;

quint32 U32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

qint32 I32(const char* p)
{
    return qFromLittleEndian<qint32>(p);
}

LOGFONTW LogFontAt(const char* p)
{
    LOGFONTW L;
    L.lfHeight = I32(p);
    L.lfWidth = I32(p + 4);
    L.lfEscapement = I32(p + 8);
    L.lfOrientation = I32(p + 12);
    L.lfWeight = I32(p + 16);
    L.lfItalic = quint8(p[20]);
    L.lfUnderline = quint8(p[21]);
    L.lfStrikeOut = quint8(p[22]);
    L.lfCharSet = quint8(p[23]);
    L.lfOutPrecision = quint8(p[24]);
    L.lfClipPrecision = quint8(p[25]);
    L.lfQuality = quint8(p[26]);
    L.lfPitchAndFamily = quint8(p[27]);
    // A name that fills all LF_FACESIZE units has no terminator, so the loop is bounded by the
    // count as well as by the zero.
    for (int i = 0; i < LF_FACESIZE; ++i) {
        const char16_t c = qFromLittleEndian<quint16>(p + 28 + 2 * i);
        if (c == 0)
            break;
        L.lfFaceName.append(QChar(c));
    }
    return L;
}

// A text-out record; False when it breaks the rules. Records without
// characters leave Op.Chars empty.
bool ReadTextOut(const char* R, qint64 Size, THtGdiEmfOp& Op)
{
    const char* T = R + 36;  // the text part of the record
    // Held in 64 bits so that the products and sums below cannot wrap, whatever 32-bit count the
    // record claims.
    const qint64 Chars = U32(T + 8);
    Op.Kind = THtGdiEmfOp::Text;
    Op.X = I32(T);
    Op.Y = I32(T + 4);
    Op.Options = U32(T + 16);
    if (Chars == 0)
        return true;
    const qint64 OffString = U32(T + 12);
    const qint64 OffDx = U32(T + 36);
    // With ETO_PDY each character has an x and a y advance, and the stride of 8 bytes picks the x.
    // Three characters with OffDx 84 need a record of 96 bytes without the flag and 108 with it.
    const qint64 PerChar = (Op.Options & ETO_PDY) ? 2 : 1;
    if (OffString < MinTextRecord || OffString + 2 * Chars > Size || OffDx < MinTextRecord
        || OffDx + 4 * PerChar * Chars > Size)
        return false;
    for (qint64 i = 0; i < Chars; ++i) {
        Op.Chars.append(QChar(qFromLittleEndian<quint16>(R + OffString + 2 * i)));
        Op.Dx.push_back(I32(R + OffDx + 4 * PerChar * i));
    }
    return true;
}

// Walks the records; Strict refuses record types other than those DrawText
// writes. Each record of interest is handed to Take.
template <class F>
bool WalkRecords(const QByteArray& Bits, bool Strict, F&& Take)
{
    const qint64 Length = Bits.size();
    if (Length < MinBits || Length > MaxBits)
        return false;
    // The end-of-file record does not stop the walk; the records must fill the buffer exactly. A
    // size of at least 8 guarantees that each step advances.
    for (qint64 At = 0; At < Length;) {
        if (Length - At < 8)
            return false;
        const char* R = Bits.constData() + At;
        const quint32 Type = U32(R);
        const qint64 Size = U32(R + 4);
        if (Size < 8 || Size % 4 != 0 || Size > Length - At)
            return false;
        THtGdiEmfOp Op;
        bool Keep = true;
        switch (Type) {
        case EMR_EXTCREATEFONTINDIRECTW:
            if (Size < MinFontRecord || U32(R + 8) >= MaxFontIndex)
                return false;
            Op.Kind = THtGdiEmfOp::CreateFont;
            Op.Index = U32(R + 8);
            Op.Font = LogFontAt(R + 12);
            break;
        case EMR_SELECTOBJECT:
        case EMR_DELETEOBJECT:
            if (Size < MinObjectRecord)
                return false;
            Op.Kind = Type == EMR_SELECTOBJECT ? THtGdiEmfOp::Select : THtGdiEmfOp::Delete;
            Op.Index = U32(R + 8);
            break;
        case EMR_EXTTEXTOUTW:
            if (Size < MinTextRecord || !ReadTextOut(R, Size, Op))
                return false;
            break;
        case EMR_HEADER:
        case EMR_EOF:
        case EMR_SETBKMODE:
        case EMR_SETTEXTALIGN:
        case EMR_SETTEXTCOLOR:
        case EMR_MOVETOEX:
        case EMR_GDICOMMENT: Keep = false; break;
        default:
            if (Strict)
                return false;
            Keep = false;
        }
        // A False from Take aborts the whole walk, which is how ReadCapturedText refuses a text it
        // cannot use.
        if (Keep && !Take(Op))
            return false;
        At += Size;
    }
    return true;
}

}  // namespace

bool ReadCapturedText(const QByteArray& Bits, std::vector<LOGFONTW>& Fonts, std::vector<THtGdiFbOut>& Outs)
{
    Fonts.assign(MaxFontIndex, LOGFONTW());
    Outs.clear();
    std::vector<bool> Known(MaxFontIndex, false);
    // Index of the selected font, or -1 while no font created in this metafile is selected.
    qint32 Current = -1;
    return WalkRecords(Bits, false, [&](THtGdiEmfOp& Op) {
        const bool Font = Op.Index < MaxFontIndex && Known[Op.Index];
        switch (Op.Kind) {
        case THtGdiEmfOp::CreateFont:
            Fonts[Op.Index] = Op.Font;
            Known[Op.Index] = true;
            break;
        case THtGdiEmfOp::Select:
            // Selecting a stock font clears the current one, as no description of it was recorded.
            // Any other unknown object, such as a pen, leaves the font as it was.
            if (Font)
                Current = qint32(Op.Index);
            else if (Op.Index >= FirstStockFont && Op.Index <= LastStockFont)
                Current = -1;
            break;
        case THtGdiEmfOp::Delete:
            if (Font) {
                Known[Op.Index] = false;
                if (Current == qint32(Op.Index))
                    Current = -1;
            }
            break;
        case THtGdiEmfOp::Text:
            if (Op.Chars.isEmpty())
                break;
            if ((Op.Options & ETO_GLYPH_INDEX) || Current < 0)
                return false;
            // Start stays 0 here; BuildGdiFallbackMap fills it in after sorting the records by X.
            Outs.push_back(THtGdiFbOut{Op.X, 0, qint32(Op.Chars.size()), Current, Op.Chars, std::move(Op.Dx)});
            break;
        }
        return true;
    });
}

bool ReadReplayRecords(const QByteArray& Bits, std::vector<THtGdiEmfOp>& Ops)
{
    Ops.clear();
    bool AnyText = false;
    const bool Ok = WalkRecords(Bits, true, [&](THtGdiEmfOp& Op) {
        // Tested before the move below empties Op. A metafile without any characters counts as a
        // failure even when all its records are well formed.
        AnyText = AnyText || (Op.Kind == THtGdiEmfOp::Text && !Op.Chars.isEmpty());
        Ops.push_back(std::move(Op));
        return true;
    });
    return Ok && AnyText;
}
