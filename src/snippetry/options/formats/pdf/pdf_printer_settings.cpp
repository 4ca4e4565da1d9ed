/*
 * Looks up papers and bins, and carries the chosen printer settings into the current printer's
 * device mode. Apart from print quality, a setter first asks a callback whether the printer can do
 * what is wanted, then stores the value, then writes it to the device mode. Each device mode write
 * also sets the matching dmFields flag, which marks the member as filled in.
 */
#include "snippetry/options/formats/pdf/pdf_printer.h"

#include "platform/printing/printer.h"

#include <algorithm>

namespace {

// Changes the device mode of the current printer; without one nothing is written.
template <class F>
void WriteDeviceMode(F Change)
{
    // Callers store their own value before they come here, so a setting is kept in the object even
    // when there is no device mode to write to.
    if (TDeviceMode* Mode = Printer().DeviceMode())
        Change(*Mode);
}

// An event nobody has set counts as a no. The test is needed because calling an empty
// std::function throws.
bool Answer(const std::function<bool()>& Event)
{
    return Event && Event();
}

}  // namespace

// ---- TPaperList

void TPaperList::Add(const QString& Name, int Size, const TPoint& Dim)
{
    // The size is cut to 16 bits, so 65537 would be stored as 1. Duplicates are accepted, and the
    // lookups return the first match.
    FItems.push_back({Name, quint16(Size), Dim});
}

const TPaperRec& TPaperList::GetPaper(int Index) const
{
    // Checked before the cast, which would turn a negative index into a huge one.
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[std::size_t(Index)];
}

// Letter case is ignored, and -1 means not found.
int TPaperList::FindIndex(const QString& Name) const
{
    const auto Found = std::find_if(FItems.begin(), FItems.end(), [&](const TPaperRec& Paper) {
        return Paper.Name.compare(Name, Qt::CaseInsensitive) == 0;
    });
    return Found == FItems.end() ? -1 : int(Found - FItems.begin());
}

int TPaperList::FindIndex(int Size) const
{
    const auto Found =
        std::find_if(FItems.begin(), FItems.end(), [Size](const TPaperRec& Paper) { return Paper.Size == Size; });
    return Found == FItems.end() ? -1 : int(Found - FItems.begin());
}

// The result points into the list itself and is null when nothing matches; do not hold it across a
// later Add, which may move the items.
const TPaperRec* TPaperList::Find(const QString& Name) const
{
    const int Index = FindIndex(Name);
    return Index < 0 ? nullptr : &FItems[std::size_t(Index)];
}

const TPaperRec* TPaperList::Find(int Size) const
{
    const int Index = FindIndex(Size);
    return Index < 0 ? nullptr : &FItems[std::size_t(Index)];
}

// Unlike Find, this respects letter case and accepts a part of the name: "A4" also matches "A4
// Small" if that comes first. An empty name matches the first paper.
const TPaperRec* TPaperList::FindLike(const QString& Name) const
{
    const auto Found =
        std::find_if(FItems.begin(), FItems.end(), [&](const TPaperRec& Paper) { return Paper.Name.contains(Name); });
    return Found == FItems.end() ? nullptr : &*Found;
}

// ---- TgtPrinterCapabilities

const TgtBinName* TgtPrinterCapabilities::FindBin(const QString& Name) const
{
    // Names are compared without regard to case, and the first match wins.
    const auto Found = std::find_if(FBinNames.begin(), FBinNames.end(), [&](const TgtBinName& Bin) {
        return Bin.Name.compare(Name, Qt::CaseInsensitive) == 0;
    });
    return Found == FBinNames.end() ? nullptr : &*Found;
}

bool TgtPrinterCapabilities::HasBinId(int Id) const
{
    return std::any_of(FBinNames.begin(), FBinNames.end(), [Id](const TgtBinName& Bin) { return Bin.Id == Id; });
}

// ---- TgtAdvancedPrinterSettings

void TgtAdvancedPrinterSettings::SetDuplexPrintingMode(TgtDuplexPrintingMode Mode)
{
    // Asked for every mode, even simplex. The check comes first, so a refusal leaves both the
    // object and the device mode unchanged.
    if (!Answer(OnDuplexmodePrintingChange))
        throw EUnsupportedDuplexError(QStringLiteral("Printer does not support duplex printing"));
    FDuplexPrintingMode = Mode;
    WriteDeviceMode([Mode](TDeviceMode& Device) {
        Device.dmFields |= DM_DUPLEX;
        // Any mode other than the two named ones is written as simplex.
        Device.dmDuplex = Mode == dpmVertical     ? DMDUP_VERTICAL
                          : Mode == dpmHorizontal ? DMDUP_HORIZONTAL
                                                  : DMDUP_SIMPLEX;
    });
}

void TgtAdvancedPrinterSettings::SetBinName(const QString& Name)
{
    const std::optional<int> Id = OnBinSelectionByNameChange ? OnBinSelectionByNameChange(Name) : std::nullopt;
    // The optional itself is tested and not the number in it, so a bin with the id 0 is accepted.
    // An unset event is treated like an unknown name.
    if (!Id)
        throw EInvalidBinNameError(QStringLiteral("Invalid Bin Name or Bin Name does not exist! "));
    FBinName = Name;
    // The tray by size compares with the tray the device mode has.
    FBinIndex = *Id;
    WriteDeviceMode([&](TDeviceMode& Device) {
        Device.dmFields |= DM_DEFAULTSOURCE;
        Device.dmDefaultSource = *Id;
    });
}

void TgtAdvancedPrinterSettings::SetBinIndex(int Id)
{
    // A refused id is ignored silently, whereas SetBinName throws.
    if (!OnBinSelectionByIndexChange || !OnBinSelectionByIndexChange(Id))
        return;
    FBinIndex = Id;
    WriteDeviceMode([Id](TDeviceMode& Device) {
        Device.dmFields |= DM_DEFAULTSOURCE;
        Device.dmDefaultSource = Id;
    });
}

void TgtAdvancedPrinterSettings::SetOrientation(TgtPrintOrientationType Value)
{
    // Portrait is accepted without asking; only landscape depends on the printer's answer.
    if (Value == potLandScape && !Answer(OnOrientationPrintingChange))
        throw EUnsupportedLandScapeError(QStringLiteral("Printer does not LandScape Printing"));
    FOrientation = Value;
    WriteDeviceMode([Value](TDeviceMode& Device) {
        Device.dmFields |= DM_ORIENTATION;
        Device.dmOrientation = Value == potLandScape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    });
}

void TgtAdvancedPrinterSettings::SetPrintQuality(TgtPrintQuality Value)
{
    // No event is asked here. The device mode is fetched first, so without one FPrintQuality keeps
    // its old value, unlike the other settings.
    TDeviceMode* Device = Printer().DeviceMode();
    if (!Device)
        return;
    FPrintQuality = Value;
    Device->dmFields |= DM_PRINTQUALITY;
    switch (Value) {
    case pqHigh: Device->dmPrintQuality = DMRES_HIGH; break;
    case pqMedium: Device->dmPrintQuality = DMRES_MEDIUM; break;
    case pqLow: Device->dmPrintQuality = DMRES_LOW; break;
    case pqDraft: Device->dmPrintQuality = DMRES_DRAFT; break;
    }
}

void TgtAdvancedPrinterSettings::SetColor(TgtColorMode Value)
{
    const bool Supported = Answer(OnColorMonoChromePrintingChange);
    // Monochrome passes whatever the answer is, so a printer without colour can still be set to
    // it.
    if (Value == cmColor && !Supported)
        throw EUnsupportedColorError(QStringLiteral("Printer does not support Color printing "));
    FColor = Value;
    WriteDeviceMode([&](TDeviceMode& Device) {
        Device.dmFields |= DM_COLOR;
        Device.dmColor = Value == cmColor && Supported ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    });
}
