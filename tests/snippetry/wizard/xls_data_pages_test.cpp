/*
 * Checks the wizard pages for fixed column widths, XML export, Access databases and SQL scripts
 * against a real TXLSConvertProperties. A test puts its input into the option set or a temporary
 * folder, opens the page on it with OpenPage, works the controls and reads the page or the saved
 * options back. Input has to be in place before OpenPage, because the page takes its values from
 * the options there. Modal dialogs are answered either by a recorder or by a timer callback queued
 * before the click that opens them.
 */
#include "snippetry/wizard/pages/xls_data_pages.h"

#include "format_pages_fixture.h"
#include "platform/archives/archives.h"
#include "platform/ui/dialog_recorder.h"
#include "platform/widgets/button_edit.h"
#include "platform/widgets/radio_group.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/xml_file.h"
#include "snippetry/foundation/xml_tree.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

namespace {

using TXLS = TXLSConvertProperties;

// GoogleTest builds a new fixture for each test, so no test sees options or files left by another.
class XlsDataPages : public ::testing::Test
{
protected:
    // Returns the full path of the new file. The file is closed when the local QFile goes out of
    // scope, so the data is on disk before a caller hands the path to a page. A failed open is
    // reported but doesn't stop the test.
    QString Write(const QString& Name, const QByteArray& Data)
    {
        const QString Path = Dir.filePath(Name);
        // Name may hold a folder, as in "parts/sheet1.xml"; QFile doesn't create folders, so the
        // open would fail without this.
        QDir().mkpath(QFileInfo(Path).path());
        QFile File(Path);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Data);
        return Path;
    }
    // A workbook of 30 columns: a header row, a row with a 12-character
    // text in column B, a last row; column C stays empty below the header.
    QString Workbook()
    {
        QByteArray Header, Body;
        for (int Column = 1; Column <= 30; ++Column) {
            const QByteArray Ref = ColumnLetters(Column).toLatin1();
            // Column 3 is left out here and has no cell in the other rows either, so nothing in
            // the sheet can give column C a width.
            if (Column != 3)
                Header += "<c r=\"" + Ref + "1\" t=\"inlineStr\"><is><t>H" + Ref + "</t></is></c>";
        }
        Body = "<c r=\"B2\" t=\"inlineStr\"><is><t>twelve chars</t></is></c>";
        // The dimension announces the same 30 columns as the loop above, A to AD. D3 holds twenty
        // digits in the last row on purpose: a reader that measured this row would report a much
        // wider column D.
        const QByteArray Sheet = "<worksheet><dimension ref=\"A1:AD3\"/><sheetData><row r=\"1\">" + Header
                                 + "</row><row r=\"2\">" + Body
                                 + "</row><row r=\"3\"><c r=\"D3\"><v>12345678901234567890</v></c></row>"
                                   "</sheetData></worksheet>";
        const QString Part = Write(QStringLiteral("parts/sheet1.xml"), Sheet);
        const QString Zip = Dir.filePath(QStringLiteral("book.xlsx"));
        // Each pair is the file on disk and its name inside the archive. The sheet is the only
        // part packed, which is why its texts are inline strings and not references to a shared
        // string table.
        PackZip(Zip, {{Part, QStringLiteral("xl/worksheets/sheet1.xml")}});
        return Zip;
    }

    QTemporaryDir Dir;
    TXLS Options;
};

TEST_F(XlsDataPages, RegisteredPages)
{
    // EXPECT and not ASSERT, so that one run names every page that isn't registered.
    for (const char* Name : {"XLSFixedWidth", "XLSXMLExport", "AccessDB", "SQLScriptType"})
        EXPECT_NE(WizardManager().GetFrameClass(QLatin1String(Name)), nullptr) << Name;
}

TEST_F(XlsDataPages, ColumnLettersTable)
{
    // Column letters count from 1 and have no zero digit: 52 is 1*26 + 26, hence "AZ", and 703 is
    // 1*676 + 1*26 + 1, hence "AAA". 0 lies below the first column and gives an empty string.
    const struct
    {
        int Column;
        const char* Letters;
    } Cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {30, "AD"}, {52, "AZ"}, {703, "AAA"}, {0, ""}};
    for (const auto& Case : Cases)
        EXPECT_EQ(ColumnLetters(Case.Column), QLatin1String(Case.Letters)) << Case.Column;
}

// A csv source offers no workbook columns to measure, so the page falls back to 99 rows numbered
// from 1, all with automatic width.
TEST_F(XlsDataPages, FixedWidthWithoutWorkbookNumbersTheRows)
{
    Options.List().Add(Write(QStringLiteral("data.csv"), "a;b\n"));
    const auto Page = OpenPage<TXLSWizardFixedWidthFrame>(Options);
    EXPECT_EQ(Page->RowCount(), 0) << "read after the page is shown";
    // The sample is read from the event loop, not while the page opens; the rows exist only after
    // this call.
    QApplication::processEvents();
    ASSERT_EQ(Page->RowCount(), 99);
    EXPECT_EQ(Page->View->topLevelItem(0)->text(0), QStringLiteral("1"));
    EXPECT_EQ(Page->View->topLevelItem(98)->text(0), QStringLiteral("99"));
    for (int Row = 0; Row < 99; ++Row)
        ASSERT_EQ(Page->View->topLevelItem(Row)->text(2), QStringLiteral("<auto>"));
    // Rows count from 0 and text column 2 shows the width. The blanks around the number are
    // dropped before it is stored and shown.
    Page->SetRowWidthText(4, QStringLiteral(" 7 "));
    EXPECT_EQ(Page->View->topLevelItem(4)->text(2), QStringLiteral("7"));
    Page->SetRowWidthText(4, QStringLiteral("abc"));
    EXPECT_EQ(Page->RowWidth(4), 7) << "letters keep the previous width";
    Page->Save();
    // One width was typed, yet 99 are stored: rows left on automatic are saved too, so a row and
    // its stored column keep the same index.
    EXPECT_EQ(Options.FixedColumns()->Count(), 99);
    EXPECT_EQ(Options.FixedColumns()->GetWidth(4), 7);
}

TEST_F(XlsDataPages, FixedWidthFromAWorkbook)
{
    Options.List().Add(Workbook());
    const auto Page = OpenPage<TXLSWizardFixedWidthFrame>(Options);
    // Reads the sample directly, so this test needs no turn of the event loop.
    Page->ReadSample();
    ASSERT_EQ(Page->RowCount(), 30);
    EXPECT_EQ(Page->View->topLevelItem(0)->text(0), QStringLiteral("A"));
    EXPECT_EQ(Page->View->topLevelItem(25)->text(0), QStringLiteral("Z"));
    EXPECT_EQ(Page->View->topLevelItem(26)->text(0), QStringLiteral("AA"));
    EXPECT_EQ(Page->View->topLevelItem(29)->text(0), QStringLiteral("AD"));
    EXPECT_EQ(Page->View->topLevelItem(1)->text(1), QStringLiteral("HB"));
    // The longest measured text counts: "HB" alone would give 3, the 12 characters in B2 give 13.
    EXPECT_EQ(Page->RowWidth(1), 13) << "12 characters and one";
    EXPECT_EQ(Page->RowWidth(2), 0);
    EXPECT_EQ(Page->View->topLevelItem(2)->text(2), QStringLiteral("<auto>"));
    // The header "HD" gives 2 + 1 = 3. Measuring the twenty digits in the last row would give 21
    // instead.
    EXPECT_EQ(Page->RowWidth(3), 3) << "rows up to the row count less one";
}

TEST_F(XlsDataPages, FixedWidthStoredColumnsComeFirst)
{
    // Setting index 1 in an empty list also creates index 0, so the page opens with two rows, A
    // and B.
    Options.FixedColumns()->SetWidth(1, 5);
    const auto Page = OpenPage<TXLSWizardFixedWidthFrame>(Options);
    ASSERT_EQ(Page->RowCount(), 2);
    EXPECT_EQ(Page->View->topLevelItem(1)->text(0), QStringLiteral("B"));
    EXPECT_EQ(Page->RowWidth(1), 5);
    QApplication::processEvents();
    // The later read only fills up to 99. The two stored rows keep their letters and the width 5,
    // and the added ones carry numbers, so index 2 shows "3".
    EXPECT_EQ(Page->RowCount(), 99);
    EXPECT_EQ(Page->View->topLevelItem(2)->text(0), QStringLiteral("3"));
}

TEST_F(XlsDataPages, BrokenWorkbookShowsAMessage)
{
    // Has to exist before the sample is read, as it catches the message that the failed read
    // shows.
    const TScopedMessageRecorder Messages;
    Options.List().Add(Write(QStringLiteral("broken.xlsx"), "not a zip"));
    const auto Page = OpenPage<TXLSWizardFixedWidthFrame>(Options);
    Page->ReadSample();
    // A workbook that fails to open leaves the list empty; the 99 numbered rows are not used as a
    // substitute here.
    EXPECT_EQ(Page->RowCount(), 0);
    ASSERT_EQ(Messages->Texts().size(), 1);
    EXPECT_TRUE(Messages->Texts().first().startsWith(QStringLiteral("The sample workbook cannot be read")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is restored";
}

TEST_F(XlsDataPages, LoadLayoutReadsTheOptionsFile)
{
    const TScopedDialogRecorder Dialogs;
    const QString Layout = Write(QStringLiteral("layout.txt"), "C=9\n");
    // The answer is queued before the click, because the file dialog is asked for, and answered,
    // inside it.
    Dialogs->AnswerFile(TDialogKind::Open, Layout);
    const auto Page = OpenPage<TXLSWizardFixedWidthFrame>(Options);
    Page->btnLoadLayout->click();
    ASSERT_EQ(Dialogs->Calls().size(), 1);
    EXPECT_EQ(Dialogs->Calls().first().Title, QStringLiteral("Open layout file"));
    EXPECT_EQ(Dialogs->Calls().first().Filter, QStringLiteral("Text files (*.txt)|*.txt|Any files (*.*)|*.*"));
    EXPECT_EQ(Options.FixedColumns()->OptionsFile(), Layout);
    // "C=9" names the third column, so three rows appear and the width lands at index 2.
    ASSERT_EQ(Page->RowCount(), 3);
    EXPECT_EQ(Page->RowWidth(2), 9);
}

TEST_F(XlsDataPages, XmlExportModes)
{
    Options.XMLExport()->SetTemplateFile(QStringLiteral("/keep.xml"));
    const auto Page = OpenPage<TXLSWizardXMLExportFrame>(Options);
    TXMLExportWizardFrame* Frame = Page->XMLExportWizardFrame;
    EXPECT_TRUE(Frame->rbDatapacket->isChecked());
    EXPECT_FALSE(Frame->pnTemplate->isEnabled());
    // This text stays in the edit through the first Save, which runs in Access mode and leaves the
    // stored "/keep.xml" alone. The second Save, in template mode, writes the same text to the
    // options.
    Frame->edTemplateFile->setText(QStringLiteral("/other.xml"));
    Frame->rbAccess->setChecked(true);
    Frame->edEncoding->setText(QStringLiteral("utf-8"));
    Page->Save();
    EXPECT_EQ(Options.XMLExport()->Mode(), TXMLExportProperties::xetAccess);
    EXPECT_EQ(Options.XMLExport()->TemplateFile(), QStringLiteral("/keep.xml")) << "only in template mode";
    EXPECT_EQ(Options.XMLExport()->Encoding(), QStringLiteral("utf-8"));
    Frame->rbTemplate->setChecked(true);
    EXPECT_TRUE(Frame->pnTemplate->isEnabled());
    Page->Save();
    EXPECT_EQ(Options.XMLExport()->TemplateFile(), QStringLiteral("/other.xml"));
}

TEST_F(XlsDataPages, TemplateBuilderWritesATemplate)
{
    const QString Sample =
        Write(QStringLiteral("sample.xml"),
              "<?xml version=\"1.0\"?><rows><row A=\"1\" id=\"x\"><B>2</B><note>n</note></row></rows>");
    const QString Target = Dir.filePath(QStringLiteral("template.xml"));
    Options.SetCmdXMLTemplate(Target);
    const auto Page = OpenPage<TXLSWizardXMLExportFrame>(Options);
    // The click below doesn't return until the modal dialog closes, so the callback is queued
    // first and runs in the dialog's own event loop. The locals it captures by reference are still
    // alive then.
    QTimer::singleShot(0, [&] {
        if (auto* Dialog = qobject_cast<TXMLSampleDialog*>(QApplication::activeModalWidget())) {
            EXPECT_EQ(Dialog->edSchemeXML->text(), Target);
            Dialog->edSampleXML->setText(Sample);
            Dialog->btnOK->click();
        }
    });
    Page->XMLExportWizardFrame->btnBuildTemplate->click();
    EXPECT_EQ(Page->XMLExportWizardFrame->edTemplateFile->text(), Target);
    const std::unique_ptr<TxmlNode> Tree = LoadXmlFile(Target);
    TxmlNode* Row = Tree->GetNode("rows\\row");
    // ASSERT, since the lines below dereference the node.
    ASSERT_NE(Row, nullptr);
    // Attribute A and element B are turned into column macros, while the attribute id keeps its
    // sample value.
    EXPECT_EQ(Row->GetValues("A"), QStringLiteral("[col:A]"));
    EXPECT_EQ(Row->GetValues("id"), QStringLiteral("x"));
    EXPECT_EQ(Row->GetNode("B")->Value(), QByteArray("[col:B]"));
}

TEST_F(XlsDataPages, TemplateThatCannotBeWrittenIsShown)
{
    const TScopedMessageRecorder Messages;
    const auto Page = OpenPage<TXLSWizardXMLExportFrame>(Options);
    Page->XMLExportWizardFrame->rbTemplate->setChecked(true);
    Page->XMLExportWizardFrame->edTemplateFile->setText(QStringLiteral("/old.xml"));
    QTimer::singleShot(0, [&] {
        if (auto* Dialog = qobject_cast<TXMLSampleDialog*>(QApplication::activeModalWidget())) {
            // The parent folders don't exist, so the template can't be created. The page must then
            // show one message and keep the template name it had.
            Dialog->edSchemeXML->setText(Dir.filePath(QStringLiteral("no/such/folder/t.xml")));
            Dialog->btnOK->click();
        }
    });
    Page->XMLExportWizardFrame->btnBuildTemplate->click();
    EXPECT_EQ(Page->XMLExportWizardFrame->edTemplateFile->text(), QStringLiteral("/old.xml"));
    ASSERT_EQ(Messages->Texts().size(), 1);
    EXPECT_TRUE(Messages->Texts().first().startsWith(QStringLiteral("Cannot create file")));
}

TEST_F(XlsDataPages, AccessDatabasePage)
{
    Options.List().Add(QStringLiteral("/a.xls"));
    auto Page = OpenPage<TAccessFileDBWizardFrame>(Options);
    // isVisible is false for a widget whose page isn't shown, so the checks of the table name need
    // this call.
    Page->show();
    EXPECT_TRUE(Page->edTableName->isVisible());
    Page->edTableName->setText(QStringLiteral("T"));
    // Save stores the table name first and then aborts on the empty database name, so an aborted
    // Save still changes the options.
    EXPECT_THROW(Page->Save(), EAbort) << "an empty database";
    EXPECT_EQ(Options.Access()->TableName(), QStringLiteral("T")) << "stored before the check";
    Page->edDatabase->setText(QStringLiteral("/db.mdb"));
    Page->Save();
    EXPECT_EQ(Options.Access()->FileName(), QStringLiteral("/db.mdb"));

    Options.List().Add(QStringLiteral("/b.xls"));
    // The page is opened again so that it loads with two sources in the list.
    Page = OpenPage<TAccessFileDBWizardFrame>(Options);
    Page->show();
    EXPECT_FALSE(Page->edTableName->isVisible()) << "two sources hide the table name";

    const TScopedDialogRecorder Dialogs;
    // The chosen name has no extension; the page adds ".mdb" before it goes into the edit.
    Dialogs->AnswerFile(TDialogKind::Open, QStringLiteral("/data/base"));
    emit Page->edDatabase->ButtonClick();
    EXPECT_EQ(Page->edDatabase->text(), QStringLiteral("/data/base.mdb"));
}

TEST_F(XlsDataPages, SqlScriptTypePage)
{
    const auto Page = OpenPage<TSQLScriptTypeWizardFrame>(Options);
    EXPECT_EQ(Page->rgScriptType->ItemIndex(), 0);
    EXPECT_EQ(Page->rgScriptType->Count(), 7);
    // The last of the seven entries, index 6, has to map to sqlPg; a changed order of the entries
    // would show up here.
    Page->rgScriptType->SetItemIndex(6);
    Page->cbCreateTable->setChecked(true);
    Page->Save();
    EXPECT_EQ(Options.SQL()->ScriptType(), TSQLFileProperties::sqlPg);
    EXPECT_TRUE(Options.SQL()->CreateTable());
}

}  // namespace
