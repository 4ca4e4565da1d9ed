/*
 * Checks when document information counts as given, how SetPDFDocumentInfo writes it into a file,
 * and which files it must leave alone. The tests change documents in the fixture's folder and read
 * the entries back one by one. Where nothing may happen, they compare the whole content before and
 * after the call.
 */
#include "snippetry/options/formats/pdf/pdf_info_properties.h"

#include "pdf_routines_fixture.h"
#include "snippetry/options/property_walker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <functional>

TEST_F(PdfDocumentRoutines, InfoDefaultsAndIsInfo)
{
    TPDFInfoProperties Defaults;
    EXPECT_EQ(Defaults.Author, "Brevanta");
    EXPECT_EQ(Defaults.Creator, "Brevanta");
    EXPECT_EQ(Defaults.Producer, "Brevanta");
    EXPECT_TRUE(Defaults.Keywords.isEmpty() && Defaults.Subject.isEmpty() && Defaults.Title.isEmpty());
    QString Declared;
    // The default declared in the meta object has to agree with what the constructor sets.
    // Otherwise code that compares a value with its declared default would take an untouched
    // author for a changed one.
    ASSERT_TRUE(GetDeclaredDefault(Defaults.metaObject(), "Author", Declared));
    EXPECT_EQ(Declared, "Brevanta");

    struct TCase
    {
        const char* Name;
        std::function<void(TPDFInfoProperties&)> Change;
        bool IsInfo;
    };
    // Author and creator count only if they are neither empty nor the default name, while title,
    // subject and keywords count once they are filled. A changed producer alone does not count.
    const std::vector<TCase> Cases{
        {"new", [](TPDFInfoProperties&) {}, false},
        {"author Brevanta", [](TPDFInfoProperties& P) { P.Author = "Brevanta"; }, false},
        {"author empty", [](TPDFInfoProperties& P) { P.Author.clear(); }, false},
        {"author", [](TPDFInfoProperties& P) { P.Author = "Ann"; }, true},
        {"title", [](TPDFInfoProperties& P) { P.Title = "T"; }, true},
        {"subject", [](TPDFInfoProperties& P) { P.Subject = "S"; }, true},
        {"keywords", [](TPDFInfoProperties& P) { P.Keywords = "K"; }, true},
        {"creator empty", [](TPDFInfoProperties& P) { P.Creator.clear(); }, false},
        {"creator", [](TPDFInfoProperties& P) { P.Creator = "Tool"; }, true},
        {"producer only", [](TPDFInfoProperties& P) { P.Producer = "Other"; }, false},
    };
    for (const TCase& Case : Cases) {
        TPDFInfoProperties Info;
        Case.Change(Info);
        EXPECT_EQ(Info.IsInfo(), Case.IsInfo) << Case.Name;
    }
}

TEST_F(PdfDocumentRoutines, SetInfoWritesEveryEntryInPlace)
{
    TPDFInfoProperties Info;
    Info.Author = "Ann Author";
    // An empty creator is written as the default name. An empty author, in the next test, is
    // written as an empty entry.
    Info.Creator.clear();
    Info.Keywords = "one, two";
    // The letter outside ASCII has to survive the encoding on writing and the decoding on reading.
    Info.Subject = "Subject \u00e4";
    Info.Title = "Title";
    Info.Producer = "Press";
    SetPDFDocumentInfo(Mixed, &Info, false);

    EXPECT_EQ(PdfInfoField(Mixed, "Author"), "Ann Author");
    EXPECT_EQ(PdfInfoField(Mixed, "Creator"), "Brevanta");
    EXPECT_EQ(PdfInfoField(Mixed, "Keywords"), "one, two");
    EXPECT_EQ(PdfInfoField(Mixed, "Subject"), "Subject \u00e4");
    EXPECT_EQ(PdfInfoField(Mixed, "Title"), "Title");
    EXPECT_EQ(PdfInfoField(Mixed, "Producer"), "Press");
    EXPECT_EQ(PdfInfoField(Mixed, "Pages"), "4");
    EXPECT_EQ(ReadPDFProducer(Mixed), "Press");
    // Nothing is left beside the document.
    EXPECT_EQ(FilesInDir(), QStringList({"mixed.pdf", "outlined.pdf"}));
}

TEST_F(PdfDocumentRoutines, SetInfoWithoutInfoStampsProgramAndProducer)
{
    // Makes sure that the document still carries the producer Qt gave it, so that the new one
    // below is a visible change.
    EXPECT_TRUE(ReadPDFProducer(Outlined).startsWith("Qt"));
    SetPDFDocumentInfo(Outlined, nullptr, false);
    // Without an information object the creator is the base name of the running program, here the
    // test executable, so the expected text is worked out and not written down.
    EXPECT_EQ(PdfInfoField(Outlined, "Creator"), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    EXPECT_EQ(ReadPDFProducer(Outlined), "Brevanta");
    // Other entries and the outlines stay.
    EXPECT_EQ(PdfInfoField(Outlined, "Title"), "Outlined");
    EXPECT_EQ(QpdfJson(Outlined)["outlines"].toArray().size(), 2);

    // Empty texts are written as empty entries.
    TPDFInfoProperties Info;
    Info.Author.clear();
    SetPDFDocumentInfo(Outlined, &Info, false);
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Outlined));
    // The list of keys tells an empty entry from a missing one, which Information() alone would
    // not show. The empty title has replaced "Outlined" from above.
    EXPECT_TRUE(Doc.InformationKeys().contains("Author"));
    EXPECT_EQ(Doc.Information("Author"), "");
    EXPECT_EQ(Doc.Information("Title"), "");
}

TEST_F(PdfDocumentRoutines, SetInfoLeavesLargeFilesAlone)
{
    struct TCase
    {
        qint64 Size;
        bool Changed;
    };
    // The limit itself is already too large: a file of MaxInfoFileSize - 1 bytes is changed, one
    // of exactly MaxInfoFileSize is not.
    const std::vector<TCase> Cases{
        {MaxInfoFileSize - 1, true}, {MaxInfoFileSize, false}, {MaxInfoFileSize + 5000, false}};
    TPDFInfoProperties Info;
    Info.Title = "New title";
    for (const TCase& Case : Cases) {
        // QFile::copy does not overwrite, so each row needs a file name of its own, and the size
        // supplies it.
        const QString File = Path(QStringLiteral("big%1.pdf").arg(Case.Size));
        ASSERT_TRUE(QFile::copy(Mixed, File));
        PadTo(File, Case.Size);
        const QByteArray Before = ReadBytes(File);
        SetPDFDocumentInfo(File, &Info, false);
        EXPECT_EQ(ReadBytes(File) != Before, Case.Changed) << Case.Size;
        EXPECT_EQ(PdfInfoField(File, "Title") == "New title", Case.Changed) << Case.Size;
        EXPECT_EQ(PdfInfoField(File, "Pages"), "4");
    }
}

TEST_F(PdfDocumentRoutines, SetInfoLeavesWhatItCannotOpen)
{
    // Encrypted with a user password, encrypted without one, and no PDF.
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    ASSERT_TRUE(Doc.Encrypt("owner", "user", pksAES256, pkpAll));
    ASSERT_TRUE(Doc.SaveToFile(Path("locked.pdf")));
    // Loaded afresh, so that the second encryption starts from the plain document and not from the
    // one encrypted above.
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    ASSERT_TRUE(Doc.Encrypt("owner", "", pksAES128, pkpPrint));
    ASSERT_TRUE(Doc.SaveToFile(Path("restricted.pdf")));
    QFile Text(Path("text.pdf"));
    ASSERT_TRUE(Text.open(QIODevice::WriteOnly));
    Text.write("plain text\n");
    // Writes are buffered, so the file is closed before the loop reads it.
    Text.close();

    TPDFInfoProperties Info;
    Info.Title = "New title";
    for (const QString Name : {"locked.pdf", "restricted.pdf", "text.pdf"}) {
        const QByteArray Before = ReadBytes(Path(Name));
        SetPDFDocumentInfo(Path(Name), &Info, false);
        EXPECT_EQ(ReadBytes(Path(Name)), Before) << Name.toStdString();
    }
    // A missing file is passed over and not created. The five files are the two documents of the
    // fixture and the three made here.
    SetPDFDocumentInfo(Path("missing.pdf"), &Info, false);
    EXPECT_FALSE(QFile::exists(Path("missing.pdf")));
    EXPECT_EQ(FilesInDir().size(), 5);

    EXPECT_EQ(ReadPDFProducer(Path("locked.pdf")), "");
    EXPECT_EQ(ReadPDFProducer(Path("text.pdf")), "");
    EXPECT_EQ(ReadPDFProducer(Path("missing.pdf")), "");
}

TEST_F(PdfDocumentRoutines, SetInfoWaitsWhenAsked)
{
    QElapsedTimer Timer;
    Timer.start();
    SetPDFDocumentInfo(Mixed, nullptr, true);
    // There is no upper bound, as a busy machine may take longer.
    EXPECT_GE(Timer.elapsed(), 690);
    EXPECT_EQ(ReadPDFProducer(Mixed), "Brevanta");
}
