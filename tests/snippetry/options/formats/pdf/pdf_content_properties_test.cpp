/*
 * Exercises the content, cover, bookmark and text file options of the PDF output by setting them
 * from text and reading values and text back. Number parsing depends on the global FormatSettings,
 * so the fixture saves it before a test and puts it back afterwards. The cover tests work with PDF
 * files on disk and also check which files remain. The others need only the option objects in
 * memory.
 */
#include "snippetry/options/formats/pdf/pdf_content_properties.h"

#include "pdf_routines_fixture.h"
#include "platform/core/date_time.h"
#include "snippetry/options/color_names.h"
#include "snippetry/options/txt_file_properties.h"

#include <QFileInfo>

#include <array>
#include <functional>
#include <initializer_list>

namespace {

// Keeps a copy of the global FormatSettings for the length of a test, so separators chosen in one
// test cannot change how numbers are read in the next.
class ContentTextOptions : public PdfDocumentRoutines
{
protected:
    void SetUp() override
    {
        PdfDocumentRoutines::SetUp();
        Saved = FormatSettings();
    }
    void TearDown() override { FormatSettings() = Saved; }

    // Changes settings for the whole process. Call it before margin text is set or read, because
    // both directions use the separators in force at that moment.
    static void UseSeparators(QChar Decimal, QChar Thousand)
    {
        FormatSettings().DecimalSeparator = Decimal;
        FormatSettings().ThousandSeparator = Thousand;
    }

    // Returns left, top, right, bottom, the same order as the pieces of the CmdMargins text, so
    // "[1,2,3,4]" compares directly with {1, 2, 3, 4}.
    static std::array<double, 4> Margins(const TPDFContentProperties& Content)
    {
        return {Content.GetMarginIdx(cmLeft), Content.GetMarginIdx(cmTop), Content.GetMarginIdx(cmRight),
                Content.GetMarginIdx(cmBottom)};
    }

    // A failed load is reported with EXPECT, which does not leave the function, so a count is
    // still returned to the caller.
    int PageCount(const QString& FileName) const
    {
        TPdfKitDocument Doc;
        EXPECT_TRUE(Doc.LoadFromFile(FileName));
        return Doc.PageCount();
    }

    TFormatSettings Saved;
};

TEST_F(ContentTextOptions, MarginTextsFollowTheLocale)
{
    struct TCase
    {
        QChar Decimal;
        QChar Thousand;
        const char* Text;
        double Inches;
    };
    // Margins are held in inches, so "20 mm" becomes 20 / 25.4. With a point as decimal separator
    // the comma in "1,5" counts as a thousand separator and drops out, giving 15. A point is still
    // taken as decimal when the locale uses a comma and a space, so "2.5" stays 2.5. "12,7M" is
    // 12.7 millimetres, or 0.5 inch.
    const TCase Cases[] = {
        {u'.', u',', "20 mm", 20 / 25.4}, {u',', u'.', "1,5", 1.5}, {u'.', u',', "1,5", 15},
        {u'.', u',', "0.25", 0.25},       {u',', u' ', "2.5", 2.5}, {u'.', u',', "1,000.5", 1000.5},
        {u',', u'.', "12,7M", 0.5},
    };
    for (const TCase& Case : Cases) {
        UseSeparators(Case.Decimal, Case.Thousand);
        TPDFContentProperties Content;
        Content.SetTopMarginStr(QLatin1String(Case.Text));
        EXPECT_DOUBLE_EQ(Content.GetMarginIdx(cmTop), Case.Inches) << Case.Text;
    }
    UseSeparators(u',', u'.');
    TPDFContentProperties Content;
    EXPECT_EQ(Content.LeftMarginStr(), QStringLiteral("0,8"));
    // The exception leaves the old margin in place, so the default of 0.8 is still there on the
    // next line.
    EXPECT_THROW(Content.SetLeftMarginStr(QStringLiteral("wide")), EConvertError);
    EXPECT_DOUBLE_EQ(Content.GetMarginIdx(cmLeft), 0.8);
}

TEST_F(ContentTextOptions, CmdMarginsUsesPointsAndKeepsBadPieces)
{
    // A decimal comma is set on purpose: in the command form the comma separates margins and the
    // point is decimal, whatever the locale says.
    UseSeparators(u',', u'.');
    struct TCase
    {
        const char* Text;
        std::array<double, 4> Expected;
    };
    // A piece that is empty, not a number, or nan or inf leaves its own margin at the default 0.8,
    // and missing pieces do the same. A fifth piece is ignored, and the brackets may be left out.
    const TCase Cases[] = {
        {"[0.5,1,0.5,1]", {0.5, 1, 0.5, 1}}, {"[0.5,x]", {0.5, 0.8, 0.8, 0.8}}, {" 1,2 ", {1, 2, 0.8, 0.8}},
        {"[,,3]", {0.8, 0.8, 3, 0.8}},       {"[1,2,3,4,5]", {1, 2, 3, 4}},     {"[nan,inf]", {0.8, 0.8, 0.8, 0.8}},
    };
    for (const TCase& Case : Cases) {
        TPDFContentProperties Content;
        Content.SetCmdMargins(QLatin1String(Case.Text));
        EXPECT_EQ(Margins(Content), Case.Expected) << Case.Text;
    }
    TPDFContentProperties Content;
    Content.SetCmdMargins(QStringLiteral("[0.5,1,0.25,2]"));
    // Written with two decimals and a point although the locale uses a comma, so the text can be
    // split again at its commas.
    EXPECT_EQ(Content.CmdMargins(), QStringLiteral("[0.50,1.00,0.25,2.00]"));
}

TEST_F(ContentTextOptions, CmdFontAndLineColour)
{
    TPDFContentProperties Content;
    EXPECT_EQ(Content.Font()->Name(), QStringLiteral("Calibri"));
    EXPECT_EQ(Content.Font()->Size(), 11);
    EXPECT_TRUE(Content.Font()->Style().testFlag(fsUnderline));
    Content.SetCmdFont(QStringLiteral("[Arial,12,red]"));
    EXPECT_EQ(Content.Font()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(Content.Font()->Size(), 12);
    EXPECT_EQ(Content.Font()->Color(), ColorNameToColor(QStringLiteral("red")));
    // With only a name given, the size stays at 12 from the call before, but the colour goes back
    // to black instead of staying red.
    Content.SetCmdFont(QStringLiteral("[Times]"));
    EXPECT_EQ(Content.Font()->Name(), QStringLiteral("Times"));
    EXPECT_EQ(Content.Font()->Size(), 12);
    EXPECT_EQ(Content.Font()->Color(), RGBToColor(0, 0, 0));
    // Six hex digits are read as red, green, blue, so 0000FF is blue. The line colour below
    // accepts the same form with a leading #.
    Content.SetCmdFont(QStringLiteral("[Arial,9,0000FF]"));
    EXPECT_EQ(Content.Font()->Color(), RGBToColor(0, 0, 255));
    EXPECT_EQ(Content.CmdFont(), QStringLiteral("[Arial,9,") + ColorToColorName(RGBToColor(0, 0, 255)) + u']');

    EXPECT_EQ(Content.LineColor(), RGBToColor(192, 192, 192));
    Content.SetCmdLineColor(QStringLiteral("#FF0000"));
    EXPECT_EQ(Content.LineColor(), RGBToColor(255, 0, 0));
    EXPECT_EQ(Content.CmdLineColor(), ColorToColorName(RGBToColor(255, 0, 0)));
}

TEST_F(ContentTextOptions, CoverPagesByStyleAndFile)
{
    TPDFCoverPage None;
    EXPECT_EQ(None.CoverPages(), 0);
    TPDFCoverPage First;
    First.SetStyle(cpsFirstPage);
    EXPECT_EQ(First.CoverPages(), 1);

    const QString Text = Path("cover.pdf");
    QFile File(Text);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("%PDF-1.4 not really");
    File.close();
    const QString Damaged = Path("damaged.pdf");
    QByteArray Bytes = ReadBytes(Mixed);
    // Keeps the start of the PDF but loses its end, where the trailer is, so this file fails
    // differently from the one that has only a header.
    Bytes.truncate(200);
    QFile Broken(Damaged);
    ASSERT_TRUE(Broken.open(QIODevice::WriteOnly));
    Broken.write(Bytes);
    Broken.close();
    const QString WrongExt = Path("cover.txt");
    // The content is a valid PDF here, so only the extension can be the reason for refusing it.
    ASSERT_TRUE(QFile::copy(Mixed, WrongExt));
    // The style becomes custom for each of these names, yet no cover page is counted and the path
    // reads back empty after the count has been asked for.
    for (const QString& Name : {Path("missing.pdf"), Text, Damaged, WrongExt}) {
        TPDFCoverPage Cover;
        Cover.SetCmdFilePath(Name);
        EXPECT_EQ(Cover.Style(), cpsCustom);
        EXPECT_EQ(Cover.CoverPages(), 0) << Name.toStdString();
        EXPECT_EQ(Cover.FilePath(), QString()) << Name.toStdString();
    }
}

TEST_F(ContentTextOptions, AThreePageCoverGivesAOnePageTemporaryCover)
{
    const QString Source = Path("three.pdf");
    WriteTestPdf(Source, {{595, 842, "Cover", 0}, {595, 842, "Two", 0}, {595, 842, "Three", 0}});
    // Compared again at the end: taking out the first page must leave the user's own cover file as
    // it was.
    const QByteArray Before = ReadBytes(Source);
    QString Temp;
    {
        // The inner block ends the life of Cover before the last checks, because the temporary
        // file is deleted together with this object.
        TPDFCoverPage Cover;
        Cover.SetCmdFilePath(Source);
        EXPECT_EQ(Cover.CoverPages(), 1);
        Temp = Cover.CoverFile();
        ASSERT_NE(Temp, Source);
        EXPECT_EQ(QFileInfo(Temp).suffix(), QStringLiteral("pdf"));
        EXPECT_EQ(PageCount(Temp), 1);
        EXPECT_EQ(Cover.CoverFile(), Temp) << "worked out once";

        Cover.AddCover(Mixed);
        // One page is added to the four of the document. The cover comes first, so the former page
        // 1 is looked for on page 2 below.
        EXPECT_EQ(PageCount(Mixed), 5);
        TPdfKitDocument Merged;
        ASSERT_TRUE(Merged.LoadFromFile(Mixed));
        EXPECT_TRUE(Merged.PageText(1).contains(QStringLiteral("Cover")));
        EXPECT_TRUE(Merged.PageText(2).contains(QStringLiteral("Page 1")));
        EXPECT_EQ(FilesInDir().filter(QStringLiteral("~")), QStringList()) << "the merged file replaced the document";
    }
    EXPECT_EQ(ReadBytes(Source), Before);
    EXPECT_FALSE(QFileInfo::exists(Temp)) << "deleted with the cover";
}

TEST_F(ContentTextOptions, AOnePageCoverIsUsedAsItIs)
{
    const QString Source = Path("one.pdf");
    WriteTestPdf(Source, {{595, 842, "Cover", 0}});
    TPDFCoverPage Cover;
    Cover.SetCmdFilePath(Source);
    // A source with a single page needs no extraction, so the path itself is returned and no
    // temporary file is made.
    EXPECT_EQ(Cover.CoverFile(), Source);
    Cover.SetStyle(cpsFirstPage);
    Cover.AddCover(Mixed);
    EXPECT_EQ(PageCount(Mixed), 4) << "only a custom cover is added";
}

TEST_F(ContentTextOptions, AssignCopiesAllButTheCover)
{
    TPDFContentProperties Source;
    Source.SetCmdMargins(QStringLiteral("[1,2,3,4]"));
    Source.SetLineStyle(lsSolid);
    Source.SetVisible(true);
    Source.SetAddOddPage(true);
    Source.SetCmdFont(QStringLiteral("[Arial,9,red]"));
    // A style other than the default, so that a copied cover would show up in the last check as
    // something other than cpsNone.
    Source.Cover()->SetStyle(cpsFirstPage);
    TPDFContentProperties Target;
    Target.Assign(Source);
    EXPECT_EQ(Target.CmdMargins(), Source.CmdMargins());
    EXPECT_EQ(Target.LineStyle(), lsSolid);
    EXPECT_TRUE(Target.Visible());
    EXPECT_TRUE(Target.AddOddPage());
    EXPECT_EQ(Target.CmdFont(), Source.CmdFont());
    EXPECT_EQ(Target.Cover()->Style(), cpsNone);
}

TEST_F(ContentTextOptions, BookmarkFileSwitchesToAListOfBookmarks)
{
    TPDFBookmarkProperties Bookmarks;
    EXPECT_EQ(Bookmarks.BType(), btTitle);
    EXPECT_EQ(Bookmarks.OddPageCount(), 0);
    EXPECT_TRUE(Bookmarks.cmdFileBookmarkFolders());
    EXPECT_TRUE(Bookmarks.cmdFileBookmarkPDF());
    Bookmarks.SetBType(btFile);
    // An empty file name leaves the type at btFile; the switch to btList comes only with the real
    // name set below.
    Bookmarks.SetBFile(QString());
    EXPECT_EQ(Bookmarks.BType(), btFile);
    Bookmarks.SetBFile(QStringLiteral("marks.txt"));
    EXPECT_EQ(Bookmarks.BType(), btList);
    // Both flags are on by default, so clearing the PDF one leaves just fbtFolders in the set.
    Bookmarks.SetcmdFileBookmarkPDF(false);
    EXPECT_EQ(Bookmarks.FileBookmarks(), TFileBookmarks(fbtFolders));
}

TEST_F(ContentTextOptions, TextFontCountsOnceChosen)
{
    TTXTFileProperties Text;
    EXPECT_EQ(Text.CodePage(), tcpUTF8);
    EXPECT_TRUE(Text.Justify());
    EXPECT_TRUE(Text.WordWrap());
    TTextFont* Font = Text.Font();
    EXPECT_EQ(Font->Name(), QStringLiteral("Courier New"));
    EXPECT_EQ(Font->Size(), 10);
    EXPECT_FALSE(Font->Enabled());
    // Style letters are accepted in lower case and in this order, and the unknown x is skipped.
    // They read back in upper case as BUS, so the text need not match what was written.
    Font->SetStyleStr(QStringLiteral("xsub"));
    EXPECT_TRUE(Font->Enabled());
    EXPECT_EQ(Font->StyleStr(), QStringLiteral("BUS"));
    // Each of these setters must enable the font by itself. A fresh font is used each time, since
    // a flag left on by one setter would hide a failure of the next.
    for (const auto& Choose : std::initializer_list<std::function<void(TTextFont&)>>{
             [](TTextFont& F) { F.SetName(QStringLiteral("Mono")); }, [](TTextFont& F) { F.SetSize(9); },
             [](TTextFont& F) { F.SetCharSpacing(1); }}) {
        TTextFont Fresh;
        Choose(Fresh);
        EXPECT_TRUE(Fresh.Enabled());
    }
}

}  // namespace
