/*
 * Adds a font record and a text record to the metafile that TEmfWriter collects. The font is built
 * as a logical font and takes an object slot; the text goes out as UTF-16 units with one advance
 * per unit. Both methods pass the finished record to Add, which appends it and frees it.
 */
#include "platform/metafile/mf_writer.h"

#include <uemf.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

quint32 TEmfWriter::CreateFont(qint32 Height, qint32 Weight, bool Italic, bool StrikeOut, const QString& FaceName)
{
    // The face name field holds 31 characters and a terminating zero.
    std::vector<uint16_t> Name(U_LF_FACESIZE, 0);
    // A longer name is cut: of 40 units the first 31 are kept.
    for (qsizetype i = 0; i < std::min<qsizetype>(FaceName.size(), U_LF_FACESIZE - 1); ++i)
        Name[size_t(i)] = FaceName[i].unicode();
    const U_LOGFONT Log = logfont_set(Height, 0, 0, 0, Weight, Italic ? 1 : 0, 0, StrikeOut ? 1 : 0, U_DEFAULT_CHARSET,
                                      U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, 0, Name.data());
    const quint32 Slot = TakeSlot();
    Add(U_EMREXTCREATEFONTINDIRECTW_set(Slot, reinterpret_cast<const char*>(&Log), nullptr));
    return Slot;
}

void TEmfWriter::ExtTextOut(QPoint Reference, quint32 Options, const QString& Text, const std::vector<qint32>& Dx)
{
    // A short Dx leaves the remaining advances at zero and a long one is cut, so the counts match.
    // A surrogate pair takes two advances.
    std::vector<uint32_t> Advances(size_t(Text.size()), 0);
    for (size_t i = 0; i < Advances.size() && i < Dx.size(); ++i)
        Advances[i] = uint32_t(Dx[i]);
    std::vector<uint16_t> Units(size_t(Text.size()) + 1, 0);
    for (qsizetype i = 0; i < Text.size(); ++i)
        Units[size_t(i)] = Text[i].unicode();
    const U_RECTL None = rectl_set(U_POINTL{0, 0}, U_POINTL{-1, -1});
    char* Emrtext = emrtext_set(U_POINTL{Reference.x(), Reference.y()}, U_NUM_STR(Text.size()), 2, Units.data(),
                                Options, None, Advances.data());
    // Add(nullptr) throws, so a null text block does not reach the record maker below.
    if (!Emrtext)
        Add(nullptr);
    char* Record = U_EMREXTTEXTOUTW_set(None, U_GM_COMPATIBLE, 1, 1, reinterpret_cast<PU_EMRTEXT>(Emrtext));
    std::free(Emrtext);
    Add(Record);
}
