#pragma once
// Presentation tables (a:tbl in a graphic frame): a fixed-layout HTML table
// with the grid's column widths, row heights, merged cells as spans, fills
// and borders from the table style and the cell properties, and the cell
// text through the shape's paragraph renderer.

#include <QString>

class THtXMLNode;
class TOORelations;
class TPPTXShape;

// Left, Top, Width and Height are the frame's box in whole pixels.
void TableToHTML(TPPTXShape& Shape, const THtXMLNode* Table, TOORelations* Relations, int Left, int Top, int Width,
                 int Height, QString& Html);
// A rowSpan or gridSpan value as the number written: empty for text that is
// not a positive integer, values beyond Limit cut to it.
QString CellSpanText(const QString& Value, int Limit);
