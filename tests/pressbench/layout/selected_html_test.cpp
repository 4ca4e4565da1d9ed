#include "fake_table_queries.h"
#include "laid_out_html.h"
#include "text_child.h"

#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/layout/document_queries.h"
#include "pressbench/layout/selected_html.h"

#include <gtest/gtest.h>

namespace {

// One end of a selection: the first text of #Id at a 1-based position.
struct TEnd
{
    const char* Id;
    int Pos;
};

QString SelectedHtmlOf(const QString& Html, TEnd Start, TEnd End)
{
    auto Doc = LaidOutHtml(Html);
    TDocSelection& S = Doc->Selection;
    S.SetStartElement(&TextOf(*Doc, QString::fromLatin1(Start.Id)));
    S.StartPos = Start.Pos;
    S.SetEndElement(&TextOf(*Doc, QString::fromLatin1(End.Id)));
    S.EndPos = End.Pos;
    return GetSelectedHTML(*Doc);
}

// Rows count by their place among the rows of their parent.
class TRowQueries : public TFakeTableQueries
{
public:
    int RowIndex(const TElement* Row) const override
    {
        int N = 0;
        for (const TElement* P = Row->Previous(); P; P = P->Previous())
            N += IsTableRow(P) ? 1 : 0;
        return N;
    }
};

}  // namespace

TEST(SelectedHtml, KeepsOnlyTheTagsTheSelectionNeeds)
{
    const struct
    {
        const char* Name;
        const char* Html;
        TEnd Start, End;
        const char* Expected;
    } Cases[] = {
        {"across two paragraphs",
         "<p id=a>Hello world</p><p id=b>Second part</p>",
         {"a", 7},
         {"b", 7},
         "<p id=\"a\">world</p><p id=\"b\">Second</p>"},
        {"inside one paragraph", "<p id=a>Hello world</p><p id=b>x</p>", {"a", 3}, {"a", 8}, "llo w"},
        {"inline wrapper kept", "<p id=a>He<b id=w>llo wo</b>rld</p>", {"w", 2}, {"w", 4}, "<b id=\"w\">lo</b>"},
        {"list items across",
         "<ul><li id=a>one</li><li id=b>two</li></ul>",
         {"a", 2},
         {"b", 3},
         "<li id=\"a\">ne</li><li id=\"b\">tw</li>"},
        {"blockquote across",
         "<blockquote id=a>one</blockquote><blockquote id=b>two</blockquote>",
         {"a", 1},
         {"b", 2},
         "<blockquote id=\"a\">one</blockquote><blockquote id=\"b\">t</blockquote>"},
        {"a block ending at its start writes nothing",
         "<p id=a>Hello</p><p id=b>World</p>",
         {"a", 3},
         {"b", 1},
         "<p id=\"a\">llo</p>"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(SelectedHtmlOf(QString::fromLatin1(C.Html), C.Start, C.End), QString::fromLatin1(C.Expected));
    }
}

TEST(SelectedHtml, LineBreakInsideTheSelectionIsWrittenAsBr)
{
    const QString Out = SelectedHtmlOf(QStringLiteral("<p id=a>one<br>two</p><p id=z>end</p>"), {"a", 2}, {"z", 2});
    EXPECT_EQ(Out, QStringLiteral("<p id=\"a\">ne<br/>two</p><p id=\"z\">e</p>"));
}

TEST(SelectedHtml, CellModeKeepsTableRowsBetweenTheCellsAndCols)
{
    TRowQueries Q;
    auto Doc = LaidOutHtml(QStringLiteral("<table id=t><colgroup><col id=k></colgroup>"
                                          "<tr id=r0><td id=a>a</td><td id=b>b</td></tr>"
                                          "<tr id=r1><td id=c>c</td><td id=d>d</td></tr>"
                                          "<tr id=r2><td id=e>e</td><td id=f>f</td></tr></table>"));
    TDocSelection& S = Doc->Selection;
    S.SetStartElement(&ById(*Doc, QStringLiteral("a")));
    S.SetEndElement(&ById(*Doc, QStringLiteral("d")));
    S.CellMode = true;
    S.SingleTable = true;
    Doc->FSerializingSelection = true;
    const struct
    {
        const char* Id;
        bool Tags;
    } Cases[] = {{"t", true}, {"r0", true}, {"r1", true}, {"r2", false}, {"k", true}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Id);
        TElement& E = ById(*Doc, QString::fromLatin1(C.Id));
        TFastString FS(1024);
        E.SelectedInnerHTML(FS);
        const QString Open = QStringLiteral("<%1").arg(E.Tag());
        EXPECT_EQ(FS.AsString().startsWith(Open), C.Tags) << FS.AsString().toStdString();
    }
    // Out of cell mode a column keeps nothing of its own.
    S.CellMode = false;
    TFastString FS(64);
    ById(*Doc, QStringLiteral("k")).SelectedInnerHTML(FS);
    EXPECT_FALSE(FS.AsString().startsWith(u"<col"));
    Doc->FSerializingSelection = false;
}

TEST(SelectedHtml, OutsideSerialisationTheOrdinaryWriterRuns)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=a>Hello <b>world</b></p>"));
    Doc->Selection.SetStartElement(&TextOf(*Doc, QStringLiteral("a")));
    Doc->Selection.StartPos = 2;
    Doc->Selection.SetEndElement(&TextOf(*Doc, QStringLiteral("a")));
    Doc->Selection.EndPos = 3;
    EXPECT_EQ(ById(*Doc, QStringLiteral("a")).GetOuterHTML(), QStringLiteral("<p id=\"a\">Hello <b>world</b></p>"));
}

TEST(SelectedHtml, SiblingQueriesSkipEmptyText)
{
    auto Doc = LaidOutHtml(QStringLiteral("<div id=box><span id=a>a</span>   <span id=b>b</span>"
                                          "<span id=c>c</span> x <span id=d>d</span></div>"));
    TElement& A = ById(*Doc, QStringLiteral("a"));
    TElement& B = ById(*Doc, QStringLiteral("b"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    TElement& D = ById(*Doc, QStringLiteral("d"));
    EXPECT_EQ(A.NextNonEmptySibling(), &B) << "a blank text node is skipped";
    EXPECT_EQ(B.NextNonEmptySibling(), &C);
    EXPECT_NE(C.NextNonEmptySibling(), &D) << "text that shows is a sibling";
    EXPECT_TRUE(C.NextNonEmptySibling() && C.NextNonEmptySibling()->IsText());
    EXPECT_EQ(D.NextNonEmptySibling(), nullptr);
    EXPECT_EQ(B.PreviousNonEmptySibling(), &A);
    EXPECT_EQ(A.PreviousNonEmptySibling(), nullptr);
    EXPECT_EQ(D.PreviousNonEmptySibling(), C.NextNonEmptySibling());
}
