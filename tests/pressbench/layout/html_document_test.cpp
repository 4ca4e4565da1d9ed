/*
 * Tests the document object as a whole: how parsing builds the tree and picks the body, how style
 * sheets and files are loaded, and how layout handles size, time and repeated rounds. Most tests
 * get a parsed document from StyledDocument; those that need files write them to a temporary
 * folder and go through LoadedDocument. A document can be parsed only once, so each case in a
 * table creates a new one. Some tests change state shared by the whole process, such as the file
 * size cap, the default canvas class, the locale detector or a registered element class, and put
 * it back at the end.
 */
#include "layout_test_support.h"
#include "style_test_document.h"

#include "platform/core/errors.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/conversion_report.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/meta_canvas.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/dom/html_tokenizer.h"
#include "pressbench/layout/local_files.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <limits>

namespace {

// A document loaded from Html written as "doc.html" into Dir.
std::unique_ptr<THtDocument> LoadedDocument(const QTemporaryDir& Dir, const QByteArray& Html)
{
    StartStyleUnits();
    // The page is written into the same folder as the files it refers to, so relative links
    // resolve there. The folder is deleted together with Dir, so the caller has to keep Dir for as
    // long as the document may still read from it.
    WriteFile(Dir.filePath(QStringLiteral("doc.html")), Html);
    auto Doc = std::make_unique<THtDocument>();
    Doc->SharedStyles = false;
    Doc->LoadfromFile(Dir.filePath(QStringLiteral("doc.html")));
    return Doc;
}

quint32 ColorOf(const THtDocument& Doc, const QString& Id)
{
    return StyleOf(Doc, Id).TextColor();
}

// Opaque blue, with alpha in the top byte followed by red, green and blue.
constexpr quint32 Blue = 0xFF0000FFu;

}  // namespace

TEST(HtDocument, ParseTwiceRaisesAndKeepsTheTree)
{
    auto Doc = StyledDocument({}, QStringLiteral("<p>a</p>"));
    const int Before = Doc->Count();
    try {
        // StyledDocument has already parsed the first text, so this is the second call. It has to
        // raise before it touches the tree, as the unchanged count below confirms.
        Doc->Parse(QStringLiteral("<p>b</p>"));
        FAIL() << "a second parse must raise";
    } catch (const EHtmlParserException& E) {
        // The text is compared exactly, including the unusual capitals.
        EXPECT_EQ(E.Message(), u"THtDOcument.Parse should be called only once");
    }
    EXPECT_EQ(Doc->Count(), Before);
    EXPECT_FALSE(Doc->Painting);
}

TEST(HtDocument, EmptyTextIsItsOwnBody)
{
    auto Doc = StyledDocument({}, QString());
    EXPECT_TRUE(Doc->Tag() == u"html" || Doc->Tag() == u"body");
    EXPECT_EQ(Doc->BodyElement, Doc.get());
}

TEST(HtDocument, LoneHtmlElementBecomesTheDocument)
{
    auto Doc = StyledDocument({}, QStringLiteral("<html lang=\"de\" class=\"a b\"><body><p id=p>x</p></body></html>"));
    EXPECT_EQ(Doc->Tag(), u"html");
    EXPECT_EQ(Doc->GetAttribute(u"lang"), u"de");
    EXPECT_TRUE(Doc->HasClass(QStringLiteral("b")));
    // The html element isn't kept as a child: the document takes over its tag, attributes and
    // classes, so no second html node may remain among the children.
    for (int i = 0; i < Doc->Count(); ++i)
        EXPECT_NE(Doc->GetNode(i)->Tag(), u"html");
    ASSERT_NE(Doc->BodyElement, Doc.get());
    EXPECT_EQ(Doc->BodyElement->Tag(), u"body");
    EXPECT_TRUE(ById(*Doc, QStringLiteral("p")).HasAsParent(Doc->BodyElement));
}

TEST(HtDocument, HintsOfTheHtmlElementApplyToTheDocument)
{
    auto Doc = StyledDocument({}, QStringLiteral("<html dir=\"rtl\"><body><p id=p>x</p></body></html>"));
    // The dir attribute has to reach the document's own style first, since the paragraph has none
    // and gets its direction by inheritance.
    EXPECT_EQ(Doc->Style()->Direction(), cdRTL);
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("p")).Direction(), cdRTL);
}

TEST(HtDocument, TopLevelContentBesideTheBodyMovesIntoABody)
{
    // The div stands after the end of the body, yet it has to end up inside it. At the top level
    // only head and body may remain.
    auto Doc = StyledDocument({}, QStringLiteral("<head><title>T</title><style>p {}</style></head>"
                                                 "<body><p id=a>a</p></body><div id=b>b</div>"));
    ASSERT_NE(Doc->BodyElement, Doc.get());
    EXPECT_EQ(Doc->Tag(), u"html");
    EXPECT_EQ(Doc->BodyElement->Tag(), u"body");
    EXPECT_EQ(Doc->BodyElement->Parent(), Doc.get());
    EXPECT_TRUE(ById(*Doc, QStringLiteral("a")).HasAsParent(Doc->BodyElement));
    EXPECT_TRUE(ById(*Doc, QStringLiteral("b")).HasAsParent(Doc->BodyElement));
    QStringList TopLevel;
    for (int i = 0; i < Doc->Count(); ++i)
        TopLevel.append(Doc->GetNode(i)->Tag());
    EXPECT_EQ(TopLevel, (QStringList{QStringLiteral("head"), QStringLiteral("body")}));

    auto Bare = StyledDocument({}, QStringLiteral("<div id=a>a</div><div id=b>b</div>"));
    EXPECT_EQ(Bare->Tag(), u"body");
    EXPECT_EQ(Bare->BodyElement, Bare.get()) << "a document without body is its own body";
}

TEST(HtDocument, TitleAndDeclarations)
{
    auto Doc = StyledDocument(
        {}, QStringLiteral("<!DOCTYPE html>\n<html><head><title>Hello</title></head><body></body></html>"));
    EXPECT_EQ(Doc->Title, u"Hello");
    ASSERT_TRUE(Doc->ProcessingInstructins);
    EXPECT_EQ(Doc->ProcessingInstructins->value(0), u"<!DOCTYPE html>");
}

TEST(HtDocument, QuirksDecision)
{
    struct TCase
    {
        const char* Html;
        THtQuirksMode Selector;
        bool Quirks;
        bool LineBoxQuirks;
    };
    // Without a doctype both quirks are on, and with the Transitional one only the line box quirk.
    // A byte order mark, a comment or a space before the doctype doesn't hide it. The last two
    // rows show that an explicit selector wins over what the text says.
    const TCase Cases[] = {
        {"<!DOCTYPE html><p>x</p>", qmAuto, false, false},
        {"<!doctype html><p>x</p>", qmAuto, false, false},
        {"\xEF\xBB\xBF<!-- c --> <!doctype html><p>x</p>", qmAuto, false, false},
        {"<p>x</p>", qmAuto, true, true},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><p>x</p>", qmAuto, false, true},
        {"<!DOCTYPE html><p>x</p>", qmQuirks, true, true},
        {"<p>x</p>", qmDocType, false, false},
    };
    for (const TCase& C : Cases) {
        auto Doc = StyledDocument({}, QString::fromUtf8(C.Html),
                                  [&C](THtDocument& D) { D.SetQuirksModeSelector(C.Selector); });
        EXPECT_EQ(Doc->IsQuirksMode(), C.Quirks) << C.Html;
        EXPECT_EQ(Doc->LineBoxQuirks, C.LineBoxQuirks) << C.Html;
    }
}

TEST(HtDocument, StyleElementsAndLinkedSheetsFeedTheDocumentSheet)
{
    QTemporaryDir Dir;
    // One rule comes from the style element and the other from the linked file, so each colour
    // proves one of the two sources.
    WriteFile(Dir.filePath(QStringLiteral("linked.css")), "#b { color: blue }");
    auto Doc = LoadedDocument(Dir, "<html><head><style>#a { color: red }</style>"
                                   "<link rel=\"stylesheet\" href=\"linked.css\"></head>"
                                   "<body><p id=a>a</p><p id=b>b</p></body></html>");
    EXPECT_EQ(ColorOf(*Doc, QStringLiteral("a")), Red);
    EXPECT_EQ(ColorOf(*Doc, QStringLiteral("b")), Blue);
    EXPECT_EQ(Doc->CurrentFile, Dir.filePath(QStringLiteral("doc.html")));
}

TEST(HtDocument, ImportsEndAndSkipMarkup)
{
    QTemporaryDir Dir;
    // self.css imports itself and also other.css, which imports it back, so both a direct and an
    // indirect cycle have to end while the rules of both sheets still apply.
    WriteFile(Dir.filePath(QStringLiteral("self.css")),
              "@import \"self.css\"; @import \"other.css\"; #a { color: red }");
    WriteFile(Dir.filePath(QStringLiteral("other.css")), "@import \"self.css\"; #b { color: blue }");
    WriteFile(Dir.filePath(QStringLiteral("error.css")), "<html><body>#c { color: red }</body></html>");
    auto Doc = LoadedDocument(Dir, "<style>@import \"self.css\"; @import \"error.css\";</style>"
                                   "<p id=a>a</p><p id=b>b</p><p id=c>c</p>");
    EXPECT_EQ(ColorOf(*Doc, QStringLiteral("a")), Red);
    EXPECT_EQ(ColorOf(*Doc, QStringLiteral("b")), Blue);
    EXPECT_NE(ColorOf(*Doc, QStringLiteral("c")), Red) << "an HTML page is no sheet";
}

TEST(HtDocument, ImportChainsStopAtTheCap)
{
    QTemporaryDir Dir;
    const int Chain = THtDocument::MaxImportedSheets + 6;
    // Sheet i imports sheet i + 1 and colours element e{i} red, so the colour of an element tells
    // whether its sheet was loaded.
    for (int i = 0; i < Chain; ++i)
        WriteFile(Dir.filePath(QStringLiteral("s%1.css").arg(i)),
                  QStringLiteral("@import \"s%1.css\"; #e%2 { color: red }").arg(i + 1).arg(i).toUtf8());
    QByteArray Html = "<style>@import \"s0.css\";</style>";
    for (int i = 0; i < Chain; ++i)
        Html += QStringLiteral("<p id=e%1>x</p>").arg(i).toUtf8();
    // The report is shared, so it is emptied first to make sure that the cut counted below comes
    // from this document, and emptied again at the end for the tests that follow.
    ResetConversionReport();
    auto Doc = LoadedDocument(Dir, Html);
    // Counting starts at 0, so with a limit of 64 the sheets s0 to s63 are loaded and s64 is the
    // first one left out. Only s64 names s65, so the rest of the chain is never reached and there
    // is a single cut to report.
    const int Last = THtDocument::MaxImportedSheets - 1;
    EXPECT_EQ(ColorOf(*Doc, QStringLiteral("e%1").arg(Last)), Red);
    EXPECT_NE(ColorOf(*Doc, QStringLiteral("e%1").arg(Last + 1)), Red);
    const QStringList Cuts = ConversionReport().Cuts;
    ASSERT_EQ(Cuts.size(), 1) << Cuts.join(u'\n').toStdString();
    EXPECT_TRUE(Cuts[0].startsWith(QStringLiteral("style sheet ")));
    EXPECT_TRUE(Cuts[0].endsWith(QStringLiteral("s64.css left out: limit of 64 imported sheets")))
        << Cuts[0].toStdString();
    ResetConversionReport();
}

TEST(HtDocument, DevicesPipesAndFoldersGiveNothing)
{
    QTemporaryDir Dir;
    const QString Fifo = Dir.filePath(QStringLiteral("pipe.css"));
    // Nothing ever writes to this pipe, so simply opening it for reading would block, just as
    // reading /dev/zero would never reach an end. The check has to refuse them before any read.
    ASSERT_EQ(mkfifo(Fifo.toLocal8Bit().constData(), 0600), 0);
    for (const QString& Name : {QStringLiteral("/dev/zero"), Fifo, Dir.path()}) {
        EXPECT_FALSE(IsReadableLocalFile(Name)) << Name.toStdString();
        auto Doc = LoadedDocument(
            Dir, QStringLiteral("<link rel=stylesheet href=\"%1\"><style>@import \"%1\";</style><p id=a>a</p>")
                     .arg(Name)
                     .toUtf8());
        EXPECT_NE(Doc->BodyElement, nullptr);
        // The text starts out filled, so an empty result proves that GetURL cleared it and didn't
        // merely leave it alone.
        QString Text = QStringLiteral("unchanged");
        Doc->GetURL(Name, nullptr, Text);
        EXPECT_TRUE(Text.isEmpty()) << Name.toStdString();
    }
}

TEST(HtDocument, FilesAboveTheSizeCapAreNotRead)
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("big.css"));
    WriteFile(Name, QByteArray(2048, 'x'));
    // The exchange returns the old cap, which is put back before the second read. The check
    // between them doesn't leave the test on failure, so the cap is restored in that case too.
    const qint64 Saved = HtLocalFileSizeCap.exchange(1024);
    QByteArray Data;
    EXPECT_FALSE(ReadLocalFile(Name, Data));
    HtLocalFileSizeCap = Saved;
    EXPECT_TRUE(ReadLocalFile(Name, Data));
    EXPECT_EQ(Data.size(), 2048);
}

TEST(HtDocument, UrlsWithASchemeResolveToNothing)
{
    QTemporaryDir Dir;
    WriteFile(Dir.filePath(QStringLiteral("a b.txt")), "text");
    auto Doc = LoadedDocument(Dir, "<p>x</p>");
    // Both + and %20 stand for the space in "a b.txt". A URL with a scheme gives the same empty
    // text as a missing file and doesn't raise.
    const struct
    {
        const char* Url;
        const char* Expected;
    } Cases[] = {{"a+b.txt", "text"}, {"a%20b.txt", "text"}, {"http://example.invalid/a.txt", ""}, {"missing.txt", ""}};
    for (const auto& C : Cases) {
        QString Text;
        Doc->GetURL(QString::fromLatin1(C.Url), nullptr, Text);
        EXPECT_EQ(Text, QString::fromLatin1(C.Expected)) << C.Url;
    }
}

TEST(HtDocument, LoadingDecodesByteOrderMarks)
{
    QTemporaryDir Dir;
    auto Doc = LoadedDocument(Dir, "\xEF\xBB\xBF<p id=a>\xC3\xA9</p>");
    EXPECT_EQ(Doc->Encoding, heUTF8);
    EXPECT_EQ(ById(*Doc, QStringLiteral("a")).GetInnerText(), QString(QChar(0xE9)));

    // The same letter is stored in four ways. Only the two-byte text without a mark needs its
    // encoding named; with the mark, or as plain UTF-8, the default finds it. The lengths 28 and
    // 26 are given because the zero bytes would otherwise end the strings early: 13 characters of
    // two bytes each, plus two for the mark.
    const struct
    {
        QByteArray Bytes;
        THtmlEncoding Encoding;
    } Cases[] = {{QByteArray("<p id=a>\xE9</p>"), heANSI},
                 {QByteArray("\xFF\xFE<\0p\0 \0i\0d\0=\0a\0>\0\xE9\0<\0/\0p\0>\0", 28), heDefault},
                 {QByteArray("<\0p\0 \0i\0d\0=\0a\0>\0\xE9\0<\0/\0p\0>\0", 26), heUTF16},
                 {QByteArray("<p id=a>\xC3\xA9</p>"), heDefault}};
    for (const auto& C : Cases) {
        auto D = std::make_unique<THtDocument>();
        QBuffer Stream;
        Stream.setData(C.Bytes);
        Stream.open(QIODevice::ReadOnly);
        D->LoadfromStream(&Stream, C.Encoding, 0);
        EXPECT_EQ(ById(*D, QStringLiteral("a")).GetInnerText(), QString(QChar(0xE9))) << int(C.Encoding);
    }
}

TEST(HtDocument, CalcSizeScalesTheViewportByDPI)
{
    auto Doc = StyledDocument({}, QStringLiteral("<p>x</p>"));
    // 192 is twice the usual 96 DPI, so a window of 1000 by 800 device pixels is laid out as 500
    // by 400.
    Doc->SetDPI(192);
    Doc->CalcSize(1000, 800);
    EXPECT_EQ(Doc->ClientWidth, 500);
    EXPECT_EQ(Doc->ClientHeight, 400);
    EXPECT_EQ(Doc->ScaledClientWidth, 500);
    EXPECT_FALSE(Doc->Calculating);
    EXPECT_FALSE(Doc->GeneratingContent);
    EXPECT_FALSE(Doc->NeedRecalc);
    // The root fills the scaled viewport; the document's extent is its
    // content's, which this canvas does not measure.
    EXPECT_GE(Doc->OuterRect.Bottom - Doc->OuterRect.Top, 400);
}

TEST(HtDocument, UnstyledTextTakesTheDefaultFontSize)
{
    struct TCase
    {
        float DefaultFontSize;
        float Expected;
    };
    // 0 keeps the root style's own size.
    for (const TCase& C : {TCase{16, 16}, TCase{24, 24}, TCase{0, 0}}) {
        StartStyleUnits();
        THtDocument Doc;
        Doc.SharedStyles = false;
        // The default has to be set before Parse. The 2em paragraph then shows that relative sizes
        // build on it: a default of 24 gives 48.
        Doc.DefaultFontSize = C.DefaultFontSize;
        Doc.Parse(QStringLiteral("<p id=a>x</p><p id=b style=\"font-size:2em\">y</p>"));
        Doc.CalcSize(400, 300);
        EXPECT_FLOAT_EQ(StyleOf(Doc, QStringLiteral("a")).IntFontSize(), C.Expected) << C.DefaultFontSize;
        EXPECT_FLOAT_EQ(StyleOf(Doc, QStringLiteral("b")).IntFontSize(), 2 * C.Expected) << C.DefaultFontSize;
    }
}

TEST(HtDocument, SizeChangesOfOnePixelOrLessAreNotReported)
{
    auto Doc = StyledDocument({}, QStringLiteral("<p>x</p>"));
    int Reports = 0;
    Doc->OnSizeChanged = [&Reports](THtDocument*) { ++Reports; };
    Doc->CalcSize(800, 600);
    // How many reports the first layout makes is left open. Only the second one, at the same size,
    // must not add any.
    const int First = Reports;
    Doc->CalcSize(800, 600);
    EXPECT_EQ(Reports, First);
}

TEST(HtDocument, LayoutBudget)
{
    auto Doc = StyledDocument({}, QStringLiteral("<p>x</p>"));
    quint32 Now = 1000;
    // The clock reads Now by reference, so adding to Now lets time pass without any waiting.
    Doc->LayoutClock = [&Now] { return Now; };
    // A budget of 0 means no limit, so even 100 seconds later nothing is spent.
    Doc->SetLayoutBudgetMS(0);
    Now += 100'000;
    EXPECT_FALSE(Doc->LayoutBudgetSpent());
    // Setting a budget starts it at the current clock value. 20 ms later the 1 ms is used up, and
    // a new layout doesn't renew it; only another call to SetLayoutBudgetMS does.
    Doc->SetLayoutBudgetMS(1);
    Now += 20;
    EXPECT_TRUE(Doc->LayoutBudgetSpent());
    EXPECT_TRUE(Doc->LayoutTimedOut);
    Doc->CalcSize(800, 600);
    EXPECT_TRUE(Doc->LayoutBudgetSpent()) << "sticky until set again";
    Doc->SetLayoutBudgetMS(60000);
    EXPECT_FALSE(Doc->LayoutTimedOut);
    EXPECT_FALSE(Doc->LayoutBudgetSpent());
}

namespace {

// An element whose container-query read never matches its size.
class TFlippingQueryElement : public TElement
{
    HT_NODE_CLASS(TFlippingQueryElement)

public:
    bool CalcStyle(TCSSStyleSheet* Styles) override
    {
        // The base class runs first, because the values written below have to be the ones that
        // remain after the style is calculated.
        const bool Result = TElement::CalcStyle(Styles);
        FInnerWidth = 100;
        CQReadMask = 1;
        // The width noted as read is 101 in the first round, 102 in the next and so on, while the
        // inner width stays 100. The two never agree, so each round gives the document a reason to
        // lay out once more.
        CQReadW = 100 + float(++Rounds);
        // Tells the document that some element depends on the size of its container, in the way a
        // real container query would.
        if (Document)
            Document->FContainerQueryRead = true;
        return Result;
    }
    int Rounds = 0;
};

}  // namespace

TEST(HtDocument, ContainerQueryRoundsAreBounded)
{
    StartStyleUnits();
    // The class has to be registered before the text is parsed, since that is when the element is
    // created. The registration outlives the document, so the tag is given back to the plain
    // element class at the end.
    RegisterElementClass(QStringLiteral("cq-box"), TFlippingQueryElement::StaticClass());
    auto Doc = StyledDocument({}, QStringLiteral("<cq-box></cq-box>"));
    Doc->CalcSize(800, 600);
    EXPECT_EQ(Doc->LayoutRounds, 4) << "one layout and three extra rounds";
    RegisterElementClass(QStringLiteral("cq-box"), TElement::StaticClass());
}

TEST(HtDocument, CanvasClassIsRequiredWhenNamed)
{
    StartStyleUnits();
    struct TNoSharedFonts : THtCanvasClassInfo
    {};
    // The document keeps the address of the class and not a copy, as the comparison below shows,
    // so the object is static and outlives it.
    static const TNoSharedFonts Class;
    THtDocument Doc(&Class, false);
    EXPECT_EQ(Doc.CanvasClass(), &Class);
    ASSERT_TRUE(Doc.Surface);
    EXPECT_NE(Doc.FontCollection(), nullptr);
    EXPECT_TRUE(Doc.OwnsFontCollection()) << "a class without a shared collection gives its own";
    EXPECT_TRUE(Doc.DoubleBuffered);
    static const TNoSharedFonts Other;
    Doc.SetCanvasClass(&Other);
    EXPECT_EQ(Doc.CanvasClass(), &Other);
    ASSERT_TRUE(Doc.Surface);
    EXPECT_TRUE(Doc.OwnsFontCollection());
    // After the switch the new surface and the document have to use one and the same font
    // collection.
    EXPECT_EQ(Doc.Surface->FontCollection(), Doc.FontCollection());
    // Raising is expected only when there is no class at all, so this part is left out if a
    // default one is set.
    if (!DefaultCanvasClass)
        try {
            THtDocument Unnamed(nullptr, false);
            FAIL() << "no canvas class at all must raise";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), u"No canvas class provided to HTML document");
        }
}

TEST(HtDocument, HTMLtoTextAndUtilities)
{
    EXPECT_EQ(THtDocument::HTMLtoText(QStringLiteral("<p>a<b>b</b></p>")).trimmed(), u"ab");
    auto Doc = StyledDocument({}, QStringLiteral("<div id=a><span id=b>x</span></div>"));
    EXPECT_EQ(Doc->ElementbyAbsoluteTagIndex(0), Doc.get());
    EXPECT_EQ(Doc->ElementbyAbsoluteTagIndex(100000), nullptr);
    const qint64 First = Doc->GenIndex();
    EXPECT_EQ(Doc->GenIndex(), First + 1);
    // The name ends at the first equals sign, so "a=b=c" is the name a with the value "b=c". A
    // later entry with the same name replaces the earlier one, which leaves only "x=2".
    Doc->SetFormValues({QStringLiteral("a=b=c"), QStringLiteral("x=1"), QStringLiteral("x=2")});
    EXPECT_EQ(Doc->FormValues, (QStringList{QStringLiteral("a=b=c"), QStringLiteral("x=2")}));
    Doc->SetHighlightText(QStringLiteral("AbC"));
    EXPECT_EQ(Doc->GetHighlightText(), u"abc");
    TElement* Style = Doc->AddStyleElement(QStringLiteral("#a { color: red }"));
    EXPECT_EQ(Style->Tag(), u"style");
    EXPECT_TRUE(Style->Parent() == Doc.get() || Style->Parent()->Tag() == u"head");
}

TEST(HtDocument, ConvertAttributesToStyle)
{
    auto Doc =
        StyledDocument({}, QStringLiteral("<div id=a align=center bgcolor=red title=t style=\"color: blue\">x</div>"
                                          "<p id=b>plain</p>"));
    // The presentational attributes turn into declarations in the style attribute and are then
    // removed, while title, which has nothing to do with looks, stays.
    Doc->ConvertAttributesToStyle();
    const TElement& A = ById(*Doc, QStringLiteral("a"));
    EXPECT_FALSE(A.HasAttribute(u"align"));
    EXPECT_FALSE(A.HasAttribute(u"bgcolor"));
    EXPECT_TRUE(A.HasAttribute(u"title"));
    const QString Style = A.GetAttribute(u"style");
    // The existing declaration stays in front and is closed with a semicolon, so that the added
    // ones can follow it.
    EXPECT_TRUE(Style.startsWith(u"color: blue;")) << Style.toStdString();
    EXPECT_TRUE(Style.contains(u"background-color")) << Style.toStdString();
    // An element with nothing to convert must not be given an empty style attribute.
    EXPECT_FALSE(ById(*Doc, QStringLiteral("b")).HasAttribute(u"style"));
}

TEST(HtDocument, CanvasClassSwitchKeepsFontsOnlyWithTheReferenceClass)
{
    StartStyleUnits();
    // The default class is shared by the whole process. It is put back after the inner block, when
    // the document that used it is gone.
    const THtCanvasClass SavedDefault = DefaultCanvasClass;
    DefaultCanvasClass = THtCanvasGP::StaticClass();
    {
        THtDocument Doc(THtCanvasGP::StaticClass(), false);
        Doc.Parse(QStringLiteral("<p>a</p>"));
        THtFontCollection* Shared = Doc.FontCollection();
        ASSERT_NE(Shared, nullptr);
        EXPECT_FALSE(Doc.OwnsFontCollection());
        // 2 is set only to see whether the scale is carried over to each new surface.
        Doc.Surface->Scene.Scale = 2;
        // This pointer serves only for comparison and must not be followed once the class has
        // changed.
        const THtCanvas* OldSurface = Doc.Surface.get();

        Doc.SetCanvasClass(THtCanvasGP::StaticClass());
        EXPECT_EQ(Doc.Surface.get(), OldSurface) << "the same class changes nothing";

        // A recording class measuring with the current class shares its fonts.
        Doc.SetCanvasClass(THtMetaCanvas::StaticClass());
        EXPECT_EQ(Doc.CanvasClass(), THtMetaCanvas::StaticClass());
        // The fonts stay the same although the canvas class is a different one, so text measured
        // before the switch keeps its meaning.
        EXPECT_EQ(Doc.FontCollection(), Shared);
        EXPECT_EQ(Doc.Surface->FontCollection(), Shared);
        EXPECT_FLOAT_EQ(Doc.Surface->Scene.Scale, 2) << "the new surface keeps the scene scale";

        // A class of another font world brings its own collection.
        struct TNoSharedFonts : THtCanvasClassInfo
        {};
        static const TNoSharedFonts Other;
        Doc.SetCanvasClass(&Other);
        EXPECT_NE(Doc.FontCollection(), Shared);
        EXPECT_TRUE(Doc.OwnsFontCollection());
        EXPECT_FLOAT_EQ(Doc.Surface->Scene.Scale, 2);
    }
    DefaultCanvasClass = SavedDefault;
}

namespace {

// The detector is a plain function and can't carry any state, so it leaves its arguments here for
// the test to read.
QString LastDetectorCall;

QString RecordingDetector(const QString& Text, const QString& Lang, int CodePage)
{
    LastDetectorCall = Text + u'|' + Lang + u'|' + QString::number(CodePage);
    return QStringLiteral("ja-JP");
}

bool LanguageDependent()
{
    return true;
}

}  // namespace

TEST(HtDocument, FontLocaleComesFromTheDetectorWhenFontsDependOnIt)
{
    StartStyleUnits();
    // The third member is the function that tells whether the fonts depend on the language. The
    // document asks it before it runs the detector.
    static const THtFontClassInfo LocaleFonts{QStringLiteral("TLocaleProbeFont"), nullptr, &LanguageDependent};
    struct TLocaleCanvasClass : THtCanvasClassInfo
    {
        THtFontClass FontClass() const override { return &LocaleFonts; }
    };
    static const TLocaleCanvasClass LocaleClass;
    struct TPlainCanvasClass : THtCanvasClassInfo
    {};
    static const TPlainCanvasClass PlainClass;
    // The detector should see only the text a reader sees. Script, comment and style content is
    // left out, so "ab" and "cd" join to "abcd".
    const QString Html = QStringLiteral("<html lang=ja><body lang=fr><p>ab<script>x()</script><!--c-->"
                                        "<style>p{}</style>cd</p></body></html>");

    // The hook applies to every document in the process, so it is also cleared when an exception
    // leaves the block.
    HtFontLocaleDetector = &RecordingDetector;
    try {
        THtDocument Doc(&LocaleClass, true);
        Doc.Parse(Html);
        EXPECT_EQ(Doc.FontLocale, u"ja-JP");
        EXPECT_EQ(LastDetectorCall, u"abcd|ja|0") << "the document's lang comes before the body's";

        // Emptied first, so that a text still empty afterwards proves the detector wasn't called
        // for the plain fonts.
        LastDetectorCall.clear();
        THtDocument Plain(&PlainClass, true);
        Plain.Parse(Html);
        EXPECT_TRUE(Plain.FontLocale.isEmpty()) << "fonts that ignore the language need no locale";
        EXPECT_TRUE(LastDetectorCall.isEmpty());

        THtDocument Long(&LocaleClass, true);
        // 1,100,000 letters are more than the detector is given: the text is cut at 1,048,576
        // characters. There is no html element here, so the language comes from the body.
        Long.Parse(QStringLiteral("<body lang=de>") + QString(1100000, u'x'));
        EXPECT_EQ(LastDetectorCall.section(u'|', 0, 0).size(), 1048576);
        EXPECT_EQ(LastDetectorCall.section(u'|', 1, 1), u"de");
    } catch (...) {
        HtFontLocaleDetector = nullptr;
        throw;
    }
    HtFontLocaleDetector = nullptr;
}

TEST(HtDocument, RealContentWidthIsTheWidestOfTheTree)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id=a><span id=b>x</span></div>"));
    // The sizes are written straight into the elements without any layout, so each result can be
    // traced to one number. Fractions are cut off and not rounded: 300.7 gives 300 and 812.9 gives
    // 812.
    Doc->OuterRect = {0, 0, 300.7f, 10};
    EXPECT_EQ(Doc->RealContentWidth(), 300);
    ById(*Doc, QStringLiteral("b")).ContentWidth = 812.9f;
    EXPECT_EQ(Doc->RealContentWidth(), 812);
    // 1e30 doesn't fit into an int, and converting it directly would be undefined, so the result
    // has to stop at the largest int.
    ById(*Doc, QStringLiteral("a")).ContentWidth = 1e30f;
    EXPECT_EQ(Doc->RealContentWidth(), std::numeric_limits<std::int32_t>::max()) << "hostile widths saturate";
    EXPECT_EQ(Doc->GetRealTop(), 0);
}

TEST(HtDocument, DoctypeXKeepsTheCaseOfNames)
{
    const QString Body = QStringLiteral("<html><body><svg viewBox=\"0 0 1 1\"><foreignObject id=f>x"
                                        "</foreignObject></svg></body></html>");
    // Only the spelling "<!DOCTYPE xhtml>" keeps the capital O of foreignObject. With the keyword
    // in lower case, another name or no doctype at all, tag names are turned into lower case.
    const struct
    {
        const char* Doctype;
        const char* Tag;
    } Cases[] = {{"<!DOCTYPE xhtml>", "foreignObject"},
                 {"<!DOCTYPE html>", "foreignobject"},
                 {"", "foreignobject"},
                 {"<!doctype xhtml>", "foreignobject"}};
    for (const auto& C : Cases) {
        auto Doc = StyledDocument({}, QString::fromLatin1(C.Doctype) + Body);
        const THtNode* F = Doc->FindNodebyAttr(u"", u"id", QStringLiteral("f"));
        ASSERT_NE(F, nullptr) << C.Doctype;
        EXPECT_EQ(F->Tag(), QString::fromLatin1(C.Tag)) << C.Doctype;
    }
}
