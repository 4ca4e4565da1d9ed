// The fallback map of a string: per measured run, which faces the measuring
// font uses for which characters and where.

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/kern_gap_cache.h"
#include "pressbench/canvas/text_split.h"

namespace {

constexpr int MeterRunSlots = 64;
// The limit is tested before an insert, so the cache can grow to 16384 runs; the next miss then
// empties it whole rather than evicting single runs.
constexpr int MaxMeterRuns = 16383;

// Appends the segments of one measured run starting at x; answers whether
// one of them uses a fallback family or a slot.
bool AddRunSegments(const THtTextRun& Run, const THtMeterRun& Meter, const THtRunFaces& Faces, float X, float E,
                    THtFallbackMap& AMap)
{
    // Without faces the run becomes one segment with no family, which does not count as special.
    if (Faces.empty()) {
        THtFallbackSeg& Seg = AMap.emplace_back();
        Seg.Start = Run.Start;
        Seg.Count = Run.Count;
        Seg.Anchor = X;
        Seg.RunWidth = Meter.Width;
        return false;
    }
    bool Special = false;
    for (std::size_t K = 0; K < Faces.size(); ++K) {
        const THtRunFace& Face = Faces[K];
        THtFallbackSeg& Seg = AMap.emplace_back();
        Seg.Start = Run.Start + Face.Offs;
        Seg.Count = Face.Count;
        Seg.Family = Face.Family;
        Seg.Scale = Face.Scale;
        Seg.ColorFace = Face.Color;
        // A face with a width carries its own place, in units of E: with E 12 and the run at 100,
        // a face with X 0.5 and W 2 is anchored at 106 and is 24 wide.
        if (Face.W >= 0) {
            Seg.Anchor = X + Face.X * E;
            Seg.RunWidth = Face.W * E;
            Seg.Slot = Face.Slot;
        } else if (K > 0) {
            // The start of a later face without a width is not known here, so -1 marks it. Only
            // the first face may take over the start and width of the run.
            Seg.Anchor = -1;
        } else {
            Seg.Anchor = X;
            Seg.RunWidth = Meter.Width;
        }
        Special = Special || !Face.Family.isEmpty() || Face.Slot;
    }
    return Special;
}

}  // namespace

bool THtFont::MeasureFallbackMapEx(const QString& s, THtFallbackMap& AMap, bool AKeepSlots)
{
    AMap.clear();
    const THtCanvasClass Canvas = CanvasClass();
    std::unique_ptr<THtFallbackData> Data;
    if (s.isEmpty() || !Canvas || !NeedsFallback(s, Data))
        return false;

    THtTextRuns Runs;
    Canvas->SplitString(s, Runs, HtTextRunClassOf<THtTextRun>(), true);
    const float E = EmScale();
    const THtTextStyle Style = THtTextStyle::Default();
    const bool Caching = CachesMeterRuns();
    // Italic adds 1000 to the weight, so weight 400 gives "400|" upright and "1400|" in italic,
    // and both can share one cache.
    const QString WeightKey = QString::number(Weight() + (FStyle.Contains(hfsItalic) ? 1000 : 0)) + u'|';
    float X = 0;
    bool Answer = false;
    for (int I = 0; I < Runs.Count(); ++I) {
        const THtTextRun& Run = *Runs[I];
        std::unique_ptr<THtMeterRun> Uncached;
        const THtMeterRun* Meter = nullptr;
        QString Key;
        if (Caching) {
            // Run.Start counts from 1, QString::mid from 0.
            Key = WeightKey + s.mid(Run.Start - 1, Run.Count);
            Meter = FMeterRuns ? FMeterRuns->GetObject(Key) : nullptr;
        }
        if (!Meter) {
            Uncached = std::make_unique<THtMeterRun>();
            Uncached->Width = Canvas->MeasureString(s, *this, Style, 1.0f, Run.Start, Run.Count);
            GetRunFaces(s, Run.Start, Run.Count, Data.get(), Uncached->Faces);
            Meter = Uncached.get();
            if (Caching) {
                if (!FMeterRuns)
                    FMeterRuns = std::make_unique<THtMeterRunCache>(MeterRunSlots, true);
                else if (FMeterRuns->Count() > MaxMeterRuns)
                    FMeterRuns->Clear(MeterRunSlots);
                // Clearing comes before this hand-over. Meter points at the object being added and
                // is still read below, so it must not be in the cache when that is emptied.
                FMeterRuns->AddObject(Key, Uncached.release());
            }
        }
        // The cache keeps the faces unmerged, so one entry serves calls with and without
        // AKeepSlots.
        const THtRunFaces Faces = AKeepSlots ? Meter->Faces : MergeRunFaces(Meter->Faces);
        // The call stands left of the "or" on purpose: with the operands swapped, the runs after
        // the first special one would add no segments.
        Answer = AddRunSegments(Run, *Meter, Faces, X, E, AMap) || Answer;
        X += Meter->Width + KernGapBetweenRuns(Canvas, *this, s, false, I, Runs);
    }
    // Segments of plain runs matter only beside a special one; if no run was special, the map goes
    // back empty with false.
    if (!Answer)
        AMap.clear();
    return Answer;
}
