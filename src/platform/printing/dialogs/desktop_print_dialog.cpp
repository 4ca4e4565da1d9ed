/*
 * Carries a print request into Qt's print dialog and the answers back. A temporary QPrinter holds
 * the printer name, copies and collation, while the page range travels through the dialog itself.
 * The request is written only after the user accepts, so cancelling leaves it unchanged.
 */
#include "platform/printing/dialogs/desktop_print_dialog.h"

#include "platform/printing/printer.h"
#include "platform/widgets/interactive_session.h"

#include <QPrintDialog>
#include <QPrinter>

#include <utility>

bool TDesktopPrintDialogService::Execute(TPrintDialogRequest& Request)
{
    if (!InteractiveSession())
        return true;
    QPrinter Device;
    Device.setPrinterName(Printer().PrinterName());
    Device.setCopyCount(Request.Copies);
    Device.setCollateCopies(Request.Collate);
    QPrintDialog Dialog(&Device);
    Dialog.setOption(QAbstractPrintDialog::PrintPageRange, Request.AllowPageNumbers);
    if (Request.MaxPage > 0)
        Dialog.setMinMax(Request.MinPage, Request.MaxPage);
    if (Request.PageNumbers) {
        Dialog.setPrintRange(QAbstractPrintDialog::PageRange);
        Dialog.setFromTo(Request.FromPage, Request.ToPage);
    }
    if (Dialog.exec() != QDialog::Accepted)
        return false;
    Request.PageNumbers = Dialog.printRange() == QAbstractPrintDialog::PageRange;
    Request.FromPage = Dialog.fromPage();
    Request.ToPage = Dialog.toPage();
    Request.Copies = Device.copyCount();
    Request.Collate = Device.collateCopies();
    const int Index = int(Printer().Printers().indexOf(Device.printerName()));
    // SetPrinterIndex resets the device mode to the driver's defaults, so it is called only for a
    // different printer; -1 would choose the default printer.
    if (Index >= 0 && Index != Printer().PrinterIndex())
        Printer().SetPrinterIndex(Index);
    return true;
}

void InstallPrintDialogs()
{
    // The slot can only be exchanged, so a service already there is found by replacing it, then
    // put back.
    auto Previous = SetPrintDialogService(std::make_unique<TDesktopPrintDialogService>());
    if (Previous)
        SetPrintDialogService(std::move(Previous));
}
