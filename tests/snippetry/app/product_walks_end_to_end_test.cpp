// Every product scheme the program carries, walked as a new user walks it:
// the defaults of every page taken, a destination typed where one is
// asked, Next up to "Generate"; the code holds the command line of those
// choices. A second start with the same settings offers the same choices.

#include "scheme_walk_fixture.h"

#include "platform/printing/fake_printer_backend.h"

#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>

#include <vector>

namespace {

// Walk tests the first character of Target to tell an empty string from a name, so a row needs a
// string there and not a null pointer. The members are bare pointers, which is enough for literals
// because those live as long as the program.
struct TProductWalk
{
    const char* Product;
    // The target chosen on "Convert to"; empty keeps the preset one.
    const char* Target;
    // The converter's command line in the code, the test folder as <dir>.
    const char* Line;
};

// Line is compared as a whole, so the order of the switches and the spaces between them count as
// much as their values. The Cleavon row uses the raw string delimiter x because its text contains
// a closing parenthesis followed by a quote, which would end a plain raw string in the middle of
// the line.
const std::vector<TProductWalk> Walks = {
    {"Platen", "",
     R"(-logmode o -p "Desk Laser" -o portrait -d none -q high -cl color -multipage 1 -s fitpage -ap Default -sep none)"},
    {"Missive", "",
     R"("<dir>/out/" -logmode o -c PDF -template [name] -atemplate [mail]\[attach] -txtencoding utf8 -body -attach:off -iattach -clearsubj -PDFAuthor Brevanta -PDFProducer Brevanta -pc Maximum -perm [] -pvm normal -pdfzoom default -TM 0.3 -LM 0.3 -BM 0.3 -RM 0.3 -po Portrait -ps A4 -tiffpi rgb -tc G4FAX -HeadText "Page [page]" -HeadAlign center -HeadFont Tahoma -FootText [date] -FootAlign center -FootFont Tahoma -toclinestyle Dot -toclinecolor silver -tocfont [Calibri,11,black] -tocmargins [0.80,0.80,0.80,0.80] -dco [TOC])"},
    {"Ledgerline", "",
     R"("<dir>/out/" -logmode o -c DOC -template [Name].docx -td CSV -FontMapping ReplaceStandardFonts -ps A4 -po Portrait -PDFAuthor Brevanta -PDFProducer Brevanta -pc Maximum -perm [] -pvm normal -pdfzoom default -tiffpi rgb -tc LZW)"},
    {"Vellum", "PDF",
     R"("<dir>/out/" -logmode o -c PDF -t [Name].page#.pdf -ri [text,shape,images] -TM 0.3 -LM 0.3 -BM 0.3 -RM 0.3 -po Portrait -ps A4 -tiffpi rgb -tc LZW -pdfver 1.4 -PDFAuthor Brevanta -PDFProducer Brevanta -pc Maximum -perm [] -pvm normal -pdfzoom default)"},
    {"Weftmark", "",
     R"("<dir>/out/" -logmode o -c DOC -text ansi -bc white -engine internal -xlsmethod complex -wmh Left -wmv Top -wmf [Tahoma,8,black] -wmm [10,10,10,10] -TM 0.3 -LM 0.3 -BM 0.3 -RM 0.3 -po Portrait -ps A4 -PDFAuthor Brevanta -PDFProducer Brevanta -pc Maximum -perm [] -pvm normal -pdfzoom default -tiffpi rgb -tc G4FAX -dco [TOC])"},
    {"Quirewell", "",
     R"("<dir>/out/" -logmode o -c RTF -autosize -PDFAuthor Brevanta -PDFProducer Brevanta -pc Maximum -perm [] -pvm normal -pdfzoom default -TM 0.3 -LM 0.3 -BM 0.3 -RM 0.3 -po Portrait -ps A4 -tiffpi rgb -tc LZW -wmh Left -wmv Top -wmf [Tahoma,8,black] -wmm [10,10,10,10])"},
    {"Binderly", "",
     R"("<dir>/out/result" -logmode o -c PDF -PDFAuthor Brevanta -PDFProducer Brevanta -pc Maximum -perm [] -pvm normal -pdfzoom default)"},
    {"Cleavon", "",
     R"x("<dir>/out/" -logmode o -c PDF -t [Name].page#.pdf -em pages -rotate n -OCRPagePart "(0,0,0,0)" -perm [])x"},
    {"Tabulet", "",
     R"("<dir>/out/" -logmode o -c DOC -td CSV -PDFAuthor Brevanta -PDFProducer Brevanta -pc Maximum -perm [] -pvm normal -pdfzoom default)"},
    {"PlenarConverter", "", R"("<dir>/out/" -logmode o -c PDF)"},
};

// Adds a known printer to the walk fixture, so a default printer name such as "Desk Laser" in the
// Platen row does not depend on the machine.
class ProductWalks : public TSchemeWalkTest
{
protected:
    // One printer, the same on every machine.
    void SetUp() override
    {
        TSchemeWalkTest::SetUp();
        auto Printers = std::make_unique<TFakePrinterBackend>(Dir.filePath(QStringLiteral("printed.pdf")));
        Printers->AddPrinter(QStringLiteral("Desk Laser"), TPrinterDeviceCaps{});
        // The former backend is handed back here and kept until TearDown, which has to install it
        // again for the tests that follow.
        FPreviousPrinters = SetPrinterBackend(std::move(Printers));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the printers first, then what the base class
        // installed.
        SetPrinterBackend(std::move(FPreviousPrinters));
        TSchemeWalkTest::TearDown();
    }

    // Walks Product, taking every page's defaults; answers the converter's
    // command line of the code it generates.
    QString Walk(const TProductWalk& Product, bool bChooseTarget)
    {
        // The folder has to exist before it is typed as a destination. Every call within a test
        // uses the same one, and mkpath also succeeds when it is already there.
        const QString Out = Dir.filePath(QStringLiteral("out"));
        EXPECT_TRUE(QDir().mkpath(Out));
        const QString Target = Dir.filePath(QStringLiteral("code"));
        // A code file left by the walk before would otherwise be read as the result of this one if
        // the wizard wrote nothing.
        QFile::remove(Target + QStringLiteral(".bat"));
        TPageActions Actions;
        // Serves the pages without an entry of their own. The actions capture locals by reference,
        // which holds because Run calls them before it returns.
        Actions[QStringLiteral("*")] = [&](TCodeWizardForm& Form) {
            TCommonWizardFrame* Page = Form.CurrentFrame();
            // The field names are not unique to this page: "Generate" has an "edFileName" too. The
            // caption keeps the output path out of fields with other uses.
            const bool Destination = PageCaption(Form) == QLatin1String("Destination");
            if (auto* Folder = Page->findChild<QLineEdit*>(QStringLiteral("edFolder")); Folder && Destination)
                Folder->setText(Out);
            // A page may offer a folder, a file or both, and what is found gets filled. Binderly's
            // line ends up with "<dir>/out/result" this way, the others with "<dir>/out/".
            if (auto* File = Page->findChild<QLineEdit*>(QStringLiteral("edFileName")); File && Destination)
                File->setText(Out + QStringLiteral("/result"));
            return true;
        };
        // An entry by caption wins over "*". With bChooseTarget false the page is left as it came
        // up, which shows what the program remembered.
        Actions[QStringLiteral("Convert to")] = [&](TCodeWizardForm& Form) {
            if (bChooseTarget && *Product.Target)
                ChooseTarget(Form, QLatin1String(Product.Target));
            return true;
        };
        AddCodePages(Actions, Target);
        // The fixture appends captions across runs; emptied here, the list describes this walk
        // alone when the caller looks at it.
        Shown.clear();
        Run(QLatin1String(Product.Product), Actions);
        QString Code;
        EXPECT_TRUE(ReadCode(Target, Code)) << "no code was written";
        // Finds the line that starts with a quoted program name ending in "X.exe" and captures
        // what follows it. MultilineOption lets ^ and $ match at every line of the batch file, not
        // just at its two ends.
        const QRegularExpressionMatch Line =
            QRegularExpression(QStringLiteral("^\"[A-Za-z]*X\\.exe\" ?(.*)\\r?$"), QRegularExpression::MultilineOption)
                .match(Code);
        EXPECT_TRUE(Line.hasMatch()) << Code.toStdString();
        // The temporary folder differs from run to run, so its path becomes "<dir>" to match the
        // table; trimmed() also drops a carriage return left in the capture.
        return Line.captured(1).replace(Dir.path(), QStringLiteral("<dir>")).trimmed();
    }

private:
    std::unique_ptr<IPrinterBackend> FPreviousPrinters;
};

TEST_F(ProductWalks, EveryProductReachesGenerateWithItsCommandLine)
{
    for (const TProductWalk& Product : Walks) {
        SCOPED_TRACE(Product.Product);
        // Messages are recorded for the whole test. The count taken before the walk separates this
        // product's: with 2 earlier texts, mid(2) starts at the third.
        const qsizetype Before = (*Messages)->Texts().size();
        EXPECT_EQ(Walk(Product, true).toStdString(), Product.Line);
        // value() gives an empty string when no page was shown, where an index would be out of
        // range. This check has to stay above the local Shown, which hides the fixture's list from
        // there on.
        EXPECT_EQ(Shown.value(Shown.size() - 1), QStringLiteral("Generate")) << Shown.join(u'|').toStdString();
        const QStringList Shown = (*Messages)->Texts().mid(Before);
        EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'\n').toStdString();
        // the next product starts as a new user again
        QDir(Dir.filePath(QStringLiteral("config"))).removeRecursively();
    }
}

TEST_F(ProductWalks, TheSplitterReachesGenerateForEachOfItsTargets)
{
    struct TTarget
    {
        const char* Name;
        const char* Method;  // the "-em" word; empty where it is the default
    };
    const std::vector<TTarget> Targets = {
        {"Extract pages", "pages"},
        {"Split by bookmarks", "bookmarks"},
        {"Split by blank pages", "blanks"},
        {"Split by barcodes", "Barcode"},
        {"Split by a word in a page part", "part"},
        {"Split by file size", ""},
        {"Odd pages", "odd"},
        {"Even pages", "even"},
    };
    for (const TTarget& Target : Targets) {
        SCOPED_TRACE(Target.Name);
        const qsizetype Before = (*Messages)->Texts().size();
        // The row is built for this call alone; its Line stays empty because Walk does not read
        // it.
        const QString Line = Walk({"Cleavon", Target.Name, ""}, true);
        EXPECT_TRUE(Line.contains(QLatin1String(" -c PDF "))) << Line.toStdString();
        // The blanks around the word make it match whole: " -em part " is not found in a longer
        // word that starts with "part". For file size the switch must be absent altogether.
        if (*Target.Method)
            EXPECT_TRUE(Line.contains(QLatin1String(" -em ") + QLatin1String(Target.Method) + u' '))
                << Line.toStdString();
        else
            EXPECT_FALSE(Line.contains(QLatin1String(" -em "))) << Line.toStdString();
        EXPECT_EQ(Shown.value(Shown.size() - 1), QStringLiteral("Generate")) << Shown.join(u'|').toStdString();
        const QStringList Shown = (*Messages)->Texts().mid(Before);
        EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'\n').toStdString();
        // Without this the next target would start from the choices remembered for this one.
        QDir(Dir.filePath(QStringLiteral("config"))).removeRecursively();
    }
}

TEST_F(ProductWalks, ASecondStartRepeatsTheFirstChoices)
{
    for (const TProductWalk& Product : Walks) {
        SCOPED_TRACE(Product.Product);
        const QString First = Walk(Product, true);
        // The settings folder is kept between the two walks and removed after them. The
        // destination is typed both times, so the comparison says something about the other
        // choices, above all the target, which is clicked in the first walk only.
        EXPECT_EQ(Walk(Product, false).toStdString(), First.toStdString()) << "the second start differs";
        QDir(Dir.filePath(QStringLiteral("config"))).removeRecursively();
    }
}

}  // namespace
