#pragma once
// Shared routines of the PDF writer: metafile arcs, chords and pies as Bezier
// path steps, 2-D transforms, font tables as words, face indexes inside font
// collections, and the default printer's resolution.

#include "platform/gdi/gdi_types.h"

#include <QPoint>
#include <QPointF>
#include <QString>

#include <vector>

enum tcaRes
{
    caMoveto,
    caLine,
    caCurve,
    caPosition
};

struct teaDrawtype
{
    tcaRes res = caMoveto;
    QPointF pts[3];  // single precision in use
};
using teaDrawArray = std::vector<teaDrawtype>;

// Kind: 0 arc, 1 arc-to, 3 pie, 4 chord. True when more than one step.
bool EllipseArcSteps(int CenterX, int CenterY, int Width, int Height, int StartX, int StartY, int EndX, int EndY,
                     bool Clockwise, quint8 Kind, teaDrawArray& Steps);

struct TXForm
{
    float eM11 = 1, eM12 = 0, eM21 = 0, eM22 = 1, eDx = 0, eDy = 0;
};

// R = A followed by B.
void ChainXForms(const TXForm& A, const TXForm& B, TXForm& R);
void XFormScaleOffset(const TXForm* X, float& ScaleX, float& ScaleY, float& OffsetY, float& OffsetX);
void ResetXForm(TXForm& X);

// The whole table Tag (MAKE_TABLE_TAG) of the font selected in DC as
// native 16-bit words (size/2 + 1 of them, the last one 0); null when the
// table cannot be read.
const quint16* ReadFontTable(HDC DC, quint32 TableTag, std::vector<quint16>& Data);
// Table bytes as those words.
std::vector<quint16> FontTableWords(const QByteArray& Table);

// The face index of a known font inside its collection file.
bool CollectionFaceIndex(const QString& FontName, quint16& Index, int NumFonts);

// The dots per inch of the default printer (its CUPS resolution, else what
// the printer backend paints at); 300 x 300 without one.
QPoint DefaultPrinterDpi();
