// One side of a float map: placing, merging and querying bands.

#include "pressbench/css/float_map.h"

#include <algorithm>
#include <cmath>

namespace {

// Stores one side's floats as bands sorted by top that do not overlap, and the queries lean on
// that order, for instance by taking the last band's bottom as the lowest. Both ways of adding
// pass through Prepare, which rejects bands that would break it. InsertFloat then edits the list
// in place, while MergeFloat builds a new one. FitBeside combines the queries to move a box down
// past bands until it has room.
bool Near(float A, float B)
{
    return std::fabs(A - B) <= 0.0001f;
}

}  // namespace

bool TBlockSide::Prepare(float& Top, float Bottom, float Width)
{
    // Raising comes before the test: -10 to 20 becomes 0 to 20, whereas -30 to -5 becomes 0 to -5
    // and is dropped. Top is a reference, so the caller goes on with the raised value.
    Top = std::max(Top, 0.0f);
    // An inverted or empty band would break the sorted, disjoint order.
    if (Width <= 0 || !(Top < Bottom))
        return false;
    MaxTop = std::max(MaxTop, Top);
    return true;
}

std::size_t TBlockSide::FirstEndingBelow(float Y) const
{
    std::size_t I = 0;
    // A band ending exactly at Y is passed over because bottoms are exclusive. The result equals
    // the number of bands when none reaches below Y, so callers must check before indexing.
    while (I < Records.size() && Records[I].Bottom <= Y)
        ++I;
    return I;
}

void TBlockSide::InsertFloat(TStyledHTMLNode* Element, float Top, float Bottom, float Width)
{
    if (!Prepare(Top, Bottom, Width))
        return;
    const TBlockSideRec New{Top, Bottom, Width, Element};
    if (!Records.empty() && Records.front().Top >= Bottom) {
        Records.insert(Records.begin(), New);
        return;
    }
    std::size_t I = FirstEndingBelow(Top);
    if (I == Records.size()) {
        Records.push_back(New);
        return;
    }
    // The same range again, within 0.0001, keeps the larger width and the element already stored,
    // instead of replacing the band.
    if (Near(Records[I].Top, Top) && Near(Records[I].Bottom, Bottom)) {
        Records[I].Width = std::max(Records[I].Width, Width);
        return;
    }
    if (Records[I].Top >= Bottom) {
        Records.insert(Records.begin() + std::ptrdiff_t(I), New);
        return;
    }
    // Old is a copy because the insertions below shift or reallocate the vector. For a band 0 to
    // 100 of width 50 and a new one 20 to 60 of width 80, the result is 0 to 20 at 50, 20 to 60 at
    // 80 and 60 to 100 at 50.
    const TBlockSideRec Old = Records[I];
    if (Old.Top < Top) {
        Records.insert(Records.begin() + std::ptrdiff_t(I), TBlockSideRec{Old.Top, Top, Old.Width, Old.Element});
        ++I;
    }
    TBlockSideRec& Band = Records[I];
    Band.Top = Top;
    Band.Width = Width;
    Band.Bottom = Bottom;
    if (Bottom <= Old.Bottom) {
        if (Bottom < Old.Bottom)
            Records.insert(Records.begin() + std::ptrdiff_t(I + 1),
                           TBlockSideRec{Bottom, Old.Bottom, Old.Width, Old.Element});
        return;
    }
    auto Next = Records.begin() + std::ptrdiff_t(I + 1);
    // The new band reaches below the old one, so later bands that end within it are erased, and
    // the first one that survives has its top cut to Bottom.
    auto Kept = std::find_if(Next, Records.end(), [Bottom](const TBlockSideRec& R) { return R.Bottom > Bottom; });
    Next = Records.erase(Next, Kept);
    if (Next != Records.end() && Next->Top < Bottom)
        Next->Top = Bottom;
}

void TBlockSide::MergeFloat(TStyledHTMLNode* Element, float Top, float Bottom, float Width)
{
    if (!Prepare(Top, Bottom, Width))
        return;
    std::vector<TBlockSideRec> Out;
    Out.reserve(Records.size() + 3);
    const auto Emit = [&Out](float T, float B, float W, TStyledHTMLNode* E) {
        if (T < B)
            Out.push_back({T, B, W, E});
    };
    // Cur is the y down to which the new band has been written. Merging 20 to 80 of width 20 into
    // 0 to 50 of width 30 gives 0 to 20 and 20 to 50 at 30, then 50 to 80 at 20.
    float Cur = Top;
    for (const TBlockSideRec& Old : Records) {
        if (Old.Bottom <= Top || Old.Top >= Bottom) {
            // The rest of the new band has to be written before the first old band below it, or
            // the list would lose its order.
            if (Old.Top >= Bottom && Cur < Bottom) {
                Emit(Cur, Bottom, Width, Element);
                Cur = Bottom;
            }
            Out.push_back(Old);
            continue;
        }
        if (Old.Top < Top)
            Emit(Old.Top, Top, Old.Width, Old.Element);
        else
            Emit(Cur, Old.Top, Width, Element);
        // In the shared stretch the wider one wins, and on equal widths the old element stays.
        const float End = std::min(Bottom, Old.Bottom);
        if (Width > Old.Width)
            Emit(std::max(Top, Old.Top), End, Width, Element);
        else
            Emit(std::max(Top, Old.Top), End, Old.Width, Old.Element);
        Cur = End;
        if (Bottom < Old.Bottom)
            Emit(Bottom, Old.Bottom, Old.Width, Old.Element);
    }
    Emit(Cur, Bottom, Width, Element);
    Records = std::move(Out);
}

void TBlockSide::CopyShifted(const TBlockSide& Source, float DY, float DX)
{
    // Clearing happens before Source is read, so Source must be a different side. Shifting by 30
    // down and 20 in width turns 10 to 80 at 100 into 0 to 50 at 80; bands left with no height or
    // width are dropped.
    Clear();
    for (const TBlockSideRec& R : Source.Records)
        if (R.Width - DX > 0 && R.Bottom - DY > 0)
            Records.push_back({std::max(R.Top - DY, 0.0f), R.Bottom - DY, R.Width - DX, R.Element});
}

void TBlockSide::Clear()
{
    Records.clear();
    MaxTop = 0;
}

float TBlockSide::LastBottom() const
{
    // The last band has the lowest bottom because bands are sorted and disjoint.
    return Records.empty() ? 0 : Records.back().Bottom;
}

float TBlockSide::MaxWidthBetween(float BottomY, float TopY) const
{
    float Result = 0;
    for (const TBlockSideRec& R : Records) {
        // A band that reaches less than a pixel into the range does not count.
        const bool Counts = (TopY <= R.Top && R.Top < BottomY - 1) || (R.Top <= TopY && TopY < R.Bottom - 1);
        if (Counts)
            Result = std::max(Result, R.Width);
    }
    return Result;
}

void TBlockSide::WidestFloat(float& Width, float& Bottom) const
{
    Width = 0;
    Bottom = 0;
    for (const TBlockSideRec& R : Records)
        if (R.Width >= Width) {
            Width = R.Width;
            Bottom = R.Bottom;
        }
}

bool TBlockSide::HasBandBelow(float Y) const
{
    return !Records.empty() && Records.back().Bottom > Y;
}

bool TBlockSide::Overlaps(float Y, float Height) const
{
    return std::any_of(Records.begin(), Records.end(), [Y, Height](const TBlockSideRec& R) {
        // The second test is for boxes of no height: at Y = 40 a band starting at 40 fails 40 < 40
        // but still counts.
        return R.Bottom > Y && (R.Top < Y + Height || R.Top <= Y);
    });
}

float TBlockSide::FitBeside(const TStyledHTMLNode* Node, float& UsedWidth, float Available, float Height, float Y,
                            float Width) const
{
    UsedWidth = 0;
    if (!HasBandBelow(Y))
        return Y;
    // A box as wide as the room or wider goes below the last band.
    if (Width >= Available)
        return std::max(LastBottom(), Y);
    for (std::size_t I = FirstEndingBelow(Y); I < Records.size(); ++I) {
        const TBlockSideRec& R = Records[I];
        // A float is never pushed below its own band.
        if (Node && R.Element == Node)
            break;
        if (R.Top > Y + Height || (R.Top == Y + Height && Height > 0)) {
            UsedWidth = 0;
            return Y;
        }
        if (Y + Height >= R.Bottom && R.Width <= Available - Width) {
            UsedWidth = R.Width;
            return Y;
        }
        // Width is taken over the box's whole height, since bands further down may be wider than
        // this one. With 500 available, a band 0 to 100 of width 300 and a box 250 wide, 300
        // exceeds the 250 left, so Y moves to 100.
        UsedWidth = MaxWidthBetween(Y + Height, Y);
        if (UsedWidth <= Available - Width)
            return Y;
        Y = R.Bottom;
    }
    // Reached when the bands ran out or the node's own band came up, and no width is then reported
    // as used.
    UsedWidth = 0;
    return Y;
}
