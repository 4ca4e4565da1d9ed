/*
 * Checks the text and boxes that CSS content creates: counters, quotes, attributes, images, list
 * markers and page numbers. Most tests style a small document and read back the pseudo-element's
 * content, which is compared with the text child that displays it. Others restyle the document and
 * check that generated boxes are kept, emptied or freed as the rules change. Page indexes start at
 * 0, so the printed number is one higher, while the total page count appears as a placeholder in
 * the text.
 */
#include "style_test_document.h"

#include "pressbench/layout/generated_content.h"
#include "pressbench/layout/image_element.h"
#include "pressbench/layout/text_element.h"

#include <gtest/gtest.h>

namespace {

// The text of the element's ::before (or ::after), checked against the
// text child that shows it.
QString PseudoText(const THtDocument& Doc, const QString& Id, THtPseudoSlot Slot = psBefore)
{
    // The two bracketed results separate a missing pseudo-element from one whose text child is
    // missing or out of date. An empty string means that the pseudo-element exists but has no
    // content, and then no child is asked for.
    const TElement* P = ById(Doc, Id).Pseudo(Slot);
    if (!P)
        return QStringLiteral("<none>");
    const auto* Child = dynamic_cast<const TTextElement*>(P->GetNode(0));
    if (!P->Content().isEmpty() && (!Child || Child->Content() != P->Content()))
        return QStringLiteral("<no text child>");
    return P->Content();
}

struct TContentCase
{
    const char* Css;
    const char* Html;
    const char* Expected;
};

TEST(GeneratedContent, BeforeText)
{
    // Missing attributes and counters add nothing, so 'x' counter(missing) 'y' gives xy. A none
    // between other values drops what came before it, leaving b. Numbers stay within their limits:
    // a list starting at 2147483647 does not overflow at its second item, and 1000001 is too large
    // for roman numerals and is shown in decimal.
    const TContentCase Cases[] = {
        {"#e::before { content: 'a' attr(title) 'b' }", "<p id=e>x</p>", "ab"},
        {"#e::before { content: attr(title) }", "<p id=e title=T>x</p>", "T"},
        {"#e::before { content: counter(page) }", "<p id=e>x</p>", "3"},
        {"#e::before { content: counter(pagecount) }", "<p id=e>x</p>", "$$|$#"},
        {"div { counter-reset: c 3 } #e::before { content: counter(c, upper-roman) }", "<div><p id=e>x</p></div>",
         "III"},
        {"div { counter-reset: c 3 } #e::before { content: counter(c) }", "<div><p id=e>x</p></div>", "3"},
        {"div { counter-reset: c 3 } #e::before { content: counter(c, lower-alpha) }", "<div><p id=e>x</p></div>", "c"},
        {"#e::before { content: 'x' counter(missing) 'y' }", "<p id=e>x</p>", "xy"},
        {".r { counter-reset: section } .s { counter-increment: section }"
         " #e::before { content: counters(section, '.') }",
         "<div class=r><div class=s></div><div class=s><div class=r><div class=s id=e></div></div></div>"
         "</div>",
         "2.1"},
        {".r { counter-reset: section } .s { counter-increment: section }"
         " #e::before { content: 'S' counters(section, '-') ' ' }",
         "<div class=r><div class=s></div><div class=s><div class=r><div class=s id=e></div></div></div>"
         "</div>",
         "S2-1 "},
        {".r { counter-reset: c } .s { counter-increment: c } #e::before { content: counter(c) }",
         "<div class=r></div><div><p><span class=s></span></p></div><div class=s><b></b></div><p id=e>x</p>", "2"},
        // A counter reset inside an earlier sibling covers only that sibling's
        // subtree, so nested lists number 2 and 2.1, not 2.2.
        {"ol { counter-reset: i } li { counter-increment: i } #e::before { content: counters(i, '.') }",
         "<ol><li>a<ol><li>b</li><li>c</li></ol></li><li id=e>d</li></ol>", "2"},
        {"ol { counter-reset: i } li { counter-increment: i } #e::before { content: counters(i, '.') }",
         "<ol><li>a<ol><li>b</li></ol></li><li>c<ol><li>d</li><li id=e>e</li></ol></li></ol>", "2.2"},
        // An element resets its counter before it increments it, whichever
        // rule is the more specific.
        {"body, #t span:first-child { counter-reset: c } p, #t span { counter-increment: c }"
         " #e::before { content: counters(c, '.') }",
         "<p>a</p><div id=t><span></span><span id=e></span></div>", "1.2"},
        {".r { counter-reset: c 5 } #e::before { content: 'x' counter(c) 'y' }",
         "<div><p class=r></p></div><p id=e>x</p>", "xy"},
        {"li::before { content: counter(list-item) '.' }", "<ol start=5><li>a</li><li id=e>b</li></ol>", "6."},
        {"li::before { content: counter(list-item) }", "<ol start=2147483647><li>a</li><li id=e>b</li></ol>",
         "2147483647"},
        {"div { counter-reset: c 1000000 } p { counter-increment: c }"
         " #e::before { content: counter(c, upper-roman) }",
         "<div><p id=e>x</p></div>", "1000001"},
        {"#e::before { content: 'none' }", "<p id=e>x</p>", "none"},
        {"#e::before { content: 'a' none 'b' }", "<p id=e>x</p>", "b"},
        {"#e::before { content: none }", "<p id=e>x</p>", ""},
        {"#e::before { content: normal }", "<p id=e>x</p>", ""},
        {"#e::before { color: red }", "<p id=e>x</p>", ""},
        {"#f::before { content: 'x' }", "<p id=e>x</p>", "<none>"}};
    // In the case that resets and increments on the same span, the paragraph brings the outer
    // counter to 1. The first span opens an inner counter at 0 and raises it to 1, and the second
    // raises it to 2, giving 1.2. Incrementing before resetting would give 2.1.
    for (const TContentCase& C : Cases) {
        // The page index of 2 is what makes counter(page) read 3.
        auto Doc = StyledDocument(C.Css, QString("<body>%1</body>").arg(C.Html), [](THtDocument& D) { D.Page = 2; });
        EXPECT_EQ(PseudoText(*Doc, "e"), QString(C.Expected)) << C.Css;
    }
}

TEST(GeneratedContent, LongListsCountEveryItem)
{
    QString Items;
    // The loop adds 599 items, so the one after it is number 600. The nested b elements put other
    // nodes between the items that are counted.
    for (int i = 1; i < 600; ++i)
        Items += QStringLiteral("<li>item <b>%1</b></li>").arg(i);
    auto Doc = StyledDocument("ol { counter-reset: n } li { counter-increment: n } #e::before { content: counter(n) }",
                              QStringLiteral("<body><ol>%1<li id=e>last</li></ol></body>").arg(Items));
    EXPECT_EQ(PseudoText(*Doc, "e"), QStringLiteral("600"));
}

TEST(GeneratedContent, NoneAndNormalMakeNoBox)
{
    auto Doc = StyledDocument("#n::before { content: none; background: red } #m::after { content: normal }",
                              "<body><p id=n>x</p><p id=m>y</p></body>");
    // The pseudo-element still exists because a rule matches it, but it has no children, and its
    // red background must not be flagged for painting.
    const TElement* N = ById(*Doc, "n").Pseudo(psBefore);
    ASSERT_NE(N, nullptr);
    EXPECT_EQ(N->Count(), 0);
    EXPECT_FALSE(N->Flags.Has(efHasBackground)) << "no appearance flags for content none";
    ASSERT_NE(ById(*Doc, "m").Pseudo(psAfter), nullptr);
    EXPECT_EQ(ById(*Doc, "m").Pseudo(psAfter)->Count(), 0);
}

TEST(GeneratedContent, PseudoElementLinks)
{
    auto Doc = StyledDocument("#e::after { content: 'z'; float: left; background: red; padding-left: 5px }",
                              "<body><p id=e>x</p></body>");
    TElement& E = ById(*Doc, "e");
    TElement* A = E.Pseudo(psAfter);
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(A->Parent(), &E);
    EXPECT_EQ(E.After, A);
    // The pseudo-element shares the index of its owner, as it has no place of its own among the
    // children.
    EXPECT_EQ(A->Index, E.Index);
    EXPECT_EQ(E.Count(), 1) << "not in the child list";
    // The float turns the inline default into a block, and it also marks the owner as having
    // out-of-flow content.
    EXPECT_EQ(A->Style()->Display(), dsBlock);
    EXPECT_TRUE(A->Flags.Has(efHasBackground));
    EXPECT_TRUE(A->Flags.Has(efVisible));
    EXPECT_TRUE(E.Flags.Has(efHasOutOfFlowElements));
    EXPECT_FLOAT_EQ(A->PaddingLeft(), 5);
    EXPECT_EQ(A->Tag(), u"::after");
}

TEST(GeneratedContent, GermanQuotes)
{
    auto Doc = StyledDocument("q::before { content: open-quote } q::after { content: close-quote }",
                              "<body><div lang=de><q id=e>x</q></div></body>");
    // The language is set on the parent div, so the quotes have to be found through an ancestor.
    // The expected marks come from the same table: the opening one at 0, the closing one at 1.
    const THtQuotePairs De = QuotesForLanguage(u"de");
    EXPECT_EQ(PseudoText(*Doc, "e"), De.value(0));
    EXPECT_EQ(PseudoText(*Doc, "e", psAfter), De.value(1));
    EXPECT_TRUE(Doc->HasQuotes);
    EXPECT_NE(ById(*Doc, "e").Pseudo(psBefore)->Rare().QuoteData, nullptr);
}

TEST(GeneratedContent, ExplicitAndNoQuotes)
{
    // With quotes set to none, open-quote adds nothing, but the string after it still appears.
    auto Doc = StyledDocument("#a { quotes: '<' '>' } #b { quotes: none } p::before { content: open-quote 'x' }",
                              "<body><div id=a><p id=e>x</p></div><div id=b><p id=f>y</p></div></body>");
    EXPECT_EQ(PseudoText(*Doc, "e"), "<x");
    EXPECT_EQ(PseudoText(*Doc, "f"), "x");
}

TEST(GeneratedContent, FreedWhenRulesVanish)
{
    auto Doc = StyledDocument(".b::before { content: 'x' }", "<body><p id=e class=b>x</p></body>");
    TElement& E = ById(*Doc, "e");
    ASSERT_NE(E.Pseudo(psBefore), nullptr);
    // The flags are cleared first, so finding them set below proves that dropping the
    // pseudo-element asked for a new layout and a repaint.
    Doc->NeedRecalc = false;
    Doc->NeedRepaint = false;
    E.RemoveClass("b");
    Doc->CalcStyle(Doc->Styles.get());
    EXPECT_EQ(E.Pseudo(psBefore), nullptr);
    // The direct link has to be cleared along with the slot, or it would point to a freed element.
    EXPECT_EQ(E.Before, nullptr);
    EXPECT_TRUE(Doc->NeedRecalc);
    EXPECT_TRUE(Doc->NeedRepaint);
}

TEST(GeneratedContent, ContentTurnedNoneDropsTheText)
{
    auto Doc =
        StyledDocument("#e::before { content: 'x' } #e.n::before { content: none }", "<body><p id=e>x</p></body>");
    TElement& E = ById(*Doc, "e");
    ASSERT_EQ(E.Pseudo(psBefore)->Count(), 1);
    E.AddClass("n");
    Doc->CalcStyle(Doc->Styles.get());
    ASSERT_NE(E.Pseudo(psBefore), nullptr);
    // A rule still matches here, unlike when the class with the only rule is removed, so the
    // pseudo-element survives and loses just its text child.
    EXPECT_EQ(E.Pseudo(psBefore)->Count(), 0);
    EXPECT_EQ(E.Pseudo(psBefore)->Content(), "");
}

TEST(GeneratedContent, RestyleOutsideThePassKeepsText)
{
    auto Doc = StyledDocument("q::before { content: open-quote }", "<body><q id=e>x</q></body>");
    const QString First = PseudoText(*Doc, "e");
    ASSERT_FALSE(First.isEmpty());
    // Only this element is restyled, without a pass over the whole document, and the quote must
    // come out the same.
    ById(*Doc, "e").StyleChanged(true);
    ById(*Doc, "e").CalcStyle(Doc->Styles.get());
    EXPECT_EQ(PseudoText(*Doc, "e"), First);
}

// Print restyles a document styled for the screen: a pseudo-element that
// holds a counter of its own is asked for its place among siblings it is
// not one of, again on every pass.
TEST(GeneratedContent, PseudoElementCountersSurviveARestyle)
{
    auto Doc = StyledDocument("div::before { content: counters(c, '.', upper-roman); counter-increment: c;"
                              " counter-reset: c }",
                              "<body><div id=e><div id=f></div></div></body>");
    // The texts are compared with those of the first styling and not with fixed numbers: what
    // matters is that a second pass neither throws nor counts further.
    const QString Outer = PseudoText(*Doc, "e"), Inner = PseudoText(*Doc, "f");
    ASSERT_NO_THROW(Doc->RecalcStyles());
    EXPECT_EQ(PseudoText(*Doc, "e"), Outer);
    EXPECT_EQ(PseudoText(*Doc, "f"), Inner);
}

TEST(GeneratedContent, DataImageContent)
{
    const QString Url = QStringLiteral("data:image/png;base64,iVBORw0KGgo=");
    auto Doc = StyledDocument(QString("#e::before { content: '%1' }").arg(Url), "<body><p id=e>x</p></body>");
    const TElement* P = ById(*Doc, "e").Pseudo(psBefore);
    ASSERT_NE(P, nullptr);
    // The URL is written as a quoted string, yet it must become an image child and not a text
    // showing the URL.
    const auto* Image = dynamic_cast<const TImageElement*>(P->GetNode(0));
    ASSERT_NE(Image, nullptr);
    EXPECT_EQ(Image->Url(), Url);
    EXPECT_EQ(P->Count(), 1);
}

TEST(GeneratedContent, ListMarkerText)
{
    auto Doc = StyledDocument("li::marker { content: '(' counter(list-item, lower-roman) ')' }",
                              "<body><ol><li id=a>a</li><li id=b>b</li></ol></body>");
    // The marker text is kept as the content of the list item itself, not in a ::before.
    EXPECT_EQ(ById(*Doc, "a").Content(), "(i)");
    EXPECT_EQ(ById(*Doc, "b").Content(), "(ii)");
}

TEST(GeneratedContent, DeclaredPageCountDigits)
{
    // The attribute is on the parent of each paragraph, so the lookup has to climb. Spaces around
    // the number are ignored, so ' 120 ' has 3 digits. A number that is too long, has other
    // characters in it or is zero counts as not declared, as does a missing attribute.
    auto Doc = StyledDocument("", "<body><div data-dud-numpages=' 120 '><p id=a>x</p></div>"
                                  "<div data-dud-numpages=123456><p id=b>x</p></div>"
                                  "<div data-dud-numpages=12a><p id=c>x</p></div>"
                                  "<div data-dud-numpages=0><p id=d>x</p></div><p id=e>x</p></body>");
    for (const auto& [Id, Digits] : {std::pair{"a", 3}, {"b", 0}, {"c", 0}, {"d", 0}, {"e", 0}})
        EXPECT_EQ(DeclaredPageCountDigits(&ById(*Doc, Id)), Digits) << Id;
}

TEST(GeneratedContent, ZeroPageCountPlaceholder)
{
    QString Slice;
    // The slice starts at 5 and is 10 long, which covers "2 of " and the five characters of the
    // placeholder. Three digits turn that into "2 of 000".
    EXPECT_TRUE(ZeroPageCountPlaceholder(3, "Page 2 of $$|$#", 5, 10, Slice));
    EXPECT_EQ(Slice, "2 of 000");
    // It fails when no digits are declared, when the slice cuts the placeholder short at 4 of its
    // 5 characters, and when there is no placeholder at all.
    EXPECT_FALSE(ZeroPageCountPlaceholder(0, "$$|$#", 0, 5, Slice));
    EXPECT_FALSE(ZeroPageCountPlaceholder(3, "$$|$#", 0, 4, Slice));
    EXPECT_FALSE(ZeroPageCountPlaceholder(3, "Page 2 of 9", 0, 11, Slice));
}

TEST(GeneratedContent, PageNumbers)
{
    THtDocument Doc;
    EXPECT_EQ(PageNumberOffset(&Doc), 0);
    // Index 1 is the second page and so even. Index -1 would come out as page 0, which is even by
    // arithmetic, but it stands for no page and must give false.
    for (const auto& [Page, Even] : {std::pair{-1, false}, {0, false}, {1, true}, {2, false}}) {
        Doc.Page = Page;
        EXPECT_EQ(IsEvenPage(&Doc), Even) << Page;
    }
}

TEST(GeneratedContent, ExpandURL)
{
    auto Doc = StyledDocument(".r { counter-reset: c 3 } .s { counter-reset: c 2 }",
                              "<body><div class=r title=T><div class=s><p id=e>x</p></div></div></body>",
                              [](THtDocument& D) { D.Page = 4; });
    // The title is on the outermost div, one level above this element, yet attr(title) finds it:
    // attributes are read from the parent of the element the call is made on.
    TElement& Outer = *ById(*Doc, "e").Parent();
    TElement& E = ById(*Doc, "e");
    // A missing closing bracket is accepted at the end of the text. Here the separator of counters
    // follows every value, the last one included, so 3 and 2 give "3.2." before the exclamation
    // mark, and without a separator they run together as 32. A plain counter takes the innermost
    // value, 2.
    struct
    {
        TElement* On;
        const char* Text;
        const char* Expected;
    } Cases[] = {{&E, "none", "none"},
                 {&Outer, "attr(title)", "T"},
                 {&Outer, "attr(title", "T"},
                 {&E, "attr(nothing)", ""},
                 {&E, "p. counter(page) of counter(pagecount)", "p. 5 of $$|$#"},
                 {&E, "counter(c, upper-roman) tail", "II tail"},
                 {&E, "counter(c", "2"},
                 {&E, "counter(missing)x", "x"},
                 {&E, "counters(c,.)!", "3.2.!"},
                 {&E, "counters(c", "32"}};
    for (const auto& C : Cases)
        EXPECT_EQ(C.On->ExpandURL(C.Text), QString(C.Expected)) << C.Text;
}

}  // namespace
