/*
 * Checks the four wizard pages that edit the header and footer of a document, as text or as a
 * picture. The pages cannot know the option classes declared here, so they reach the target
 * format, the margin unit and the title through Qt properties; that is why these classes carry
 * Q_OBJECT and the .moc file is included at the end. A page is constructed, given its options and
 * prepared, then loaded, changed and saved, and the tests compare its controls with the option
 * objects on both sides of that path. Header and footer belong to one title object, so some tests
 * also check that the other one was left alone. FormatSettings() is global and is restored after
 * each test.
 */
#include "snippetry/wizard/pages/comment_pages.h"

#include "platform/core/date_time.h"
#include "platform/ui/dialog_recorder.h"
#include "platform/widgets/spin_edit.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/wizard/property_manager.h"
#include "wizard_test_support.h"  // PrintTo

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>
#include <vector>

// An option set with a target format and the page title.
class TCommentTestProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(TConvertType ConvertType MEMBER ConvertType)
    Q_PROPERTY(QObject* Title READ Title)

public:
    // Q_ENUM makes the value names readable at run time, so code that does not know this class can
    // still find out which format is chosen.
    enum TConvertType
    {
        ctPDF,
        ctHTML
    };
    Q_ENUM(TConvertType)

    TPageTitle* Title() const { return FTitle.get(); }

    TConvertType ConvertType = ctPDF;

private:
    // The option set owns the title, and Title() lends out a bare pointer. The option set
    // therefore has to outlive the pages that work on it.
    std::unique_ptr<TPageTitle> FTitle = std::make_unique<TPageTitle>();
};

// The mail converter's kind of option set: it says whether margins are inches.
class TInchesTestProperties : public TCommentTestProperties
{
    Q_OBJECT
    Q_PROPERTY(bool CommentInInches MEMBER CommentInInches)

public:
    // The value false is what switches a page to pixels; an option set without this property gets
    // inches.
    bool CommentInInches = false;
};

// An option set without a page title.
class TUntitledTestProperties : public TCustomProperties
{
    Q_OBJECT
};

namespace {

// Runs the steps a page needs, in order. Prepare() comes after SetProperties() because it reads
// the options: it throws if they have no title, and captions, margin unit and decimals are in
// place once it is done.
template <class T>
std::unique_ptr<T> MakePage(TCustomProperties* Props)
{
    auto Page = std::make_unique<T>();
    Page->AfterConstruction();
    Page->SetProperties(Props);
    Page->Prepare();
    return Page;
}

// Load() copies the option values into the controls, so the values have to be set before this
// call. A later change to the options shows only after another Load().
template <class T>
std::unique_ptr<T> LoadedPage(TCustomProperties* Props)
{
    auto Page = MakePage<T>(Props);
    Page->Load();
    return Page;
}

class CommentPages : public ::testing::Test
{
protected:
    // One test changes the decimal separator. TearDown also runs when a check fails, so the change
    // cannot leak into other tests.
    void SetUp() override { SavedFormat = FormatSettings(); }
    void TearDown() override { FormatSettings() = SavedFormat; }

    TCommentProperties* Header() const { return Props.Title()->Header(); }
    TCommentProperties* Footer() const { return Props.Title()->Footer(); }

    // A picture of Width x Height pixels in the test folder.
    QString WritePicture(const QString& Name, int Width, int Height)
    {
        QImage Picture(Width, Height, QImage::Format_RGB32);
        Picture.fill(Qt::red);
        const QString FileName = Dir.filePath(Name);
        // ASSERT macros return without a value and so cannot be used in a function that returns a
        // string; a failed save is reported here and the test goes on.
        EXPECT_TRUE(Picture.save(FileName));
        return FileName;
    }

    TCommentTestProperties Props;
    QTemporaryDir Dir;
    TFormatSettings SavedFormat;
};

// The first part asks the registry by scheme name; the second checks that header and footer pages
// differ in caption, margin label and the comment object they edit.
TEST_F(CommentPages, RegisteredPagesAndTheirCaptions)
{
    struct TRow
    {
        QString Name;
        QString Heading;
    };
    const std::vector<TRow> Rows = {
        {"Header", "Tune the page header"},
        {"Footer", "Tune the page footer"},
        {"HeaderImage", "Add your image to the header of each page of the document."},
        {"FooterImage", "Add your image to the footer of each page of the document."},
    };
    for (const TRow& Row : Rows) {
        const TWizardFrameClass FrameClass = WizardManager().GetFrameClass(Row.Name);
        ASSERT_NE(FrameClass, nullptr) << Row.Name.toStdString();
        QWidget Owner;
        const auto Page = FrameClass->Create(&Owner);
        EXPECT_EQ(Page->Label1->text(), Row.Heading);
    }
    const auto HeaderPage = MakePage<TWizardHeaderFrame>(&Props);
    EXPECT_EQ(HeaderPage->cbComment->text(), "Header");
    EXPECT_EQ(HeaderPage->lblMarginY->text(), "Top:");
    EXPECT_EQ(HeaderPage->Comment(), Header());
    const auto FooterPage = MakePage<TWizardFooterFrame>(&Props);
    EXPECT_EQ(FooterPage->cbComment->text(), "Footer:");
    EXPECT_EQ(FooterPage->lblMarginY->text(), "Bottom:");
    // This page was prepared but not loaded, so the text comes from the page and not from the
    // footer's options.
    EXPECT_EQ(FooterPage->edComment->currentText(), "[date]");
    EXPECT_EQ(FooterPage->Comment(), Footer());
    EXPECT_EQ(MakePage<TWizardHeaderImageFrame>(&Props)->lblMarginY->text(), "Top:");
    EXPECT_EQ(MakePage<TWizardFooterImageFrame>(&Props)->lblMarginY->text(), "Bottom:");
}

// SetProperties() accepts the option set; the missing title is noticed in Prepare().
TEST_F(CommentPages, OptionSetWithoutTitleIsRefused)
{
    TUntitledTestProperties Untitled;
    TWizardHeaderFrame Page;
    Page.AfterConstruction();
    Page.SetProperties(&Untitled);
    EXPECT_THROW(Page.Prepare(), EPropertyError);
}

// Start and length are shown as at least 1: 0 and -4 both appear as 1, larger numbers as they are.
// Only the display is checked, since nothing is saved.
TEST_F(CommentPages, StartAndLenDisplay)
{
    struct TRow
    {
        int Start, Len;
        int ShownStart, ShownLen;
    };
    const std::vector<TRow> Rows = {{0, 0, 1, 1}, {1, 1, 1, 1}, {5, 3, 5, 3}, {-4, 10, 1, 10}, {2, 2, 2, 2}};
    for (const TRow& Row : Rows) {
        TPageNumeration* Numeration = Props.Title()->Numeration();
        Numeration->SetStart(Row.Start);
        Numeration->SetLen(Row.Len);
        const auto Page = LoadedPage<TWizardHeaderFrame>(&Props);
        EXPECT_EQ(Page->edStart->Value(), Row.ShownStart) << Row.Start;
        EXPECT_EQ(Page->edLen->Value(), Row.ShownLen) << Row.Len;
    }
}

// One round trip of the text page: fill the options, load, change nearly everything, save, and
// compare with the options again.
TEST_F(CommentPages, TextPageLoadsAndSaves)
{
    Header()->SetText(QStringLiteral("Page [page]"));
    Header()->SetPosition(cpRight);
    // Both margins are exact in binary, so the float survives the change to double and can be
    // compared exactly below.
    Header()->SetMargins(0.5f, 0.25f);
    Header()->SetVisible(true);
    TPageNumeration* Numeration = Props.Title()->Numeration();
    Numeration->SetStart(7);
    Numeration->SetLen(3);
    Numeration->SetContinuePrevDoc(true);
    Numeration->SetContinuePrevSession(true);

    const auto Page = LoadedPage<TWizardHeaderFrame>(&Props);
    EXPECT_EQ(Page->edComment->currentText(), "Page [page]");
    EXPECT_TRUE(Page->btnPosRight->isChecked());
    EXPECT_FALSE(Page->btnPosLeft->isChecked());
    // The label names the edge from which the margin is measured, so it follows the position
    // buttons: Right: here, Left: after the click.
    EXPECT_EQ(Page->lblMarginX->text(), "Right:");
    EXPECT_DOUBLE_EQ(Page->edMarginX->Value(), 0.5);
    EXPECT_DOUBLE_EQ(Page->edMarginY->Value(), 0.25);
    EXPECT_TRUE(Page->rbContinuePrev->isChecked());
    EXPECT_TRUE(Page->cbContinuePrevSession->isChecked());
    EXPECT_TRUE(Page->cbComment->isChecked());
    // The list offers one entry per macro. MacroList() separates them with CR LF, and empty pieces
    // are not counted.
    EXPECT_EQ(Page->edComment->count(),
              Props.Title()->MacroList().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size());

    Page->edComment->setEditText(QStringLiteral("[date]"));
    Page->btnPosLeft->click();
    EXPECT_EQ(Page->lblMarginX->text(), "Left:");
    Page->edMarginX->SetValue(1.5);
    Page->edStart->SetValue(12);
    Page->edLen->SetValue(4);
    Page->rbContinuePrev->setChecked(false);
    Page->cbComment->setChecked(false);
    Page->Save();
    EXPECT_EQ(Header()->Text(), "[date]");
    EXPECT_EQ(Header()->Position(), cpLeft);
    EXPECT_FLOAT_EQ(Header()->Margins.X, 1.5f);
    // Only X was edited, so Y has to come back as it was loaded.
    EXPECT_FLOAT_EQ(Header()->Margins.Y, 0.25f);
    EXPECT_EQ(Numeration->Start(), 12);
    EXPECT_EQ(Numeration->Len(), 4);
    EXPECT_FALSE(Numeration->ContinuePrevDoc());
    // Turning off continuation from the previous document leaves the session choice stored,
    // although it has no effect on the page until the first is on again.
    EXPECT_TRUE(Numeration->ContinuePrevSession());
    EXPECT_FALSE(Header()->Visible()) << "the text does not make a hidden line visible again";
    // the footer was not touched
    EXPECT_EQ(Footer()->Position(), cpCenter);
}

// A centred line has no side margin to show, but the stored 0.7 has to survive a save so that it
// is there again when a side is chosen.
TEST_F(CommentPages, CentreHidesTheXMarginAndStillSavesIt)
{
    Header()->SetPosition(cpCenter);
    Header()->SetMargins(0.7f, 0.1f);
    const auto Page = LoadedPage<TWizardHeaderFrame>(&Props);
    EXPECT_TRUE(Page->btnPosCenter->isChecked());
    // The page is never shown, so isVisible() would be false for all of its controls. isHidden()
    // tells what was hidden on purpose.
    EXPECT_TRUE(Page->lblMarginX->isHidden());
    EXPECT_TRUE(Page->edMarginX->isHidden());
    EXPECT_FALSE(Page->edMarginY->isHidden());
    Page->Save();
    EXPECT_EQ(Header()->Position(), cpCenter);
    EXPECT_FLOAT_EQ(Header()->Margins.X, 0.7f);

    Page->btnPosRight->click();
    EXPECT_FALSE(Page->edMarginX->isHidden());
    EXPECT_EQ(Page->lblMarginX->text(), "Right:");
    Page->btnPosCenter->click();
    EXPECT_TRUE(Page->edMarginX->isHidden());
}

// Three situations: no CommentInInches property gives inches, the value false gives pixels, the
// value true gives inches. Pixels are whole numbers, so their edits have no decimals.
TEST_F(CommentPages, MarginsInPixelsOnlyWhereTheOptionSetSaysSo)
{
    struct TRow
    {
        TCustomProperties* Options;
        QString Caption;
        int Decimals;
    };
    TInchesTestProperties Pixels;
    TInchesTestProperties Inches;
    Inches.CommentInInches = true;
    const std::vector<TRow> Rows = {
        {&Props, "Margins (inch)", 2},
        {&Pixels, "Margins (pixels)", 0},
        {&Inches, "Margins (inch)", 2},
    };
    for (const TRow& Row : Rows) {
        // The page is only prepared, which shows that the unit is settled before any value is
        // loaded.
        const auto Page = MakePage<TWizardFooterFrame>(Row.Options);
        EXPECT_EQ(Page->gbMargins->title(), Row.Caption);
        EXPECT_EQ(Page->edMarginX->Decimals(), Row.Decimals);
        EXPECT_EQ(Page->edMarginY->Decimals(), Row.Decimals);
    }
    Pixels.Title()->Footer()->SetMargins(12, 30);
    const auto Page = LoadedPage<TWizardFooterFrame>(&Pixels);
    // Without decimals the margin reads 30 and not 30.00.
    EXPECT_EQ(Page->edMarginY->Text(), "30");
}

TEST_F(CommentPages, EmbeddingOnlyForThePDFTarget)
{
    Header()->Font()->SetPDFEmbedding(true);
    struct TRow
    {
        TCommentTestProperties::TConvertType Target;
        bool Shown;
    };
    // For PDF the box is shown and checked, and unchecking it saves false. For HTML it is hidden,
    // and saving must leave true in place. The expected value is therefore the opposite of Shown
    // in both rows.
    for (const TRow& Row :
         std::vector<TRow>{{TCommentTestProperties::ctPDF, true}, {TCommentTestProperties::ctHTML, false}}) {
        Props.ConvertType = Row.Target;
        const auto Page = LoadedPage<TWizardHeaderFrame>(&Props);
        EXPECT_EQ(!Page->cbPDFEmbedding->isHidden(), Row.Shown);
        // The hidden box is unchecked even though the option is on, so a save that copied it
        // blindly would turn embedding off.
        EXPECT_EQ(Page->cbPDFEmbedding->isChecked(), Row.Shown);
        Page->cbPDFEmbedding->setChecked(false);
        Page->Save();
        // a hidden box leaves the option alone
        EXPECT_EQ(Header()->Font()->PDFEmbedding(), !Row.Shown);
        // The PDF row has just cleared the option, and the next row needs it set again.
        Header()->Font()->SetPDFEmbedding(true);
    }
}

// Two rules meet on this page: the main check box enables everything, and the session box also
// needs continuous numbering. Both rows start disabled and then switch the page on, once with and
// once without continuous numbering.
TEST_F(CommentPages, UncheckedCommentDisablesThePage)
{
    struct TRow
    {
        bool Sequential;
    };
    for (const TRow& Row : std::vector<TRow>{{true}, {false}}) {
        Header()->SetVisible(false);
        Props.Title()->Numeration()->SetContinuePrevDoc(Row.Sequential);
        const auto Page = LoadedPage<TWizardHeaderFrame>(&Props);
        // The main check box has to stay usable, or the page could never be switched on again.
        EXPECT_TRUE(Page->cbComment->isEnabled());
        for (QWidget* Control : std::initializer_list<QWidget*>{
                 Page->edComment, Page->btnPosLeft, Page->btnPosCenter, Page->btnPosRight, Page->edMarginX,
                 Page->btnFont, Page->edStart, Page->rbContinuePrev, Page->cbContinuePrevSession, Page->lb1})
            EXPECT_FALSE(Control->isEnabled()) << Control->objectName().toStdString();
        // the numbering rule applied after the enabling rule still holds
        EXPECT_EQ(Page->cbContinuePrevSession->isEnabledTo(Page->gbNum), Row.Sequential);

        Page->cbComment->setChecked(true);
        EXPECT_TRUE(Page->btnPosLeft->isEnabled());
        EXPECT_TRUE(Page->edStart->isEnabled());
        EXPECT_EQ(Page->cbContinuePrevSession->isEnabled(), Row.Sequential);
        EXPECT_EQ(Page->lb1->isEnabled(), Row.Sequential);

        // Flipping the numbering choice has to move the session box at once, in both directions.
        Page->rbContinuePrev->setChecked(!Row.Sequential);
        EXPECT_EQ(Page->cbContinuePrevSession->isEnabled(), !Row.Sequential);
    }
}

TEST_F(CommentPages, FontSummaryAndDialog)
{
    struct TRow
    {
        QString Name;
        TFontStyles Style;
        int Size;
        TColor Color;
        QString Summary;
    };
    // The colour values hold red in the lowest byte, so 0x0000FF reads as Red. A colour without a
    // name is written as a hexadecimal number, as in $00123456. Strike-out is set in the second
    // row and does not appear in the summary.
    const std::vector<TRow> Rows = {
        {"Arial", fsBold, 12, 0x000000, "Arial, bold, 12pt, Black"},
        {"Times", TFontStyles(fsItalic | fsUnderline | fsStrikeOut), 9, 0x0000FF, "Times, italic, underline, 9pt, Red"},
        {"Tahoma", {}, 10, 0x123456, "Tahoma, 10pt, $00123456"},
        {"Tahoma", fsBold, 8, 0xF0CAA6, "Tahoma, bold, 8pt, SkyBlue"},
    };
    TFontProperties* Font = Header()->Font();
    for (const TRow& Row : Rows) {
        Font->SetName(Row.Name);
        Font->SetStyle(Row.Style);
        Font->SetSize(Row.Size);
        Font->SetColor(Row.Color);
        EXPECT_EQ(FontSummary(*Font), Row.Summary);
    }

    const auto Page = LoadedPage<TWizardHeaderFrame>(&Props);
    EXPECT_EQ(Page->lblFont->text(), "Tahoma, bold, 8pt, SkyBlue");
    TScopedDialogRecorder Dialogs;
    // Answers are used in the order they are queued: the first click is cancelled, the second gets
    // the Courier font.
    Dialogs->AnswerCancel(TDialogKind::Font);
    TFontDialogData Chosen;
    Chosen.Font = QFont(QStringLiteral("Courier"), 14);
    Chosen.Font.setItalic(true);
    Chosen.Color = 0x008000;
    Dialogs->AnswerFont(Chosen);
    Page->btnFont->click();
    // Cancel must leave the font in the options as it was.
    EXPECT_EQ(Font->Name(), "Tahoma");
    Page->btnFont->click();
    ASSERT_EQ(Dialogs->Calls().size(), 2);
    // The dialog has to open with the current font and colour, so that the user changes them and
    // does not start from nothing.
    EXPECT_EQ(Dialogs->Calls()[0].Font.Font.family(), "Tahoma");
    EXPECT_EQ(Dialogs->Calls()[0].Font.Font.pointSize(), 8);
    EXPECT_EQ(Dialogs->Calls()[0].Font.Color, 0xF0CAA6);
    // The chosen font is in the options straight after the dialog; this page does not wait for
    // Save().
    EXPECT_EQ(Font->Name(), "Courier");
    EXPECT_EQ(Page->lblFont->text(), "Courier, italic, 14pt, Green");
}

// With no stored size the page shows the picture's own: 192 / 96 = 2 inches wide and 96 / 96 = 1
// inch high.
TEST_F(CommentPages, PictureSizesAreInchesAt96PixelsPerInch)
{
    Header()->Image()->SetFileName(WritePicture(QStringLiteral("wide.png"), 192, 96));
    const auto Page = LoadedPage<TWizardHeaderImageFrame>(&Props);
    EXPECT_EQ(Page->ImageProps(), Header()->Image());
    EXPECT_EQ(Page->Picture().size(), QSize(192, 96));
    EXPECT_TRUE(Page->gbSize->isEnabled());
    EXPECT_DOUBLE_EQ(Page->edImgWidth->Value(), 2);
    EXPECT_DOUBLE_EQ(Page->edImgHeight->Value(), 1);
    EXPECT_FALSE(Page->img1->pixmap().isNull());
}

// The picture is twice as wide as it is high, so typing one size sets the other: width 4 gives
// height 2, height 3 gives width 6. Text that is no number, or a negative one, changes nothing on
// the other side.
TEST_F(CommentPages, AspectCoupling)
{
    Header()->Image()->SetFileName(WritePicture(QStringLiteral("wide.png"), 192, 96));
    const auto Page = LoadedPage<TWizardHeaderImageFrame>(&Props);
    struct TRow
    {
        bool Width;  // typed into the width edit, else the height edit
        QString Typed;
        QString Other;
    };
    // The rows build on each other: the height 3 expected for "abc" and "-1" is the one typed in
    // the second row. The last row gives 1.5 / 2 = 0.75.
    const std::vector<TRow> Rows = {
        {true, "4", "2"},      {false, "3", "6"}, {true, "abc", "3"},  // not a number: the height stays
        {true, "-1", "3"},                                             // negative: the height stays
        {true, "1.5", "0.75"},
    };
    for (const TRow& Row : Rows) {
        TFloatSpinEdit* Typed = Row.Width ? Page->edImgWidth : Page->edImgHeight;
        TFloatSpinEdit* Other = Row.Width ? Page->edImgHeight : Page->edImgWidth;
        Typed->SetText(Row.Typed);
        EXPECT_EQ(Other->Text(), Row.Other) << Row.Typed.toStdString();
        // Setting the other edit must not write back into this one, or the user's text would be
        // replaced while typing.
        EXPECT_EQ(Typed->Text(), Row.Typed) << "no echo";
    }

    // With a comma as separator, 2,5 / 2 shows as 1,25, so both reading and writing follow the
    // setting. The page is already open, so the setting is looked up at the time of typing.
    FormatSettings().DecimalSeparator = u',';
    Page->edImgWidth->SetText(QStringLiteral("2,5"));
    EXPECT_EQ(Page->edImgHeight->Text(), "1,25");
    Page->edImgWidth->SetText(QStringLiteral("3.5"));
    EXPECT_EQ(Page->edImgHeight->Text(), "1,25") << "a point is no separator in this locale";
}

TEST_F(CommentPages, StoredSizePositionAndMargins)
{
    TCommentImage* Image = Footer()->Image();
    Image->SetFileName(WritePicture(QStringLiteral("square.png"), 96, 96));
    // A width of 1.5 with a height of 0 means that only the width was stored. The height shown is
    // the picture's own, 96 / 96 = 1; loading does not adjust it to the width.
    Image->Size = {1.5f, 0};
    Image->SetPosition(cpCenter);
    Image->SetMargins(0.3f, 0.4f);
    const auto Page = LoadedPage<TWizardFooterImageFrame>(&Props);
    // stored sizes show as stored; a size of 0 shows the picture's own
    EXPECT_DOUBLE_EQ(Page->edImgWidth->Value(), 1.5);
    EXPECT_DOUBLE_EQ(Page->edImgHeight->Value(), 1);
    EXPECT_TRUE(Page->btnPosCenter->isChecked());
    EXPECT_TRUE(Page->edMarginX->isHidden());
    // As a double, 0.4f is not exactly 0.4, so this comparison also needs the edit to round the
    // value it is given.
    EXPECT_DOUBLE_EQ(Page->edMarginY->Value(), 0.4);

    Page->btnPosLeft->click();
    EXPECT_FALSE(Page->edMarginX->isHidden());
    Page->edMarginY->SetValue(0.9);
    Page->Save();
    EXPECT_EQ(Image->Position(), cpLeft);
    EXPECT_FLOAT_EQ(Image->Margins.X, 0.3f);
    EXPECT_FLOAT_EQ(Image->Margins.Y, 0.9f);
    EXPECT_FLOAT_EQ(Image->Size.X, 1.5f);
    // The height that was shown only as a fallback is stored as a real size after Save().
    EXPECT_FLOAT_EQ(Image->Size.Y, 1.0f);
    // the header's picture was not touched
    EXPECT_EQ(Header()->Image()->FileName(), "");
}

// A file that is gone and one that is no picture must look the same on the page: no preview, empty
// size edits and a disabled size group.
TEST_F(CommentPages, MissingOrBrokenPictureLeavesTheBoxEmpty)
{
    QFile Broken(Dir.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(Broken.open(QIODevice::WriteOnly));
    Broken.write("not a picture");
    // Closing writes the text out, so the page finds the broken content and not an empty file.
    Broken.close();
    for (const QString& Name : {Dir.filePath(QStringLiteral("gone.png")), Broken.fileName()}) {
        Header()->Image()->SetFileName(Name);
        const auto Page = LoadedPage<TWizardHeaderImageFrame>(&Props);
        EXPECT_TRUE(Page->Picture().isNull());
        EXPECT_TRUE(Page->img1->pixmap().isNull());
        EXPECT_FALSE(Page->gbSize->isEnabled());
        EXPECT_EQ(Page->edImgWidth->Text(), "");
        EXPECT_EQ(Page->edImgHeight->Text(), "");
        EXPECT_EQ(Header()->Image()->FileName(), Name) << "kept until another picture is chosen";
        Page->Save();
        // The size edits are empty, and saving them must leave the stored width at 0, which stands
        // for the picture's own size.
        EXPECT_FLOAT_EQ(Header()->Image()->Size.X, 0);
    }
}

// Goes through the outcomes of choosing a picture: cancelled, a good file, a file that does not
// load, and finally the clear button.
TEST_F(CommentPages, OpenAndClearPicture)
{
    const QString Tall = WritePicture(QStringLiteral("tall.png"), 48, 144);
    const QString Wide = WritePicture(QStringLiteral("wide.png"), 192, 96);
    Header()->Image()->SetFileName(Wide);
    Header()->Image()->Size = {4, 2};
    const auto Page = LoadedPage<TWizardHeaderImageFrame>(&Props);
    EXPECT_DOUBLE_EQ(Page->edImgWidth->Value(), 4);

    TScopedDialogRecorder Dialogs;
    // Three clicks will use up these answers in this order, so moving one changes what the checks
    // below refer to.
    Dialogs->AnswerCancel(TDialogKind::Open);
    Dialogs->AnswerFile(TDialogKind::Open, Tall);
    Dialogs->AnswerFile(TDialogKind::Open, Dir.filePath(QStringLiteral("gone.png")));

    Page->btnSelectImage->click();
    EXPECT_EQ(Header()->Image()->FileName(), Wide);
    // The next lines index the first call, so the test has to stop here if the dialog was never
    // opened.
    ASSERT_EQ(Dialogs->Calls().size(), 1);
    EXPECT_EQ(Dialogs->Calls()[0].Title, "Open picture");
    EXPECT_EQ(Dialogs->Calls()[0].Filter, "Image files - jpg,png,bmp,gif|*.jpeg;*.jpg;*.png;*.bmp;*.gif");
    EXPECT_EQ(Dialogs->Calls()[0].FileName, Wide);

    // a new picture starts at its own size
    Page->btnSelectImage->click();
    EXPECT_EQ(Header()->Image()->FileName(), Tall);
    // The size 4 x 2 belonged to the old picture. The new one shows 48 / 96 = 0.5 and 144 / 96 =
    // 1.5.
    EXPECT_DOUBLE_EQ(Page->edImgWidth->Value(), 0.5);
    EXPECT_DOUBLE_EQ(Page->edImgHeight->Value(), 1.5);

    // a file that does not load clears the name
    Page->btnSelectImage->click();
    // This differs from Load(), which keeps the name of a missing file: here the user chose the
    // file just now, so the name is dropped.
    EXPECT_EQ(Header()->Image()->FileName(), "");
    EXPECT_FALSE(Page->gbSize->isEnabled());

    // The name is set directly in the options, so the open page needs the Load() that follows to
    // take up the picture again.
    Header()->Image()->SetFileName(Tall);
    Page->Load();
    ASSERT_TRUE(Page->gbSize->isEnabled());
    // The button empties both the option and the page at once, without a Save().
    Page->btnClear->click();
    EXPECT_EQ(Header()->Image()->FileName(), "");
    EXPECT_TRUE(Page->Picture().isNull());
    EXPECT_FALSE(Page->gbSize->isEnabled());
    EXPECT_EQ(Page->edImgWidth->Text(), "");
}

}  // namespace

#include "comment_pages_test.moc"
