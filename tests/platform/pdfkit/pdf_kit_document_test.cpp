/*
 * Loads the mixed test file or damaged variants of it into a kit document, changes it, and checks
 * the answers and the saved result. Failures come in two forms: operations such as loading, saving
 * and encrypting return false and leave a code in LastErrorCode, while queries for a page that
 * doesn't exist raise EPdfKitError. What was saved is read back by a second kit document and in
 * places by qpdf, so a mistake shared by the kit's own reader and writer can still show.
 * GoogleTest builds a new fixture for every test, so a test may overwrite the mixed file without
 * touching the next one.
 */
#include "platform/pdfkit/pdf_kit_fixture.h"

#include <QDir>
#include <QRandomGenerator>

#include <gtest/gtest.h>

TEST_F(PdfKit, ErrorTexts)
{
    struct TCase
    {
        int Code;
        const char* Text;
    };
    // Known codes have a fixed text. Any other number, including 0 and negative ones, falls back
    // to a text that carries the number itself.
    const std::vector<TCase> Cases{
        {101, "The Strength parameter was invalid"},
        {201, "The SetInformation function failed because the document is encrypted"},
        {404, "Invalid password"},
        {409, "Invalid file structure, file is damaged"},
        {412, "Invalid page range list"},
        {501, "The specified FileHandle was invalid"},
        {0, "Unknown error: 0"},
        {999, "Unknown error: 999"},
        {-3, "Unknown error: -3"},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(PdfKitErrorText(Case.Code), QString::fromLatin1(Case.Text)) << Case.Code;
}

TEST_F(PdfKit, PagesOfMixedSizes)
{
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    EXPECT_EQ(Doc.LastErrorCode(), pkeNone);
    EXPECT_EQ(Doc.FileName(), Mixed);
    ASSERT_EQ(Doc.PageCount(), 4);
    const std::vector<TTestPage> Pages = MixedTestPages();
    // The kit counts pages from 1, the vector from 0, hence I + 1 against I.
    for (int I = 0; I < 4; ++I) {
        // Width and height follow the MediaBox and ignore the rotation: a page turned by 90
        // degrees still reports its upright size here, although it renders with the sides swapped.
        EXPECT_DOUBLE_EQ(Doc.PageWidth(I + 1), Pages[I].Width) << I;
        EXPECT_DOUBLE_EQ(Doc.PageHeight(I + 1), Pages[I].Height) << I;
        EXPECT_EQ(Doc.PageRotation(I + 1), Pages[I].Rotation) << I;
        EXPECT_EQ(Doc.MediaBox(I + 1), (TPdfKitBox{0, 0, Pages[I].Width, Pages[I].Height})) << I;
    }
    // 0 and 5 are the nearest numbers outside the valid range of 1 to 4.
    EXPECT_THROW(Doc.PageWidth(0), EPdfKitError);
    EXPECT_THROW(Doc.PageRotation(5), EPdfKitError);
    // What qpdf reads agrees.
    const QJsonArray QpdfPages = QpdfJson(Mixed)["pages"].toArray();
    EXPECT_EQ(QpdfPages.size(), 4);
}

TEST_F(PdfKit, LoadFailuresGiveKitCodes)
{
    const QByteArray Valid = ReadBytes(Mixed);
    WriteBytes("text.pdf", "this is not a PDF file at all\n");
    WriteBytes("empty.pdf", "");
    // The start of a real PDF without its end, so recognising the header alone must not be enough
    // to load it.
    WriteBytes("head.pdf", Valid.left(300));
    // A folder exists, so it must not be reported as missing; it fails later, when it is opened as
    // a file.
    QDir(Dir.path()).mkdir("folder.pdf");
    struct TCase
    {
        QString File;
        int Code;
    };
    const std::vector<TCase> Cases{
        {Path("missing.pdf"), pkeFileNotFound}, {Path("folder.pdf"), pkeOpenInput}, {Path("text.pdf"), pkeDamaged},
        {Path("empty.pdf"), pkeDamaged},        {Path("head.pdf"), pkeDamaged},
    };
    for (const TCase& Case : Cases) {
        TPdfKitDocument Doc;
        EXPECT_FALSE(Doc.LoadFromFile(Case.File)) << Case.File.toStdString();
        EXPECT_EQ(Doc.LastErrorCode(), Case.Code) << Case.File.toStdString();
        // The document it had stays.
        EXPECT_EQ(Doc.PageCount(), 0);
    }
}

TEST_F(PdfKit, TruncatedFilesNeverCrash)
{
    const QByteArray Valid = ReadBytes(Mixed);
    for (const double Share : {0.2, 0.5, 0.8, 0.95}) {
        TPdfKitDocument Doc;
        // Both outcomes are allowed, as a reader may rebuild a damaged file. A refusal must give
        // the code for damage, though, and no other.
        if (!Doc.LoadFromMemory(Valid.left(qsizetype(Valid.size() * Share)))) {
            EXPECT_EQ(Doc.LastErrorCode(), pkeDamaged) << Share;
            continue;
        }
        // Whatever was recovered reads, renders or raises the kit's error.
        for (int Page = 1; Page <= Doc.PageCount(); ++Page) {
            // The try block sits inside the loop, so a page that raises doesn't keep the pages
            // after it from being tried. Any exception of another type would still fail the test.
            try {
                Doc.PageWidth(Page);
                Doc.RenderPageToImage(Page, 20);
            } catch (const EPdfKitError&) {
            }
        }
    }
}

TEST_F(PdfKit, MutatedFilesNeverCrash)
{
    // Random bytes overwritten (and every third file cut short): whatever
    // the kit still reads, every operation works or raises the kit's error.
    // Seed 42 holds a broken font that makes the painter renderer crash.
    TPdfKitDocument Source;
    ASSERT_TRUE(Source.LoadFromFile(Mixed));
    // The source file has no outlines. Adding one puts outline objects among the bytes that get
    // overwritten, which gives the Outlines call below something to stumble over.
    Source.NewOutline(0, "Outline", 1, 10);
    const QByteArray Valid = Source.SaveToMemory();
    // The fixed seed makes every run produce the same 120 files, so a failing case number can be
    // reproduced. Adding or reordering calls to Random changes all files after that point.
    QRandomGenerator Random(42);
    int Loaded = 0;
    for (int Case = 0; Case < 120; ++Case) {
        QByteArray Bytes = Valid;
        // The upper bound is exclusive: between 1 and 20 bytes are overwritten.
        for (int Change = Random.bounded(1, 21); Change > 0; --Change)
            Bytes[Random.bounded(int(Bytes.size()))] = char(Random.bounded(256));
        // The new length lies between 0 and one less than the full size, so a file may also become
        // empty.
        if (Case % 3 == 0)
            Bytes.truncate(Random.bounded(int(Bytes.size())));
        TPdfKitDocument Doc;
        if (!Doc.LoadFromMemory(Bytes)) {
            EXPECT_EQ(Doc.LastErrorCode(), pkeDamaged) << Case;
            continue;
        }
        ++Loaded;
        try {
            Doc.Outlines();
            Doc.Information("Title");
            for (int Page = 1; Page <= Doc.PageCount(); ++Page) {
                try {
                    Doc.ViewedPageSize(Page);
                    Doc.RenderPageToImage(Page, 20);
                    Doc.RenderPageToPicture(Page, 20);
                    Doc.PageText(Page);
                } catch (const EPdfKitError&) {
                }
            }
            // Copying and saving walk through objects that reading and rendering may not have
            // touched.
            TPdfKitDocument Copy;
            Copy.CopyPages(Doc, {1});
            Copy.SaveToMemory();
        } catch (const EPdfKitError&) {
        }
    }
    // Without this check the test would pass without testing any operation if every mutated file
    // were refused.
    EXPECT_GT(Loaded, 0);
}

TEST_F(PdfKit, PasswordsOfEncryptedFiles)
{
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    ASSERT_TRUE(Doc.Encrypt("owner", "user", pksAES256, pkpPrint));
    // The open document counts as encrypted at once, before it is saved.
    EXPECT_TRUE(Doc.IsEncrypted());
    ASSERT_TRUE(Doc.SaveToFile(Path("locked.pdf")));
    // A second Encrypt is refused even with valid arguments; the document has to be decrypted
    // first.
    ASSERT_TRUE(Doc.Encrypt("", "", pksAES128, pkpAll) == false);
    EXPECT_EQ(Doc.LastErrorCode(), pkeAlreadyEncrypted);

    struct TCase
    {
        QString Password;
        bool Opens;
    };
    // Either password opens the file. The empty one fails because a user password was set.
    const std::vector<TCase> Cases{{"", false}, {"wrong", false}, {"user", true}, {"owner", true}};
    for (const TCase& Case : Cases) {
        TPdfKitDocument Locked;
        EXPECT_EQ(Locked.LoadFromFile(Path("locked.pdf"), Case.Password), Case.Opens) << Case.Password.toStdString();
        EXPECT_EQ(Locked.LastErrorCode(), Case.Opens ? pkeNone : pkeInvalidPassword);
        if (!Case.Opens)
            continue;
        EXPECT_EQ(Locked.PageCount(), 4);
        EXPECT_TRUE(Locked.IsEncrypted());
        // Holds for both passwords: even a document opened with the owner password keeps its
        // information locked until Decrypt is called.
        EXPECT_FALSE(Locked.SetInformation("Title", "x"));
        EXPECT_EQ(Locked.LastErrorCode(), pkeInfoEncrypted);
        // Rendering needs no password once the document is open.
        EXPECT_GT(InkShare(Locked.RenderPageToImage(1, 36), QRect(0, 0, 200, 200)), 0.01);
    }

    // Decrypted, the file opens without a password.
    TPdfKitDocument Open;
    ASSERT_TRUE(Open.LoadFromFile(Path("locked.pdf"), "owner"));
    ASSERT_TRUE(Open.Decrypt());
    EXPECT_FALSE(Open.IsEncrypted());
    ASSERT_TRUE(Open.SaveToFile(Path("open.pdf")));
    // The temporary document gets no password at all, so it opens only if the saved copy really
    // lost its encryption.
    EXPECT_TRUE(TPdfKitDocument().LoadFromFile(Path("open.pdf")));
    // The document is already plain, so a second Decrypt reports that instead of succeeding
    // silently.
    EXPECT_FALSE(Open.Decrypt());
    EXPECT_EQ(Open.LastErrorCode(), pkeNotEncrypted);
}

TEST_F(PdfKit, EncryptionArguments)
{
    struct TCase
    {
        int Strength;
        int Permissions;
        int Code;
    };
    // Permissions of 0 are a valid choice that grants nothing. 0x100 and -1, which has every bit
    // set, are refused, as are strengths below and above the known ones.
    const std::vector<TCase> Cases{
        {pksRC4_40, pkpAll, pkeNone},
        {pksRC4_128, pkpCopy, pkeNone},
        {pksAES128, 0, pkeNone},
        {pksAES256, pkpPrint | pkpHighResPrint, pkeNone},
        {4, pkpAll, pkeInvalidStrength},
        {-1, pkpAll, pkeInvalidStrength},
        {pksAES256, 0x100, pkeInvalidPermissions},
        {pksAES256, -1, pkeInvalidPermissions},
    };
    for (const TCase& Case : Cases) {
        TPdfKitDocument Doc;
        ASSERT_TRUE(Doc.LoadFromFile(Mixed));
        // The expected return value follows from the code: true exactly when no error is expected.
        EXPECT_EQ(Doc.Encrypt("o", "u", Case.Strength, Case.Permissions), Case.Code == pkeNone) << Case.Strength;
        EXPECT_EQ(Doc.LastErrorCode(), Case.Code);
        if (Case.Code != pkeNone)
            continue;
        const QString Out = Path(QStringLiteral("enc%1.pdf").arg(Case.Strength));
        ASSERT_TRUE(Doc.SaveToFile(Out));
        TPdfKitDocument Reader;
        // The wrong password must fail first; otherwise an unencrypted file would pass the check
        // on the next line as well.
        EXPECT_FALSE(Reader.LoadFromFile(Out, "x"));
        EXPECT_TRUE(Reader.LoadFromFile(Out, "u"));
    }
}

TEST_F(PdfKit, InformationAndVersion)
{
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    EXPECT_EQ(Doc.PdfVersion(), "1.4");
    ASSERT_TRUE(Doc.SetInformation("Title", QStringLiteral("Gr\u00fc\u00dfe \u4e16\u754c")));
    // An empty value is stored and doesn't remove the key, as the reader further down confirms.
    ASSERT_TRUE(Doc.SetInformation("Author", ""));
    // Keys must not be empty, and the one with a space below is refused too.
    EXPECT_FALSE(Doc.SetInformation("", "x"));
    EXPECT_EQ(Doc.LastErrorCode(), pkeInfoKeyOutOfRange);
    EXPECT_FALSE(Doc.SetInformation("Bad Key", "x"));
    // A version needs a digit on both sides of a dot: "1.x" lacks the second, "17" the dot.
    EXPECT_FALSE(Doc.SetPdfVersion("1.x"));
    EXPECT_FALSE(Doc.SetPdfVersion("17"));
    ASSERT_TRUE(Doc.SetPdfVersion("1.7"));
    EXPECT_EQ(Doc.PdfVersion(), "1.7");
    // Saved over the file it was read from.
    ASSERT_TRUE(Doc.SaveToFile(Mixed));

    EXPECT_EQ(QpdfVersion(Mixed), "1.7");
    EXPECT_EQ(PdfInfoField(Mixed, "Title"), QStringLiteral("Gr\u00fc\u00dfe \u4e16\u754c"));
    EXPECT_EQ(PdfInfoField(Mixed, "Pages"), "4");
    TPdfKitDocument Reader;
    ASSERT_TRUE(Reader.LoadFromFile(Mixed));
    EXPECT_EQ(Reader.Information("Title"), QStringLiteral("Gr\u00fc\u00dfe \u4e16\u754c"));
    EXPECT_EQ(Reader.Information("Author"), "");
    // Information returns an empty text both for an empty value and for a missing key. Only the
    // list of keys tells the two apart.
    EXPECT_TRUE(Reader.InformationKeys().contains("Author"));
    EXPECT_EQ(Reader.Information("Missing"), "");
    EXPECT_EQ(Reader.PdfVersion(), "1.7");
}

TEST_F(PdfKit, SaveTargets)
{
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    QDir(Dir.path()).mkdir("folder.pdf");
    // A folder in place of the target can't be replaced by the new file, which gives the delete
    // error. Below, the parent folders are missing; they aren't created, and the open error
    // results.
    EXPECT_FALSE(Doc.SaveToFile(Path("folder.pdf")));
    EXPECT_EQ(Doc.LastErrorCode(), pkeDeleteOutput);
    EXPECT_FALSE(Doc.SaveToFile(Path("no/such/folder/out.pdf")));
    EXPECT_EQ(Doc.LastErrorCode(), pkeOpenOutput);

    // Only the owner may read and write. Saving must restore exactly this. The mask below keeps
    // Qt's owner (0x7000), group (0x0070) and other (0x0007) bits and drops the 0x0700 bits, which
    // describe the current user and not the file's mode.
    QFile::setPermissions(Mixed, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(Doc.SaveToFile(Mixed));
    // Owner, group and other bits as the file had them.
    EXPECT_EQ(QFile::permissions(Mixed) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    // No temporary file is left beside the target.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_FALSE(Doc.SaveToMemory().isEmpty());
}

TEST_F(PdfKit, PageEditing)
{
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    // Only multiples of 90 degrees are valid rotations.
    EXPECT_FALSE(Doc.SetPageRotation(1, 45));
    // Negative angles are brought into 0 to 270: -90 becomes 270.
    ASSERT_TRUE(Doc.SetPageRotation(1, -90));
    EXPECT_EQ(Doc.PageRotation(1), 270);
    // RotatePage adds to the present rotation, where SetPageRotation replaces it: 270 + 180 = 450,
    // which is 90 after a full turn.
    ASSERT_TRUE(Doc.RotatePage(1, 180));
    EXPECT_EQ(Doc.PageRotation(1), 90);
    Doc.SetPageDimensions(2, 300, 400.5);
    EXPECT_DOUBLE_EQ(Doc.PageWidth(2), 300);
    EXPECT_DOUBLE_EQ(Doc.PageHeight(2), 400.5);
    // The range reaches beyond the last page and is cut there: of four pages, 3 and 4 go and no
    // error is raised.
    Doc.DeletePages(3, 10);
    EXPECT_EQ(Doc.PageCount(), 2);
    ASSERT_TRUE(Doc.SaveToFile(Path("edited.pdf")));
    const QJsonArray Pages = QpdfJson(Path("edited.pdf"))["pages"].toArray();
    EXPECT_EQ(Pages.size(), 2);
    EXPECT_EQ(PdfInfoField(Path("edited.pdf"), "Pages"), "2");
}

TEST_F(PdfKit, CopyPagesKeepsSourcesAlive)
{
    TPdfKitDocument Target;
    {
        // The source lives only in this block, so the target has to keep alive whatever page data
        // it still needs when it is saved later.
        TPdfKitDocument Source;
        ASSERT_TRUE(Source.LoadFromFile(Mixed));
        // One bad number refuses the whole list: page 1 exists, yet it isn't copied either.
        EXPECT_FALSE(Target.CopyPages(Source, {1, 5}));
        EXPECT_EQ(Target.LastErrorCode(), pkeInvalidPageRange);
        EXPECT_EQ(Target.PageCount(), 0);
        // The list gives the order and may repeat a page, so the target now holds the source pages
        // 4, 2, 2.
        ASSERT_TRUE(Target.CopyPages(Source, {4, 2, 2}));
    }
    // Copying within the document itself.
    ASSERT_TRUE(Target.CopyPages(Target, {1}));
    // The target's page 1 was source page 4, so the order is now 4, 2, 2, 4 and the widths are
    // 595, 842, 842, 595.
    ASSERT_EQ(Target.PageCount(), 4);
    EXPECT_DOUBLE_EQ(Target.PageWidth(1), 595);
    EXPECT_DOUBLE_EQ(Target.PageWidth(2), 842);
    EXPECT_DOUBLE_EQ(Target.PageWidth(4), 595);
    ASSERT_TRUE(Target.SaveToFile(Path("copy.pdf")));
    EXPECT_EQ(PdfInfoField(Path("copy.pdf"), "Pages"), "4");
    TPdfKitDocument Reader;
    ASSERT_TRUE(Reader.LoadFromFile(Path("copy.pdf")));
    EXPECT_TRUE(Reader.PageText(1).contains("Page 4"));
    EXPECT_TRUE(Reader.PageText(3).contains("Page 2"));
}

TEST_F(PdfKit, OutlinesRoundTrip)
{
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    EXPECT_TRUE(Doc.Outlines().empty());
    // The first argument is the parent's id, with 0 for the top level. The returned id serves as
    // the parent of the entries below.
    const int Chapter = Doc.NewOutline(0, "Chapter \u00e9", 1, 595);
    Doc.NewOutline(Chapter, "Section A", 2, 595);
    const int SectionB = Doc.NewOutline(Chapter, "Section B", 3, 792);
    // Page 99 doesn't exist. The entry is still kept, and after the round trip it reports page 0,
    // meaning no target.
    Doc.NewOutline(SectionB, "Nowhere", 99, 0);
    Doc.NewOutline(0, "Appendix", 4, 842);
    // An unknown parent id raises instead of placing the entry at the top level.
    EXPECT_THROW(Doc.NewOutline(123456, "x", 1, 0), EPdfKitError);
    ASSERT_TRUE(Doc.SaveToFile(Path("outlines.pdf")));

    TPdfKitDocument Reader;
    ASSERT_TRUE(Reader.LoadFromFile(Path("outlines.pdf")));
    const std::vector<TPdfKitOutline> Tree = Reader.Outlines();
    ASSERT_EQ(Tree.size(), 2u);
    EXPECT_EQ(Tree[0].Title, "Chapter \u00e9");
    EXPECT_EQ(Tree[0].Page, 1);
    ASSERT_EQ(Tree[0].Children.size(), 2u);
    EXPECT_EQ(Tree[0].Children[1].Title, "Section B");
    EXPECT_EQ(Tree[0].Children[1].Page, 3);
    ASSERT_EQ(Tree[0].Children[1].Children.size(), 1u);
    EXPECT_EQ(Tree[0].Children[1].Children[0].Page, 0);
    EXPECT_EQ(Tree[1].Page, 4);

    // qpdf reads the same tree and its pages.
    const QJsonArray Outlines = QpdfJson(Path("outlines.pdf"))["outlines"].toArray();
    ASSERT_EQ(Outlines.size(), 2);
    EXPECT_EQ(Outlines[1].toObject()["title"].toString(), "Appendix");
    // This qpdf field counts pages from 1, like the kit, so the numbers compare directly.
    EXPECT_EQ(Outlines[1].toObject()["destpageposfrom1"].toInt(), 4);
    EXPECT_EQ(Outlines[0].toObject()["kids"].toArray().size(), 2);

    Reader.ClearOutlines();
    EXPECT_TRUE(Reader.Outlines().empty());
}

TEST_F(PdfKit, AbsurdMediaBoxesAreClamped)
{
    struct TCase
    {
        QByteArray MediaBox;
        double Width;
        double Height;
    };
    // An empty box grows to the minimum and a huge one shrinks to the maximum. Corners given in
    // reverse order are swapped, so [300 400 0 0] measures 300 by 400. A box that can't be read
    // falls back to Letter, 612 by 792.
    const std::vector<TCase> Cases{
        {"[0 0 0 0]", TPdfKitDocument::MinPageSize, TPdfKitDocument::MinPageSize},
        {"[0 0 1000000 1000000]", TPdfKitDocument::MaxPageSize, TPdfKitDocument::MaxPageSize},
        {"[300 400 0 0]", 300, 400},
        {"[0 0 /Wrong]", 612, 792},
    };
    int Index = 0;
    for (const TCase& Case : Cases) {
        TPdfKitDocument Doc;
        ASSERT_TRUE(Doc.LoadFromFile(HandWrittenPdf(QStringLiteral("box%1.pdf").arg(++Index), Case.MediaBox)))
            << Case.MediaBox.constData() << " " << Doc.LastErrorCode();
        EXPECT_DOUBLE_EQ(Doc.PageWidth(1), Case.Width) << Case.MediaBox.constData();
        EXPECT_DOUBLE_EQ(Doc.PageHeight(1), Case.Height) << Case.MediaBox.constData();
        try {
            const QImage Image = Doc.RenderPageToImage(1, 300);
            // The product is taken in 64 bits because two int sides could overflow. The limit is
            // allowed to be exceeded by one percent.
            EXPECT_LE(qint64(Image.width()) * Image.height(), TPdfKitDocument::MaxRenderPixels * 101 / 100);
        } catch (const EPdfKitError&) {
            // A page without area has nothing to render.
        }
    }
}
