#pragma once
// TDocSelection: the document's selection. Two ends (element, position) in
// document order or in reverse; either a text range over elements or, in
// cell mode, a block of table cells. Positions in a text element are 1-based
// character indexes (StartPos inclusive, EndPos exclusive); in other
// elements 0 means before the element and 1 after it.

#include "pressbench/dom/ht_geometry.h"

#include <QString>

class TElement;
class THtDocument;

class TDocSelection
{
public:
    explicit TDocSelection(THtDocument* ADocument = nullptr) : FDocument(ADocument) {}

    bool Empty() const;
    // Empties the selection; a selection that was not empty asks for a
    // repaint and drops the paint cache.
    void Clear();
    // The ends lie in reverse document order.
    bool Inverted() const;
    void Invert();
    TElement* RealStartElement() const { return Inverted() ? EndElement : StartElement; }
    TElement* RealEndElement() const { return Inverted() ? StartElement : EndElement; }
    int RealStartPos() const { return Inverted() ? EndPos : StartPos; }
    int RealEndPos() const { return Inverted() ? StartPos : EndPos; }

    // The setters normalise the cell mode.
    void SetStartElement(TElement* Value);
    void SetEndElement(TElement* Value);

    // --- membership
    bool InSelection(const TElement* E) const;
    bool PartiallyInSelection(const TElement* E) const;
    bool PositionInSelection(const TElement* E, int Position) const;
    bool FullSelected(const TElement* E) const;

    // --- whole-document operations
    void SelectAll();
    bool AllSelected() const;
    // Moves both ends onto line content.
    void ShrinktoText();
    void SaveSelection();
    void RestoreSelection();

    // --- absolute positions (counted over the elements' position deltas)
    int AbsoluteStart() const;
    int AbsoluteEnd() const;
    void SetAbsoluteStart(int Value);
    void SetAbsoluteEnd(int Value);

    // --- text
    // The document's selected text.
    QString Text() const;
    // Replaces the selected characters when both ends lie in one text
    // element (text mode only).
    void SetText(const QString& Value);

    // --- cells and structure
    TElement* SelectedTable() const;
    int SelectedRows() const;
    int SelectedCols() const;
    TElement* FirstCell() const;
    TElement* LastCell() const;
    TElement* TopCell() const;
    bool IsTopSelectedCell(const TElement* E) const;
    TElement* LastSelected() const;
    // EHtLayoutAssertion "Assertion failure" without a start element.
    TElement* TopElement() const;

    // --- counting
    int SelectedFontCount() const;
    int VisibleLength() const;

    // --- touch handles: a handle lies within the tolerance of (X, Y);
    // Left tells which one.
    bool AtPoint(float X, float Y, bool& Left) const;

    TElement* StartElement = nullptr;  // not owned; set through SetStartElement
    TElement* EndElement = nullptr;    // not owned; set through SetEndElement
    int StartPos = 0;
    int EndPos = 0;
    bool CellMode = false;
    bool SingleTable = false;
    // Document points of the touch handles, recorded while painting.
    TPointF LeftPoint;
    TPointF RightPoint;

private:
    void NormalizeCells();
    // The walk of the absolute-position setters.
    void SetAbsolute(int Value, bool IsEnd);
    // In one-table cell mode: the element lies in the block of cells.
    bool InCellBlock(const TElement* E) const;

    THtDocument* FDocument = nullptr;  // not owned
    int FSavedStart = -1;
    int FSavedEnd = -1;
    bool FSavedCellMode = false;
};
