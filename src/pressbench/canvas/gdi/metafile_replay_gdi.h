#pragma once
// Metafile replay: a run whose glyphs cannot be placed is drawn by
// DrawText into a metafile, whose font and text records are then played
// on the canvas with letter spacing added, so that the system's choice of
// faces stands while the spacing still applies.

#include "platform/gdi/gdi_fonts.h"
#include "platform/gdi/gdi_types.h"

#include <QByteArray>
#include <QString>

#include <vector>

// One record the replay plays.
struct THtGdiEmfOp
{
    enum TKind
    {
        CreateFont,
        Select,
        Delete,
        Text
    };
    TKind Kind = Text;
    quint32 Index = 0;  // the object of CreateFont, Select and Delete
    LOGFONTW Font;
    qint32 X = 0, Y = 0;
    quint32 Options = 0;
    QString Chars;
    std::vector<qint32> Dx;  // one x advance per character
};

// The records of a metafile DrawText wrote; False when the size, a record
// or a record type breaks the rules, or no text record has characters.
bool ReadReplayRecords(const QByteArray& Bits, std::vector<THtGdiEmfOp>& Ops);

// Adds letter spacing s to the text records: each moves by Round(n·s) for
// the n characters (in x order) before it and each character's advance
// grows by its share; what the records lack of Count characters goes to
// the last advance.
void SpreadReplaySpacing(std::vector<THtGdiEmfOp>& Ops, double Spacing, qint32 Count);

// Draws Text (in the font selected in FontDC) on DC at (X, Y) by replay;
// False, with nothing drawn, when the route is abandoned.
bool ReplayGdiText(HDC DC, HDC FontDC, const QString& Text, double Spacing, qint32 X, qint32 Y);
