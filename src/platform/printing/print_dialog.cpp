/*
 * Keeps the print-dialog service of the process in one slot and falls back to a service that
 * accepts requests unchanged.
 */
#include "platform/printing/print_dialog.h"

#include <utility>

namespace {

class TAcceptingPrintDialogService : public IPrintDialogService
{
public:
    bool Execute(TPrintDialogRequest&) override { return true; }
};

std::unique_ptr<IPrintDialogService>& Installed()
{
    static std::unique_ptr<IPrintDialogService> Service;
    return Service;
}

}  // namespace

IPrintDialogService& PrintDialogService()
{
    static TAcceptingPrintDialogService Default;
    if (Installed())
        return *Installed();
    return Default;
}

std::unique_ptr<IPrintDialogService> SetPrintDialogService(std::unique_ptr<IPrintDialogService> Service)
{
    // After the swap the parameter holds the former service, which passes to the caller.
    std::swap(Installed(), Service);
    return Service;
}
