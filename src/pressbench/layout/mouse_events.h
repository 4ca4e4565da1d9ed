#pragma once
// The document's mouse state and the one element class that reacts to clicks
// by itself. The document's handlers (OnMouseDown, OnMouseMove,
// OnMouseWheel) and its element event queue live in mouse_events.cpp.

#include "pressbench/layout/element.h"
#include "pressbench/layout/layout_round.h"

class TFlow;

// The mouse event a document shares with its elements while it handles
// one call of its host.
struct THtMouseEvent
{
    // 1 left, 2 middle, 3 right, 0 none.
    int Button = 0;
    // Document coordinates.
    int PageX = 0;
    int PageY = 0;
    // Viewport coordinates.
    int ClientX = 0;
    int ClientY = 0;
    TElement* Target = nullptr;  // not owned; the element under the pointer
    int Shift = 0;
    bool FStopped = false;

    void StopPropagation() { FStopped = true; }
    // A new press or move at the viewport point (X, Y), Page in document
    // coordinates: no target yet, not stopped.
    void Begin(int X, int Y, const TPointF& Page)
    {
        ClientX = X;
        ClientY = Y;
        PageX = LayoutRoundEven(Page.X);
        PageY = LayoutRoundEven(Page.Y);
        FStopped = false;
        Target = nullptr;
    }
};

// The text element and character position under the document point inside
// Target (selection ends); nil, Pos 0, when no text block is there.
TElement* TextPointIn(TElement* Target, int X, int Y, int& Pos);

// The "details" element: open while :checked holds; a closed one builds
// only its visible "summary" children. A click toggles it.
class TDetailsElement : public TElement
{
    HT_NODE_CLASS(TDetailsElement)

public:
    TDetailsElement();

    bool IsOpen() const;
    // "open" opens it, as a click does.
    void ParseAttribute(const QString& Param, const QString& Value) override;
    void CalcChildBoxes(TFlow* Flow) override;
    void DoMouseDown(float X, float Y, int Shift, bool Ignore, bool Down) override;
};
