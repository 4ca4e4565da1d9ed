// The metafile records the GDI text routes read back after DrawText: the
// capture of the fallback map and the replay walker. Every text record
// they accept must hold as many advances as characters and name a font
// index below 256.

#include "fuzz_support.h"

#include "pressbench/canvas/gdi/fallback_map_gdi.h"
#include "pressbench/canvas/gdi/metafile_replay_gdi.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QByteArray Bits = fuzz::Bytes(Data, Size);
    std::vector<LOGFONTW> Fonts;
    std::vector<THtGdiFbOut> Outs;
    if (ReadCapturedText(Bits, Fonts, Outs))
        for (const THtGdiFbOut& Out : Outs)
            if (Out.Dx.size() != size_t(Out.Text.size()) || Out.Font < 0 || Out.Font >= 256) {
                std::fprintf(stderr, "a captured record out of shape\n");
                std::abort();
            }
    std::vector<THtGdiEmfOp> Ops;
    if (ReadReplayRecords(Bits, Ops)) {
        for (const THtGdiEmfOp& Op : Ops)
            if (Op.Dx.size() != size_t(Op.Chars.size())) {
                std::fprintf(stderr, "a replayed record out of shape\n");
                std::abort();
            }
        SpreadReplaySpacing(Ops, 1.5, int(Bits.size() % 97));
    }
    return 0;
}
