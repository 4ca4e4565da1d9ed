/*
 * Builds small HTML documents in memory and checks what element attributes and embedded elements
 * do to the result. In most tests a stylesheet would turn the paragraph #p red, so the paragraph's
 * text colour tells whether that sheet was taken. Linked text comes from the OnGetUrl handler that
 * LinkingDocument installs, except in the device and pipe test, where the address names a real
 * path. The script test swaps the adapter factory on the global object and has to put it back on
 * both ways out.
 */
#include "layout_test_support.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/layout/global_services.h"
#include "pressbench/layout/script_adapter.h"
#include "style_test_document.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A document whose addresses answer Sheet (every address the same).
std::unique_ptr<THtDocument> LinkingDocument(const QString& Html, const QString& Sheet, QStringList* Asked = nullptr)
{
    // The handler goes in through the setup callback, so requests made while the HTML is being
    // read already reach it. Sheet is captured by value because the handler outlives this call;
    // Asked is a bare pointer, so its list must live as long as the document can still ask.
    return StyledDocument(QString(), Html, [Sheet, Asked](THtDocument& D) {
        D.OnGetUrl = [Sheet, Asked](THtDocument*, const QString& Url, QString& Result, TElement*) {
            if (Asked)
                *Asked << Url;
            Result = Sheet;
        };
    });
}

// The number has the opaque alpha on top, so #00ff00 reads back as 0xFF00FF00.
quint32 ColourOf(const THtDocument& Doc, const QString& Id)
{
    return StyleOf(Doc, Id).TextColor();
}

}  // namespace

TEST(ElementAttributes, StyleSheetLinksHonourRelAndMedia)
{
    struct TCase
    {
        const char* Link;
        bool Applies;
    };
    const TCase Cases[] = {
        {"rel=stylesheet href=a.css", true},
        {"type=text/css href=a.css", true},
        {"rel=stylesheet href=a.css media=all", true},
        {"rel=stylesheet href=a.css media=screen", true},
        {"rel=stylesheet href=a.css media=nonsense", true},  // an unknown type does not skip
        {"rel=stylesheet href=a.css media=print", false},
        {"rel=\"alternate stylesheet\" href=a.css", false},
        {"rel=stylesheet", false},  // no href
        {"rel=icon href=a.css", false},
    };
    for (const TCase& C : Cases) {
        const auto Doc =
            LinkingDocument(QStringLiteral("<html><head><link %1></head><body><p id=p>a</p></body></html>").arg(C.Link),
                            QStringLiteral("p { color: red }"));
        // Comparing two truth values checks both directions: a link that should be skipped fails
        // the test when the paragraph does turn red.
        EXPECT_EQ(ColourOf(*Doc, QStringLiteral("p")) == Red, C.Applies) << C.Link;
    }
}

TEST(ElementAttributes, LinkedSheetsAreReadAgainstTheDocumentFolder)
{
    QStringList Asked;
    const auto Linked = LinkingDocument(QStringLiteral("<link rel=stylesheet href=\"s/a.css\"><p id=p>a</p>"),
                                        QStringLiteral("p { color: red }"), &Asked);
    // Comparing the whole list shows that the address is asked for exactly once and arrives as
    // written, still relative.
    EXPECT_EQ(Asked, QStringList{QStringLiteral("s/a.css")});
    EXPECT_EQ(ColourOf(*Linked, QStringLiteral("p")), Red);
    EXPECT_TRUE(Linked->Styles->URL.isEmpty()) << "the sheet's address is restored";
}

TEST(ElementAttributes, AnHtmlPageIsNoStyleSheet)
{
    for (const char* Page :
         {"<!DOCTYPE html><p>missing</p>", "\xEF\xBB\xBF  <html>p{color:red}", "<?xml version=\"1.0\"?>"}) {
        // A valid rule for red follows each page opening, so a paragraph that is not red shows
        // that the whole reply was refused, not just its first part.
        const auto Doc = LinkingDocument(QStringLiteral("<link rel=stylesheet href=a.css><p id=p>a</p>"),
                                         QString::fromUtf8(Page) + QStringLiteral(" p { color: red }"));
        EXPECT_NE(ColourOf(*Doc, QStringLiteral("p")), Red) << Page;
    }
}

TEST(ElementAttributes, StyleElementsFeedTheSheetExceptInsideNoscript)
{
    struct TCase
    {
        const char* Html;
        // Shares its name with the colour constant: in the check below, plain Red is the colour
        // and C.Red the expectation.
        bool Red;
    };
    // A noscript element reads its own sheets when it ends, unless it
    // refreshes the page: its style elements add nothing themselves.
    for (const TCase& C :
         {TCase{"<style>p{color:red}</style><p id=p>a</p>", true},
          TCase{"<style type=\"text/css\"><!-- p{color:red} --></style><p id=p>a</p>", true},
          TCase{"<style><![CDATA[p{color:red}]]></style><p id=p>a</p>", true},
          TCase{"<style type=\"text/less\">p{color:red}</style><p id=p>a</p>", false},
          TCase{"<noscript><meta http-equiv=refresh content=0><style>p{color:red}</style></noscript><p id=p>a</p>",
                false}}) {
        const auto Doc =
            StyledDocument(QString(), QString::fromLatin1(C.Html), [](THtDocument& D) { D.SharedStyles = false; });
        EXPECT_EQ(ColourOf(*Doc, QStringLiteral("p")) == Red, C.Red) << C.Html;
    }
}

TEST(ElementAttributes, BodyLinkColoursTheAnchors)
{
    // The paragraph sits in the same body but must not turn green, which separates a link colour
    // from an ordinary inherited text colour.
    const auto Doc =
        StyledDocument(QString(), QStringLiteral("<body link=\"#00ff00\"><a id=a href=x>a</a><p id=p>b</p></body>"));
    EXPECT_EQ(ColourOf(*Doc, QStringLiteral("a")), 0xFF00FF00u);
    EXPECT_NE(ColourOf(*Doc, QStringLiteral("p")), 0xFF00FF00u);
}

TEST(ElementAttributes, PreviousSibling)
{
    const auto Doc = StyledDocument(QString(), QStringLiteral("<div><p id=a>a</p><p id=b>b</p></div>"));
    // Addresses are compared, so Previous has to return the very element in the tree. The markup
    // has no white space between the paragraphs that could put a text node there.
    EXPECT_EQ(ById(*Doc, QStringLiteral("b")).Previous(), &ById(*Doc, QStringLiteral("a")));
    EXPECT_EQ(ById(*Doc, QStringLiteral("a")).Previous(), nullptr);
}

TEST(ElementAttributes, AttributeTextGoesThroughTheSameReading)
{
    const auto Doc = StyledDocument(QString(), QStringLiteral("<p id=p>a</p>"));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    // The text mixes bare and quoted values. The quotes must not end up in the title, and align
    // has to surface as a text-align hint.
    P.ParseAttributes(QStringLiteral("id=p title=\"t\" align=center"));
    EXPECT_EQ(P.GetAttribute(QStringLiteral("title")), QStringLiteral("t"));
    EXPECT_TRUE(P.HintSelfStyle().contains(QStringLiteral("text-align")));
}

TEST(ElementAttributes, DevicesAndPipesNamedAsSheetsGiveNothing)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Fifo = Dir.filePath(QStringLiteral("pipe.css"));
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test
    // instead of failing it. Reading /dev/zero to its end would not return either.
    ASSERT_EQ(mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
    for (const QString& Href : {QStringLiteral("/dev/zero"), Fifo, Dir.path()}) {
        const auto Doc =
            StyledDocument(QString(), QStringLiteral("<link rel=stylesheet href=\"%1\"><p id=p>a</p>").arg(Href));
        EXPECT_NE(ColourOf(*Doc, QStringLiteral("p")), Red) << Href.toStdString();
    }
}

namespace {

// An adapter that notes what the document hands it.
class TRecordingAdapter : public THtScriptAdapter
{
public:
    // Only a reference to the list is kept, and the destructor writes to it too, so the list must
    // outlive the adapter.
    explicit TRecordingAdapter(QStringList& ALog) : Log(ALog) {}
    ~TRecordingAdapter() override { Log << QStringLiteral("freed"); }
    // Type and text are joined by a colon: type=x with run() gives "x:run()", and a script without
    // a type gives ":lib()".
    void AddScript(const QString& Script, const QString& Type) override { Log << Type + u':' + Script; }
    void Compile() override { Log << QStringLiteral("compile"); }
    void OnLoad(THtDocument*) override { Log << QStringLiteral("load"); }

private:
    QStringList& Log;
};

}  // namespace

TEST(ElementAttributes, ScriptElementsReachTheScriptAdapter)
{
    StartStyleUnits();
    const TComPtr<IHtGlobal> Global = GetHtGlobal();
    // Kept for restoring, since the factory set below captures the local Log by reference and must
    // not be called after this test has ended.
    const THtScriptAdapterFactory Saved = Global->GetScriptAdapterClass();
    QStringList Log;
    Global->SetScriptAdapterClass([&Log] { return std::make_unique<TRecordingAdapter>(Log); });
    try {
        // The handler answers with empty text here, so only the inline script is added before the
        // single compile.
        const auto Doc = LinkingDocument(QStringLiteral("<script type=x>run()</script><script src=lib.js></script>"
                                                        "<script src=none.js></script><p>a</p>"),
                                         QString(), nullptr);
        EXPECT_EQ(Log, (QStringList{QStringLiteral("x:run()"), QStringLiteral("compile")}))
            << "an address without text adds nothing";
        Doc->CalcSize(200, 100);
        Doc->CalcSize(200, 100);
        EXPECT_EQ(Log.count(QStringLiteral("load")), 1) << "OnLoad runs after the first layout only";

        Log.clear();
        const auto Linked = LinkingDocument(QStringLiteral("<script src=lib.js></script>"), QStringLiteral("lib()"));
        // QStringList::value returns an empty string when the log is empty, so a missing entry
        // fails the comparison instead of indexing out of range.
        EXPECT_EQ(Log.value(0), QStringLiteral(":lib()"));

        // An adapter handed in replaces (and frees) the one the document
        // made; the document never frees a handed-in one.
        THtScriptAdapter Own;
        Linked->SetScriptAdapter(&Own);
        EXPECT_EQ(Log.last(), QStringLiteral("freed"));
        EXPECT_EQ(Linked->ScriptAdapterObject(), &Own);
        // Own is declared after Linked and is therefore destroyed first; detaching it here keeps
        // the document from holding a dangling pointer while it is torn down.
        Linked->SetScriptAdapter(nullptr);
    } catch (...) {
        Global->SetScriptAdapterClass(Saved);
        throw;
    }
    Global->SetScriptAdapterClass(Saved);
}
