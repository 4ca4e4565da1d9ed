/*
 * Lets the user choose how many pages share a sheet, the spaces between them and the paper, and
 * draws a sketch of the layout. Load copies the options into the controls and Save writes them
 * back. The four number fields report to edPerWidthValueChanged, which redraws the sketch, enables
 * or disables the space fields and calls Changed. The sketch depends only on the two counts; its
 * gaps are fixed, so the entered spaces do not show in it.
 */
#include "snippetry/wizard/pages/pdf_print_multipage_page.h"

#include "platform/widgets/spin_edit.h"
#include "snippetry/options/formats/pdf/pdf_print_properties.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Pixels in the sketch, unrelated to the column and row space options.
constexpr int CellGap = 8;
// Applies to each direction separately, so a sheet can hold up to 10 x 10 pages.
constexpr int MaxPerSheet = 10;
constexpr double MaxSpace = 10;
const QSize PreviewSize(300, 200);
const QColor CellOutline(0x55, 0xAA, 0xFF);
const QColor CellFill(255, 255, 240);

// Round half to even, the rounding of the cell sizes.
int RoundEven(double Value)
{
    // nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5
    // gives 4.
    return int(std::nearbyint(Value));
}

QLabel* MakeLabel(const QString& Caption, const char* Name, QWidget* Parent)
{
    auto* Label = new QLabel(Caption, Parent);
    Label->setObjectName(QString::fromLatin1(Name));
    return Label;
}

}  // namespace

// Cols and Rows must be at least 1, as they are divisors.
QSize MultipageCellSize(const QSize& Size, int Cols, int Rows)
{
    // N cells have N + 1 gaps, counting both edges. For 300 x 200 with 2 x 2 cells this gives (300
    // - 24) / 2 = 138 by (200 - 24) / 2 = 88. Three columns give 89.33, rounded to 89, which
    // leaves one spare pixel at the right edge.
    return {RoundEven(double(Size.width() - (Cols + 1) * CellGap) / Cols),
            RoundEven(double(Size.height() - (Rows + 1) * CellGap) / Rows)};
}

QImage DrawMultipagePreview(const QSize& Size, int Cols, int Rows)
{
    QImage Picture(Size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before anything else, including the early
    // return.
    Picture.fill(Qt::white);
    // Keeps zero out of the division in MultipageCellSize; the result is then a blank white
    // picture.
    if (Cols < 1 || Rows < 1)
        return Picture;
    const QSize Cell = MultipageCellSize(Size, Cols, Rows);
    QPainter Painter(&Picture);
    Painter.setPen(CellOutline);
    Painter.setBrush(CellFill);
    // Each step is a cell plus a gap. With two columns on 300 pixels the cells start at 8 and 154,
    // and the second ends at pixel 291, leaving the same gap of 8 on the right.
    for (int I = 0; I < Cols; ++I)
        for (int J = 0; J < Rows; ++J)
            // drawRect of w x h covers w + 1 pixels: the outline is part of the cell
            Painter.drawRect(CellGap + I * (Cell.width() + CellGap), CellGap + J * (Cell.height() + CellGap),
                             Cell.width() - 1, Cell.height() - 1);
    return Picture;
}

TWizardPDFPrinterMultiPageFrame::TWizardPDFPrinterMultiPageFrame(QWidget* AOwner) : TCommonWizardPDFPrinterFrame(AOwner)
{
    Label1->setText(QStringLiteral("Several pages on the one sheet"));
    QWidget* Page = Client();
    const auto MakeCount = [Page](const char* Name) {
        auto* Edit = new TSpinEdit(Page);
        Edit->setObjectName(QString::fromLatin1(Name));
        // The minimum of 1 also keeps the divisors of the cell size valid.
        Edit->SetMinValue(1);
        Edit->SetMaxValue(MaxPerSheet);
        Edit->SetValue(1);
        return Edit;
    };
    const auto MakeSpace = [Page](const char* Name) {
        auto* Edit = new TFloatSpinEdit(Page);
        Edit->setObjectName(QString::fromLatin1(Name));
        Edit->SetMinValue(0);
        Edit->SetMaxValue(MaxSpace);
        Edit->SetIncrement(0.1);
        return Edit;
    };
    edPerWidth = MakeCount("edPerWidth");
    edPerHeight = MakeCount("edPerHeight");
    edXSpace = MakeSpace("edXSpace");
    edYSpace = MakeSpace("edYSpace");
    lbXSpace = MakeLabel(QStringLiteral("Column space:"), "lbXSpace", Page);
    lbYSpace = MakeLabel(QStringLiteral("Row space:"), "lbYSpace", Page);
    cbPaper = new QComboBox(Page);
    cbPaper->setObjectName(QStringLiteral("cbPaper"));
    pnPreview = new QWidget(Page);
    pnPreview->setObjectName(QStringLiteral("pnPreview"));
    imgPreview = new QLabel(pnPreview);
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    // DrawPreview takes the picture's size from this label, so the fixed size keeps the sketch at
    // 300 x 200 whatever the page's size.
    imgPreview->setFixedSize(PreviewSize);
    auto* PreviewLayout = new QVBoxLayout(pnPreview);
    PreviewLayout->addWidget(imgPreview);

    auto* Grid = new QGridLayout;
    Grid->addWidget(MakeLabel(QStringLiteral("Pages per width:"), "lbPerWidth", Page), 0, 0);
    Grid->addWidget(edPerWidth, 0, 1);
    Grid->addWidget(MakeLabel(QStringLiteral("Pages per height:"), "lbPerHeight", Page), 1, 0);
    Grid->addWidget(edPerHeight, 1, 1);
    Grid->addWidget(lbXSpace, 2, 0);
    Grid->addWidget(edXSpace, 2, 1);
    Grid->addWidget(lbYSpace, 3, 0);
    Grid->addWidget(edYSpace, 3, 1);
    Grid->addWidget(MakeLabel(QStringLiteral("Paper size:"), "lbPaper", Page), 4, 0);
    Grid->addWidget(cbPaper, 4, 1);
    Grid->setRowStretch(5, 1);
    auto* Layout = new QHBoxLayout(Page);
    Layout->addLayout(Grid);
    Layout->addWidget(pnPreview, 1, Qt::AlignTop);

    // Connected last, because the handler uses the labels and the preview as well as the fields,
    // and the starting values set above must not trigger it. One handler serves all four fields.
    connect(edPerWidth, &TSpinEdit::ValueChanged, this, &TWizardPDFPrinterMultiPageFrame::edPerWidthValueChanged);
    connect(edPerHeight, &TSpinEdit::ValueChanged, this, &TWizardPDFPrinterMultiPageFrame::edPerWidthValueChanged);
    connect(edXSpace, &TFloatSpinEdit::ValueChanged, this, &TWizardPDFPrinterMultiPageFrame::edPerWidthValueChanged);
    connect(edYSpace, &TFloatSpinEdit::ValueChanged, this, &TWizardPDFPrinterMultiPageFrame::edPerWidthValueChanged);
}

void TWizardPDFPrinterMultiPageFrame::Load()
{
    TCommonWizardPDFPrinterFrame::Load();
    // Lives until the end of Load and so spans the SetValue calls and the handler call below,
    // which leads to Changed.
    const TFrameUpdate Loading(*this);
    const TPDFMultipageProperties* Multipage = PrintProperties()->Multipage();
    edPerWidth->SetValue(Multipage->Cols());
    edPerHeight->SetValue(Multipage->Rows());
    edXSpace->SetValue(Multipage->XSpace());
    edYSpace->SetValue(Multipage->YSpace());
    LoadPapers(cbPaper);
    // Called directly so that the sketch and the enabled state match the options without relying
    // on a field to signal a change.
    edPerWidthValueChanged();
}

void TWizardPDFPrinterMultiPageFrame::Save()
{
    TCommonWizardPDFPrinterFrame::Save();
    SavePaperSize(cbPaper);
    TPDFMultipageProperties* Multipage = PrintProperties()->Multipage();
    // The counts are passed on without a check here; the fields were given the range 1 to 10.
    Multipage->SetCols(edPerWidth->Value());
    Multipage->SetRows(edPerHeight->Value());
    Multipage->SetXSpace(edXSpace->Value());
    Multipage->SetYSpace(edYSpace->Value());
}

void TWizardPDFPrinterMultiPageFrame::edPerWidthValueChanged()
{
    DrawPreview();
    // A single page has no neighbour to be spaced from. One count above 1 opens both spaces, so 3
    // x 1 enables the row space too.
    const bool Spaced = edPerWidth->Value() > 1 || edPerHeight->Value() > 1;
    // The casts give the list's elements one common type, which the loop over a braced list needs.
    for (QWidget* Control : {static_cast<QWidget*>(edXSpace), static_cast<QWidget*>(lbXSpace),
                             static_cast<QWidget*>(edYSpace), static_cast<QWidget*>(lbYSpace)})
        Control->setEnabled(Spaced);
    Changed();
}

void TWizardPDFPrinterMultiPageFrame::DrawPreview()
{
    // Reads the fields, not the options, so the sketch follows input that has not been saved yet.
    imgPreview->setPixmap(
        QPixmap::fromImage(DrawMultipagePreview(imgPreview->size(), edPerWidth->Value(), edPerHeight->Value())));
}

void RegisterPdfPrintMultipagePage()
{
    RegisterWizardFrame(FrameClassOf<TWizardPDFPrinterMultiPageFrame>(), QStringLiteral("PDFPrintMultipage"));
}
