#include "paged_test_document.h"

#include "pressbench/canvas/meta_canvas.h"
#include "pressbench/canvas/meta_text_records.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/layout/generated_content.h"
#include "pressbench/layout/running_elements.h"

#include <gtest/gtest.h>

namespace {

TElement* FindById(THtDocument& Doc, const char* Id)
{
    return AsElement(Doc.FindNodebyAttr(u"", u"id", QString::fromLatin1(Id)));
}

TPageBreakElement* Section(THtDocument& Doc, const char* Id)
{
    return dynamic_cast<TPageBreakElement*>(FindById(Doc, Id));
}

// The texts recorded on page Index of the recording surface.
QStringList PageTexts(THtDocument& Doc, int Index)
{
    QStringList Texts;
    auto* Page = dynamic_cast<THtPageMeta*>(Doc.Surface->Pages(Index));
    for (qint32 i = 0; Page && i < Page->Meta.Count(); ++i)
        if (const auto* T = dynamic_cast<const THtMetaTextRec*>(Page->Meta.GetRec(i)))
            Texts << T->Text;
    return Texts;
}

}  // namespace

TEST(RunningElements, DocSectionIsALayoutClass)
{
    StartStyleUnits();
    EXPECT_EQ(LayoutElementClasses().GetElementClass(QStringLiteral("doc-section")), TPageBreakElement::StaticClass());
    auto Doc = PrintDocument(QStringLiteral("<doc-section id=s></doc-section>"));
    EXPECT_NE(Section(*Doc, "s"), nullptr);
}

TEST(RunningElements, StyleComputationRegistersRunningElementsOnce)
{
    auto Doc = PrintDocument(QStringLiteral("<div id=a style='position: running(heading)'>A</div>"
                                            "<div id=b style='float: footnote'>note</div><p>x</p>"));
    ASSERT_EQ(Doc->RunningElements.size(), 1u);
    EXPECT_EQ(Doc->RunningElements[0], FindById(*Doc, "a"));
    Doc->RecalcStyles();
    EXPECT_EQ(Doc->RunningElements.size(), 1u);
    EXPECT_EQ(Doc->FindRunningElement(QStringLiteral("a")), FindById(*Doc, "a"));
    EXPECT_EQ(Doc->FindRunningElement(QStringLiteral("b")), nullptr);
}

TEST(RunningElements, TheLastRegisteredOfEachKindWins)
{
    const struct
    {
        const char* Html;
        QStringList Chosen;
    } Cases[] = {
        {"<div id=h1 style='position: running(heading)'>1</div><div id=h2 style='position: running(heading)'>2</div>",
         {"h2"}},
        {"<div id=h1 style='position: running(heading)'>1</div><div id=f1 style='position: running(footer)'>f</div>"
         "<div id=f2 style='position: running(footer)'>g</div>",
         {"f2", "h1"}},
        // Another name counts as a footer band and stops earlier headings.
        {"<div id=h1 style='position: running(heading)'>1</div><div id=o style='position: running(side)'>s</div>",
         {"o"}},
        {"<div id=h1 style='position: running(heading); page: 2 x'>1</div>", {}},
    };
    for (const auto& Case : Cases) {
        auto Doc = PrintDocument(QString::fromLatin1(Case.Html));
        Doc->Paged = true;
        Doc->Page = 0;
        QStringList Ids;
        for (TElement* E : Doc->ChosenRunningElements())
            Ids << E->GetAttribute(u"id");
        EXPECT_EQ(Ids, Case.Chosen) << Case.Html;
    }
}

TEST(RunningElements, SectionPageNumbering)
{
    auto Doc = PrintDocument(QStringLiteral("<doc-section id=s1 page-number=5></doc-section>"
                                            "<doc-section id=s2 page-number></doc-section>"
                                            "<doc-section id=s3 page-number page-side=odd></doc-section>"
                                            "<doc-section id=s4></doc-section>"));
    TPageBreakElement* S1 = Section(*Doc, "s1");
    TPageBreakElement* S3 = Section(*Doc, "s3");
    TPageBreakElement* S4 = Section(*Doc, "s4");
    ASSERT_TRUE(S1 && S3 && S4);
    S1->RestartNumbering = true;
    S1->ReadPageNumbering();
    Doc->CurrentSection = S1;
    Doc->Page = 0;
    EXPECT_TRUE(S1->HasPageNumber);
    EXPECT_EQ(PageNumberOffset(Doc.get()) + Doc->Page + 1, 5);

    // Pages 0 to 2 print 5 to 7; an odd section beginning on page 3 skips 8.
    S3->NextSectionLink = S1;
    S3->FirstPage = 3;
    S3->ReadPageNumbering();
    Doc->CurrentSection = S3;
    Doc->Page = 3;
    EXPECT_EQ(PageNumberOffset(Doc.get()) + Doc->Page + 1, 9);

    TPageBreakElement* S2 = Section(*Doc, "s2");
    S2->NextSectionLink = S1;
    S2->FirstPage = 3;
    S2->ReadPageNumbering();
    Doc->CurrentSection = S2;
    EXPECT_EQ(PageNumberOffset(Doc.get()) + Doc->Page + 1, 8);

    // Without a page-number attribute the count goes on from the last one.
    S4->NextSectionLink = S3;
    S4->FirstPage = 5;
    S4->ReadPageNumbering();
    EXPECT_FALSE(S4->HasPageNumber);
    Doc->CurrentSection = S4;
    Doc->Page = 5;
    EXPECT_EQ(PageNumberOffset(Doc.get()) + Doc->Page + 1, 11);
}

TEST(RunningElements, FirstPageHeaderOnlyOnTheSectionsFirstPage)
{
    auto Doc = PrintDocument(QStringLiteral("<div id=h1 style='position: running(heading)'>First</div>"
                                            "<div id=h2 style='position: running(heading)'>Other</div>"
                                            "<div id=f1 style='position: running(footer)'>Foot</div>"
                                            "<doc-section id=s><header ref=h1 style='page: first'></header>"
                                            "<header ref=h2></header><footer ref=f1 style='page: odd'></footer>"
                                            "</doc-section>"));
    TPageBreakElement* S = Section(*Doc, "s");
    ASSERT_NE(S, nullptr);
    Doc->Paged = true;
    S->FirstPage = 0;
    const struct
    {
        int Page;
        const char* Header;
        const char* Footer;
    } Cases[] = {{0, "h1", "f1"}, {1, "h2", nullptr}, {2, "h2", "f1"}};
    for (const auto& Case : Cases) {
        Doc->Page = Case.Page;
        EXPECT_EQ(S->Header(), FindById(*Doc, Case.Header)) << Case.Page;
        EXPECT_EQ(S->Footer(), Case.Footer ? FindById(*Doc, Case.Footer) : nullptr) << Case.Page;
    }
}

TEST(RunningElements, OddPagesFollowThePrintedNumber)
{
    auto Doc = PrintDocument(QStringLiteral("<div id=f style='position: running(footer)'>F</div>"
                                            "<doc-section id=s page-number=2><footer ref=f style='page: odd'></footer>"
                                            "</doc-section>"));
    TPageBreakElement* S = Section(*Doc, "s");
    S->RestartNumbering = true;
    S->ReadPageNumbering();
    Doc->Paged = true;
    Doc->Page = 0;  // printed 2
    EXPECT_EQ(S->Footer(), nullptr);
    Doc->Page = 1;  // printed 3
    EXPECT_EQ(S->Footer(), FindById(*Doc, "f"));
}

TEST(RunningElements, HeaderSearchFollowsOlderSectionsAndStopsOnLoops)
{
    auto Doc = PrintDocument(QStringLiteral("<div id=h style='position: running(heading)'>H</div>"
                                            "<doc-section id=a><header ref=h></header></doc-section>"
                                            "<doc-section id=b></doc-section><doc-section id=c></doc-section>"));
    TPageBreakElement* A = Section(*Doc, "a");
    TPageBreakElement* B = Section(*Doc, "b");
    TPageBreakElement* C = Section(*Doc, "c");
    Doc->Paged = true;
    Doc->Page = 4;
    B->NextSectionLink = A;
    B->FirstPage = 2;
    EXPECT_EQ(B->Header(), FindById(*Doc, "h"));
    EXPECT_EQ(A->FirstPage, 2);  // the older section takes the asked range
    for (const auto& Loop : {std::vector<TPageBreakElement*>{B, C}, std::vector<TPageBreakElement*>{B, C, B},
                             std::vector<TPageBreakElement*>{C}}) {
        B->NextSectionLink = Loop[0];
        C->NextSectionLink = Loop.size() > 1 ? Loop[1] : C;
        EXPECT_EQ(B->Header(), nullptr);
        EXPECT_EQ(C->Footer(), nullptr);
    }
    C->NextSectionLink = B;
    B->NextSectionLink = C;
    EXPECT_TRUE(TPageBreakElement::SectionChainHas(B, C));
}

TEST(RunningElements, PaintedSectionTakesOverFromTheNextPage)
{
    auto Doc = PrintDocument(QStringLiteral("<doc-section id=a></doc-section>"
                                            "<doc-section id=b size='A5 landscape' page-number=10></doc-section>"));
    TPageBreakElement* A = Section(*Doc, "a");
    TPageBreakElement* B = Section(*Doc, "b");
    Doc->Paged = true;
    Doc->Page = 2;
    Doc->CurrentSection = A;
    B->Draw(nullptr, THtDrawInfo{});
    EXPECT_EQ(Doc->CurrentSection, B);
    EXPECT_EQ(B->NextSectionLink, A);
    EXPECT_EQ(B->FirstPage, 3);
    EXPECT_TRUE(B->Flags.Has(efDrawn));
    EXPECT_EQ(B->PageNumberOffset, 10 - 3 - 1);
    EXPECT_FLOAT_EQ(Doc->PageWidthMM, 210);
    EXPECT_FLOAT_EQ(Doc->PageHeightMM, 148);
    EXPECT_EQ(Doc->NextPageOrientation, coLandscape);
    // Painted again, the link stays and no loop is made.
    Doc->CurrentSection = A;
    A->NextSectionLink = B;
    B->Draw(nullptr, THtDrawInfo{});
    EXPECT_EQ(B->NextSectionLink, A);
}

TEST(RunningElements, DrawingHeadersAndFootersKeepsThePageFlags)
{
    auto Doc = PrintDocument(QStringLiteral("<div style='position: running(heading)'>HEAD</div>"
                                            "<div style='position: running(footer)'>FOOT</div>x"),
                             QStringLiteral("@page { size: 100mm 60mm }"));
    Doc->BeginPaging(0, 0, false, 0);
    Doc->Page = 0;
    for (const bool Flag : {false, true}) {
        Doc->PageHasContent() = Flag;
        Doc->PageHasCarry() = Flag;
        Doc->GeneratingContent = Flag;
        Doc->DrawRunningElements();
        EXPECT_EQ(Doc->PageHasContent(), Flag);
        EXPECT_EQ(Doc->PageHasCarry(), Flag);
        EXPECT_EQ(Doc->GeneratingContent, Flag);
    }
    Doc->EndPaging();
}

TEST(RunningElements, HeadersAndFootersArePaintedOnEveryPageWithoutCountingAsContent)
{
    auto Doc = PrintDocument(QStringLiteral("<div style='position: running(heading)'>HEAD</div>"
                                            "<div style='position: running(footer)'>FOOT</div>"),
                             QStringLiteral("@page { size: 100mm 60mm }"));
    Doc->GeneratePagesForPrint();
    ASSERT_EQ(Doc->Surface->PageCount(), 1);
    const QStringList Texts = PageTexts(*Doc, 0);
    EXPECT_TRUE(Texts.contains(QStringLiteral("HEAD"))) << Texts.join(u'|').toStdString();
    EXPECT_TRUE(Texts.contains(QStringLiteral("FOOT"))) << Texts.join(u'|').toStdString();
    EXPECT_FALSE(Doc->PageHasContent());

    auto Long = PrintDocument(QStringLiteral("<div style='position: running(heading)'>HEAD</div>%1").arg(Words(400)),
                              QStringLiteral("@page { size: 100mm 60mm }"));
    Long->GeneratePagesForPrint();
    ASSERT_GE(Long->Surface->PageCount(), 3);
    for (int i = 0; i < Long->Surface->PageCount(); ++i)
        EXPECT_TRUE(PageTexts(*Long, i).contains(QStringLiteral("HEAD"))) << i;
}

// A page number in a running footer's generated content is the number of
// the page it is painted on, not the one it had when first laid out.
TEST(RunningElements, FooterPageNumbersFollowTheirPage)
{
    auto Doc = PrintDocument(
        QStringLiteral("<div style='position: running(footer)'>page <span class=n></span></div>%1").arg(Words(400)),
        QStringLiteral("@page { size: 100mm 60mm } .n::before { content: counter(page) }"));
    Doc->GeneratePagesForPrint();
    ASSERT_GE(Doc->Surface->PageCount(), 3);
    for (int i = 0; i < Doc->Surface->PageCount(); ++i)
        EXPECT_TRUE(PageTexts(*Doc, i).contains(QString::number(i + 1)))
            << i << ": " << PageTexts(*Doc, i).join(u'|').toStdString();
}

TEST(RunningElements, RemovedElementsLeaveTheLists)
{
    auto Doc = PrintDocument(QStringLiteral("<div id=h style='position: running(heading)'>H</div>"
                                            "<doc-section id=a></doc-section><doc-section id=b></doc-section>"));
    TPageBreakElement* A = Section(*Doc, "a");
    TPageBreakElement* B = Section(*Doc, "b");
    Doc->Paged = true;
    Doc->Page = 0;
    A->Draw(nullptr, THtDrawInfo{});
    B->Draw(nullptr, THtDrawInfo{});
    ASSERT_EQ(B->NextSectionLink, A);
    A->Parent()->DeleteChild(A);
    EXPECT_EQ(B->NextSectionLink, nullptr);
    EXPECT_EQ(Doc->CurrentSection, B);
    B->Parent()->DeleteChild(B);
    EXPECT_EQ(Doc->CurrentSection, nullptr);
    EXPECT_TRUE(Doc->SectionsInForce.empty());
    TElement* H = FindById(*Doc, "h");
    H->Parent()->DeleteChild(H);
    EXPECT_TRUE(Doc->RunningElements.empty());
}

// Paging starts in the first section of the document, however many follow:
// the headers, footers and page size of the first pages are its own.
TEST(RunningElements, PagingStartsInTheFirstSection)
{
    auto Doc = PrintDocument(QStringLiteral("<div id=h style='position: running(heading)'>FIRST HEAD</div>"
                                            "<doc-section id=s1 size='100mm 60mm'><header ref=h></header></doc-section>"
                                            "<p>one</p><p style='page-break-before: always'>two</p>"
                                            "<doc-section id=s2 size='60mm 100mm'></doc-section><p>three</p>"));
    Doc->BeginPaging(0, 0, false, 0);
    EXPECT_EQ(Doc->CurrentSection, Section(*Doc, "s1"));
    EXPECT_NEAR(Doc->PageWidthMM, 100, 0.5);
    Doc->EndPaging();
    Doc->GeneratePagesForPrint();
    ASSERT_GE(Doc->Surface->PageCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(PageTexts(*Doc, i).contains(QStringLiteral("FIRST HEAD")))
            << i << ": " << PageTexts(*Doc, i).join(u'|').toStdString();
}

// A running header's percentages are of the sheet's width: a page-wide
// header with the page margins as padding centres its text between them.
TEST(RunningElements, RunningHeaderWidthIsThePagesWidth)
{
    auto Doc = PrintDocument(QStringLiteral("<div style='position: running(heading); width: 100%; box-sizing: "
                                            "border-box; padding: 0 30px 0 90px; text-align: center'>HEAD</div>"
                                            "<p>body</p>"),
                             QStringLiteral("@page { size: 400px 300px; margin: 20px 30px 20px 90px }"));
    Doc->GeneratePagesForPrint();
    const auto& Meta = dynamic_cast<const THtPageMeta&>(*Doc->Surface->Pages(0)).Meta;
    bool Found = false;
    for (qint32 i = 0; i < Meta.Count(); ++i)
        if (const auto* T = dynamic_cast<const THtMetaTextRec*>(Meta.GetRec(i)); T && T->Text == u"HEAD") {
            Found = true;
            // Records count from the page area's corner, 90 px from the sheet's edge.
            EXPECT_NEAR((T->R.Left + T->R.Right) / 2, (90 + 370) / 2.0 - 90, 1);
        }
    EXPECT_TRUE(Found);
}
