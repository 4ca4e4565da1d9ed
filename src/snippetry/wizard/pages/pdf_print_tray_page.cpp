/*
 * Shows the trays of the current printer in a grid and lets the user choose a tray and note the
 * paper in each. Load builds the rows from the printer's capabilities and the papers remembered
 * for that printer. Edits of the paper column go to the remembered data at once, while the chosen
 * tray and the check box wait for Save.
 */
#include "snippetry/wizard/pages/pdf_print_tray_page.h"

#include "platform/widgets/combo_grid.h"
#include "snippetry/options/formats/pdf/pdf_print_properties.h"
#include "snippetry/options/formats/pdf/printers_info.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

TWizardPDFPrintBINFrame::TWizardPDFPrintBINFrame(QWidget* AOwner) : TCommonWizardPDFPrinterFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select tray"));
    pnView = new QWidget(Client());
    pnView->setObjectName(QStringLiteral("pnView"));
    Grid = new TComboGrid(pnView);
    Grid->setObjectName(QStringLiteral("Grid"));
    // The order must follow the enum ColName, ColBin, ColPaper, whose values serve as column
    // indexes.
    Grid->SetColumns({QStringLiteral("Name"), QStringLiteral("Bin"), QStringLiteral("Paper")});
    Grid->SetComboColumn(ColPaper);
    auto* View = new QVBoxLayout(pnView);
    View->setContentsMargins(0, 0, 0, 0);
    View->addWidget(Grid);
    cbChoose = new QCheckBox(QStringLiteral("Choose paper source by PDF page size"), Client());
    cbChoose->setObjectName(QStringLiteral("cbChoose"));
    auto* Layout = new QVBoxLayout(Client());
    Layout->addWidget(pnView, 1);
    Layout->addWidget(cbChoose);
    connect(Grid, &TComboGrid::CellEdited, this, [this](int Row, int Column, const QString& Text) {
        if (Column == ColPaper)
            PaperEdited(Row, Text);
    });
}

void TWizardPDFPrintBINFrame::Load()
{
    TCommonWizardPDFPrinterFrame::Load();
    TPDFPrintProperties* Props = PrintProperties();
    // Kept for PaperEdited, so that edits go to the printer whose trays are on show.
    FPrinterName = Props->GetPrinterName();
    TPDFPrinterInfo* Remembered = Props->PrintersInfo().Find(FPrinterName);
    const TgtPrinterCapabilities& Caps = Props->Printer().PrinterCapabilities();

    Grid->ClearRows();
    // Stays -1 if no tray has the stored id, and then no row is focused.
    int Focused = -1;
    for (int I = 0; I < int(Caps.FBinNames.size()); ++I) {
        const TgtBinName& Bin = Caps.FBinNames[I];
        const int Row = Grid->AddRow({Bin.Name, QString::number(Bin.Id), Remembered->Find(Bin.Name)->Paper()}, I);
        if (Bin.Id == Props->PrinterBinIndex())
            Focused = Row;
    }
    Grid->SetFocusedRow(Focused);
    cbChoose->setChecked(Props->ChoosePaperSource());

    // The leading empty entry lets the user clear a tray's paper.
    QStringList Papers{QString()};
    const TPaperList& List = Caps.FPapers;
    for (int I = 0; I < List.Count(); ++I)
        Papers << List.GetPaper(I).Name;
    Grid->SetComboItems(Papers);
}

void TWizardPDFPrintBINFrame::Save()
{
    TCommonWizardPDFPrinterFrame::Save();
    TPDFPrintProperties* Props = PrintProperties();
    Props->SetChoosePaperSource(cbChoose->isChecked());
    const int Row = Grid->FocusedRow();
    // The id is read back from the cell text that Load wrote. Without a focused row the stored
    // tray stays.
    if (Row >= 0)
        Props->SetPrinterBinIndex(Grid->CellText(Row, ColBin).toInt());
}

// Looks the tray up by its name, as Load does, not by its id.
void TWizardPDFPrintBINFrame::PaperEdited(int Row, const QString& Paper)
{
    TPDFPrintProperties* Props = PrintProperties();
    Props->PrintersInfo().Find(FPrinterName)->Find(Grid->CellText(Row, ColName))->SetPaper(Paper);
}

void RegisterPdfPrintTrayPage()
{
    RegisterWizardFrame(FrameClassOf<TWizardPDFPrintBINFrame>(), QStringLiteral("PDFTray"));
}
