#pragma once
// The print system of the machine: the CUPS queues, their media, trays and
// abilities, and jobs painted into a PDF spool file that is handed to the
// queue with the media, media-source, sides, print-color-mode and
// print-quality the device mode asks for.

#include "platform/printing/printer_backend.h"

class TCupsPrinterBackend : public IPrinterBackend
{
public:
    QStringList PrinterNames() override;
    QString DefaultPrinterName() override;
    TPrinterDeviceCaps Capabilities(const QString& Printer) override;
    std::unique_ptr<IPrintJob> StartJob(const QString& Printer, const QString& Title, const TDeviceMode& Mode,
                                        const TPrinterDeviceCaps& Caps) override;
};

// The CUPS options of a job on a printer with Caps: media (a paper of the
// printer, else a custom size), media-source, sides, print-color-mode,
// print-quality or printer-resolution, each only when the device mode sets
// it. Pairs of name and value.
std::vector<std::pair<QByteArray, QByteArray>> CupsJobOptions(const TDeviceMode& Mode, const TPrinterDeviceCaps& Caps);
