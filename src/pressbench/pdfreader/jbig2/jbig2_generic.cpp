/*
 * Decodes bitmaps pixel by pixel, either from scratch or as a correction of a reference bitmap.
 * Each pixel is one decision whose context index is built from pixels already known, so rows go
 * from top to bottom and pixels from left to right, and every result is stored before the next
 * context is formed. Generic decoding has a fast path that slides bit windows along the row and a
 * slow one that collects each context pixel by pixel; both must give the same index for the same
 * neighbours. The adaptive contexts live in the decoder and carry over from one bitmap to the next
 * as long as the same decoder is used.
 */
#include "pressbench/pdfreader/jbig2/jbig2_generic.h"

#include "pressbench/pdfreader/jbig2/jbig2_decoder.h"
#include "pressbench/pdfreader/jbig2/jbig2_image.h"

namespace {

// The template's context at (X, Y), bit 0 the pixel to the left.
quint32 GenericContext(const TJBIG2Image& I, qint32 X, qint32 Y, int Template, const TJBIG2ATPixel* AT)
{
    const auto P = [&](int DX, int DY) { return quint32(I.Pixel(X + DX, Y + DY)); };
    switch (Template) {
    case 0:
        return P(-1, 0) | P(-2, 0) << 1 | P(-3, 0) << 2 | P(-4, 0) << 3 | P(AT[0].X, AT[0].Y) << 4 | P(2, -1) << 5
               | P(1, -1) << 6 | P(0, -1) << 7 | P(-1, -1) << 8 | P(-2, -1) << 9 | P(AT[1].X, AT[1].Y) << 10
               | P(AT[2].X, AT[2].Y) << 11 | P(1, -2) << 12 | P(0, -2) << 13 | P(-1, -2) << 14
               | P(AT[3].X, AT[3].Y) << 15;
    case 1:
        return P(-1, 0) | P(-2, 0) << 1 | P(-3, 0) << 2 | P(AT[0].X, AT[0].Y) << 3 | P(2, -1) << 4 | P(1, -1) << 5
               | P(0, -1) << 6 | P(-1, -1) << 7 | P(-2, -1) << 8 | P(2, -2) << 9 | P(1, -2) << 10 | P(0, -2) << 11
               | P(-1, -2) << 12;
    case 2:
        return P(-1, 0) | P(-2, 0) << 1 | P(AT[0].X, AT[0].Y) << 2 | P(1, -1) << 3 | P(0, -1) << 4 | P(-1, -1) << 5
               | P(-2, -1) << 6 | P(1, -2) << 7 | P(0, -2) << 8 | P(-1, -2) << 9;
    default:
        return P(-1, 0) | P(-2, 0) << 1 | P(-3, 0) << 2 | P(-4, 0) << 3 | P(AT[0].X, AT[0].Y) << 4 | P(1, -1) << 5
               | P(0, -1) << 6 | P(-1, -1) << 7 | P(-2, -1) << 8 | P(-3, -1) << 9;
    }
}

bool NominalAT(int Template, const TJBIG2ATPixel* AT)
{
    // The answer matters only for templates 0 and 2, since the other two have no entry in
    // RunningTemplates.
    if (Template == 0)
        return AT[0].X == 3 && AT[0].Y == -1 && AT[1].X == -3 && AT[1].Y == -1 && AT[2].X == 2 && AT[2].Y == -2
               && AT[3].X == -2 && AT[3].Y == -2;
    return AT[0].X == 2 && AT[0].Y == -1;
}

// The shape of a template with its nominal AT pixels as three windows that
// slide right with x: the row's own pixels to the left, and the two rows
// above from Right1 / Right2 pixels right of x over Width1 / Width2 pixels.
struct TRunningTemplate
{
    int Width0;
    int Right1, Width1, Shift1;
    int Right2, Width2, Shift2;
};

// The shifts put each window at the bits GenericContext uses. For template 0 the row's own four
// pixels take bits 0 to 3, the seven of the row above bits 4 to 10, and the five above that bits
// 11 to 15. An entry with Width0 of 0 marks a template without a fast path.
constexpr TRunningTemplate RunningTemplates[4] = {{4, 3, 7, 4, 2, 5, 11}, {}, {2, 2, 5, 2, 1, 3, 7}, {}};

void DecodeRow(TJBIG2Decoder& Decoder, TJBIG2Image& Target, qint32 Y, const TRunningTemplate& T)
{
    // Builds the window for X = 0, with the rightmost pixel in bit 0.
    const auto Window = [&](int Right, int Width, qint32 Row) {
        quint32 W = 0;
        for (int DX = Right - Width + 1; DX <= Right; ++DX)
            W = (W << 1) | quint32(Target.Pixel(DX, Row));
        return W;
    };
    const quint32 Mask0 = (1u << T.Width0) - 1, Mask1 = (1u << T.Width1) - 1, Mask2 = (1u << T.Width2) - 1;
    quint32 W0 = 0;
    quint32 W1 = Window(T.Right1, T.Width1, Y - 1);
    quint32 W2 = Window(T.Right2, T.Width2, Y - 2);
    for (qint32 X = 0; X < Target.Width(); ++X) {
        const int Bit = Decoder.DecodeBit(Decoder.Generic, W0 | W1 << T.Shift1 | W2 << T.Shift2);
        Target.SetPixelBit(X, Y, Bit);
        W0 = ((W0 << 1) | quint32(Bit)) & Mask0;
        // Brings in the pixel that becomes the right edge at X + 1; the mask drops the one that
        // leaves on the left.
        W1 = ((W1 << 1) | quint32(Target.Pixel(X + 1 + T.Right1, Y - 1))) & Mask1;
        W2 = ((W2 << 1) | quint32(Target.Pixel(X + 1 + T.Right2, Y - 2))) & Mask2;
    }
}

}  // namespace

void DecodeJBIG2Generic(TJBIG2Decoder& Decoder, TJBIG2Image& Target, int Template, bool TPGDON, const TJBIG2ATPixel* AT)
{
    if (!TPGDON && (Template == 1 || (Template != 3 && !NominalAT(Template, AT))))
        InvalidJBIG2();
    static constexpr quint32 TypicalContexts[4] = {0x9B25, 0x0795, 0x00E5, 0x0195};
    // An empty region has nothing to decode, however many rows it claims.
    if (Target.Width() == 0 || Target.Height() == 0)
        return;
    int LTP = 0;
    for (qint32 Y = 0; Y < Target.Height(); ++Y) {
        if (TPGDON) {
            // LTP is a toggle, not a flag per row: a decoded 1 switches between copied and coded
            // rows, and a 0 keeps the current mode. Bits 0, 1, 0, 1 therefore make row 0 coded,
            // rows 1 and 2 copied and row 3 coded.
            LTP ^= Decoder.DecodeBit(Decoder.Generic, TypicalContexts[Template & 3]);
            if (LTP) {
                // Row 0 has no row above it and stays as the caller passed it in.
                if (Y > 0)
                    Target.CopyRow(Y - 1, Y);
                continue;
            }
        }
        // The row above may come from CopyRow; the windows are rebuilt at the start of each row,
        // so that makes no difference here.
        if (RunningTemplates[Template & 3].Width0 && NominalAT(Template, AT)) {
            DecodeRow(Decoder, Target, Y, RunningTemplates[Template & 3]);
            continue;
        }
        for (qint32 X = 0; X < Target.Width(); ++X)
            Target.SetPixelBit(X, Y, Decoder.DecodeBit(Decoder.Generic, GenericContext(Target, X, Y, Template, AT)));
    }
}

void DecodeJBIG2Refinement(TJBIG2Decoder& Decoder, TJBIG2Image& Target, const TJBIG2Image& Reference, int Template,
                           qint32 DX, qint32 DY, const TJBIG2ATPixel* AT)
{
    // Without this a bitmap of no width would still step through all its rows, and no decision
    // would be charged for them.
    if (Target.Width() == 0)
        return;
    for (qint32 Y = 0; Y < Target.Height(); ++Y) {
        for (qint32 X = 0; X < Target.Width(); ++X) {
            const auto T = [&](int OX, int OY) { return quint32(Target.Pixel(X + OX, Y + OY)); };
            // DX and DY shift the reference within the target, so target pixel (10, 5) with DX = 2
            // and DY = 1 looks around reference pixel (8, 4). Unlike the target, the reference is
            // complete, so its pixels to the right and below can be used too.
            const auto R = [&](int OX, int OY) { return quint32(Reference.Pixel(X - DX + OX, Y - DY + OY)); };
            quint32 Context;
            // Template 0 forms a 13-bit index with two movable pixels, AT[0] in the target and
            // AT[1] in the reference. The other template forms a 10-bit index and never reads AT.
            if (Template == 0)
                Context = T(-1, 0) | T(1, -1) << 1 | T(0, -1) << 2 | T(AT[0].X, AT[0].Y) << 3 | R(1, 1) << 4
                          | R(0, 1) << 5 | R(-1, 1) << 6 | R(1, 0) << 7 | R(0, 0) << 8 | R(-1, 0) << 9 | R(1, -1) << 10
                          | R(0, -1) << 11 | R(AT[1].X, AT[1].Y) << 12;
            else
                Context = T(-1, 0) | T(1, -1) << 1 | T(0, -1) << 2 | T(-1, -1) << 3 | R(1, 1) << 4 | R(0, 1) << 5
                          | R(1, 0) << 6 | R(0, 0) << 7 | R(-1, 0) << 8 | R(0, -1) << 9;
            Target.SetPixelBit(X, Y, Decoder.DecodeBit(Decoder.Refinement, Context));
        }
    }
}
