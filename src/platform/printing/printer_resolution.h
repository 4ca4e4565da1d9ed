#pragma once
// The resolution a CUPS printer prints at by default: its IPP
// "printer-resolution-default", else the first supported resolution.

#include <QPoint>
#include <QString>

// False when the printer is unknown to CUPS or names no resolution.
bool CupsPrinterResolution(const QString& Printer, QPoint& Dpi);
