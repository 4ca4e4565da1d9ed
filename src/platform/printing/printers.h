#pragma once
// The installed printers, as the print system lists them. Tests install a
// list of their own so that no real queue is needed.

#include <QStringList>

#include <memory>

class IPrinterList
{
public:
    virtual ~IPrinterList() = default;
    // Names of the installed printers in the order the print system gives them.
    virtual QStringList PrinterNames() = 0;
};

// The installed list, else the default one (the queues of the installed
// printer backend).
IPrinterList& Printers();

// Installs List (null restores the default) and returns the one installed
// before (null when it was the default).
std::unique_ptr<IPrinterList> SetPrinterList(std::unique_ptr<IPrinterList> List);
