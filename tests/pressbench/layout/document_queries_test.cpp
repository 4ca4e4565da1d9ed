/*
 * Runs the document query functions on small laid-out pages and compares their answers with fixed
 * tables. Two ways of counting meet here: absolute positions run from 0 through the text of the
 * whole document, while positions inside one text element start at 1. Several functions take a
 * position by reference and overwrite it with their result, so the loops copy the table value into
 * a local first. The form tests use an input class that holds its value in memory and can call
 * back into the document while it is being read.
 */
#include "laid_out_html.h"
#include "platform/core/errors.h"
#include "pressbench/css/css_selector.h"
#include "pressbench/layout/base_input_element.h"
#include "pressbench/layout/document_queries.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"
#include "style_test_document.h"
#include "text_child.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// A form input that keeps its value in memory and can run a hook while the
// document reads it.
class TTestInput : public TBaseInputElement
{
public:
    QString GetValue() const override
    {
        // The hook runs before the value is returned, so whatever it does to the document happens
        // in the middle of the document's own read.
        if (OnRead)
            OnRead();
        return Value;
    }
    void SetValue(const QString& AValue) override
    {
        Value = AValue;
        // Counts the writes that come through SetValue; a test compares the count to see whether a
        // list change was passed on to the input.
        ++Writes;
    }

    QString Value;
    int Writes = 0;
    std::function<void()> OnRead;
};

TTestInput* AddInput(THtDocument& Doc, const QString& Name, const QString& Value)
{
    auto* Input = new TTestInput();
    Input->SetTag(QStringLiteral("input"));
    // An empty name leaves the attribute out altogether, which gives a truly unnamed input.
    if (!Name.isEmpty())
        Input->SetAttribute(QStringLiteral("name"), Name);
    // Set directly and not through SetValue, so Writes is still 0 when the input joins the
    // document.
    Input->Value = Value;
    Doc.BodyElement->AppendChild(Input);
    return Input;
}

bool Contains(const std::vector<TElement*>& List, const TElement* E)
{
    return std::find(List.begin(), List.end(), E) != List.end();
}

// Sets a selection by hand. Positions are 1-based and the end is exclusive: 1 to 4 in "one" covers
// the whole word.
void SelectText(THtDocument& Doc, TTextElement& From, int FromPos, TTextElement& To, int ToPos)
{
    Doc.Selection.StartElement = &From;
    Doc.Selection.StartPos = FromPos;
    Doc.Selection.EndElement = &To;
    Doc.Selection.EndPos = ToPos;
}

}  // namespace

TEST(DocumentQueries, ElementByAbsolutePosition)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=a>abc</p><p id=b>def</p><p id=c><img id=i width=10 height=10></p>"));
    TElement* A = &TextOf(*Doc, QStringLiteral("a"));
    TElement* B = &TextOf(*Doc, QStringLiteral("b"));
    struct TCase
    {
        int Value;
        bool SelectRight;
        TElement* Expected;
    };
    // The two texts have three characters each, so "abc" begins at 0 and "def" at 3. Position 3 is
    // therefore both the end of the first and the start of the second, and SelectRight decides
    // between them. Negative positions find nothing.
    const TCase Cases[] = {
        {-1, false, nullptr}, {-1, true, nullptr}, {0, false, A},
        {2, true, A},         {3, false, A},  // the end of a text element stays there
        {3, true, B},                         // ... unless the right side is asked for
        {4, false, B},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(GetElementbyAbsolutePosition(*Doc, C.Value, C.SelectRight), C.Expected)
            << C.Value << " " << C.SelectRight;
    // At the end of the last text the next line element is the image.
    EXPECT_EQ(GetElementbyAbsolutePosition(*Doc, 6, true), &ById(*Doc, QStringLiteral("i")));
}

TEST(DocumentQueries, LineBlockByAbsoluteCharPosition)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=a>abc</p><p id=b>def</p>"));
    // CharPos is the position inside the line's text, counted from 1. For position 4, "def" starts
    // at 3, so the result is 4 - 3 + 1 = 2.
    const struct
    {
        int Position;
        QString Id;
        int CharPos;
    } Cases[] = {{0, "a", 1}, {2, "a", 3}, {4, "b", 2}, {5, "b", 3}};
    for (const auto& C : Cases) {
        // Passed by reference: it goes in as the absolute position and comes back as the one
        // inside the block.
        int CharPos = C.Position;
        THtLineBlock* B = GetLineBlockbyAbsoluteCharPosition(*Doc, CharPos);
        ASSERT_NE(B, nullptr) << C.Position;
        EXPECT_EQ(B->E, &TextOf(*Doc, C.Id)) << C.Position;
        EXPECT_EQ(CharPos, C.CharPos) << C.Position;
    }
    int Before = -1;
    EXPECT_EQ(GetLineBlockbyAbsoluteCharPosition(*Doc, Before), nullptr);
}

TEST(DocumentQueries, FindTextDownAndUp)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=a>Foo bar foo</p><p id=b>xx FOO</p>"));
    TElement* A = &TextOf(*Doc, QStringLiteral("a"));
    TElement* B = &TextOf(*Doc, QStringLiteral("b"));
    struct TCase
    {
        QString Text;
        int TextPos;
        bool CaseSensitive;
        bool Down;
        TElement* Start;
        TElement* Expected;
        int ExpectedPos;
    };
    // "Foo bar foo" has matches for "foo" at 1 and 9, and "xx FOO" has one at 4. Searching down
    // from 2 gives 9, and from 10 no match is left in the first text, so the search moves on to
    // the second. Searching up works the same way backwards: "bar" sought from the end of the
    // second text is found at 5 in the first. A null start element finds nothing.
    const TCase Cases[] = {
        {"foo", 1, false, true, A, A, 1},
        {"foo", 2, false, true, A, A, 9},
        {"foo", 10, false, true, A, B, 4},
        {"Foo", 2, true, true, A, nullptr, 0},
        {"FOO", 1, true, true, A, B, 4},
        // Up from the length of the text searches all of it from its end.
        {"foo", 11, false, false, A, A, 9},
        {"foo", 8, false, false, A, A, 1},
        {"bar", 6, false, false, B, A, 5},
        {"xx", 6, false, false, B, B, 1},
        {"zzz", 1, false, true, A, nullptr, 0},
        {"foo", 1, false, true, nullptr, nullptr, 0},
    };
    for (const TCase& C : Cases) {
        int Pos = C.TextPos;
        TElement* Found = FindText(C.Text, Pos, C.CaseSensitive, C.Down, C.Start);
        EXPECT_EQ(Found, C.Expected) << C.Text.toStdString() << " " << C.TextPos << " down " << C.Down;
        // The position is compared for hits alone; the 0 in the rows without a match is just a
        // filler.
        if (C.Expected) {
            EXPECT_EQ(Pos, C.ExpectedPos) << C.Text.toStdString() << " " << C.TextPos << " down " << C.Down;
        }
    }
}

TEST(DocumentQueries, ElementsByIdAndAttribute)
{
    // Two elements share the id "a" and a third has "A", so the page shows both the handling of
    // duplicates and that ids are matched with case.
    auto Doc = LaidOutHtml(QStringLiteral(
        "<div id=d><p id=a title=\"\">x</p><p id=b title=t>y</p><span id=c>z</span><i id=A>w</i><b id=a>v</b></div>"));
    TElement* A = &ById(*Doc, QStringLiteral("a"));
    EXPECT_EQ(GetElementbyId(*Doc, QStringLiteral("a")), A);
    EXPECT_EQ(GetElementbyId(*Doc, QStringLiteral("A"))->Tag(), u"i");
    EXPECT_EQ(GetElementbyId(*Doc, QStringLiteral("none")), nullptr);
    EXPECT_EQ(GetElementbyId(*Doc, QString()), nullptr);

    std::vector<TElement*> Ids;
    // Duplicates are all returned, in document order: the paragraph first, then the b element. The
    // single lookup above gives the first of them.
    GetElementsbyID(*Doc, QStringLiteral("a"), Ids);
    ASSERT_EQ(Ids.size(), 2u);
    EXPECT_EQ(Ids[0], A);
    EXPECT_EQ(Ids[1]->Tag(), u"b");

    // An empty value finds the elements without the attribute too.
    std::vector<TElement*> Untitled;
    GetElementsbyAttr(*Doc, QStringLiteral("title"), QString(), Untitled);
    // Membership is tested instead of the whole list, since other elements of the tree can lack a
    // title as well.
    EXPECT_TRUE(Contains(Untitled, A));
    EXPECT_TRUE(Contains(Untitled, &ById(*Doc, QStringLiteral("c"))));
    EXPECT_TRUE(Contains(Untitled, &ById(*Doc, QStringLiteral("d"))));
    EXPECT_FALSE(Contains(Untitled, &ById(*Doc, QStringLiteral("b"))));
    std::vector<TElement*> Titled;
    GetElementsbyAttr(*Doc, QStringLiteral("title"), QStringLiteral("t"), Titled);
    ASSERT_EQ(Titled.size(), 1u);
    EXPECT_EQ(Titled[0], &ById(*Doc, QStringLiteral("b")));
}

TEST(DocumentQueries, HeadStyleSheetsAndLastPageHeight)
{
    auto Doc = LaidOutHtml(QStringLiteral("<style>p { margin: 0 }</style><p>one</p><p>two</p>"));
    TElement* H = Head(*Doc);
    ASSERT_NE(H, nullptr);
    EXPECT_EQ(H->Tag(), u"head");
    // A second call returns the same element and does not add another head.
    EXPECT_EQ(Head(*Doc), H);
    EXPECT_EQ(StyleSheets(*Doc).size(), 1u);
    // Set after layout and still counted by LastPageHeight, which is read below.
    Doc->PageMargins.Top = 7;
    // Two lines of 16 px text below the top margin.
    EXPECT_GT(LastPageHeight(*Doc), 7 + 2 * 16 - 1);

    // A tree without head gets one as the first child of its html element.
    auto Bare = std::make_unique<THtDocument>(THtCanvasGP::StaticClass(), false);
    Bare->Parse(QStringLiteral("<html><body><p>x</p></body></html>"));
    // The parser may have supplied a head already; it is removed so that Head really has to create
    // one.
    if (TElement* Existing = AsElement(Bare->NodebyName(u"html/head")))
        Existing->Parent()->DeleteChild(Existing);
    TElement* Made = Head(*Bare);
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->Parent()->Tag(), u"html");
    EXPECT_EQ(Made->Parent()->ChildElement(0), Made);

    // Without content the height is just the top margin, 9.
    auto Empty = LaidOutHtml(QString());
    Empty->PageMargins.Top = 9;
    EXPECT_EQ(LastPageHeight(*Empty), 9);
}

TEST(DocumentQueries, SelectedTextBreaksBlocks)
{
    // Two paragraphs are joined by a CR LF pair. In the second row the selection runs from 2 in
    // "one" to 2 in "two", which gives "ne", the break and "t". In the last row it ends before the
    // br, so no break is written.
    const struct
    {
        QString Html;
        QString From;
        int FromPos;
        QString To;
        int ToPos;
        QString Expected;
    } Cases[] = {
        {"<p id=a>one</p><p id=b>two</p>", "a", 1, "b", 4, "one\r\ntwo"},
        {"<p id=a>one</p><p id=b>two</p>", "a", 2, "b", 2, "ne\r\nt"},
        {"<p id=a>hello world</p>", "a", 7, "a", 12, "world"},
        {"<p id=a>one<br>two</p>", "a", 1, "a", 4, "one"},
    };
    for (const auto& C : Cases) {
        auto Doc = LaidOutHtml(C.Html);
        SelectText(*Doc, TextOf(*Doc, C.From), C.FromPos, TextOf(*Doc, C.To), C.ToPos);
        EXPECT_EQ(GetSelectedText(*Doc), C.Expected)
            << C.Html.toStdString() << " gives " << GetSelectedText(*Doc).toStdString();
    }
    auto Doc = LaidOutHtml(QStringLiteral("<p id=a>one<br>two</p>"));
    Doc->Selection.SelectAll();
    // Just the end is fixed here, so text in front of the paragraph would not fail the check.
    EXPECT_TRUE(GetSelectedText(*Doc).endsWith(u"one\r\ntwo")) << GetSelectedText(*Doc).toStdString();
    Doc->Selection.Clear();
    EXPECT_EQ(GetSelectedText(*Doc), QString());
}

TEST(DocumentQueries, SelectedHtmlWritesOnlyTheSelection)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=a>hello world &amp; more</p><p id=b>other</p>"));
    EXPECT_EQ(GetSelectedHTML(*Doc), QString());
    TTextElement& A = TextOf(*Doc, QStringLiteral("a"));
    // Positions count decoded characters: "world" starts at 7, the ampersand is the single
    // character 13, and the exclusive end 14 takes it in. The output must escape it again.
    SelectText(*Doc, A, 7, A, 14);
    const QString Html = GetSelectedHTML(*Doc);
    EXPECT_TRUE(Html.contains(u"world &amp;")) << Html.toStdString();
    EXPECT_FALSE(Html.contains(u"hello")) << Html.toStdString();
    EXPECT_FALSE(Html.contains(u"other")) << Html.toStdString();
    // The serializing state must be switched off after the call, or later writers would still cut
    // their output to the selection.
    EXPECT_FALSE(Doc->FSerializingSelection);
    // The ordinary writers are back afterwards.
    EXPECT_TRUE(Doc->BodyElement->GetOuterHTML().contains(u"hello world"));
}

TEST(DocumentQueries, WordsWalkAndReplace)
{
    // "two" is split over a b element and plain text, yet has to come back as one word. "3d"
    // begins with a digit, which is what the last argument of GetNextWord is about.
    auto Doc = LaidOutHtml(QStringLiteral("<p id=a>one <b>tw</b>o</p><p id=b>3d three</p>"));
    QStringList Words;
    THtWord W;
    for (bool Found = Doc->GetFirstWord(W); Found; Found = GetNextWord(*Doc, W, false))
        Words << W.Text();
    EXPECT_EQ(Words, (QStringList{"one", "two", "3d", "three"})) << Words.join(u'|').toStdString();
    QStringList Letters;
    // A default-constructed word makes GetNextWord begin at the start of the document, so no
    // GetFirstWord is needed.
    W = THtWord();
    // With true the word starting with a digit is passed over: "3d" is missing from this list
    // though the walk with false found it.
    while (GetNextWord(*Doc, W, true))
        Letters << W.Text();
    EXPECT_EQ(Letters, (QStringList{"one", "two", "three"}));

    // The walk above ran off the end, so W is placed anew: first "one", then "two", then "3d".
    ASSERT_TRUE(Doc->GetFirstWord(W));
    ASSERT_TRUE(GetNextWord(*Doc, W, false));
    ASSERT_TRUE(GetNextWord(*Doc, W, false));
    ASSERT_EQ(W.Text(), u"3d");
    ASSERT_TRUE(ReplaceWord(*Doc, W, QStringLiteral("four")));
    Doc->CalcSize(400, 600);
    EXPECT_EQ(TextOf(*Doc, QStringLiteral("b")).Text(), u"four three");
}

TEST(DocumentQueries, FormValuesReadWriteAndValidity)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p>form</p>"));
    TTestInput* A = AddInput(*Doc, QStringLiteral("a"), QStringLiteral("1"));
    TTestInput* Unnamed = AddInput(*Doc, QString(), QStringLiteral("x"));
    TTestInput* Twice1 = AddInput(*Doc, QStringLiteral("t"), QStringLiteral("first"));
    TTestInput* Twice2 = AddInput(*Doc, QStringLiteral("T"), QStringLiteral("second"));
    (void)Unnamed;
    // The unnamed input gives no line, and names keep the case they were written with, so "t" and
    // "T" are separate entries.
    EXPECT_EQ(ReadFormValues(*Doc), (QStringList{"a=1", "t=first", "T=second"}));

    // Lines put into the list reach every input of the name, ignoring case.
    Doc->FormValues.Put(1, QStringLiteral("t=new"));
    EXPECT_EQ(Twice1->Value, u"new");
    EXPECT_EQ(Twice2->Value, u"new");
    // A line is split at its first equals sign, so "a=b=c" sets the value "b=c". A name without an
    // input, like "z", stays in the list and raises no error.
    Doc->SetFormValues({QStringLiteral("a=b=c"), QStringLiteral("z=9")});
    EXPECT_EQ(A->Value, u"b=c");
    EXPECT_TRUE(Doc->FormValues.contains(QStringLiteral("z=9")));

    // A value set while the document fills the list stays in the list.
    A->OnRead = [&] { Doc->FormValues.Put(0, QStringLiteral("a=from-refresh")); };
    // Compared after the refresh: the Put made by the hook while the list is being filled must not
    // write back into the input that is being read.
    const int Writes = A->Writes;
    Doc->FormValues.Refresh();
    EXPECT_EQ(A->Writes, Writes);
    EXPECT_FALSE(Doc->FormValues.Updating());

    // An index below 0 or beyond the size of the list throws instead of being clamped.
    EXPECT_THROW(Doc->FormValues.Put(-1, QStringLiteral("a=0")), EListError);
    EXPECT_THROW(Doc->FormValues.Put(int(Doc->FormValues.size()) + 1, QStringLiteral("a=0")), EListError);

    EXPECT_TRUE(FormValid(*Doc));
    // One invalid input is enough to make the whole form invalid.
    A->SetPseudoClass(pcInvalid, true, false);
    EXPECT_FALSE(FormValid(*Doc));
}

TEST(DocumentQueries, TableOfContents)
{
    // The headings h1, h3 and h5 are listed and h6 is left out. Quotes are escaped inside the
    // content attribute but stay as they are in the element text.
    auto Doc = LaidOutHtml(QStringLiteral("<h1>A &amp; \"B\"</h1><p>x</p><h3>C</h3><h6>no</h6><h5>E</h5>"));
    const QString Contents = CreateTableofContents(*Doc);
    EXPECT_EQ(Contents, u"<h1 content=\"A &amp; &quot;B&quot;\">A &amp; \"B\"</h1><h3 content=\"C\">C</h3>"
                        "<h5 content=\"E\">E</h5>")
        << Contents.toStdString();
}

TEST(DocumentQueries, SearchResultSnippets)
{
    // With 100 letters in front, the word begins at character 101; the snippet keeps just the last
    // 60 of them.
    const QString Long = QString(100, u'x') + QStringLiteral("word");
    auto Doc =
        LaidOutHtml(QStringLiteral("<h2>Part &lt;1&gt;</h2><p id=a>aaaa bbbb word tail</p><p id=b>%1</p>").arg(Long));
    const int PosA = TextOf(*Doc, QStringLiteral("a")).AbsoluteLinePosition();
    const int PosB = TextOf(*Doc, QStringLiteral("b")).AbsoluteLinePosition();
    // The query is trimmed and matched without case, so "  Word  " finds "word" in both
    // paragraphs. The href numbers the hits from 0 while the visible number starts at 1, and
    // charpos is 1-based: "aaaa bbbb " takes ten characters, so the hit is at 11.
    const QString Result = CreateSearchResult(*Doc, QStringLiteral("  Word  "), true);
    const QString Expected =
        QStringLiteral("<h2>Part &lt;1&gt;</h2>"
                       "<p>1. <a href=\"0\" pos=\"%1\" charpos=\"11\">aaaa bbbb <span>word</span> tail</a></p>"
                       "<p>2. <a href=\"1\" pos=\"%2\" charpos=\"101\">%3<span>word</span></a></p>")
            .arg(PosA)
            .arg(PosB)
            .arg(QString(60, u'x'));
    EXPECT_EQ(Result, Expected);
    EXPECT_EQ(CreateSearchResult(*Doc, QStringLiteral("absent"), false), u"<h3>-</h3>");
    // A query of blanks alone is treated like one without a hit and gives the placeholder heading.
    EXPECT_EQ(CreateSearchResult(*Doc, QStringLiteral("   "), false), u"<h3>-</h3>");
}

TEST(DocumentQueries, NearestElementAndCharacter)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=a style=\"margin: 0\">hello world</p><p id=b><img id=i width=20 "
                                          "height=20></p>"));
    TTextElement& A = TextOf(*Doc, QStringLiteral("a"));
    // A point far to the right of the text gives the position after its last character: "hello
    // world" has 11, so 12.
    const struct
    {
        int X;
        int Y;
        int CharPos;
    } Cases[] = {{1, 8, 1}, {395, 8, 12}};
    for (const auto& C : Cases) {
        int CharPos = -1;
        TElement* E = nullptr;
        GetNearestElement(*Doc, C.X, C.Y, CharPos, E);
        EXPECT_EQ(E, &A) << C.X;
        EXPECT_EQ(CharPos, C.CharPos) << C.X;
    }
    // Inside the word the boundary nearest to the point is chosen.
    const TPointF W = A.CharPoint(7, false);
    int CharPos = 0;
    TElement* E = nullptr;
    // One pixel right of the left edge of "w" is still closer to that edge than to the next one,
    // so the position stays 7.
    GetNearestElement(*Doc, int(W.X) + 1, int(W.Y) + 4, CharPos, E);
    EXPECT_EQ(E, &A);
    EXPECT_EQ(CharPos, 7);
    // An image is a line element of its own.
    const TRectF R = ById(*Doc, QStringLiteral("i")).GetBoundingClientRect();
    GetNearestElement(*Doc, int(R.Left) + 5, int(R.Top) + 5, CharPos, E);
    EXPECT_EQ(E, &ById(*Doc, QStringLiteral("i")));
    // CharPos still held 7 from the query before, so the 0 was written by this call.
    EXPECT_EQ(CharPos, 0);
}
