#pragma once
// The drawing parts of worksheets: pictures, shapes, connectors and groups
// anchored between two cells, rendered by the DrawingML shape base into the
// drawing markup of their anchor cells, which the sheet renderer places
// over the grid.

#include "pressbench/office/shapes/mso_shape.h"

#include <QString>

class TXLSXDocument;
class THtXMLNode;
class TOORelations;

// Where a group puts its members: a child point (x, y) in EMU lies at
// Origin + (x - Child) x Scale / 9525 pixels on each axis.
struct TGroupTransform
{
    double ScaleX = 1;
    double ScaleY = 1;
    double OriginX = 0;
    double OriginY = 0;
    qint64 ChildX = 0;
    qint64 ChildY = 0;
};

// EMU to pixels, unrounded.
float EMUToPixels(float Emu);
// The attribute as a 64-bit integer; 0 when absent or no integer.
qint64 GetEMUAttr(const THtXMLNode* Element, const QString& Name);

// A shape, connector or picture of a spreadsheet drawing.
class TXLSXShape : public TMSOShape
{
public:
    // Relations are the drawing part's, for pictures; neither is owned.
    TXLSXShape(TXLSXDocument* AOwner, THtXMLNode* ANode, TOORelations* ARelations = nullptr);

    void NamespacePrefix(QString& APrefix) const override { APrefix = QStringLiteral("xdr:"); }
    // The blip of the shape's own drawing relations as an img, cropped by
    // its a:srcRect inside a Width x Height box when both are positive.
    void BlipFillToHTML(const THtXMLNode* Blip, TOORelations* Relations, int AWidth, int AHeight, const QString& Style,
                        QString& Html) override;
    void ResolveColor(const THtXMLNode* Color, const QString& PhColor, bool ForSvg, QString& Result) override;
    TOODocument* Document() override;
    // A picture with its own xdr:blipFill has no xdr:spPr/a:blipFill.
    THtXMLNode* FindProperty(const QString& Path, TOORelations*& Relations) override;

private:
    TXLSXDocument* FOwner;
    TOORelations* FRelations;
};
