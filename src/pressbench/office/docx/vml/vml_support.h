#pragma once
// Small helpers the VML node classes share: number texts for CSS, strict
// number parsing, the caches kept in the DOCX document and the shape-type
// scan.

#include <QSet>
#include <QString>

class TDOCXDocument;
class THtNode;

// FloatToStrDec(Digits, Value) + "px".
QString VmlPx(double Value, int Digits);
// The text before the first "[" (trimmed when Trim and a bracket was cut).
QString VmlCutAtBracket(const QString& Text, bool Trim);
// A plain decimal number fit for CSS.
bool IsVmlCssNumber(const QString& Text);
// A decimal number; raises EConvertError for any other text.
double VmlStrictFloat(const QString& Text);

struct TDOCXVmlSectionCache
{
    bool Computed = false;
    double Value = 0;
};

struct TDOCXVmlCaches
{
    // Tree key + "|"; tree key + "|" + shape type id + "|1" or "|0".
    QSet<QString> ShapeTypes;
    TDOCXVmlSectionCache UniformWidth;
    TDOCXVmlSectionCache ShiftedMarginsWidth;
};

// The document's caches, created on first use.
TDOCXVmlCaches& VmlCaches(TDOCXDocument& Document);
// Records the "v:shapetype" elements below Root (those inside a shape type
// are not visited).
void CollectShapeTypes(const THtNode* Root, const QString& Key, QSet<QString>& Cache);
