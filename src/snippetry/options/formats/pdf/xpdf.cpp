/*
 * Adds page-size names, picture extraction, version changes and PostScript output on top of the
 * kit's document. Operations that rebuild the document prepare the new content completely while
 * the current one is still readable, and only then replace it. Extraction instead loads its source
 * into this object and writes the result through a second one.
 */
#include "snippetry/options/formats/pdf/xpdf.h"

#include "platform/core/date_time.h"
#include "platform/pdfkit/pdf_kit_canvas.h"
#include "platform/pdfkit/pdf_kit_paper.h"
#include "shared/range_split.h"
#include "snippetry/foundation/string_routines.h"
#include "snippetry/options/formats/pdf/outline_store.h"

#include <QPainter>
#include <QSet>
#include <QStringList>

#include <cmath>

namespace {

// A page 8.5 inches wide becomes 2550 pixels at this resolution; extraction at 150 dpi needs a
// quarter of the pixels.
constexpr double RasterDpi = 300;
constexpr double ExtractDpi = 150;

}  // namespace

double ConvertPageSizeUnits(double Points, int Units)
{
    // A width of 612 points gives 8.5 inches or about 215.9 mm. Every value of Units other than 1
    // means millimetres.
    return Units == 1 ? Points / 72 : Points * 0.352777778;
}

QString TxPDF::LastErrorStr() const
{
    return PdfKitErrorText(LastErrorCode());
}

bool TxPDF::LoadFromFileEx(const QString& FileName, const QString& Password)
{
    return LoadFromFile(FileName, Password);
}

QString TxPDF::PageName(int Width, int Height, int Units)
{
    const QString Paper = PdfKitPaperName(Width, Height);
    if (!Paper.isEmpty())
        return Paper;
    return QStringLiteral("Custom (%1 x %2 %3)")
        .arg(FormatHundredths(ConvertPageSizeUnits(Width, Units), FormatSettings().DecimalSeparator),
             FormatHundredths(ConvertPageSizeUnits(Height, Units), FormatSettings().DecimalSeparator),
             Units == 1 ? QStringLiteral("inch") : QStringLiteral("mm"));
}

bool TxPDF::ExtractFilePagesEx2(const QString& SourceFile, const QString& Password, const QString& ExtractPages,
                                const QString& DestFile)
{
    // The source replaces whatever document this object held, and it stays loaded after the call.
    if (!LoadFromFile(SourceFile, Password))
        return false;
    const int Count = PageCount();
    TRangeSplit Split(Count);
    Split.Analize(ExtractPages);
    QStringList List;
    Split.Generate(List, 1, Count);
    // The set drops duplicates and the loop below restores page order: the items 3, 1, 3 give
    // pages 1 and 3. Numbers outside 1..Count, including the 0 that toInt returns for text that is
    // no number, are never picked.
    QSet<int> Wanted;
    for (const QString& Item : List)
        Wanted.insert(Item.toInt());

    QList<int> Pages;
    for (int Page = 1; Page <= Count; ++Page)
        if (Wanted.contains(Page))
            Pages.append(Page);
    if (Pages.isEmpty())
        return false;
    TxPDF Output;
    return AppendPagePictures(*this, Pages, ExtractDpi, Output) && Output.SaveToFile(DestFile);
}

QString TxPDF::GetVersion() const
{
    return PdfVersion();
}

void TxPDF::SetVersion(const QString& Value)
{
    const int Dot = Value.indexOf(u'.');
    bool Ok = false;
    // Without a dot Ok stays false and the call ends below. The part before the dot is ignored, so
    // "2.5" asks for 1.5, and "1.4.2" is refused because "4.2" is no integer.
    const int Minor = Dot < 0 ? 0 : Value.mid(Dot + 1).toInt(&Ok);
    if (!Ok || Minor <= 0 || GetVersion() == Value)
        return;
    TPdfKitDocument Copy;
    if (!Copy.SetPdfVersion(QStringLiteral("1.%1").arg(Minor)))
        return;
    // The store must be made before the move replaces this document, and Restore may run only
    // after it, when the copied pages are in place.
    TOutlineStore Outlines(*this);
    Copy.CopyPages(*this, AllPages(PageCount()));
    CopyInformation(*this, Copy);
    // Only the base part is assigned; the class adds no fields, so nothing of the old document is
    // left beside it.
    static_cast<TPdfKitDocument&>(*this) = std::move(Copy);
    Outlines.Restore();
}

bool TxPDF::SaveToEPS(const QString& EPSFileName) const
{
    const int Count = PageCount();
    if (Count == 0)
        return false;
    // The last argument is true for a one-page document, the case that is written as EPS.
    return SaveToPostScript(EPSFileName, AllPages(Count), RasterDpi, Count == 1);
}

bool TxPDF::SaveToXPS(const QString& XPSFileName) const
{
    Q_UNUSED(XPSFileName);
    return false;
}

void TxPDF::MakeNonSearchable()
{
    TPdfKitCanvas Canvas;
    for (int Page = 1; Page <= PageCount(); ++Page) {
        const QSizeF Size = ViewedPageSize(Page);
        const QImage Image = RenderPageToImage(Page, RasterDpi);
        // The image is stretched over the whole viewed page, so the page size does not depend on
        // the pixel count.
        Canvas.NewPage(Size.width(), Size.height()).drawImage(QRectF(QPointF(0, 0), Size), Image);
    }
    // Replacing waits until the loop is done, because each turn still renders from the original
    // pages.
    ReplaceByCanvasPages(*this, Canvas);
}
