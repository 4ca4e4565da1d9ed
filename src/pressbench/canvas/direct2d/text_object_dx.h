#pragma once
// Text objects of the Direct2D canvas: one DirectWrite layout styled range
// by range (colours, weights, italics, strikethrough, justification) with
// its underlines recorded for the canvas to draw as decoration lines.

#include "platform/directwrite/dw_text.h"
#include "pressbench/canvas/canvas.h"

#include <vector>

class THtCanvasDX;

struct THtUnderlineRec
{
    qint32 ustart = 0;  // 1-based
    qint32 ulength = 0;
    quint32 ucolor = 0;
    TCSSTextDecorationStyle ustyle = tsSolid;
};

// Grows the last record when the range continues it in the same colour,
// else appends one.
void AddUnderline(std::vector<THtUnderlineRec>& Underlines, qint32 FirstChar, qint32 Length, quint32 Color,
                  TCSSTextDecorationStyle Style);

class THtTextObjectDX : public THtTextObject
{
public:
    THtTextObjectDX(THtCanvasDX* AOwner, const THtTextStyle& ATextStyle) : Owner(AOwner), TextStyle(ATextStyle) {}

    // Positions count from 1; nothing without a layout.
    void SetColor(quint32 Color, int FirstChar, int Length) override;
    void SetStyle(THtFontStyles Style, int FirstChar, int Length, quint32 AUnderlineColor,
                  TCSSTextDecorationStyle AUnderlineStyle) override;
    // Only thJustify acts.
    void SetAlignment(THAlign Align) override;

    TDWTextLayoutRef Layout;
    quint32 TextLength = 0;
    std::vector<THtUnderlineRec> Underlines;
    THtCanvasDX* Owner;
    THtTextStyle TextStyle;
};
