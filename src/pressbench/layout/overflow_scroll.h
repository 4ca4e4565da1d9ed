#pragma once
// TOverflowData: the pair of host scroll bars of an element whose overflow
// scrolls. Without a host window there are no bars and the offsets stay 0.

#include "pressbench/layout/host_control.h"

#include <memory>

class TElement;

class TOverflowData
{
public:
    // Makes both bars (hidden) when E's document has a host.
    explicit TOverflowData(TElement* E);
    ~TOverflowData();
    TOverflowData(const TOverflowData&) = delete;
    TOverflowData& operator=(const TOverflowData&) = delete;

    int HOffset() const { return FHOffset; }
    int VOffset() const { return FVOffset; }
    // Clamped to [0, Max - PageSize] of the bar; a change moves the bar
    // without its change handler and repaints the document.
    void SetHOffset(int Value);
    void SetVOffset(int Value);
    // The user moved a bar: both offsets follow the bars, the document
    // repaints and the element's "scroll" event runs at once.
    void Change();
    // Shows, hides and places the bars over the element's box.
    void Updatepos();

    TElement* Element = nullptr;  // not owned
    int FBarSize = 0;
    std::unique_ptr<THtHostScrollBar> HBar;
    std::unique_ptr<THtHostScrollBar> VBar;
    bool VVisible = false;
    bool HVisible = false;

private:
    // Stores Value through Bar; false when nothing changed.
    bool MoveBar(THtHostScrollBar* Bar, int Value, int& Offset);

    int FHOffset = 0;
    int FVOffset = 0;
};
