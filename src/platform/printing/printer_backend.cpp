#include "platform/printing/printer_backend.h"

#include "platform/printing/cups_backend.h"
#include "platform/printing/printer.h"

#include <algorithm>

namespace {

std::unique_ptr<IPrinterBackend>& Installed()
{
    static std::unique_ptr<IPrinterBackend> Backend;
    return Backend;
}

template <class T>
const T* FindById(const std::vector<T>& Items, int Id)
{
    const auto Found = std::find_if(Items.begin(), Items.end(), [Id](const T& Item) { return Item.Id == Id; });
    return Found == Items.end() ? nullptr : &*Found;
}

}  // namespace

const TPrinterPaperInfo* TPrinterDeviceCaps::FindPaper(int Id) const
{
    return FindById(Papers, Id);
}

const TPrinterBinInfo* TPrinterDeviceCaps::FindBin(int Id) const
{
    return FindById(Bins, Id);
}

IPrinterBackend& PrinterBackend()
{
    static TCupsPrinterBackend Default;
    if (Installed())
        return *Installed();
    return Default;
}

std::unique_ptr<IPrinterBackend> SetPrinterBackend(std::unique_ptr<IPrinterBackend> Backend)
{
    Printer().Forget();
    std::swap(Installed(), Backend);
    return Backend;
}
