#pragma once
// Pages of print jobs written to a PDF file through QPdfWriter: the spool
// file of a real queue, and the output of the fake printers of the tests.

#include "platform/printing/printer_backend.h"

#include <QPainter>
#include <QString>

#include <memory>

class QPdfWriter;

class TPdfPageSink
{
public:
    // The file is created with the first page. Resolution is the device
    // resolution of every page.
    TPdfPageSink(const QString& FileName, const QString& Title, int Resolution);
    ~TPdfPageSink();
    TPdfPageSink(const TPdfPageSink&) = delete;
    TPdfPageSink& operator=(const TPdfPageSink&) = delete;

    // Starts a page of the paper size (tenths of a millimetre, as the sheet
    // lies); the painter's unit is one device pixel, the origin the top left
    // corner. Raises EPrinter when the file cannot be written.
    QPainter& StartPage(const QSize& Paper);
    QPainter& Painter() { return FPainter; }
    int PageCount() const { return FPageCount; }
    int Resolution() const { return FResolution; }
    // Completes the file (nothing is written without a page); false when
    // writing failed.
    bool Close();

private:
    QString FFileName;
    QString FTitle;
    int FResolution;
    std::unique_ptr<QPdfWriter> FWriter;
    QPainter FPainter;
    int FPageCount = 0;
    bool FWritten = true;  // the outcome of the last Close
};
