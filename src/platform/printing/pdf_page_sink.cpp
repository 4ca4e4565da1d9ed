/*
 * Writes pages into a PDF through one writer and one painter that stay open from the first page
 * until Close. Each page sets its own layout, so papers may be mixed in a file. A page started
 * after Close opens the same file name anew.
 */
#include "platform/printing/pdf_page_sink.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <algorithm>

namespace {

// Sheets between 1 mm and 5 m a side: what a PDF page can hold.
constexpr int MinSide = 10;
constexpr int MaxSide = 50000;

QPageLayout SheetLayout(const QSize& Paper)
{
    const int Width = std::clamp(Paper.width(), MinSide, MaxSide);
    const int Height = std::clamp(Paper.height(), MinSide, MaxSide);
    // The size is given upright and the orientation turns it: 2970 by 2100 becomes 210 by 297 mm,
    // landscape.
    const QSizeF Portrait(std::min(Width, Height) / 10.0, std::max(Width, Height) / 10.0);
    const QPageSize Size(Portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(Size, Width > Height ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

}  // namespace

TPdfPageSink::TPdfPageSink(const QString& FileName, const QString& Title, int Resolution)
    : FFileName(FileName), FTitle(Title), FResolution(std::max(Resolution, 1))
{}

TPdfPageSink::~TPdfPageSink()
{
    Close();
}

QPainter& TPdfPageSink::StartPage(const QSize& Paper)
{
    if (!FWriter) {
        FWriter = std::make_unique<QPdfWriter>(FFileName);
        FWriter->setResolution(FResolution);
        FWriter->setTitle(FTitle);
        FWriter->setCreator(QStringLiteral("axSnippetry"));
        // The layout must be set before the painter begins, since that opens the first page; later
        // pages likewise set it before newPage.
        FWriter->setPageLayout(SheetLayout(Paper));
        if (!FPainter.begin(FWriter.get())) {
            // Without a writer the next StartPage tries again from the beginning.
            FWriter.reset();
            throw EPrinter(QStringLiteral("Cannot write the print output: %1").arg(FFileName));
        }
    } else {
        FWriter->setPageLayout(SheetLayout(Paper));
        FWriter->newPage();
    }
    ++FPageCount;
    // The painter keeps its state from page to page; every page starts afresh.
    FPainter.resetTransform();
    FPainter.setClipping(false);
    FPainter.setPen(Qt::black);
    FPainter.setBrush(Qt::NoBrush);
    FPainter.setBackgroundMode(Qt::TransparentMode);
    return FPainter;
}

bool TPdfPageSink::Close()
{
    if (!FWriter)
        return FWritten;
    // The painter must end before its writer is destroyed, and the file is measured only after
    // both are done.
    const bool Ended = FPainter.end();
    FWriter.reset();
    FWritten = Ended && QFileInfo(FFileName).size() > 0;
    return FWritten;
}
