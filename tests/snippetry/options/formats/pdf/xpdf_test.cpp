/*
 * Exercises TxPDF on the fixture's sample files and judges the results from two sides, through the
 * library's own readers and through separate tools such as pdftotext. A typical test loads a
 * document, changes or extracts it, saves it under a fixture path and inspects what was saved.
 * Order matters within a test, because one Doc is often reused and its loaded file, encryption and
 * last error carry over from step to step. Two local helpers support this: one swaps the global
 * decimal separator for a scope, the other turns an outline tree into one comparable string.
 */
#include "snippetry/options/formats/pdf/xpdf.h"

#include "pdf_routines_fixture.h"
#include "platform/core/date_time.h"

#include <QJsonArray>

namespace {

// The user's decimal separator for one test.
class TDecimalSeparator
{
public:
    // The initializer list runs before the body, so FOld holds the previous separator by the time
    // the body overwrites it.
    explicit TDecimalSeparator(QChar Separator) : FOld(FormatSettings().DecimalSeparator)
    {
        FormatSettings().DecimalSeparator = Separator;
    }
    // Runs on every way out of the scope, so a comma set for one case cannot reach the next.
    ~TDecimalSeparator() { FormatSettings().DecimalSeparator = FOld; }

private:
    QChar FOld;
};

// Titles and pages of an outline tree, "title:page" with children in brackets.
QString Describe(const std::vector<TPdfKitOutline>& Items)
{
    QStringList Parts;
    for (const TPdfKitOutline& Item : Items) {
        QString Part = Item.Title + u':' + QString::number(Item.Page);
        // A leaf gets no brackets and ends the recursion, as in "Deep:3".
        if (!Item.Children.empty())
            Part += u'[' + Describe(Item.Children) + u']';
        Parts.append(Part);
    }
    return Parts.join(u',');
}

// Pages count from 1. "Deep" is the only child of "Turned" and points to the same page 3; "Part
// two" is a second root.
const QString OutlineTree = "Part one:1[Landscape:2,Turned:3[Deep:3]],Part two:4";

}  // namespace

TEST_F(PdfDocumentRoutines, PageNames)
{
    struct TCase
    {
        int Width;
        int Height;
        // Chooses the unit of a custom name: for 600 points, 1 gives 600 / 72 = 8.33 inch and 0
        // gives 600 / 72 * 25.4 = 211.67 mm.
        int Units;
        QChar Separator;
        const char* Name;
    };
    // Sizes are in points. Both orientations find the same name, and one point is enough to miss
    // it: 595 x 842 is A4, 596 x 842 is custom. Trailing zeros are dropped, so 72 x 144 reads 1 x
    // 2.
    const std::vector<TCase> Cases{
        {595, 842, 0, '.', "A4"},
        {842, 595, 0, '.', "A4"},
        {612, 792, 1, '.', "Letter"},
        {1224, 792, 0, '.', "Ledger"},  // Ledger comes before Tabloid
        {792, 1224, 0, '.', "Ledger"},
        {919, 649, 0, '.', "C4"},
        {1298, 1837, 0, '.', "C2"},
        {88, 125, 0, '.', "B10"},
        {3168, 2448, 0, '.', "ANSI E"},
        {600, 800, 1, '.', "Custom (8.33 x 11.11 inch)"},
        {600, 800, 0, '.', "Custom (211.67 x 282.22 mm)"},
        {600, 800, 0, ',', "Custom (211,67 x 282,22 mm)"},
        {72, 144, 1, '.', "Custom (1 x 2 inch)"},
        {0, 36, 1, '.', "Custom (0 x 0.5 inch)"},
        {596, 842, 0, '.', "Custom (210.26 x 297.04 mm)"},
    };
    for (const TCase& Case : Cases) {
        const TDecimalSeparator Separator(Case.Separator);
        EXPECT_EQ(TxPDF::PageName(Case.Width, Case.Height, Case.Units), QString::fromLatin1(Case.Name))
            << Case.Width << "x" << Case.Height;
    }
}

// One object passes through failures and successes in turn, so each text must come from the latest
// call. The encrypted file has to be saved before the password cases can open it.
TEST_F(PdfDocumentRoutines, LastErrorTexts)
{
    TxPDF Doc;
    EXPECT_FALSE(Doc.LoadFromFileEx(Path("missing.pdf"), ""));
    EXPECT_EQ(Doc.LastErrorStr(), "File not found");
    ASSERT_TRUE(Doc.LoadFromFileEx(Mixed, ""));
    // The second argument is the password that opens the saved file further down.
    ASSERT_TRUE(Doc.Encrypt("o", "u", pksAES128, pkpAll));
    ASSERT_TRUE(Doc.SaveToFile(Path("locked.pdf")));
    EXPECT_FALSE(Doc.SetInformation("Title", "x"));
    EXPECT_EQ(Doc.LastErrorStr(), "The SetInformation function failed because the document is encrypted");
    EXPECT_FALSE(Doc.LoadFromFileEx(Path("locked.pdf"), "wrong"));
    EXPECT_EQ(Doc.LastErrorStr(), "Invalid password");
    ASSERT_TRUE(Doc.LoadFromFileEx(Path("locked.pdf"), "u"));
    // A successful load resets the code to 0, which has no text of its own and falls back to the
    // general wording.
    EXPECT_EQ(Doc.LastErrorStr(), "Unknown error: 0");
}

TEST_F(PdfDocumentRoutines, SetVersionNoOpCases)
{
    // These must change nothing: the version the file already has, and texts whose minor part is
    // absent, zero, negative or no number, or that have three parts. A fresh document for each
    // value keeps the cases independent.
    for (const QString Value : {"1.4", "1", "1.0", "1.x", "", "2.", "1.7.2", "1.-3"}) {
        TxPDF Doc;
        ASSERT_TRUE(Doc.LoadFromFile(Outlined));
        ASSERT_EQ(Doc.GetVersion(), "1.4");
        Doc.SetVersion(Value);
        EXPECT_EQ(Doc.GetVersion(), "1.4") << Value.toStdString();
        // Still the document read from the file, not a rebuilt copy.
        EXPECT_EQ(Doc.FileName(), Outlined) << Value.toStdString();
        EXPECT_EQ(Describe(Doc.Outlines()), OutlineTree);
    }
}

// A real version change builds a new document, so pages, outlines, title, sizes and rotation all
// have to be carried over. Three changes run on one object, so a loss in an earlier one would
// still show at the end.
TEST_F(PdfDocumentRoutines, SetVersionRebuildsOutlines)
{
    TxPDF Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Outlined));
    Doc.SetVersion("1.6");
    EXPECT_EQ(Doc.GetVersion(), "1.6");
    EXPECT_EQ(Doc.PageCount(), 4);
    EXPECT_EQ(Describe(Doc.Outlines()), OutlineTree);
    EXPECT_EQ(Doc.Information("Title"), "Outlined");
    // The major number is always 1.
    Doc.SetVersion("2.3");
    // The version may also go down: from 1.6, the minor 3 gives 1.3.
    EXPECT_EQ(Doc.GetVersion(), "1.3");
    Doc.SetVersion("1.7");
    ASSERT_TRUE(Doc.SaveToFile(Path("v17.pdf")));

    // From here on the saved file is judged by means other than the object that wrote it.
    EXPECT_EQ(QpdfVersion(Path("v17.pdf")), "1.7");
    EXPECT_EQ(PdfInfoField(Path("v17.pdf"), "PDF version"), "1.7");
    EXPECT_EQ(PdfInfoField(Path("v17.pdf"), "Title"), "Outlined");
    const QJsonObject Json = QpdfJson(Path("v17.pdf"));
    EXPECT_EQ(Json["pages"].toArray().size(), 4);
    const QJsonArray Outlines = Json["outlines"].toArray();
    // Fatal, because the lines below index into the array.
    ASSERT_EQ(Outlines.size(), 2);
    EXPECT_EQ(Outlines[0].toObject()["title"].toString(), "Part one");
    EXPECT_EQ(Outlines[0].toObject()["destpageposfrom1"].toInt(), 1);
    const QJsonArray Kids = Outlines[0].toObject()["kids"].toArray();
    ASSERT_EQ(Kids.size(), 2);
    EXPECT_EQ(Kids[1].toObject()["destpageposfrom1"].toInt(), 3);
    EXPECT_EQ(Kids[1].toObject()["kids"].toArray().size(), 1);
    EXPECT_EQ(Outlines[1].toObject()["destpageposfrom1"].toInt(), 4);
    // Page sizes and the turned page survive the copy.
    TPdfKitDocument Reader;
    ASSERT_TRUE(Reader.LoadFromFile(Path("v17.pdf")));
    EXPECT_DOUBLE_EQ(Reader.PageWidth(2), 842);
    // The turn is kept as a page attribute here, unlike in ExtractFilePagesEx2, whose output pages
    // report 0.
    EXPECT_EQ(Reader.PageRotation(3), 90);
}

TEST_F(PdfDocumentRoutines, ExtractFilePagesEx2PageCount)
{
    // Output follows page order, not the order of the range: "4-2" gives pages 2, 3 and 4. "^0"
    // gives the last page, and "0, 99, 1" yields just pages 1 and 4.
    struct TCase
    {
        QString Range;
        // Expected sizes in output order; the length of the list is also the expected page count.
        QList<QSizeF> Sizes;
    };
    // Pages keep the size they are viewed in; page 3 is turned.
    const std::vector<TCase> Cases{
        {"2,4", {{842, 595}, {595, 842}}},
        {"4-2", {{842, 595}, {792, 612}, {595, 842}}},
        {" 3 ", {{792, 612}}},
        {"^0", {{595, 842}}},
        {"0, 99, 1", {{420, 595}, {595, 842}}},
    };
    int Index = 0;
    for (const TCase& Case : Cases) {
        // Every case writes its own file, extract1.pdf and up, so an earlier result cannot satisfy
        // a later check.
        const QString Dest = Path(QStringLiteral("extract%1.pdf").arg(++Index));
        TxPDF Doc;
        ASSERT_TRUE(Doc.ExtractFilePagesEx2(Mixed, "", Case.Range, Dest)) << Case.Range.toStdString();
        EXPECT_EQ(PdfInfoField(Dest, "Pages"), QString::number(Case.Sizes.size())) << Case.Range.toStdString();
        EXPECT_EQ(QpdfJson(Dest)["pages"].toArray().size(), Case.Sizes.size());
        TPdfKitDocument Out;
        ASSERT_TRUE(Out.LoadFromFile(Dest));
        for (int Page = 1; Page <= Case.Sizes.size(); ++Page) {
            EXPECT_EQ(Out.ViewedPageSize(Page), Case.Sizes[Page - 1]) << Case.Range.toStdString() << " " << Page;
            // The turned page comes out as 792 x 612 with rotation 0, so the turn has become part
            // of the page itself.
            EXPECT_EQ(Out.PageRotation(Page), 0);
        }
    }
}

TEST_F(PdfDocumentRoutines, ExtractedPagesShowTheSource)
{
    TxPDF Doc;
    // Source pages 1 and 3 become output pages 1 and 2. Rendering at 72 gives one pixel per point,
    // so the rectangles below are in page points.
    ASSERT_TRUE(Doc.ExtractFilePagesEx2(Mixed, "", "1,3", Path("out.pdf")));
    TPdfKitDocument Out;
    ASSERT_TRUE(Out.LoadFromFile(Path("out.pdf")));
    // The block of page 1 where the source has it, and of the turned page 3
    // at the top right.
    EXPECT_GT(InkShare(Out.RenderPageToImage(1, 72), QRect(50, 110, 100, 60)), 0.95);
    // An empty area is checked too, or a page that is dark all over would pass.
    EXPECT_LT(InkShare(Out.RenderPageToImage(1, 72), QRect(200, 300, 100, 100)), 0.01);
    // 792 is the viewed width of the turned page, so the block runs from x = 622 to 682.
    EXPECT_GT(InkShare(Out.RenderPageToImage(2, 72), QRect(792 - 170, 50, 60, 100)), 0.95);
}

// A malformed range throws, while a missing file or a wrong password returns false and sets the
// last error. All attempts aim at x.pdf, so the check that it does not exist covers the three
// failures and must precede the successful extraction.
TEST_F(PdfDocumentRoutines, ExtractFilePagesEx2Failures)
{
    TxPDF Doc;
    EXPECT_THROW(Doc.ExtractFilePagesEx2(Mixed, "", "2, two", Path("x.pdf")), EConvertError);
    EXPECT_FALSE(Doc.ExtractFilePagesEx2(Path("missing.pdf"), "", "1", Path("x.pdf")));
    EXPECT_EQ(Doc.LastErrorStr(), "File not found");
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    ASSERT_TRUE(Doc.Encrypt("o", "u", pksAES256, pkpAll));
    ASSERT_TRUE(Doc.SaveToFile(Path("locked.pdf")));
    EXPECT_FALSE(Doc.ExtractFilePagesEx2(Path("locked.pdf"), "", "1", Path("x.pdf")));
    EXPECT_EQ(Doc.LastErrorStr(), "Invalid password");
    EXPECT_FALSE(QFile::exists(Path("x.pdf")));
    ASSERT_TRUE(Doc.ExtractFilePagesEx2(Path("locked.pdf"), "u", "1", Path("x.pdf")));
    EXPECT_EQ(PdfInfoField(Path("x.pdf"), "Pages"), "1");
}

TEST_F(PdfDocumentRoutines, MakeNonSearchable)
{
    TxPDF Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Outlined));
    // Shows that there is text to lose; without this the empty results below would prove nothing.
    ASSERT_TRUE(Doc.PageText(2).contains("Page 2"));
    Doc.MakeNonSearchable();
    ASSERT_EQ(Doc.PageCount(), 4);
    const std::vector<QSizeF> Sizes{{420, 595}, {842, 595}, {792, 612}, {595, 842}};
    for (int Page = 1; Page <= 4; ++Page) {
        EXPECT_TRUE(Doc.PageText(Page).trimmed().isEmpty()) << Page;
        EXPECT_EQ(Doc.ViewedPageSize(Page), Sizes[Page - 1]) << Page;
    }
    // The page must still show its dark block, so blank pages would not pass as non-searchable.
    EXPECT_GT(InkShare(Doc.RenderPageToImage(1, 72), QRect(50, 110, 100, 60)), 0.9);
    EXPECT_EQ(Doc.Information("Title"), "Outlined");
    ASSERT_TRUE(Doc.SaveToFile(Path("flat.pdf")));
    EXPECT_EQ(PdfInfoField(Path("flat.pdf"), "Pages"), "4");
    EXPECT_TRUE(RunTool("pdftotext", {Path("flat.pdf"), "-"}).trimmed().isEmpty());
}

TEST_F(PdfDocumentRoutines, EpsAndXpsOutput)
{
    TxPDF Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    // XPS output reports failure and must leave no file behind.
    EXPECT_FALSE(Doc.SaveToXPS(Path("out.xps")));
    EXPECT_FALSE(QFile::exists(Path("out.xps")));
    ASSERT_TRUE(Doc.SaveToEPS(Path("all.eps")));
    EXPECT_TRUE(ReadBytes(Path("all.eps")).contains("%%Pages: 4"));

    // A document with a single page gets the EPSF header and a bounding box of the page size, here
    // the landscape page 2.
    ASSERT_TRUE(Doc.ExtractFilePagesEx2(Mixed, "", "2", Path("one.pdf")));
    ASSERT_TRUE(Doc.LoadFromFile(Path("one.pdf")));
    ASSERT_TRUE(Doc.SaveToEPS(Path("one.eps")));
    const QByteArray Eps = ReadBytes(Path("one.eps"));
    EXPECT_TRUE(Eps.startsWith("%!PS-Adobe-3.0 EPSF-3.0"));
    EXPECT_TRUE(Eps.contains("%%BoundingBox: 0 0 842 595"));

    // With no document loaded there is nothing to write, and saving returns false.
    TxPDF Empty;
    EXPECT_FALSE(Empty.SaveToEPS(Path("empty.eps")));
}
