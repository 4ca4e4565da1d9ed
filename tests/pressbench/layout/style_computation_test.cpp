/*
 * Checks what style computation leaves on elements: display, z-index, font size, opacity,
 * pseudo-classes, flags and the document's repaint and recalculation marks. Nearly all cases go
 * through StyledDocument, which styles while it parses, and then read results by id. Settings that
 * affect the first styling are therefore passed as a Setup callback, and a case that changes the
 * tree or a rule afterwards runs RecalcStyles or CalcStyle before looking again.
 */
#include "style_test_document.h"

#include "pressbench/css/css_style_sheet.h"
#include "pressbench/layout/self_styles.h"
#include "pressbench/layout/style_computation.h"
#include "pressbench/layout/text_element.h"

#include <gtest/gtest.h>

namespace {

TEST(StyleComputation, ScriptIsDisplayNone)
{
    auto Doc = StyledDocument("script { display: block }", "<body><script id=s>var a;</script></body>");
    EXPECT_EQ(StyleOf(*Doc, "s").Display(), dsNone);
    EXPECT_TRUE(ById(*Doc, "s").StyleCalculated());
}

TEST(StyleComputation, StrayBodyBecomesXbody)
{
    auto Doc = StyledDocument("", "<body><div id=d></div><svg><foreignobject id=f></foreignobject></svg></body>");
    // Both bodies are appended after parsing, so the tree holds nested ones whatever the parser
    // would do with such markup. The restyle renames the one below a div, while the one inside
    // foreignobject and the document's own body keep their tag.
    auto* Stray = new TElement(QStringLiteral("body"));
    auto* Inner = new TElement(QStringLiteral("body"));
    ById(*Doc, "d").AppendChild(Stray);
    ById(*Doc, "f").AppendChild(Inner);
    Doc->RecalcStyles();
    EXPECT_EQ(Stray->Tag(), u"xbody");
    EXPECT_EQ(Inner->Tag(), u"body");
    EXPECT_EQ(Doc->BodyElement->Tag(), u"body");
}

struct TZCase
{
    const char* Css;
    bool PositionedContainer;
    int Expected;
};

TEST(StyleComputation, ZIndexClampedTimesThreePlusContainer)
{
    // The specified value is clamped to -100000..100000000 and tripled, and the container's own
    // value is added. So 5 gives 15, and 16 in a relative container, which itself computes to 1;
    // 200000000 is cut to 100000000 and gives 300000000. A positioned element without a number
    // counts as 1, or 2 inside such a container.
    const TZCase Cases[] = {{"z-index: 5", false, 15},
                            {"z-index: 5", true, 16},
                            {"z-index: 200000000", false, 300000000},
                            {"z-index: -500000", false, -300000},
                            {"", false, 1},
                            {"z-index: auto", true, 2}};
    for (const TZCase& C : Cases) {
        SCOPED_TRACE(C.Css);
        const QString Container = C.PositionedContainer ? "position: relative" : "";
        auto Doc = StyledDocument(QString("#c { %1 } #z { position: relative; %2 }").arg(Container, C.Css),
                                  "<body><div id=c><div id=z></div></div></body>");
        EXPECT_EQ(StyleOf(*Doc, "z").ZIndex, C.Expected);
        // The value must also be listed among the layers of the context #z belongs to: its
        // container if that forms a stacking context, else the body.
        const std::vector<int>& Layers = ById(*Doc, "z").Container->Flags.Has(efStackingContext)
                                             ? AsElement(ById(*Doc, "z").Container)->ZLayers
                                             : Doc->BodyElement->ZLayers;
        EXPECT_NE(std::find(Layers.begin(), Layers.end(), C.Expected), Layers.end());
    }
}

// The root's relative font sizes are of the default size, however often
// the document is styled again (print after screen, shrinking to one page).
TEST(StyleComputation, RootFontSizeHoldsOverRestyles)
{
    // With a default size of 16px, 2em, 200% and 4ch all come to 32, the variable's 1.5em to 24
    // and larger to 16 * 1.2 = 19.2. The 32px row is the absolute control.
    const struct
    {
        const char* Size;
        float Root;
    } Cases[] = {{"2em", 32},      {"200%", 32},      {"32px", 32},   {"4ch", 32},
                 {"var(--s)", 24}, {"larger", 19.2f}, {"x-large", 24}};
    for (const auto& Case : Cases) {
        auto Doc = StyledDocument(QStringLiteral(":root { --s: 1.5em } html { font-size: %1 } p { font-size: 0.5em }")
                                      .arg(QLatin1String(Case.Size)),
                                  "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                  "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\"><html "
                                  "xmlns=\"http://www.w3.org/1999/xhtml\"><body><p id=p>x</p></body></html>");
        // Pass 0 sees the styling done while parsing, the later ones a restyle each. If the root
        // took its previous size as the base, 2em would go 32, 64, 128, and the paragraph at 0.5em
        // would drift along with it.
        for (int Pass = 0; Pass < 3; ++Pass) {
            EXPECT_EQ(Doc->Style()->IntFontSize(), Case.Root) << Case.Size << " pass " << Pass;
            EXPECT_EQ(StyleOf(*Doc, "p").IntFontSize(), Case.Root / 2) << Case.Size << " pass " << Pass;
            Doc->RecalcStyles();
        }
    }
}

TEST(StyleComputation, DragElementAndRoot)
{
    auto Doc = StyledDocument("#d { z-index: 7 }", "<body><div id=d></div></body>");
    EXPECT_EQ(Doc->Style()->ZIndex, 0);
    Doc->DragElement = &ById(*Doc, "d");
    // Marks #d for the next pass, since DragElement was set after it had been styled. The pass
    // then gives 1000 in place of the sheet's 7.
    ById(*Doc, "d").StyleChanged(true);
    Doc->CalcStyle(Doc->Styles.get());
    EXPECT_EQ(StyleOf(*Doc, "d").ZIndex, 1000);
    EXPECT_EQ(StyleOf(*Doc, "d").Position(), epStatic) << "efDrag, not DragElement, makes it relative";
}

struct TDisplayCase
{
    const char* Css;
    const char* Html;
    TDisplayStyle Expected;
};

TEST(StyleComputation, Blockification)
{
    // Floats and absolute or fixed boxes turn inline-level displays into dsBlock, but position:
    // running leaves inline-block alone. Table and row-group displays on a plain div come out as
    // dsBlock too. An inline child of a flex container goes only as far as dsInlineBlock.
    const TDisplayCase Cases[] = {
        {"li { float: left }", "<ul><li id=e>x</li></ul>", dsBlock},
        {"#e { display: inline-block; float: right }", "<span id=e>x</span>", dsBlock},
        {"#e { display: inline-block; position: absolute }", "<span id=e>x</span>", dsBlock},
        {"#e { display: inline-block; position: running }", "<span id=e>x</span>", dsInlineBlock},
        {"#e { display: inline-table; position: fixed }", "<span id=e>x</span>", dsBlock},
        {"#e { display: flex }", "<svg id=e></svg>", dsBlock},
        {"#e { display: table }", "<div id=e></div>", dsBlock},
        {"#e { display: table-row-group }", "<div id=e></div>", dsBlock},
        {"#f { display: flex } #e { display: inline }", "<div id=f><b id=e>x</b></div>", dsInlineBlock}};
    for (const TDisplayCase& C : Cases) {
        auto Doc = StyledDocument(C.Css, QString("<body>%1</body>").arg(C.Html));
        EXPECT_EQ(StyleOf(*Doc, "e").Display(), C.Expected) << C.Css;
    }
}

TEST(StyleComputation, TableCellOutsideTable)
{
    // A cell without a table around it computes to inline-block, and efTableCell keeps the fact
    // that a cell was asked for. The root takes neither: it becomes a plain block and gets no
    // flag.
    auto Doc = StyledDocument("#e { display: table-cell } html { display: table-cell }",
                              "<html><body><div id=e>x</div></body></html>");
    EXPECT_EQ(StyleOf(*Doc, "e").Display(), dsInlineBlock);
    EXPECT_TRUE(ById(*Doc, "e").Flags.Has(efTableCell));
    // A lone "html" element becomes the document itself.
    TElement* Html = Doc.get();
    EXPECT_EQ(Html->Tag(), u"html");
    EXPECT_EQ(Html->Style()->Display(), dsBlock);
    EXPECT_FALSE(Html->Flags.Has(efTableCell));
}

TEST(StyleComputation, StructuralPseudoClasses)
{
    // The rule ties the flags in CurrentPC to selector matching: #e must turn red and #d must not,
    // which can be told only from the siblings that follow.
    auto Doc = StyledDocument("p:last-of-type { color: red }",
                              "<body><div><p id=a>1</p><p id=b>2</p><p id=c>3</p></div>"
                              "<div><p id=d>1</p><div id=x></div><p id=e>2</p><span id=f></span></div>"
                              "<div><i id=o></i></div></body>");
    const auto PC = [&](const char* Id) { return StyleOf(*Doc, Id).CurrentPC; };
    EXPECT_TRUE(PC("a").ContainsAll({pcFirstChild, pcFirstOfType}));
    EXPECT_FALSE(PC("a").Contains(pcLastOfType));
    EXPECT_FALSE(PC("b").Intersects({pcFirstOfType, pcLastOfType, pcFirstChild, pcLastChild}));
    EXPECT_TRUE(PC("c").ContainsAll({pcLastChild, pcLastOfType}));
    // A last p followed by another tag is still the last of its type.
    EXPECT_FALSE(PC("e").Contains(pcLastChild));
    EXPECT_TRUE(PC("e").Contains(pcLastOfType));
    EXPECT_FALSE(PC("d").Contains(pcLastOfType));
    EXPECT_TRUE(PC("f").ContainsAll({pcLastChild, pcLastOfType, pcFirstOfType, pcOnlyOfType}));
    EXPECT_TRUE(PC("o").ContainsAll({pcFirstChild, pcLastChild, pcOnlyChild, pcOnlyOfType}));
    EXPECT_EQ(StyleOf(*Doc, "e").TextColor(), 0xFFFF0000u);
    EXPECT_NE(StyleOf(*Doc, "d").TextColor(), 0xFFFF0000u);
}

// A parent with more distinct tags than fit the short per-tag list: the
// type pseudo-classes must still pick the right sibling of each tag.
TEST(StyleComputation, TypePseudoClassesAmongManyTags)
{
    // Sixteen children with thirteen distinct tags. b stands first, twelfth and last, var ninth
    // and fourteenth, mark once, so b2 must be neither first nor last of its type although many
    // other tags lie between it and b1.
    auto Doc = StyledDocument("", "<body><div><b id=b1></b><i></i><u></u><s></s><em></em><q></q><code></code>"
                                  "<kbd></kbd><var id=v1></var><sub></sub><sup></sup><b id=b2></b><small></small>"
                                  "<var id=v2></var><mark id=m></mark><b id=b3></b></div></body>");
    struct TCase
    {
        const char* Id;
        bool First, Last, Only;
    };
    for (const TCase& C :
         {TCase{"b1", true, false, false}, TCase{"b2", false, false, false}, TCase{"b3", false, true, false},
          TCase{"v1", true, false, false}, TCase{"v2", false, true, false}, TCase{"m", true, true, true}}) {
        const TCSSPseudo PC = StyleOf(*Doc, C.Id).CurrentPC;
        EXPECT_EQ(PC.Contains(pcFirstOfType), C.First) << C.Id;
        EXPECT_EQ(PC.Contains(pcLastOfType), C.Last) << C.Id;
        EXPECT_EQ(PC.Contains(pcOnlyOfType), C.Only) << C.Id;
    }
}

TEST(StyleComputation, LinkAndEmpty)
{
    auto Doc = StyledDocument("", "<body><a id=l href=x>t</a><a id=n>t</a><div id=m></div></body>");
    EXPECT_TRUE(StyleOf(*Doc, "l").CurrentPC.Contains(pcLink));
    EXPECT_FALSE(StyleOf(*Doc, "n").CurrentPC.Contains(pcLink));
    EXPECT_TRUE(StyleOf(*Doc, "m").CurrentPC.Contains(pcEmpty));
    EXPECT_FALSE(StyleOf(*Doc, "l").CurrentPC.Contains(pcEmpty));

    // Every link among siblings matches, not only the first one styled.
    auto Links = StyledDocument("a:link { color: red }",
                                "<body><p><a id=a href=x>1</a> and <a id=b href=y>2</a><a id=c>3</a></p></body>");
    EXPECT_EQ(StyleOf(*Links, "a").TextColor(), 0xFFFF0000u);
    EXPECT_EQ(StyleOf(*Links, "b").TextColor(), 0xFFFF0000u);
    EXPECT_NE(StyleOf(*Links, "c").TextColor(), 0xFFFF0000u);
}

TEST(StyleComputation, HiddenBlockWithVisibleChild)
{
    // Visibility can be switched back on below a hidden block, so #h lacks efVisible itself yet
    // reports a visible descendant, while #q inherits the hiding. #u has the default visibility;
    // the display: none of its parent keeps efVisible off.
    auto Doc = StyledDocument("#h { visibility: hidden } #v { visibility: visible }",
                              "<body><div id=h><p id=v>x</p><p id=q>y</p></div><div id=n style='display:none'>"
                              "<p id=u>z</p></div></body>");
    TElement& H = ById(*Doc, "h");
    EXPECT_TRUE(H.HiddenByVisibility());
    EXPECT_TRUE(H.HasVisibleDescendant());
    EXPECT_FALSE(H.Flags.Has(efVisible));
    EXPECT_TRUE(ById(*Doc, "v").Flags.Has(efVisible));
    EXPECT_FALSE(ById(*Doc, "q").Flags.Has(efVisible));
    EXPECT_TRUE(ById(*Doc, "q").HiddenByVisibility());
    EXPECT_FALSE(ById(*Doc, "u").Flags.Has(efVisible));
}

TEST(StyleComputation, RunningNeverVisibleUnpaged)
{
    // Without pages a running element is not shown, so efVisible stays off. It still forms a
    // stacking context, but the body is not told of out-of-flow content on its account.
    auto Doc = StyledDocument("#r { position: running }", "<body><div id=r>x</div></body>");
    EXPECT_FALSE(ById(*Doc, "r").Flags.Has(efVisible));
    EXPECT_TRUE(ById(*Doc, "r").Flags.Has(efStackingContext));
    EXPECT_FALSE(Doc->BodyElement->Flags.Has(efHasOutOfFlowElements)) << "only shown boxes count";
}

TEST(StyleComputation, FlagsOfTheStyle)
{
    // The parent #o collects marks from its floating and fixed children, and the fixed one also
    // reaches the document through HasFixedAttachment. A forced page break raises efHasBorder
    // though #p has no border. Position fixed alone is enough for a stacking context; a background
    // with a border is not.
    auto Doc = StyledDocument(
        "#b { background-color: red; border: 1px solid } #p { page-break-after: always }"
        "#v { writing-mode: vertical-rl } #f { float: left } #x { position: fixed } #o { overflow: hidden }",
        "<body><div id=o><div id=b></div><div id=p></div><div id=v></div><span id=f>f</span>"
        "<div id=x></div></div></body>");
    EXPECT_TRUE(ById(*Doc, "b").Flags.Has(efHasBackground));
    EXPECT_TRUE(ById(*Doc, "b").Flags.Has(efHasBorder));
    EXPECT_TRUE(ById(*Doc, "p").Flags.Has(efHasBorder));
    EXPECT_FALSE(ById(*Doc, "p").Flags.Has(efHasBackground));
    EXPECT_TRUE(ById(*Doc, "v").Flags.Has(efVertical));
    EXPECT_TRUE(ById(*Doc, "o").Flags.Has(efHasFloatElements));
    EXPECT_TRUE(ById(*Doc, "o").Flags.Has(efHasOutOfFlowElements));
    EXPECT_TRUE(Doc->HasFixedAttachment);
    EXPECT_TRUE(ById(*Doc, "x").Flags.Has(efStackingContext));
    EXPECT_FALSE(ById(*Doc, "b").Flags.Has(efStackingContext));
}

TEST(StyleComputation, OpacityMultipliesDown)
{
    auto Doc =
        StyledDocument("#a { opacity: 0.5 } #b { opacity: 0.5 }", "<body><div id=a><div id=b></div></div></body>");
    // CalculatedOpacity is the product along the ancestors, 0.5 * 0.5 = 0.25, not the element's
    // own value. An opacity below 1 also makes #a a stacking context.
    EXPECT_FLOAT_EQ(StyleOf(*Doc, "b").CalculatedOpacity, 0.25f);
    EXPECT_TRUE(ById(*Doc, "a").Flags.Has(efStackingContext));
}

TEST(StyleComputation, SharedStyleAttributeParsedOnce)
{
    const QString Text = QStringLiteral("color: #123456; margin-left: 3px");
    // The call to arg replaces both %1 marks, so the two attributes hold equal text and must point
    // to one sheet. Its counter is 2, one for each element using it.
    auto Doc = StyledDocument("", QString("<body><p id=a style='%1'>1</p><p id=b style='%1'>2</p></body>").arg(Text));
    TElement& A = ById(*Doc, "a");
    ASSERT_TRUE(A.SelfStyleSheet);
    EXPECT_EQ(A.SelfStyleSheet, ById(*Doc, "b").SelfStyleSheet);
    EXPECT_EQ(A.SelfStyleSheet->RefCounter, 2);
    EXPECT_EQ(StyleOf(*Doc, "b").TextColor(), 0xFF123456u);
}

TEST(StyleComputation, BrokenStyleAttributes)
{
    // The same malformed text must get through with SharedStyles on and off. Only completion is
    // checked: stray braces or a declaration without a value must not stop the pass, and which
    // declarations survive is left open.
    for (const bool Shared : {true, false}) {
        auto Doc = StyledDocument("",
                                  "<body><p id=a style='{{{;;}color: #010203'>1</p><p id=b style='color:'>2</p>"
                                  "<p id=c style='color: #040506; }}} ; @x'>3</p></body>",
                                  [Shared](THtDocument& D) { D.SharedStyles = Shared; });
        EXPECT_TRUE(ById(*Doc, "a").StyleCalculated());
        EXPECT_TRUE(ById(*Doc, "b").StyleCalculated());
        EXPECT_TRUE(ById(*Doc, "c").Flags.Has(efSelfStyleProcessed));
    }
}

// A document that keeps its sheets to itself still parses each style
// attribute text once; a sharer that changes takes a sheet of its own.
TEST(StyleComputation, EqualStyleAttributesShareTheDocumentsSheet)
{
    auto Doc = StyledDocument("",
                              "<body><p id=a style='color: #010203'>1</p><p id=b style='color: #010203'>2</p>"
                              "<p id=c style='color: #010203; width: 5px'>3</p></body>",
                              [](THtDocument& D) { D.SharedStyles = false; });
    TElement& A = ById(*Doc, "a");
    TElement& B = ById(*Doc, "b");
    ASSERT_TRUE(A.SelfStyleSheet);
    EXPECT_EQ(A.SelfStyleSheet, B.SelfStyleSheet);
    EXPECT_NE(A.SelfStyleSheet, ById(*Doc, "c").SelfStyleSheet);
    EXPECT_EQ(StyleOf(*Doc, "a").TextColor(), 0xFF010203u);
    // Adding a rule to #a must not write into the sheet it shares. After the restyle #a shows the
    // new colour from a sheet of its own, while #b still has its first colour.
    A.AddCSS(QStringLiteral("color: #040506"), false, 0);
    Doc->RecalcStyles();
    EXPECT_NE(A.SelfStyleSheet, B.SelfStyleSheet);
    EXPECT_EQ(StyleOf(*Doc, "a").TextColor(), 0xFF040506u);
    EXPECT_EQ(StyleOf(*Doc, "b").TextColor(), 0xFF010203u);
}

TEST(StyleComputation, RestyleRaisesWhatTheChangeNeeds)
{
    auto Doc = StyledDocument(".c { color: blue } .w { width: 50px }", "<body><div id=d>x</div></body>");
    TElement& D = ById(*Doc, "d");
    struct
    {
        const char* Class;
        bool Recalc;
        bool Repaint;
    } Steps[] = {{"c", false, true}, {"w", true, true}};
    for (const auto& Step : Steps) {
        // Both marks are cleared first, as earlier styling may have left them raised. The steps
        // build on each other: at the second one class c is already applied, so only the width
        // differs. A colour needs just a repaint, a width both.
        Doc->NeedRecalc = false;
        Doc->NeedRepaint = false;
        D.AddClass(Step.Class);
        Doc->CalcStyle(Doc->Styles.get());
        EXPECT_EQ(Doc->NeedRecalc, Step.Recalc) << Step.Class;
        EXPECT_EQ(Doc->NeedRepaint, Step.Repaint) << Step.Class;
    }
    Doc->NeedRecalc = false;
    Doc->NeedRepaint = false;
    Doc->CalcStyle(Doc->Styles.get());
    EXPECT_FALSE(Doc->NeedRecalc || Doc->NeedRepaint) << "an unchanged pass raises nothing";
}

TEST(StyleComputation, OpensLine)
{
    // An inline opens a line when nothing before it in its block has put content on that line. #a
    // is first, #c follows a block, #d an empty i and #f a br, so they do; the text before #b and
    // the filled i before #e rule those out.
    auto Doc = StyledDocument("", "<body><div><b id=a>x</b></div><div>text <b id=b>x</b></div>"
                                  "<div><div>x</div><b id=c>y</b></div><div><i></i><b id=d>y</b></div>"
                                  "<div><i>z</i><b id=e>y</b></div><div><br><b id=f>y</b></div></body>");
    for (const auto& [Id, Expected] :
         {std::pair{"a", true}, {"b", false}, {"c", true}, {"d", true}, {"e", false}, {"f", true}})
        EXPECT_EQ(ById(*Doc, Id).OpensLine(), Expected) << Id;
}

TEST(StyleComputation, LineClampOpeningALineBecomesBlock)
{
    auto Doc = StyledDocument("b { dud-webkit-box: yes; -webkit-box-orient: vertical; -webkit-line-clamp: 2 }",
                              "<body><div><b id=a>x</b></div><div>t <b id=b>x</b>"
                              "</div></body>");
    EXPECT_EQ(StyleOf(*Doc, "a").Display(), dsBlock);
    EXPECT_EQ(StyleOf(*Doc, "b").Display(), dsInline);
}

TEST(StyleComputation, NoscriptStyles)
{
    auto Doc = StyledDocument("", "<body><noscript><style>p { color: #00ff00 }</style></noscript>"
                                  "<p id=p class='One two'>x</p></body>");
    EXPECT_EQ(StyleOf(*Doc, "p").TextColor(), 0xFF00FF00u);
    EXPECT_TRUE(Doc->DocumentClasses.contains("One"));
    EXPECT_TRUE(Doc->DocumentClasses.contains("two"));
    // A meta refresh inside the noscript makes its styles drop out. The value is written with
    // blanks and a capital, so the comparison has to ignore both.
    auto Refresh = StyledDocument("", "<body><noscript><meta http-equiv=' Refresh '><style>p { color: #00ff00 }"
                                      "</style></noscript><p id=p>x</p></body>");
    EXPECT_NE(StyleOf(*Refresh, "p").TextColor(), 0xFF00FF00u);
}

TEST(StyleComputation, FootnoteIsRunning)
{
    // Paged has to be set through Setup, before parsing, because styles are computed during the
    // parse. The float then turns into a running position, the element gains two class names and
    // the document notes that it has footnotes.
    auto Doc = StyledDocument("#n { float: footnote }", "<body><p>a<span id=n>note</span></p></body>",
                              [](THtDocument& D) { D.Paged = true; });
    TElement& N = ById(*Doc, "n");
    EXPECT_EQ(N.Position(), epRunning);
    EXPECT_TRUE(N.HasClass("footnote"));
    EXPECT_TRUE(N.HasClass("htfootnote"));
    EXPECT_TRUE(Doc->FootnotesPresent);
}

// The recursive passes at the parser's nesting cap, with pseudo elements on
// every level; a subtree pushed below the style pass's own limit stays
// unstyled instead of exhausting the stack.
TEST(StyleComputation, DeepDocuments)
{
    // 300 divs are opened and none is closed, so each nests in the one before until the parser's
    // cap steps in; hence the depth is only required to exceed 200.
    QString Html = "<body>";
    for (int i = 0; i < 300; ++i)
        Html += "<div class=n>";
    Html += "x";
    auto Doc = StyledDocument(".n::before { content: counter(n) '.' } .n { counter-increment: n }", Html);
    const TElement* Deepest = AsElement(Doc->FindNode(u"body"));
    int Depth = 0;
    while (Deepest && Deepest->ChildElement(0) && Deepest->ChildElement(0)->Tag() == u"div") {
        Deepest = Deepest->ChildElement(0);
        ++Depth;
    }
    EXPECT_GT(Depth, 200);
    EXPECT_TRUE(Deepest->StyleCalculated());
    EXPECT_NE(Deepest->Pseudo(psBefore), nullptr);

    TElement* Chain = new TElement(QStringLiteral("div"));
    TElement* Bottom = Chain;
    // Built by hand, the chain is not held back by the parser's cap. AppendChild returns the node
    // it added, so Bottom ends StyleNestingLimit + 50 levels below Chain, past the limit wherever
    // the chain is attached.
    for (int i = 0; i < StyleNestingLimit + 50; ++i)
        Bottom = Bottom->AppendChild(new TElement(QStringLiteral("div")));
    Doc->BodyElement->AppendChild(Chain);
    Doc->RecalcStyles();
    EXPECT_TRUE(Chain->StyleCalculated());
    EXPECT_FALSE(Bottom->StyleCalculated());
}

}  // namespace

namespace {

// Without document, sheet or parent every step falls back to its default.
TEST(StyleComputation, ElementOutsideADocument)
{
    // This case does not go through StyledDocument, so it must start the units itself; when it
    // runs alone, no other test has done so.
    StartStyleUnits();
    TElement Root(QStringLiteral("div"));
    TElement* Child = Root.AppendChild(new TElement(QStringLiteral("span")));
    EXPECT_NO_THROW(Root.CalcStyle(nullptr));
    EXPECT_TRUE(Child->StyleCalculated());
    EXPECT_EQ(Child->Style()->Display(), dsInline);
    EXPECT_TRUE(Child->Flags.Has(efVisible));
    // With no document to count in, counter(x) expands to nothing and only the blank after it is
    // left; attr(y) is passed through unchanged.
    EXPECT_EQ(Root.ExpandURL("counter(x) attr(y)"), " attr(y)");
}

}  // namespace
