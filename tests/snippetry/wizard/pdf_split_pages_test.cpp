/*
 * Drives the pages and dialogs that choose which parts of a PDF to extract, checking both the
 * controls and the options they write. Most tests go one round: set up the options, open a page or
 * load a dialog on them, act on the controls, save and read the options back. A page and the
 * dialog it opens work on the same options, so a choice made in the dialog shows on the page.
 * Modal dialogs are operated from a zero timer that is queued before the click that opens them.
 */
#include "snippetry/wizard/pages/pdf_split_pages.h"

#include "format_pages_fixture.h"
#include "platform/core/date_time.h"
#include "platform/widgets/spin_edit.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/wizard/pages/pdf_part_viewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

using TPDFC = TPDFConvertProperties;

// Google Test builds a new fixture for each test, so Options starts from its defaults and Dir is
// an empty folder, deleted with its files when the test ends.
class PdfSplitPages : public ::testing::Test
{
protected:
    // Three pages of 2 x 3 inches.
    QString ThreePages()
    {
        const QString File = Dir.filePath(QStringLiteral("three.pdf"));
        QPdfWriter Writer(File);
        // Points are 1/72 inch, so 144 x 216 gives 2 x 3 inches. Set before the painter starts, so
        // that the first page has this size too.
        Writer.setPageSize(QPageSize(QSizeF(144, 216), QPageSize::Point));
        // Declared after Writer and so destroyed before it, which ends the painting and completes
        // the file before the caller uses the path.
        QPainter Painter(&Writer);
        for (int Page = 1; Page <= 3; ++Page) {
            // The writer starts with a first page, so a new one is needed only before pages 2 and
            // 3.
            if (Page > 1)
                Writer.newPage();
            Painter.drawText(100, 100, QString::number(Page));
        }
        return File;
    }

    QTemporaryDir Dir;
    TPDFC Options;
};

TEST_F(PdfSplitPages, RegisteredPages)
{
    for (const char* Name : {"PDFExtractPages", "PDFPagePart"})
        EXPECT_NE(WizardManager().GetFrameClass(QLatin1String(Name)), nullptr) << Name;
}

// Methods without a button of their own, such as pemBlanks, fall to rbOther, with lbOther naming
// the method. pemQuick has no text there, so the label stays empty.
TEST_F(PdfSplitPages, ExtractPageChoices)
{
    const struct
    {
        TPDFExtractMethod Method;
        const char* Pages;
        const char* Checked;
        const char* Other;
    } Cases[] = {
        {TPDFC::pemNone, "", "rbAllPages", ""},
        {TPDFC::pemPages, "2-5", "rbSelectedPages", ""},
        {TPDFC::pemBookmarks, "", "rbBookmarks", ""},
        {TPDFC::pemBlanks, "", "rbOther", "Split by blank pages"},
        {TPDFC::pemEven, "", "rbOther", "Extract even pages"},
        {TPDFC::pemQuick, "", "rbOther", ""},
    };
    for (const auto& Case : Cases) {
        TPDFC Props;
        Props.SetExtractMethod(Case.Method);
        Props.SetExtractPages(QLatin1String(Case.Pages));
        const auto Page = OpenPage<TPDFWizardExtractPagesFrame>(Props);
        EXPECT_TRUE(Page->findChild<QRadioButton*>(QLatin1String(Case.Checked))->isChecked()) << Case.Checked;
        EXPECT_EQ(Page->lbOther->text(), QLatin1String(Case.Other));
        // rbOther can be picked only while the loaded method needs it, and the bookmark level can
        // be edited only for pemBookmarks.
        EXPECT_EQ(Page->rbOther->isEnabled(), QLatin1String(Case.Checked) == QLatin1String("rbOther"));
        EXPECT_EQ(Page->edBookmarkLevel->isEnabled(), Case.Method == TPDFC::pemBookmarks);
    }
}

TEST_F(PdfSplitPages, ExtractPageSaves)
{
    auto Page = OpenPage<TPDFWizardExtractPagesFrame>(Options);
    Page->rbClick(Page->rbBookmarks);
    Page->edBookmarkLevel->SetValue(3);
    Page->Save();
    EXPECT_EQ(Options.ExtractMethod(), TPDFC::pemBookmarks);
    EXPECT_EQ(Options.SplitBookmarks()->Level(), 3);
    EXPECT_EQ(Options.FileNameTemplate(), QStringLiteral("[bookmark].pdf")) << "a changed method resets the template";
    Page = OpenPage<TPDFWizardExtractPagesFrame>(Options);
    EXPECT_TRUE(Page->rbBookmarks->isChecked());
    EXPECT_EQ(Page->edBookmarkLevel->Value(), 3);

    Page->rbClick(Page->rbSelectedPages);
    // The blanks around the list are trimmed on saving, so " 2-5 " is stored as "2-5".
    Page->edPages->setText(QStringLiteral(" 2-5 "));
    Page->Save();
    EXPECT_EQ(Options.ExtractPages(), QStringLiteral("2-5"));
    EXPECT_EQ(Options.ExtractMethod(), TPDFC::pemPages);

    // The page has no button for pemBlanks, so it opens on rbOther. Save must then leave the
    // method alone, and the page list with it, or opening and saving the page would lose a choice
    // made elsewhere.
    Options.SetExtractMethod(TPDFC::pemBlanks);
    Options.SetExtractPages(QStringLiteral("1"));
    Page = OpenPage<TPDFWizardExtractPagesFrame>(Options);
    Page->Save();
    EXPECT_EQ(Options.ExtractMethod(), TPDFC::pemBlanks) << "saving \"Other\" changes nothing";
    EXPECT_EQ(Options.ExtractPages(), QStringLiteral("1"));
}

TEST_F(PdfSplitPages, SplitDialogLoadsAndSaves)
{
    const struct
    {
        TPDFExtractMethod Method;
        const char* Checked;
    } Loads[] = {{TPDFC::pemNone, "rbSelectedPages"},
                 {TPDFC::pemOdd, "rbExtactODD"},
                 {TPDFC::pemPagePart, "rbSplitPagePart"},
                 {TPDFC::pemFileSize, "rbFileSize"},
                 {TPDFC::pemQuick, ""}};
    for (const auto& Case : Loads) {
        TPDFC Props;
        Props.SetExtractMethod(Case.Method);
        TPDFExtractPagesDialog Dialog;
        Dialog.Load(&Props);
        // Qt keeps radio buttons exclusive only among those with the same parent. Buttons in
        // different boxes could be checked together, so the names of all checked ones are
        // collected and compared as a list.
        QStringList Checked;
        for (QRadioButton* Button : Dialog.findChildren<QRadioButton*>())
            if (Button->isChecked())
                Checked << Button->objectName();
        EXPECT_EQ(Checked, *Case.Checked ? QStringList{QLatin1String(Case.Checked)} : QStringList()) << Case.Checked;
        EXPECT_EQ(Dialog.btnSelect->isEnabled(), Case.Method == TPDFC::pemPagePart);
    }

    TPDFExtractPagesDialog Dialog;
    Dialog.Load(&Options);
    // The size starts at 2097152 bytes, which is 2 x 1024 x 1024, and is shown as formatted text.
    EXPECT_EQ(Dialog.edFileSize->text(), FormatFileSize(true, 2097152));
    EXPECT_EQ(Dialog.lbPagePart->text(), QStringLiteral("<not defined>"));
    Dialog.edPages->setText(QStringLiteral("  "));
    Dialog.Save();
    EXPECT_EQ(Options.ExtractMethod(), TPDFC::pemNone) << "an empty list";
    Dialog.rbClick(Dialog.rbFileSize);
    EXPECT_FALSE(Dialog.rbSelectedPages->isChecked()) << "kept exclusive across the boxes";
    // Built with the current decimal separator, so that the text parses under any regional
    // setting. 1.5M is 1.5 x 1048576 = 1572864 bytes.
    Dialog.edFileSize->setText(QStringLiteral("1") + FormatSettings().DecimalSeparator + QStringLiteral("5M"));
    Dialog.Save();
    EXPECT_EQ(Options.ExtractMethod(), TPDFC::pemFileSize);
    EXPECT_EQ(Options.SplitFileSize(), 1572864);
    Dialog.rbClick(Dialog.rbBlanks);
    Dialog.edBlankCount->SetValue(4);
    Dialog.Save();
    EXPECT_EQ(Options.BlankCount(), 4);
    EXPECT_EQ(Options.FileNameTemplate(), QStringLiteral("[Name].page#.pdf"));
}

TEST_F(PdfSplitPages, MethodChosenInTheDialogShowsAsOther)
{
    const auto Page = OpenPage<TPDFWizardExtractPagesFrame>(Options);
    // Queued before the click because btnMore2 opens a modal dialog and click() returns only after
    // it closes. The timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        if (auto* Dialog = qobject_cast<TPDFExtractPagesDialog*>(QApplication::activeModalWidget())) {
            Dialog->rbClick(Dialog->rbBlanks);
            Dialog->btnOk->click();
        }
    });
    Page->btnMore2->click();
    // The page itself is not saved here: the dialog has written the method to Options, and the
    // page has refreshed its buttons from there.
    EXPECT_EQ(Options.ExtractMethod(), TPDFC::pemBlanks);
    EXPECT_TRUE(Page->rbOther->isChecked());
    EXPECT_EQ(Page->lbOther->text(), QStringLiteral("Split by blank pages"));
}

// With an empty source list there is no file to open. The failure has to end as one recorded
// message, not as an exception leaving the click, and the part stays undefined.
TEST_F(PdfSplitPages, SelectPartWithoutSourcesShowsTheIndexError)
{
    const TScopedMessageRecorder Messages;
    TPDFExtractPagesDialog Dialog;
    Dialog.Load(&Options);
    Dialog.rbClick(Dialog.rbSplitPagePart);
    Dialog.btnSelect->click();
    ASSERT_EQ(Messages->Texts().size(), 1);
    EXPECT_FALSE(Messages->Texts().first().isEmpty());
    EXPECT_EQ(Dialog.lbPagePart->text(), QStringLiteral("<not defined>"));
}

TEST_F(PdfSplitPages, SelectPartThatDoesNotOpenShowsAMessage)
{
    const TScopedMessageRecorder Messages;
    // Only the path is added and no such file is created, so opening it fails. The message has to
    // end with the file name.
    Options.List().Add(Dir.filePath(QStringLiteral("missing.pdf")));
    TPDFExtractPagesDialog Dialog;
    Dialog.Load(&Options);
    Dialog.rbClick(Dialog.rbSplitPagePart);
    Dialog.btnSelect->click();
    ASSERT_EQ(Messages->Texts().size(), 1);
    EXPECT_TRUE(Messages->Texts().first().endsWith(QStringLiteral("missing.pdf")));
}

TEST_F(PdfSplitPages, SelectPartOnAGeneratedPdf)
{
    Options.List().Add(ThreePages());
    // Left, top, right and bottom, with the last two exclusive: the part is 100 wide and 50 high.
    Options.SetOCRPagePart({10, 20, 110, 70});
    TPDFExtractPagesDialog Dialog;
    Dialog.Load(&Options);
    Dialog.rbClick(Dialog.rbSplitPagePart);
    QTimer::singleShot(0, [] {
        auto* Part = qobject_cast<TSelectPDFPartDialog*>(QApplication::activeModalWidget());
        // If another widget is active, nothing is changed, and the check of OCRPagePart after the
        // click fails on the old rectangle.
        if (!Part)
            return;
        // These are EXPECT and not ASSERT checks on purpose of flow: an ASSERT would return early,
        // leave the modal dialog open and keep the click below from returning.
        EXPECT_EQ(Part->liPages->text(), QStringLiteral("/ 3"));
        EXPECT_EQ(Part->View->ImageSize(), QSize(300, 450)) << "150 dpi";
        // QRect counts its bottom right corner as inside, so the exclusive 110 and 70 become 109
        // and 69.
        EXPECT_EQ(Part->View->Selection(), QRect(QPoint(10, 20), QPoint(109, 69)));
        EXPECT_TRUE(Part->cbForceOCR->isVisibleTo(Part));
        Part->miPrevPage->click();
        EXPECT_EQ(Part->CurrentPage(), 1) << "nothing before page 1";
        Part->miNextPage->click();
        Part->miNextPage->click();
        // One click more than there are pages left: from page 1 the clicks lead to 2, 3 and again
        // 3.
        Part->miNextPage->click();
        EXPECT_EQ(Part->CurrentPage(), 3) << "nothing after the last page";
        EXPECT_EQ(Part->edPage->text(), QStringLiteral("3"));
        Part->miZoomIn->click();
        EXPECT_EQ(Part->View->Zoom(), 150);
        Part->miActualSize->click();
        EXPECT_EQ(Part->View->Zoom(), 100);
        // Converted back to exclusive edges on OK: 5 + 50 = 55 and 6 + 40 = 46, hence {5, 6, 55,
        // 46}.
        Part->View->SetSelection(QRect(5, 6, 50, 40));
        Part->cbForceOCR->setChecked(true);
        Part->btnOk->click();
    });
    Dialog.btnSelect->click();
    EXPECT_EQ(Options.OCRPagePart(), (TRect{5, 6, 55, 46}));
    EXPECT_TRUE(Options.ForceOCR());
    EXPECT_EQ(Dialog.lbPagePart->text(), QStringLiteral("(5,6,55,46)"));
}

TEST_F(PdfSplitPages, ViewerSelectsWithTheMouse)
{
    TPDFPartViewer Viewer;
    Viewer.resize(400, 500);
    QImage Image(300, 450, QImage::Format_RGB32);
    Image.fill(Qt::white);
    Viewer.SetImage(Image);
    Viewer.show();
    Viewer.SetZoom(100);
    // The points are chosen in scene coordinates and mapped to the viewport, so the result does
    // not depend on where the view places an image smaller than itself.
    const QPoint From = Viewer.mapFromScene(QPointF(20, 30));
    const QPoint To = Viewer.mapFromScene(QPointF(120, 80));
    QMouseEvent Press(QEvent::MouseButtonPress, From, Viewer.viewport()->mapToGlobal(From), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent Release(QEvent::MouseButtonRelease, To, Viewer.viewport()->mapToGlobal(To), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // No move event comes in between, so the release position alone has to complete the rectangle:
    // 120 - 20 = 100 wide and 80 - 30 = 50 high.
    QApplication::sendEvent(Viewer.viewport(), &Press);
    QApplication::sendEvent(Viewer.viewport(), &Release);
    EXPECT_EQ(Viewer.Selection(), QRect(20, 30, 100, 50));
    Viewer.SetSelection(QRect(-50, -50, 1000, 1000));
    EXPECT_EQ(Viewer.Selection(), QRect(0, 0, 300, 450)) << "kept within the page";
}

// The label shows the stored rectangle as "left, top - right, bottom". The word mode is loaded
// into the radio buttons and written back by Save.
TEST_F(PdfSplitPages, PagePartPage)
{
    Options.SetOCRPagePart({1, 2, 3, 4});
    Options.SplitPagePart()->SetWordMode(TSplitPagePart::pwmAppear);
    const auto Page = OpenPage<TPDFWizardPagePartFrame>(Options);
    EXPECT_TRUE(Page->rbAppear->isChecked());
    EXPECT_EQ(Page->lbCurrent->text(), QStringLiteral("Current: 1, 2 - 3, 4"));
    Page->rbChange->setChecked(true);
    Page->Save();
    EXPECT_EQ(Options.SplitPagePart()->WordMode(), TSplitPagePart::pwmChange);
}

}  // namespace
