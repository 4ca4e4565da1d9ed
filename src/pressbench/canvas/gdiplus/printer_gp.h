#pragma once
// Paper and tray handling of the current printer for the printing code of
// the back-ends: the papers and bins the driver lists, a paper found by its
// size in millimetres, and the device-mode edits that select a paper, a
// custom size, a bin or an orientation for the next print job. All class
// operations on the process's printer object; no state of its own. No
// operation raises: without a printer the lists are empty and the edits do
// nothing.

#include "pressbench/dom/ht_geometry.h"

#include <QString>
#include <QtGlobal>

#include <vector>

struct THtPaper
{
    quint16 ID = 0;  // the device mode's paper number; 256 is the custom size
    QString Name;    // at most 64 characters
    TPointF SizeMM;  // X = width, Y = height
};
using THtPapers = std::vector<THtPaper>;

struct THtBin
{
    QString Name;  // at most 24 characters
    qint32 ID = 0;
};
using THtBins = std::vector<THtBin>;

class THtPrinter
{
public:
    THtPrinter() = delete;

    // In the driver's order; empty without a printer.
    static THtPapers ListPapers();
    // ABins := the driver's bins in its order; left as it was when the
    // driver reports none.
    static void ListBins(THtBins& ABins);
    // The first paper within EpsilonMM of both sizes (sides not exchanged):
    // its id and size, True; else False and the out values untouched.
    static bool HasPaperSize(float AWidthMM, float AHeightMM, quint16& APaperID, float& AWidth, float& AHeight,
                             float EpsilonMM);
    // Some paper has the custom id 256.
    static bool SupportsCustomPaperSize();
    static void SetPaperSize(quint16 APaperID);
    // Paper 256 of round(mm * 10) tenths of a millimetre, halves to even.
    static void SetCustomPaperSize(float AWidthMM, float AHeightMM);
    static void SelectBin(qint32 ABinID);
    // 0 (portrait) gives DMORIENT_PORTRAIT, any other value landscape.
    static void SetOrientation(qint32 AOrientation);
    static void Reset() {}
};
