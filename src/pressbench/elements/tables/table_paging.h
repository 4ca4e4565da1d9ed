#pragma once
// The rows of a table on the current page of a paged document: header rows
// (repeated while they fit), then body rows until the page is full, with
// kept, split and moved rows and row-span groups carried over pages.

class TTableElement;

// The working values of one table layout that paging reads and writes.
struct TTablePageContext
{
    bool InFixed = false;     // the table lies in a fixed-position context
    bool HadContent = false;  // the page showed something above the table
    bool CaptionSet = false;  // the caption made the page non-empty
    float Top = 0;            // surface y of the table's content top + caption
    float Y = 0;              // running offset inside the content box
};

// Lays out and picks the header and body rows of the page; False when the
// whole table moves to the next page. Afterwards FLastRow is a table row
// index (header rows first).
bool LayOutPagedRows(TTableElement& T, TTablePageContext& C);
