#pragma once
// Rewrites run before a document is paged. Documents converted from
// fixed-layout formats place tables, rows and page sheets with relative
// offsets, absolute positions and transforms that only work on one endless
// canvas; these turn such patterns into normal flow that breaks across
// pages. Each adds declarations to the virtual style of the elements it
// rewrites; the caller recomputes the styles afterwards.

#include "pressbench/css/measure.h"

#include <QString>

class THtDocument;
class TStyledHTMLNode;

// One row of a displaced-row container.
struct TRowsFlowRow
{
    TStyledHTMLNode* E = nullptr;  // not owned
    float Top = 0;
    float H = 0;
    float Left = 0;
    float Right = 0;
    float Gap = 0;
    bool Moves = false;  // the row had a transform
};

// Explicit, no calc, not inherited, in px, in, mm, pt, cm or pc: Px gets its
// pixels.
bool DefiniteLength(const TMeasure& M, float& Px);
bool IsAutoOrZero(const TMeasure& M);
// The value rounded to hundredths: "12px", "12.50px", "-0.50px".
QString FormatPx(float Value);

// Tables marked "data-dud-wrap-drop" below a paragraph drop by margin
// instead of a relative offset.
void DropFloatTables(THtDocument& Doc);
// Stacks of translated or absolutely placed rows become rows in flow; True
// when anything was rewritten.
bool FlowDisplacedRows(THtDocument& Doc);
// Stacks of absolutely placed page sheets each start at the first sheet's
// top on their own page; True when anything was rewritten.
bool RebaseSheetStack(THtDocument& Doc);
