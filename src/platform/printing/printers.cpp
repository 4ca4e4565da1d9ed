#include "platform/printing/printers.h"

#include "platform/printing/printer_backend.h"

#include <utility>

namespace {

class TSystemPrinterList : public IPrinterList
{
public:
    QStringList PrinterNames() override { return PrinterBackend().PrinterNames(); }
};

std::unique_ptr<IPrinterList>& Installed()
{
    static std::unique_ptr<IPrinterList> List;
    return List;
}

}  // namespace

IPrinterList& Printers()
{
    static TSystemPrinterList Default;
    if (Installed())
        return *Installed();
    return Default;
}

std::unique_ptr<IPrinterList> SetPrinterList(std::unique_ptr<IPrinterList> List)
{
    std::swap(Installed(), List);
    return List;
}
