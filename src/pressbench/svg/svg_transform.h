#pragma once
// Presentation values read straight from the attributes and the "style"
// attribute, the strict validators of simple shapes (number, length,
// points and transform-list texts), and the recognition of conditional
// processing, which is never evaluated: a switch paints all its children.

#include <QString>
#include <QStringView>

class THtNode;

// Every "/*" up to the next "*/" removed; an unclosed comment cuts the rest.
QString StripCssComments(const QString& Text);
bool IsPlainStyleText(QStringView Text);
// The attribute Name, overridden by the last declaration of Name in the
// "style" attribute (lower-cased, trimmed, cut before "!").
QString SvgStyleAttributeValue(const THtNode* Element, const QString& Name);
bool HasOnlySimpleSvgStyle(const THtNode* Element);

// A number at Pos; on success Pos moves behind it.
bool ScanSvgNumber(QStringView Text, qsizetype& Pos, bool AllowPlus);
bool IsSvgLengthText(QStringView Text);
bool HasHugeSvgExponent(QStringView Text);
bool IsLargeSvgMagnitude(QStringView Text);
bool IsCalcPercentMinusPx(QStringView Text);
bool IsSvgPointsList(QStringView Text);
bool IsValidSvgTransformList(QStringView Text);

bool IsConditionalSvgElement(const THtNode* Node);
// No style, transform or geometry text that the simple mask conversion
// could misread.
bool IsSimpleSvgShape(const class TElement* Element);
bool IsSquareSvgViewport(const class TElement* Element);

// Transform text of patterns and gradients as a matrix (identity when
// nothing is readable).
void ParseSvgTransformText(class TElement* Element, const QString& Text, struct THtMatrixData& Matrix);
// The gradienttransform of imported office gradients: the text as written,
// matrix() replacing what precedes it.
struct THtMatrixData ParseLegacyGradientTransform(class TElement* Element, const QString& Text);
// The linearGradient or radialGradient with Id under Element's root, unless
// an ancestor other than a g hides it.
class TElement* FindSvgGradient(class TElement* Element, const QString& Id);
