#include "snippetry/options/formats/pdf/pdf_multipage.h"

#include "platform/pdfkit/pdf_kit_canvas.h"
#include "platform/pdfkit/pdf_kit_document.h"
#include "snippetry/foundation/utility_routines.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TPDFMultiPage::TPDFMultiPage(const TPDFMultiPageLayout& Properties, const TRect& Workspace, int DPI,
                             const TPdfKitDocument& PDF)
    : FProperties(Properties), FWorkspace(Workspace), FDPI(DPI), FPDF(PDF)
{
    FProperties.Cols = std::max(FProperties.Cols, 1);
    FProperties.Rows = std::max(FProperties.Rows, 1);
}

bool TPDFMultiPage::Eof() const
{
    return FLastPage >= FPDF.PageCount();
}

std::unique_ptr<QPicture> TPDFMultiPage::Next()
{
    if (Eof())
        return nullptr;
    const int Cols = FProperties.Cols;
    const int Rows = FProperties.Rows;
    const int GapX = int(std::lround(FDPI * FProperties.XSpace));
    const int GapY = int(std::lround(FDPI * FProperties.YSpace));
    const int Width = FWorkspace.Right - FWorkspace.Left;
    const int Height = FWorkspace.Bottom - FWorkspace.Top;
    const int CellWidth = (Width - FWorkspace.Left - (Cols - 1) * GapX) / Cols;
    const int CellHeight = (Height - FWorkspace.Top - (Rows - 1) * GapY) / Rows;

    auto Sheet = std::make_unique<QPicture>();
    {
        QPainter Painter(Sheet.get());
        for (int Cell = 0; Cell < Cols * Rows && FLastPage < FPDF.PageCount(); ++Cell) {
            const int Page = ++FLastPage;
            const QPicture Picture = FPDF.RenderPageToPicture(Page, FDPI);
            const QRect Frame = Picture.boundingRect();
            TRect Fit;
            FitRectCentered(false, false, Fit, Frame.height(), Frame.width(), CellHeight, CellWidth);
            const int Column = Cell % Cols;
            const int Row = Cell / Cols;
            const int X = (CellWidth + GapX) * Column + FWorkspace.Left;
            const int Y = (CellHeight + GapY) * Row + FWorkspace.Top;
            StretchDrawPicture(Painter, Picture,
                               QRectF(X + Fit.Left, Y + Fit.Top, Fit.Right - Fit.Left, Fit.Bottom - Fit.Top));
        }
    }
    Sheet->setBoundingRect(QRect(0, 0, Width, Height));
    return Sheet;
}
