// Pages of the base canvas: a live canvas only collects empty pages; the
// recording canvas fills them.

#include "pressbench/canvas/canvas.h"

#include "pressbench/dom/ht_lists.h"

#include <QFile>

THtPage* THtCanvas::GetPage(qint32 Index) const
{
    if (Index < 0 || Index >= PageCount())
        HtListIndexError(Index);
    // The page stays owned by the canvas; the pointer dangles once DeleteLastPage or BeginPaging
    // removes that page.
    return fPages[std::size_t(Index)].get();
}

void THtCanvas::SetPageWidthMM(float Value)
{
    FPageWidthMM = Value;
    FPageWidthPixels = HtMMToPixels(Value, FDPI);
}

void THtCanvas::SetPageHeightMM(float Value)
{
    FPageHeightMM = Value;
    FPageHeightPixels = HtMMToPixels(Value, FDPI);
}

void THtCanvas::BeginPaging(float APageWidthMM, float APageHeightMM, qint32 ADPI, TCSSOrientation AOrientation)
{
    // Must precede the two setters, which convert with FDPI. Going from 96 to 300 DPI, a 210 mm
    // width would otherwise stay at 794 pixels instead of 2480.
    FDPI = ADPI;
    SetPageWidthMM(APageWidthMM);
    SetPageHeightMM(APageHeightMM);
    FPaged = true;
    // Emptied before NewPage, so that numbering restarts at 1.
    fPages.clear();
    NewPage(AOrientation);
}

void THtCanvas::NewPage(TCSSOrientation Orientation)
{
    auto Page = ClassType()->PageClass()->Create();
    Page->Create(FPageWidthMM, FPageHeightMM, PageCount() + 1, FDPI);
    // Replaces the orientation that Create derived from the size; width and height are not swapped
    // to match it.
    Page->Orientation = Orientation;
    fPages.push_back(std::move(Page));
}

void THtCanvas::DeleteLastPage()
{
    if (!fPages.empty())
        fPages.pop_back();
}

void THtCanvas::SavetoPDF(const QString& FileName)
{
    QFile File(FileName);
    // An existing file is emptied here, before any PDF output is produced.
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, File.errorString()));
    SavetoPDFStream(File);
}
