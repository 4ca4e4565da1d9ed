/*
 * Reads papers and bins from the printer's capabilities and writes selections into its device
 * mode. Two helpers stand between the public operations and the printer object and turn an
 * EPrinter into "nothing there", so callers see empty results or an edit without effect.
 */
#include "pressbench/canvas/gdiplus/printer_gp.h"

#include "platform/printing/printer.h"

#include <cmath>

namespace {

constexpr qsizetype PaperNameSlot = 64;
constexpr qsizetype BinNameSlot = 24;

// The capabilities of the current printer; null when there is none or the
// print system does not answer.
const TPrinterDeviceCaps* CurrentCaps()
{
    // The pointer is borrowed from the printer object; callers read it at once and do not keep it.
    try {
        return &Printer().Capabilities();
    } catch (const EPrinter&) {
        return nullptr;
    }
}

// Adds Flags to the current device mode and lets Edit change its fields;
// nothing without a printer.
template <class TEdit>
void EditDeviceMode(quint32 Flags, TEdit&& Edit)
{
    TDeviceMode* Mode = nullptr;
    try {
        Mode = Printer().DeviceMode();
    } catch (const EPrinter&) {
        return;
    }
    if (!Mode)
        return;
    // A driver heeds only the fields flagged in dmFields, so Flags must name each field that Edit
    // writes. Flags set by earlier edits stay.
    Mode->dmFields |= Flags;
    Edit(*Mode);
}

qint32 Tenths(float MM)
{
    // 210.25 mm is 2102.5 tenths and gives 2102 under the default rounding mode.
    return qint32(std::nearbyint(double(MM) * 10));
}

}  // namespace

THtPapers THtPrinter::ListPapers()
{
    THtPapers Result;
    const TPrinterDeviceCaps* Caps = CurrentCaps();
    if (!Caps)
        return Result;
    Result.reserve(Caps->Papers.size());
    // The capabilities give sizes in tenths of a millimetre: 2100 x 2970 becomes 210 x 297.
    for (const TPrinterPaperInfo& Paper : Caps->Papers)
        Result.push_back(THtPaper{quint16(Paper.Id), Paper.Name.left(PaperNameSlot),
                                  TPointF{float(Paper.Size.width()) / 10, float(Paper.Size.height()) / 10}});
    return Result;
}

void THtPrinter::ListBins(THtBins& ABins)
{
    const TPrinterDeviceCaps* Caps = CurrentCaps();
    if (!Caps || Caps->Bins.empty())
        return;
    ABins.clear();
    for (const TPrinterBinInfo& Bin : Caps->Bins)
        ABins.push_back(THtBin{Bin.Name.left(BinNameSlot), Bin.Id});
}

bool THtPrinter::HasPaperSize(float AWidthMM, float AHeightMM, quint16& APaperID, float& AWidth, float& AHeight,
                              float EpsilonMM)
{
    for (const THtPaper& Paper : ListPapers()) {
        // The tolerance is inclusive. Asking for 209.5 x 297 with a tolerance of 1 finds a 210 x
        // 297 paper and hands back 210 x 297, the listed size and not the requested one.
        if (std::abs(Paper.SizeMM.X - AWidthMM) <= EpsilonMM && std::abs(Paper.SizeMM.Y - AHeightMM) <= EpsilonMM) {
            APaperID = Paper.ID;
            AWidth = Paper.SizeMM.X;
            AHeight = Paper.SizeMM.Y;
            return true;
        }
    }
    return false;
}

bool THtPrinter::SupportsCustomPaperSize()
{
    for (const THtPaper& Paper : ListPapers())
        if (Paper.ID == DMPAPER_USER)
            return true;
    return false;
}

void THtPrinter::SetPaperSize(quint16 APaperID)
{
    EditDeviceMode(DM_PAPERSIZE, [&](TDeviceMode& Mode) { Mode.dmPaperSize = APaperID; });
}

void THtPrinter::SetCustomPaperSize(float AWidthMM, float AHeightMM)
{
    // The custom paper number says nothing about the size, so width and length must be flagged and
    // written along with it; the length is the paper's height.
    EditDeviceMode(DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH, [&](TDeviceMode& Mode) {
        Mode.dmPaperSize = DMPAPER_USER;
        Mode.dmPaperWidth = Tenths(AWidthMM);
        Mode.dmPaperLength = Tenths(AHeightMM);
    });
}

void THtPrinter::SelectBin(qint32 ABinID)
{
    EditDeviceMode(DM_DEFAULTSOURCE, [&](TDeviceMode& Mode) { Mode.dmDefaultSource = ABinID; });
}

void THtPrinter::SetOrientation(qint32 AOrientation)
{
    EditDeviceMode(DM_ORIENTATION, [&](TDeviceMode& Mode) {
        // THtPrintDocument::Begin passes its orientation constant straight in, so coPortrait has
        // to be 0.
        Mode.dmOrientation = AOrientation == 0 ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
    });
}
