#pragma once
// Small questions that the line breaker, flex and float placement, the
// text painter and the image cache ask about an element, its style and its
// ancestors. None changes the tree except MarkHanging.

#include <QString>
#include <QtGlobal>

class TBaseElementStyle;
class TElement;
class THtLineBlock;
class THtNode;
class TStyledHTMLNode;
struct TMeasure;

bool InBreakableAbsoluteContext(const TStyledHTMLNode* Node);
bool InRunningContext(const TStyledHTMLNode* E);
// 1-based position of the character that decimal tabs align on.
int DecimalAlignIndex(const QString& Text, bool& NoPoint);
// 1-based position of the decimal separator of a number with grouping; 0
// when there is none.
int DecimalPointIn(const QString& Number);
float PlainOpacity(const TBaseElementStyle& Style);
float TextOpacity(const TElement& Owner, const TElement& Run);
bool InheritedVisibilityHidden(const TStyledHTMLNode* E);
bool ImageInPlainFlow(const TStyledHTMLNode* Image);
bool FloatAtX(const TStyledHTMLNode* Node);
bool IsDefiniteMeasure(const TMeasure& M);
bool ReplacedHasFixedWidth(TStyledHTMLNode* E);
bool ShrinkToFitCandidate(TStyledHTMLNode* E);
float MinWidthForLine(TStyledHTMLNode* Node, float Base);
void MarkHanging(THtLineBlock& Block);
// True with Svg the decoded markup when Text is a percent-encoded inline
// SVG or XML image.
bool DecodeInlineSvg(const QString& Text, QString& Svg);
// A short key of a data URL for the image cache.
QString DataUrlCacheKey(const QString& Url);
// Nil outside the child list.
THtNode* ChildAt(const THtNode* E, int Index);
