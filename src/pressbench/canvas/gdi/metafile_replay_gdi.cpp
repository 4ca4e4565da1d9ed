/*
 * Lets DrawText write the text into a metafile, reads the records back and plays them on the
 * target DC with letter spacing added. The order is fixed: record, read, spread the spacing,
 * create the fonts, then follow the select, delete and text records. Since the fonts are all made
 * before the first text goes out, a failure on the way there leaves the target untouched. The
 * target's font and alignment are restored at the end.
 */
#include "pressbench/canvas/gdi/metafile_replay_gdi.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_metafile_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>

namespace {

// The options a replayed text-out keeps.
constexpr quint32 ReplayOptions = 0x3C90;
// The picture DrawText draws into; only its records are played.
const QSize ReplaySize(4096, 4096);

}  // namespace

void SpreadReplaySpacing(std::vector<THtGdiEmfOp>& Ops, double Spacing, qint32 Count)
{
    if (Spacing == 0)
        return;
    std::vector<size_t> Texts;
    for (size_t i = 0; i < Ops.size(); ++i)
        if (Ops[i].Kind == THtGdiEmfOp::Text && !Ops[i].Chars.isEmpty())
            Texts.push_back(i);
    // Only the indexes are sorted, so the records keep their playing order; records with equal x
    // stay in that order too.
    std::stable_sort(Texts.begin(), Texts.end(), [&](size_t a, size_t b) { return Ops[a].X < Ops[b].X; });
    // Rounds the running total and not each share, so errors do not add up: a spacing of 0.4 gives
    // totals 0, 1, 1, 2 and the advances grow by 0, 1, 0, 1.
    const auto At = [Spacing](qint64 n) { return qint64(std::llround(double(n) * Spacing)); };
    // Positions come from the records: sums stay within 32 bits.
    const auto Add = [](qint32& Value, qint64 Delta) {
        Value = qint32(
            std::clamp<qint64>(Value + Delta, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    };
    qint64 n = 0;
    for (size_t i : Texts) {
        THtGdiEmfOp& Op = Ops[i];
        Add(Op.X, At(n));
        for (qint32& d : Op.Dx) {
            Add(d, At(n + 1) - At(n));
            ++n;
        }
    }
    // With a spacing of 2, a Count of 6 and only 5 advances in the records, the last advance grows
    // by another 12 - 10 = 2.
    if (!Texts.empty() && n < Count) {
        THtGdiEmfOp& Last = Ops[Texts.back()];
        Add(Last.Dx.back(), At(Count) - At(n));
    }
}

bool ReplayGdiText(HDC DC, HDC FontDC, const QString& Text, double Spacing, qint32 X, qint32 Y)
{
    const HFONT Current = HFONT::FromObject(GetCurrentObject(FontDC, OBJ_FONT));
    if (!Current)
        return false;
    const HDC Meta = CreateEnhMetaFile(ReplaySize);
    if (!Meta)
        return false;
    // The font must be selected before DrawText runs, because the recorded text is laid out with
    // it.
    SelectObject(Meta, Current);
    SetBkMode(Meta, TRANSPARENT);
    RECT R{0, 0, INT_MAX, INT_MAX};
    DrawTextW(Meta, Text, R, DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE);
    std::vector<THtGdiEmfOp> Ops;
    if (!ReadReplayRecords(CloseEnhMetaFile(Meta), Ops))
        return false;
    SpreadReplaySpacing(Ops, Spacing, qint32(Text.size()));
    std::map<quint32, HFONT> Made;
    const auto DeleteMade = [&] {
        for (const auto& [Index, Font] : Made)
            DeleteObject(Font);
    };
    for (const THtGdiEmfOp& Op : Ops) {
        if (Op.Kind != THtGdiEmfOp::CreateFont)
            continue;
        const HFONT Font = CreateFontIndirectW(Op.Font);
        if (!Font) {
            DeleteMade();
            return false;
        }
        // An index may be created twice; the later font wins and the earlier handle is freed here.
        if (Made.count(Op.Index))
            DeleteObject(Made[Op.Index]);
        Made[Op.Index] = Font;
    }
    const HGDIOBJ Own = GetCurrentObject(DC, OBJ_FONT);
    const quint32 Align = SetTextAlign(DC, TA_LEFT);
    // A delete record only takes the index out of this working copy. The handles stay in Made,
    // which frees them together at the end.
    std::map<quint32, HFONT> Live = Made;
    HGDIOBJ Selected = Own;
    for (const THtGdiEmfOp& Op : Ops) {
        const auto It = Live.find(Op.Index);
        if (Op.Kind == THtGdiEmfOp::Select && It != Live.end()) {
            SelectObject(DC, It->second);
            Selected = It->second;
        } else if (Op.Kind == THtGdiEmfOp::Delete && It != Live.end()) {
            // The font just deleted by the records must not stay selected, so the DC's own font
            // returns.
            if (Selected == HGDIOBJ(It->second)) {
                SelectObject(DC, Own);
                Selected = Own;
            }
            Live.erase(It);
        } else if (Op.Kind == THtGdiEmfOp::Text && !Op.Chars.isEmpty()) {
            const std::vector<quint16> Units(Op.Chars.utf16(), Op.Chars.utf16() + Op.Chars.size());
            ExtTextOutW(DC, Op.X + X, Op.Y + Y, Op.Options & ReplayOptions, nullptr, Units.data(),
                        quint32(Units.size()), Op.Dx.data());
        }
    }
    // The own font goes back first, since a font should not be deleted while a DC has it selected.
    SelectObject(DC, Own);
    SetTextAlign(DC, Align);
    DeleteMade();
    return true;
}
