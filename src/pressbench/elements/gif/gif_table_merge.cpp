// Merging every colour table of an image into one optimised global table.

#include "pressbench/elements/gif/gif_bitmap.h"
#include "pressbench/elements/gif/gif_extensions.h"

#include <algorithm>
#include <limits>

namespace {

// One colour of one source table, followed from counting to its place in the merged table.
// NewIndex starts at 256, one past the last valid index, until a slot is assigned.
struct TOptimizeEntry
{
    // Wider than the 32-bit ceiling at which ProcessFrame stops, because counts of equal colours
    // from several tables are added together later.
    qint64 Count = 0;
    int OldIndex = 0;
    int NewIndex = 256;
    TGIFColor Color;
    // The entry that took over this one's count because it has the same colour; null for entries
    // that kept their own.
    TOptimizeEntry* SameAs = nullptr;
};

// Sort key that is equal exactly when two colours are equal, which brings duplicates next to each
// other. The order among different colours does not matter.
quint32 ColorValue(const TGIFColor& C)
{
    return quint32(C.Red) | (quint32(C.Green) << 8) | (quint32(C.Blue) << 16);
}

// Usage counts for one colour table and the frames that index into it. Call ProcessFrame for each
// frame, then Prune, and MapImages once the surviving entries have their NewIndex.
class THistogram
{
public:
    explicit THistogram(const TGIFColorTable& AColorTable)
        : FColorTable(AColorTable), FEntries(size_t(AColorTable.Count()))
    {
        for (int I = 0; I < AColorTable.Count(); ++I) {
            FEntries[size_t(I)].OldIndex = I;
            FEntries[size_t(I)].Color = AColorTable.Data()[size_t(I)];
        }
        // FList points into FEntries, so FEntries must not be resized after this. Sorting and
        // cutting the list leaves the entries themselves in place.
        for (TOptimizeEntry& Entry : FEntries)
            FList.push_back(&Entry);
    }

    // Counts the frame's pixels; answers whether transparent pixels were seen.
    bool ProcessFrame(THtGIFFrame* Image);
    void Prune();
    void MapImages(bool UseTransparency, int NewTransparentColorIndex);
    std::vector<TOptimizeEntry*>& List() { return FList; }
    int ImageCount() const { return int(FImages.size()); }

private:
    // A reference, not a copy. The caller empties the tables before MapImages runs, so mapping
    // must rely on FEntries and not on this.
    const TGIFColorTable& FColorTable;
    std::vector<TOptimizeEntry> FEntries;
    std::vector<TOptimizeEntry*> FList;
    std::vector<THtGIFFrame*> FImages;
};

// The table must have at least one colour, since pixels beyond its end are rewritten to index 0
// and counted there.
bool THistogram::ProcessFrame(THtGIFFrame* Image)
{
    FImages.push_back(Image);
    const bool IsTransparent = Image->Transparent();
    // -1 equals no 8-bit pixel, so an opaque frame never takes the transparent branch.
    const int T = IsTransparent ? Image->GraphicControlExtension()->TransparentColorIndex() : -1;
    bool SawTransparent = false;
    quint8* Pixel = Image->Data();
    for (qint64 I = 0; I < Image->DataSize(); ++I) {
        // Tested before the range check, so a transparent index beyond the table's end is still
        // recognised. These pixels are not counted and claim no colour slot.
        if (Pixel[I] == T) {
            SawTransparent = true;
            continue;
        }
        if (Pixel[I] >= FColorTable.Count())
            Pixel[I] = 0;
        TOptimizeEntry& Entry = FEntries[Pixel[I]];
        if (Entry.Count == std::numeric_limits<qint32>::max())
            break;
        ++Entry.Count;
    }
    // A transparent index that no pixel uses is dropped, so this frame alone does not cost the
    // merged table a slot.
    if (IsTransparent && !SawTransparent) {
        Image->GraphicControlExtension()->SetTransparentColorIndex(0);
        Image->GraphicControlExtension()->SetTransparent(false);
    }
    return SawTransparent;
}

// Keeps only used colours, most used first. Counts 0, 7, 0, 3 sort to 7, 3, 0, 0 and the list is
// cut to two entries.
void THistogram::Prune()
{
    std::stable_sort(FList.begin(), FList.end(),
                     [](const TOptimizeEntry* A, const TOptimizeEntry* B) { return A->Count > B->Count; });
    for (size_t I = 0; I < FList.size(); ++I)
        if (FList[I]->Count == 0) {
            for (size_t J = I; J < FList.size(); ++J)
                FList[J]->Count = -1;
            FList.resize(I);
            break;
        }
}

// Rewrites pixels in place, so it must run once per histogram, and a frame may belong to only one.
void THistogram::MapImages(bool UseTransparency, int NewTransparentColorIndex)
{
    // Covers every 8-bit value, so no pixel can index past the end; indexes without a surviving
    // entry map to 0.
    std::vector<int> Map(256, 0);
    for (const TOptimizeEntry* Entry : FList)
        Map[size_t(Entry->OldIndex)] = Entry->NewIndex;
    for (THtGIFFrame* Frame : FImages) {
        int OldTransparent = -1;
        if (Frame->Transparent() && UseTransparency) {
            OldTransparent = Frame->GraphicControlExtension()->TransparentColorIndex();
            Frame->GraphicControlExtension()->SetTransparentColorIndex(NewTransparentColorIndex);
        }
        quint8* Pixel = Frame->Data();
        for (qint64 I = 0; I < Frame->DataSize(); ++I)
            Pixel[I] = quint8(Pixel[I] == OldTransparent ? NewTransparentColorIndex : Map[Pixel[I]]);
    }
}

}  // namespace

// Counts colours per table, folds equal ones, gives the most used their own slots, sends the rest
// to the nearest slot, then rewrites all pixels against the global table.
void THtGifImage::OptimizeColorTable()
{
    std::vector<std::unique_ptr<THistogram>> Histograms;
    bool UseTransparency = false;
    if (GlobalColorTable().Count() > 0) {
        auto Global = std::make_unique<THistogram>(GlobalColorTable());
        for (int I = 0; I < FFrames.Count(); ++I) {
            THtGIFFrame* Frame = FFrames.Frames(I);
            if (!Frame->Empty() && Frame->ColorTable().Count() == 0)
                UseTransparency |= Global->ProcessFrame(Frame);
        }
        if (Global->ImageCount() > 0)
            Histograms.push_back(std::move(Global));
    }
    for (int I = 0; I < FFrames.Count(); ++I) {
        THtGIFFrame* Frame = FFrames.Frames(I);
        if (Frame->Empty() || Frame->ColorTable().Count() == 0)
            continue;
        auto Local = std::make_unique<THistogram>(Frame->ColorTable());
        UseTransparency |= Local->ProcessFrame(Frame);
        Histograms.push_back(std::move(Local));
    }
    std::vector<TOptimizeEntry*> All;
    for (auto& Histogram : Histograms) {
        Histogram->Prune();
        All.insert(All.end(), Histogram->List().begin(), Histogram->List().end());
    }
    std::stable_sort(All.begin(), All.end(), [](const TOptimizeEntry* A, const TOptimizeEntry* B) {
        return ColorValue(A->Color) > ColorValue(B->Color);
    });
    // Each run of equal colours is folded into its first entry. SameAs therefore points straight
    // at that entry and never forms a chain.
    for (size_t I = 0; I < All.size();) {
        size_t J = I + 1;
        for (; J < All.size() && All[J]->Color == All[I]->Color; ++J) {
            All[I]->Count += All[J]->Count;
            All[J]->Count = 0;
            All[J]->SameAs = All[I];
        }
        I = J;
    }
    std::stable_sort(All.begin(), All.end(),
                     [](const TOptimizeEntry* A, const TOptimizeEntry* B) { return A->Count > B->Count; });
    // With transparency one of the 256 slots is held back, so FinalCount is at most 255 and still
    // fits a pixel as the transparent index.
    const int Limit = UseTransparency ? 255 : 256;
    int FinalCount = 0;
    while (FinalCount < int(All.size()) && FinalCount < Limit && All[size_t(FinalCount)]->Count > 0)
        ++FinalCount;
    TGIFPalette Palette(256);
    for (int I = 0; I < FinalCount; ++I) {
        All[size_t(I)]->NewIndex = I;
        Palette[size_t(I)] = All[size_t(I)]->Color;
    }
    for (size_t I = size_t(FinalCount); I < All.size(); ++I) {
        TOptimizeEntry* Entry = All[I];
        if (Entry->Count <= 0)
            continue;
        // 3 x 255 x 255, the squared distance between black and white and the largest possible.
        int Best = 195075;
        for (int K = 0; K < FinalCount; ++K) {
            const TGIFColor& C = Palette[size_t(K)];
            const int Distance = (C.Red - Entry->Color.Red) * (C.Red - Entry->Color.Red)
                                 + (C.Green - Entry->Color.Green) * (C.Green - Entry->Color.Green)
                                 + (C.Blue - Entry->Color.Blue) * (C.Blue - Entry->Color.Blue);
            if (Distance < Best) {
                Best = Distance;
                Entry->NewIndex = K;
            }
        }
    }
    // Runs after the nearest-colour search, because the entry pointed to may have received its
    // index only there.
    for (TOptimizeEntry* Entry : All)
        if (Entry->Count == 0 && Entry->SameAs != nullptr)
            Entry->NewIndex = Entry->SameAs->NewIndex;
    int NewTransparent = 0;
    if (UseTransparency) {
        NewTransparent = FinalCount;
        Palette[size_t(FinalCount)] = TGIFColor{};
        ++FinalCount;
    }
    // The counting is done and the colours are copied into the entries, so the local tables can
    // go; all frames now share the global one.
    for (int I = 0; I < FFrames.Count(); ++I)
        FFrames.Frames(I)->ColorTable().Clear();
    GlobalColorTable().ImportPalette(Palette);
    GlobalColorTable().SetOptimized(true);
    for (auto& Histogram : Histograms)
        Histogram->MapImages(UseTransparency, NewTransparent);
    // Pixels and tables have both changed, so results cached from the old ones are dropped.
    for (int I = 0; I < FFrames.Count(); ++I)
        FFrames.Frames(I)->FreeCaches();
    FBitmap.reset();
}
