#pragma once
// The HTML import's side of the DOCX document: the per-table grid state,
// the page size, picture sizing against the page and the table cell, and
// the small tests on HTML nodes and images that the element tree's import
// walk uses. The walk itself writes element-tree nodes and lives with them
// (tree/html_import.h).

#include <QString>

#include <vector>

class THtImage;
class THtNode;
class TStyledHTMLNode;

// Grid columns of one imported table; cells past them are cut.
constexpr int DocxImportGridColumns = 32769;

struct THtmlImportData
{
    // Per grid column, as far as cells have reached (a column beyond holds
    // zeros): rows still covered by a row span, and the column span of the
    // cell that started it.
    std::vector<int> RowSpans;
    std::vector<int> ColSpans;
    // The widest one-column cell, or the width of a col element (px).
    std::vector<float> ColWidths;
    // Makes room for the grid columns up to Col (below DocxImportGridColumns).
    void Reach(int Col);
    int RowSpanAt(int Col) const { return Col < int(RowSpans.size()) ? RowSpans[std::size_t(Col)] : 0; }
    int ColSpanAt(int Col) const { return Col < int(ColSpans.size()) ? ColSpans[std::size_t(Col)] : 0; }
    float ColWidthAt(int Col) const { return Col < int(ColWidths.size()) ? ColWidths[std::size_t(Col)] : 0; }
    int CurCol = 0;
    int MaxCol = 0;
    int ColCount = 0;
    // One entry per written cell: node, first grid column, column span.
    std::vector<TStyledHTMLNode*> Cells;
    std::vector<int> CellCols;
    std::vector<int> CellSpans;
    int CellCount = 0;
};

// Characters below 32 other than 8, 9, 10 and 13 become blanks.
QString CleanImportText(const QString& Text);
// Some descendant element (text, hidden, img and svg aside) is a block,
// table part or list item.
bool HasBlockContent(TStyledHTMLNode* Node);
// Some descendant element (text, img and svg aside) is a block or a table.
bool HasBlockOrTable(TStyledHTMLNode* Node);
// Whether a picture of the image is written; reads QM_NO_DOCXIMAGEMAGIC
// and QM_NO_NETIMGMARKUP on every call.
bool ImageUsable(const THtImage* Image);
// "wmf" for placeable or plain WMF bytes, else "emf".
QString MetafileExtension(const QByteArray& Bytes);
// The file extension a picture of that image type is stored under.
QString PictureExtension(const THtImage& Image, const QByteArray& Bytes);
// The size an svg element asks for from its width, height and viewBox;
// 300 x 150 when it gives none.
void SvgIntrinsicSize(const THtNode* Node, int& W, int& H);
// Fits a picture's width and height from the layout, its CSS, the area it
// may fill and its own size.
void PictureExtent(int& W, int& H, double CssW, bool WidthIsPercent, bool AnyZero, double MaxAreaH, double MaxAreaW,
                   double MaxH, double MaxW, double NatH, double NatW, double CssH);
