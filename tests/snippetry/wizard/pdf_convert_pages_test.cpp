/*
 * Checks the wizard pages for PDF conversion settings: page breaks, CSV, rendering, PCL, OCR
 * language, rotation, PDF version and file name templates. OpenPage gives back a page already
 * loaded from an options object. The tests change its widgets, call Save and read the options,
 * often several times on one page, so later checks build on earlier saves. Much of the interest
 * lies in values that no widget can show, and in what the page then selects or leaves alone.
 */
#include "snippetry/wizard/pages/pdf_convert_pages.h"

#include "format_pages_fixture.h"
#include "platform/widgets/button_edit.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTimer>

namespace {

using TPDFC = TPDFConvertProperties;

class PdfConvertPages : public ::testing::Test
{
protected:
    TPDFC Options;
};

TEST_F(PdfConvertPages, RegisteredPagesAndTheirHeadings)
{
    const struct
    {
        const char* Name;
        const char* Heading;
    } Rows[] = {
        {"PDFPageBreak", "Select symbols for page break"},
        {"PDFCSVFormat", "Select format of CSV file"},
        {"PDFPCLOptions", "PCL file options"},
        {"PDFRender", "Select elements you want to include"},
        {"PDFOCRLanguage", "Select language of the OCR document"},
        {"PDFRotate", "Rotate page"},
        {"PDFOptions", "You can set advanced options for your PDF."},
        {"PDFFileTemplate",
         "Enter the template to create files for every page. The # sign will be replaced by page number"},
    };
    for (const auto& Row : Rows) {
        const TWizardFrameClass FrameClass = WizardManager().GetFrameClass(QLatin1String(Row.Name));
        ASSERT_NE(FrameClass, nullptr) << Row.Name;
        // The heading is read straight after Create, with no properties set and nothing loaded, so
        // it must be in place once the page is built.
        EXPECT_EQ(FrameClass->Create(nullptr)->Label1->text(), QLatin1String(Row.Heading)) << Row.Name;
    }
}

TEST_F(PdfConvertPages, PageBreakChoices)
{
    const struct
    {
        const char* Stored;
        bool Separate;
        const char* Checked;
        // The stored text is matched by its spelling. "$0D$0A" holds the same numbers in
        // hexadecimal as "$13$10" in decimal, yet it selects rbOther and shows up in the edit. The
        // separate files flag wins over the text, as "$12" with true shows. An empty text also
        // ends at rbOther, with an empty edit.
        const char* Other;
    } Cases[] = {
        {"$13$10", false, "rbLineBreak", ""}, {"$12", false, "rbPageBreak", ""}, {"$0D$0A", false, "rbOther", "$0D$0A"},
        {"$12", true, "rbSeparateFiles", ""}, {"", false, "rbOther", ""},
    };
    for (const auto& Case : Cases) {
        // Fresh options for each case, so the separate files flag of one case cannot reach the
        // next.
        TPDFC Props;
        Props.SetEndPageStr(QLatin1String(Case.Stored));
        Props.SetbSeparateFiles(Case.Separate);
        const auto Page = OpenPage<TPDFWizardPageBreakFrame>(Props);
        EXPECT_TRUE(Page->findChild<QRadioButton*>(QLatin1String(Case.Checked))->isChecked()) << Case.Stored;
        EXPECT_EQ(Page->edOther->text(), QLatin1String(Case.Other));
        EXPECT_EQ(Page->edOther->isEnabled(), Page->rbOther->isChecked());
    }
    const auto Page = OpenPage<TPDFWizardPageBreakFrame>(Options);
    Page->rbPageBreak->click();
    Page->Save();
    EXPECT_EQ(Options.EndPageStr(), QStringLiteral("$12"));
    Page->rbOther->click();
    // The page hands the text on as typed, and the options turn it into the character: hexadecimal
    // 0C is 12, the form feed.
    Page->edOther->setText(QStringLiteral("0x0C"));
    Page->Save();
    EXPECT_EQ(Options.EndPageStr(), QStringLiteral("\f")) << "through the setter";
    Page->rbSeparateFiles->click();
    Page->Save();
    EXPECT_TRUE(Options.bSeparateFiles());
}

TEST_F(PdfConvertPages, CsvFormat)
{
    Options.SetCSVMethod(2);
    auto Page = OpenPage<TPDFWizardCSVFormatFrame>(Options);
    EXPECT_TRUE(Page->rbMethod2->isChecked());
    EXPECT_EQ(Page->edDelimiter->text(), QStringLiteral(";"));
    Page->rbMethod1->setChecked(true);
    Page->edDelimiter->setText(QStringLiteral(","));
    Page->Save();
    EXPECT_EQ(Options.CSVMethod(), 1);
    EXPECT_EQ(Options.Delimiter(), QStringLiteral(","));
    // There is no button for 7, so loading checks none and the button preset in the form stays.
    Options.SetCSVMethod(7);
    Page = OpenPage<TPDFWizardCSVFormatFrame>(Options);
    EXPECT_TRUE(Page->rbMethod0->isChecked()) << "no button for other values: the form's choice stays";
}

TEST_F(PdfConvertPages, RenderAndPclOptions)
{
    const auto Page = OpenPage<TPDFWizardRenderFrame>(Options);
    EXPECT_TRUE(Page->cbRenderShape->isChecked());
    // With nothing to render the output would be empty, so Save falls back to text. The next save
    // shows that text is not added once another box is checked.
    for (QCheckBox* Box : {Page->cbRenderText, Page->cbRenderShape, Page->cbRenderImage})
        Box->setChecked(false);
    Page->Save();
    EXPECT_EQ(Options.RenderItems(), TPDFC::TPDFRenderItems(TPDFC::ritText)) << "none checked stores Text alone";
    Page->cbRenderImage->setChecked(true);
    Page->Save();
    EXPECT_EQ(Options.RenderItems(), TPDFC::TPDFRenderItems(TPDFC::ritImages));

    const auto Pcl = OpenPage<TPDFWizardPCLOptionsFrame>(Options);
    Pcl->cbSeparate->setChecked(true);
    Pcl->Save();
    EXPECT_TRUE(Options.bSeparateFiles());
    // Separate files and one single image exclude each other, so one check box drives both
    // settings.
    EXPECT_FALSE(Options.SingleImage());
}

TEST_F(PdfConvertPages, OcrLanguage)
{
    Options.SetLang(QStringLiteral("eng"));
    auto Page = OpenPage<TPDFWizardLangFrame>(Options);
    EXPECT_EQ(Page->lbLang->currentRow(), -1) << "eng selects nothing";
    // Row 0 is English. Choosing it writes nothing, and the same goes for row 6 further down,
    // which leaves the "nld" of row 4 in place.
    Page->lbLang->setCurrentRow(0);
    Page->Save();
    EXPECT_EQ(Options.Lang(), QStringLiteral("eng")) << "English keeps the stored language";
    Page->lbLang->setCurrentRow(4);
    Page->Save();
    EXPECT_EQ(Options.Lang(), QStringLiteral("nld"));
    Page->lbLang->setCurrentRow(6);
    Page->Save();
    EXPECT_EQ(Options.Lang(), QStringLiteral("nld")) << "Russian has no code";
    // Upper case on purpose: the code must be found whatever its case.
    Options.SetLang(QStringLiteral("FRA"));
    Page = OpenPage<TPDFWizardLangFrame>(Options);
    EXPECT_EQ(Page->lbLang->currentItem()->text(), QStringLiteral("French"));
}

TEST_F(PdfConvertPages, Rotation)
{
    // 270 degrees clockwise is a quarter turn the other way, hence rbRotateCCW. The clockwise
    // button stores 90.
    Options.SetRotationAngle(270);
    const auto Page = OpenPage<TPDFWizardRotateFrame>(Options);
    EXPECT_TRUE(Page->rbRotateCCW->isChecked());
    Page->rbRotateCW->setChecked(true);
    Page->Save();
    EXPECT_EQ(Options.RotationAngle(), 90);
    Page->rbFlip->setChecked(true);
    Page->Save();
    // A flip is not an angle, so it is read back from Rotate instead of RotationAngle.
    EXPECT_EQ(Options.Rotate(), TPDFC::prtFlipVertical);
}

TEST_F(PdfConvertPages, PdfVersionList)
{
    const struct
    {
        const char* Version;
        // The row is the number after the dot, and the part before it is not looked at: "1.4"
        // gives 4 and "2.0" gives 0. Without a dot the whole text counts, so "3" gives 3. What is
        // no number or lies outside 0 to 7 gives the last of the 8 rows: "1.9", "abc" and "1.-1"
        // all give 7.
        int Item;
    } Cases[] = {{"1.4", 4}, {"2.0", 0}, {"1.9", 7}, {"abc", 7}, {"1.-1", 7}, {"3", 3}};
    for (const auto& Case : Cases)
        EXPECT_EQ(PDFVersionItem(QLatin1String(Case.Version), 8), Case.Item) << Case.Version;
    Options.PDF()->SetVersion(QStringLiteral("1.3"));
    const auto Page = OpenPage<TPDFWizardPDFOptionsFrame>(Options);
    EXPECT_EQ(Page->cbPDFVersion->currentIndex(), 3);
    EXPECT_EQ(Page->cbPDFVersion->itemText(7), QStringLiteral("Version 1.7 (Acrobat 8.x)"));
    // The same rule backwards: row 5 is stored as version "1.5".
    Page->cbPDFVersion->setCurrentIndex(5);
    Page->rgCompression->SetItemIndex(0);
    Page->cbApplyURL->setChecked(true);
    Page->Save();
    EXPECT_EQ(Options.PDF()->Version(), QStringLiteral("1.5"));
    EXPECT_EQ(Options.PDF()->Compression(), TPDFFileProperties::hcFastest);
    EXPECT_TRUE(Options.ApplyURL());
}

TEST_F(PdfConvertPages, FileTemplatePage)
{
    auto Page = OpenPage<TPDFWizardFileTemplateFrame>(Options);
    EXPECT_EQ(Page->lbPagePart->text(), QStringLiteral("<not defined>"));
    EXPECT_FALSE(Page->btnSelect->isEnabled()) << "no sources";
    // The counter edit and the file count button share one stored number. A start value such as 1
    // leaves the button off, and choosing the button stores -1.
    EXPECT_FALSE(Page->Counter.rbFileCount->isChecked()) << "the counter starts at 1";
    Page->edTemplate->setText(QStringLiteral("[Name]-#.pdf"));
    Page->Counter.rbFileCount->setChecked(true);
    Page->cbReverse->setChecked(true);
    Page->Save();
    EXPECT_EQ(Options.FileNameTemplate(), QStringLiteral("[Name]-#.pdf"));
    EXPECT_EQ(Options.FileNameTemplateCounter(), -1);
    EXPECT_TRUE(Options.ReverseNumerating());

    Options.SetOCRPagePart({1, 2, 30, 40});
    // Both rectangles are set, and the label must pick one. It shows the OCR page part until the
    // word mode becomes pwmAppear, and the split rectangle from then on.
    Options.SplitPagePart()->SetOCRInfoRect({5, 5, 9, 9});
    Page = OpenPage<TPDFWizardFileTemplateFrame>(Options);
    EXPECT_EQ(Page->lbPagePart->text(), QStringLiteral("(1,2,30,40)"));
    Options.SplitPagePart()->SetWordMode(TSplitPagePart::pwmAppear);
    Page = OpenPage<TPDFWizardFileTemplateFrame>(Options);
    EXPECT_EQ(Page->lbPagePart->text(), QStringLiteral("(5,5,9,9)"));

    QString Shown;
    // The button opens a modal dialog that blocks until it is closed, so the timer has to be set
    // first. It fires inside the dialog's own event loop, copies the text and presses OK, which
    // lets the emit below return. If another window is active, Shown stays empty and the checks
    // fail.
    QTimer::singleShot(0, [&Shown] {
        if (auto* Dialog = qobject_cast<TPDFTemplateDialog*>(QApplication::activeModalWidget())) {
            Shown = Dialog->View->toPlainText();
            Dialog->bnOk->click();
        }
    });
    emit Page->edTemplate->ButtonClick();
    EXPECT_TRUE(Shown.contains(QStringLiteral("barcode (for barcode split mode)")));
    EXPECT_TRUE(Shown.contains(QStringLiteral("page00001")));
}

}  // namespace
