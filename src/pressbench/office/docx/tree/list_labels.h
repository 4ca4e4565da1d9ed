#pragma once
// List labels that a paragraph writes itself: a list item whose label is
// wider than its hanging indent gets the label as an inline span and a tab
// instead of a marker, a numbered heading gets its number inline, and an
// empty right-to-left item has its indents adjusted. Labels are measured in
// their font through a small cache of measuring fonts shared by every
// converting thread under ListLabelWidthLock().

#include <QString>

class TCSSStyleSet;
class TDOCXNumbering;
class TDOCXPNode;
class TDOCXTableNode;

// The number in a level's format code; empty when it has none.
QString NumberText(int Format, int Value);

struct TDOCXLabelText
{
    bool Ok = false;
    // The label with only the level's own number filled in, then two blanks:
    // what is measured.
    QString Partial;
    QString Full;
};
TDOCXLabelText LevelLabelText(const TDOCXNumbering& Numbering, int Level);

QString WideLabelSpan(TDOCXPNode* Paragraph, TDOCXNumbering* Numbering, int Level, TCSSStyleSet& ParaSet);
QString HeadingNumberSpan(TDOCXPNode* Paragraph, TDOCXNumbering* Numbering, int Level, TCSSStyleSet& ParaSet);
void RtlLabelAdjust(TDOCXPNode* Paragraph, TDOCXNumbering* Numbering, int Level, TCSSStyleSet& ParaSet);
// The inline label (TDOCXNumbering::GetLabel) in a span carrying the
// label's own font, size, colour and emphasis: the paragraph mark's run
// properties overridden by the level's; the label itself when neither sets
// any.
QString InlineLabelSpan(TDOCXPNode* Paragraph, TDOCXNumbering* Numbering, int Level, const QString& Label);
// Whether the label fills the first line of the paragraph's table cell.
bool LabelFillsLine(TDOCXPNode* Paragraph, const QString& Label, const TCSSStyleSet& ParaSet);
bool LabelIsBidi(TDOCXPNode* Paragraph, TDOCXNumbering* Numbering, int Level);
double LabelFontSize(TDOCXPNode* Paragraph, TDOCXNumbering* Numbering, int Level, const TCSSStyleSet& ParaSet);
// The width (pt) of the paragraph's table cell less its side margins.
bool CellContentWidth(TDOCXPNode* Paragraph, double& WidthPt);
// One side's ("left" or "right") cell margin of a table, px.
double TableCellMargin(TDOCXTableNode* Table, const QString& Side);

// Widths in px of Text at Size pt: in the first family of a font-family
// list that measures, in one family through the cache, and without cache.
double FontListTextWidth(const QString& Families, bool Bold, bool Italic, const QString& Text, double Size);
double CachedTextWidth(const QString& Family, bool Bold, bool Italic, const QString& Text, double Size);
// A CSS length as pt: pt, or px at 0.75 pt, with an optional minus; zero
// texts ("0pt", "0.0px") give 0.
bool LabelLengthPt(const QString& Text, double& Pt);
