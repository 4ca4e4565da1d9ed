#pragma once
// Property lists to inline CSS: character runs, paragraphs with their tab
// stops, table rows and borders, and the placement of frames, with the
// border, shading and colour operands they share.

#include "pressbench/office/word/word_properties.h"

#include <QString>

#include <utility>
#include <vector>

class TCSSStyleSet;
class TWordDocument;

// An ordered list of name=value pairs: the first setting of a name fixes
// its place, an empty value removes it.
using TCssPairs = std::vector<std::pair<QString, QString>>;

void CharSprmsToCss(const TWordPropertyList& List, const TWordDocument& Document, TCSSStyleSet& Set);
void ParaSprmsToCss(const TWordPropertyList& List, bool InCell, const TWordDocument& Document, QString& Text,
                    bool TabModel, bool ListLevel);
void FrameSprmsToCss(const TWordPropertyList& List, TWordDocument& Document, bool AbsoluteFrames, QString& Text,
                     const TWordPropertyList* TableList);
bool IsCentredAutoWidthFrame(const TWordPropertyList& List, const TWordDocument& Document);
void RowSprmsToCss(const TWordPropertyList& List, QString& Text);
void TableBordersToCss(const QByteArray& Operand, TCssPairs& Pairs, int Mode);

QString Brc80ToCss(const TWordProperty& Sprm);
QString CellBrc80ToCss(const QByteArray& Border);
QString BrcToCss(const QByteArray& Border);
int Brc80Space(const QByteArray& Border, int Length);
// The distance of a border of the new form from the text, in points.
int BrcSpace(const QByteArray& Border);
// The border of the new form names its colour (not the automatic one).
bool BrcHasColor(const QByteArray& Border);
QString BrcColorCss(const QByteArray& Border);
QString BrcShadowCss(const QByteArray& Border);
void ClearBorderCss(TCSSStyleSet& Set);
QString SprmColorRefCss(const TWordProperty& Sprm);
QString SprmIcoCss(const TWordProperty& Sprm);
QString IcoColorCss(int Ico);
QString ShadingColorCss(const QByteArray& Shading);
QString SprmTwipsToPx(const TWordProperty& Sprm);
QString SprmTwipsToPxNonNeg(const TWordProperty& Sprm);
QString WordLetterSpacingCss(const TWordProperty& Sprm, const QString& Previous);

void TabStopsCss(const TWordPropertyList& List, bool ListLevel, bool TabModel, QString& Text, bool CellDecimal,
                 int FirstIndent, int LeftIndent);
void ApplyTabChanges(const TWordProperty& Sprm, TWordTabStops& Stops);

void ToggleStateFromCss(const TCSSStyleSet& Set, bool& Bold, bool& Italic, bool& Shadow, bool& Caps, bool& Hidden);
