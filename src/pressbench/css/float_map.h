#pragma once
// The room floats take beside a block formatting context: per side, bands
// [Top, Bottom) of occupied width, in CSS pixels relative to the owner's
// content box (y down from the content top).

#include <vector>

class TStyledHTMLNode;

struct TBlockSideRec
{
    float Top = 0;
    float Bottom = 0;
    float Width = 0;                     // occupied width in the band
    TStyledHTMLNode* Element = nullptr;  // the floated node, not owned
};

class TBlockSide
{
public:
    // Places a band, replacing the widths it covers. Empty or inverted
    // ranges (after Top is raised to 0) and widths <= 0 are ignored.
    void InsertFloat(TStyledHTMLNode* Element, float Top, float Bottom, float Width);
    // Places a band, keeping the larger width where it overlaps.
    void MergeFloat(TStyledHTMLNode* Element, float Top, float Bottom, float Width);
    // Replaces the bands by Source's, moved up by DY and narrowed by DX.
    void CopyShifted(const TBlockSide& Source, float DY, float DX);
    void Clear();
    float LastBottom() const;
    // The widest band overlapping TopY..BottomY, with one pixel of tolerance.
    float MaxWidthBetween(float BottomY, float TopY) const;
    // The widest band (the later on ties); 0 and 0 without bands.
    void WidestFloat(float& Width, float& Bottom) const;
    // The lowest y from Y on at which Width x Height fits beside this side.
    float FitBeside(const TStyledHTMLNode* Node, float& UsedWidth, float Available, float Height, float Y,
                    float Width) const;
    // Some band ends below Y.
    bool HasBandBelow(float Y) const;
    // Some band overlaps [Y, Y + Height); a box of no height at Y counts.
    bool Overlaps(float Y, float Height) const;

    std::vector<TBlockSideRec> Records;  // sorted by Top, never overlapping
    float MaxTop = 0;                    // largest top of any float added

private:
    // Raises Top to 0 and records it; false when nothing is to be placed.
    bool Prepare(float& Top, float Bottom, float Width);
    std::size_t FirstEndingBelow(float Y) const;
};

class TBlockFloats
{
public:
    explicit TBlockFloats(TStyledHTMLNode* AOwner);

    // Registers a floated element by its outer rectangle.
    void Add(TStyledHTMLNode* Element, bool Offset, bool Merge);
    // Registers occupied widths directly.
    void AddExtents(TStyledHTMLNode* Element, bool Merge, float RightWidth, float LeftWidth, float Bottom, float Top);
    void InheritFromContainer();
    void Clear();
    // The first y from Y on at which a box of Width x Height fits.
    float GetFreeSpaceFor(const TStyledHTMLNode* Node, float& LeftWidth, bool ClearRight, bool ClearLeft,
                          float& RightWidth, float Height, float Y, float Width);
    // The width left between the floats for the band Y .. Y + Height.
    float GetFreeSpace(float& LeftWidth, float& RightWidth, float Height, float Y);

    TBlockSide Left;
    TBlockSide Right;
    float Available = 0;  // the owner's inner width as last read
    bool HasMergedFloats = false;
    TStyledHTMLNode* Owner;  // not owned

private:
    // Both-sided search for a fitting y, one pixel at a time, bounded.
    float FitBetween(float& LeftWidth, float& RightWidth, float Height, float Y, float Width) const;
    // The map the owner's floats also travel to, or null.
    TBlockFloats* ContainerMap() const;
    // Registers on this map's sides only.
    void Place(TStyledHTMLNode* Element, bool Merge, float RightWidth, float LeftWidth, float Bottom, float Top);
};

// The node roots its own block formatting context.
bool StartsFloatContext(const TStyledHTMLNode* Node);
// A block standing for a table the layout has no table element for: a
// "display: table" box, or a row outside any table box, which CSS wraps in
// an anonymous table. Such a table keeps out of floats and is as wide as
// its content.
bool StandsForTableBox(const TStyledHTMLNode* Node);
