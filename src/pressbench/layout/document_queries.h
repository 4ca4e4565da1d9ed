#pragma once
// Questions a host, an editor or the mouse handling asks of a laid-out
// document, and the small edits they make: elements by id, attribute,
// point or character position, words, text search, the selected text and
// HTML, the form fields, a table of contents and a search-result page.
// Absolute character positions count the AbsolutePositionDelta of every
// element in document order.

#include <QString>

#include <vector>

class TElement;
class TFormValuesList;
class THtDocument;
class THtLineBlock;
struct THtWord;

// --- elements by point and position
// The line block at the document point restricted to elements of ATag and
// AStyleClass when given (any tagged element for an empty tag); Res is kept
// when nothing is found and answered.
THtLineBlock* GetLineBlockAt(THtDocument& Doc, const QString& ATag, const QString& AStyleClass, THtLineBlock*& Res,
                             float Y, float X);
// The text or line element holding the absolute position (past the end:
// the last text element); nil for -1 or a document without text.
// SelectRight at the very end of a text element gives the next line
// element.
TElement* GetElementbyAbsolutePosition(THtDocument& Doc, int Value, bool SelectRight);
// The block of the text element holding the absolute position; CharPos
// becomes the 1-based character index in that element.
THtLineBlock* GetLineBlockbyAbsoluteCharPosition(THtDocument& Doc, int& CharPos);
// The line element nearest to the document point and, for text, the
// character boundary nearest to it (CharPos); E nil and CharPos 0 when
// there is none.
void GetNearestElement(THtDocument& Doc, int X, int Y, int& CharPos, TElement*& E);

// --- words over the whole document (GetFirstWord is THtDocument's)
bool GetNextWord(THtDocument& Doc, THtWord& W, bool LettersOnly);
// Replaces the word's text; W becomes the first word at or after the old
// word's position. False when there is none.
bool ReplaceWord(THtDocument& Doc, THtWord& W, const QString& NewText);

// --- search
// TextPos is 1-based in StartElement's text and becomes the hit's start;
// the element of the hit, nil without one.
TElement* FindText(const QString& Text, int& TextPos, bool CaseSensitive, bool Down, TElement* StartElement);

// --- elements by id and attribute
TElement* GetElementbyId(THtDocument& Doc, const QString& AId);
void GetElementsbyID(THtDocument& Doc, const QString& ID, std::vector<TElement*>& List);
// An element without the attribute counts as having an empty value.
void GetElementsbyAttr(THtDocument& Doc, const QString& AttrName, const QString& AttrValue,
                       std::vector<TElement*>& List);
// The document's head, inserted when there is none.
TElement* Head(THtDocument& Doc);
// The "style" elements in document order.
std::vector<TElement*> StyleSheets(THtDocument& Doc);
// The top page margin plus the bottom of the body flow's last line.
float LastPageHeight(THtDocument& Doc);

// --- selection
// Block-level elements inside the selection break lines (CR LF), cells
// add a blank.
QString GetSelectedText(THtDocument& Doc);
// The body's HTML written with only the selected parts; empty for an
// empty selection.
QString GetSelectedHTML(THtDocument& Doc);

// --- forms
// False when a form input of the document is :invalid.
bool FormValid(THtDocument& Doc);
// The document's form values list, filled afresh from its form inputs.
TFormValuesList& ReadFormValues(THtDocument& Doc);

// --- generated pages
// One element per h1..h5 heading whose content attribute and text are the
// heading's escaped inner text.
QString CreateTableofContents(THtDocument& Doc);
// A paragraph with a linked snippet per hit of each blank-separated word
// of S; "<h3>-</h3>" without hits. AllWords has no effect.
QString CreateSearchResult(THtDocument& Doc, const QString& S, bool AllWords);
