/*
 * Writes the HTML for the classified lines in one forward pass. Render holds the line index and
 * decides per line which quotes, lists, paragraphs and code blocks to open or close, then writes
 * the line itself or through a helper; FInTable, FParaOpened and FListStack record what is open
 * between lines and helpers. Extensions and RenderFence may move the index, so one turn of the
 * loop can cover several lines. The pass uses up Lines: joined lines give their text to the next
 * one and some types are rewritten, so a parser is meant for one Render.
 */
#include "pressbench/dom/ht_entities.h"
#include "pressbench/script/markdown/md_blanks.h"
#include "pressbench/script/markdown/md_parser.h"

namespace {

constexpr QStringView CRLF = u"\r\n";

QString EscapedEntities(const QString& s)
{
    QString Result;
    EscapeHTMLEntities(s, -1, Result);
    return Result;
}

// The cells of a table line whose leading "|" is already cut: runs of "|"
// separate them; each is trimmed.
template <class TAction>
void ForEachCell(QStringView Text, TAction&& Action)
{
    // "a||b" gives two cells and "a| |b" three, the middle one empty. A single closing "|" adds no
    // cell, because p then stands at the end of the text.
    qsizetype p = 0;
    int Column = 0;
    while (p < Text.size()) {
        while (p < Text.size() && Text[p] == u'|')
            ++p;
        qsizetype End = Text.indexOf(u'|', p);
        if (End < 0)
            End = Text.size();
        Action(Column++, TrimMDBlanks(Text.mid(p, End - p)));
        p = End + 1;
    }
}

}  // namespace

void TMDParser::OpenParagraph()
{
    // Closing the old paragraph first keeps one from nesting in another.
    if (FParaOpened)
        FOutStream->Add(u"</p>").Add(CRLF);
    FOutStream->Add(CRLF).Add(u"<p>");
    FParaOpened = true;
}

void TMDParser::CloseParagraph()
{
    if (FParaOpened)
        FOutStream->Add(u"</p>").Add(CRLF);
    FParaOpened = false;
}

void TMDParser::CloseAllLists()
{
    // Runs from the innermost list outwards; each list still has its last item open, hence the
    // "</li>" before the list's own tag.
    while (!FListStack.empty()) {
        FOutStream->Add(u"</li>").Add(CRLF).Add(QStringView(FListStack.back())).Add(CRLF);
        FListStack.pop_back();
    }
}

void TMDParser::Render()
{
    // Replaces any earlier stream, so a pointer taken from OutStream() before this call is no
    // longer valid.
    FOutStream = std::make_unique<TFastString>(65535);
    TFastString& Out = *FOutStream;
    FInTable = false;
    FParaOpened = false;
    FListStack.clear();
    int Quotes = 0;
    bool InCode = false;
    int i = 0;
    while (i < Count()) {
        // Done before the extensions run, so whatever they write lands after the table and not
        // inside it.
        if (FInTable && Lines[i].LType != mlTableRow && Lines[i].LType != mlTableHeader) {
            Out.Add(u"</table>");
            FInTable = false;
        }
        for (const auto& Extension : FExtensions)
            Extension->ProcessLine(*this, i);
        // Each extension gets the index as the previous one left it and may have moved it out of
        // range. L is bound only after this, since extensions can also change Lines.
        if (i < 0 || i >= Count())
            break;
        TMDLine& L = Lines[i];

        // A paragraph reaches the output as one line.
        if (!InCode && (L.LType == mlNone || L.LType == mlList) && i + 1 < Count()) {
            TMDLine& Next = Lines[i + 1];
            // Text moves forward into the next line and nothing is written yet: "a", "b", "c"
            // become "a b", then "a b c", which is written once. A change of quote level, an
            // indent or a forced break ends the run.
            if (Next.LType == mlNone && L.Ident == 0 && Next.Ident == 0 && L.QuoteLevel == Next.QuoteLevel
                && !L.AddLineBreak) {
                QString Joined = std::move(L.s);
                while (!Joined.isEmpty() && IsMDBlank(Joined.back()))
                    Joined.chop(1);
                Joined.append(u' ').append(Next.s);
                Next.s = std::move(Joined);
                // Passing the type on keeps "- item" followed by "more" a single list item.
                Next.LType = L.LType;
                ++i;
                continue;
            }
        }

        if (L.QuoteLevel > Quotes) {
            CloseParagraph();
            for (int k = Quotes; k < L.QuoteLevel; ++k)
                Out.Add(u"<blockquote>").Add(CRLF);
        } else if (L.QuoteLevel < Quotes) {
            for (int k = L.QuoteLevel; k < Quotes; ++k)
                Out.Add(u"</blockquote>").Add(CRLF);
            OpenParagraph();
        }
        Quotes = L.QuoteLevel;

        // Blank lines leave lists open, so items may be spaced apart; list lines adjust the stack
        // in RenderListItem. For other lines, Ident 1 with three lists open closes two.
        if (L.LType != mlBlankLine && L.LType != mlOrderedList && L.LType != mlList) {
            if (L.Ident == 0) {
                CloseAllLists();
            } else {
                while (L.Ident < qsizetype(FListStack.size())) {
                    Out.Add(QStringView(FListStack.back())).Add(CRLF);
                    FListStack.pop_back();
                }
            }
        }
        const qsizetype Depth = qsizetype(FListStack.size());
        // An item may sit at most one level below the open lists. With none open, "    - x" has
        // Ident 1, turns into text here, and its four spaces then start a code block.
        if ((L.LType == mlOrderedList || L.LType == mlList) && L.Ident > Depth)
            L.LType = mlNone;
        if (L.LType == mlNone && !FParaOpened)
            OpenParagraph();
        if (L.Ident > Depth && !InCode && L.LType == mlNone && L.s.startsWith(u"    ")) {
            Out.Add(u"<pre><code>").Add(CRLF);
            InCode = true;
        } else if (InCode && L.Ident <= Depth) {
            // A blank line has Ident 0, so it ends an indented code block.
            Out.Add(u"</code></pre>").Add(CRLF);
            InCode = false;
        }

        const bool LineBreak = L.AddLineBreak;
        switch (L.LType) {
        // Code is only entity-escaped; Escape would read emphasis and links in it.
        case mlNone: Out.Add(InCode ? EscapedEntities(L.s.mid(4)) : Escape(L.s)).Add(CRLF); break;
        case mlHTML: Out.Add(L.s).Add(CRLF); break;
        case mlBlankLine:
            // Opens the paragraph for the text below, so the check for mlNone does not open a
            // second one. Inside a list the blank line adds only a line break.
            if (i + 1 < Count() && Lines[i + 1].LType == mlNone && !InCode && FListStack.empty())
                OpenParagraph();
            else
                Out.Add(CRLF);
            break;
        case mlH1Line:
        case mlH2Line: {
            const QStringView Level = L.LType == mlH1Line ? u"1" : u"2";
            CloseParagraph();
            Out.Add(u"<h").Add(Level).AddChar(u'>').Add(Escape(L.s)).Add(u"</h").Add(Level).AddChar(u'>').Add(CRLF);
            break;
        }
        case mlHeader:
            CloseParagraph();
            Out.Add(u"<h").Add(int(L.Param)).AddChar(u'>').Add(Escape(L.s));
            Out.Add(u"</h").Add(int(L.Param)).AddChar(u'>').Add(CRLF);
            break;
        case mlHRuler:
            Out.Add(u"<hr/>").Add(CRLF);  // an open paragraph stays open
            break;
        case mlCodeblock: RenderFence(i); break;
        case mlTableRow: RenderTableRow(L); break;
        case mlTableHeader: RenderTableHeader(L); break;
        case mlTask:
            Out.Add(u"<div><label><input type=\"checkbox\"");
            if (L.s.startsWith(u"- [x"))
                Out.Add(u" checked");
            Out.AddChar(u'>').Add(QStringView(L.s).mid(5)).Add(u"</label></div>");
            break;
        case mlOrderedList:
        case mlList: RenderListItem(L); break;
        }
        if (LineBreak)
            Out.Add(u"<br/>");
        ++i;
    }
    // A table, lists and quotes that reach the last line are closed here, quotes last because they
    // enclose the rest. A break out of the loop also arrives here.
    if (FInTable)
        Out.Add(u"</table>");
    CloseAllLists();
    CloseParagraph();
    for (; Quotes > 0; --Quotes)
        Out.Add(u"</blockquote>").Add(CRLF);
}

// The fence at i takes the lines up to the next fence of either kind; i
// ends on that closing fence.
void TMDParser::RenderFence(int& i)
{
    const QString Lang = Lines[i].Lang;
    CloseParagraph();
    FOutStream->Add(u"<pre><code>");
    QString Code;
    int k = i + 1;
    for (; k < Count() && Lines[k].LType != mlCodeblock; ++k)
        Code.append(Lines[k].s).append(CRLF);
    // The handler is called only when set and a language is named. Its True means Code now holds
    // finished HTML; after False, Code is escaped, including any changes the handler made.
    const bool Highlighted = OnSyntaxHighlight && !Lang.isEmpty() && OnSyntaxHighlight(Code, Lang);
    FOutStream->Add(Highlighted ? Code : EscapedEntities(Code)).Add(u"</code></pre>");
    // Without a closing fence the block runs to the end and i becomes Count(), which ends the loop
    // in Render.
    i = k;
}

void TMDParser::RenderTableRow(const TMDLine& L)
{
    TFastString& Out = *FOutStream;
    if (!FInTable) {
        FInTable = true;
        CloseParagraph();
        Out.Add(u"<table>");
        // Alignments of an earlier table must not carry over; header rows come before their
        // separator and so stay unaligned.
        FTableAlign.fill(0);
    }
    const QStringView Tag = L.IsTableHeader ? u"th" : u"td";
    Out.Add(u"<tr>");
    ForEachCell(QStringView(L.s).mid(1), [&](int Column, QStringView Cell) {
        Out.AddChar(u'<').Add(Tag);
        const int Align = Column < int(FTableAlign.size()) ? FTableAlign[Column] : 0;
        if (Align == 1)
            Out.Add(u" align=\"right\"");
        else if (Align == 2)
            Out.Add(u" align=\"center\"");
        Out.AddChar(u'>').Add(Escape(Cell.toString())).Add(u"</").Add(Tag).AddChar(u'>');
    });
    Out.Add(u"</tr>");
}

// The separator row writes nothing; it sets the alignment of the rows below.
void TMDParser::RenderTableHeader(const TMDLine& L)
{
    ForEachCell(QStringView(L.s).mid(1), [this](int Column, QStringView Cell) {
        // Columns beyond the array are written without alignment, as RenderTableRow makes the same
        // check.
        if (Column >= int(FTableAlign.size()))
            return;
        // ":--:" also ends in a colon, so the two-sided test comes first. ":--" matches neither
        // and leaves the entry as it was.
        if (Cell.startsWith(u':') && Cell.endsWith(u':'))
            FTableAlign[Column] = 2;
        else if (Cell.endsWith(u':'))
            FTableAlign[Column] = 1;
    });
}

void TMDParser::RenderListItem(const TMDLine& L)
{
    TFastString& Out = *FOutStream;
    const bool Ordered = L.LType == mlOrderedList;
    // Points to a literal, which outlives the stack entry. Kinds are compared by text, since equal
    // literals need not share an address.
    const char16_t* CloseTag = Ordered ? u"</ol>" : u"</ul>";
    QStringView Number, Item;
    if (Ordered) {
        const qsizetype Dot = L.s.indexOf(u'.');
        Number = QStringView(L.s).left(Dot);
        Item = QStringView(L.s).mid(Dot + 1);
    } else {
        Item = TrimMDBlanks(L.s).mid(1);
    }
    qsizetype Level = L.Ident;
    // A different list kind at the same level nests one deeper.
    if (Level + 1 == qsizetype(FListStack.size()) && QStringView(FListStack.back()) != QStringView(CloseTag))
        ++Level;
    // Render let Ident through only up to the number of open lists, so one new list is enough.
    // Either branch leaves exactly Level + 1 lists open. With a "<ul>" open at level 0, "1. x"
    // raises Level to 1 and opens "<ol>" inside it.
    if (qsizetype(FListStack.size()) < Level + 1) {
        CloseParagraph();
        Out.AddChar(u'<').Add(Ordered ? u"ol" : u"ul");
        if (Ordered)
            Out.Add(u" start=\"").Add(Number).AddChar(u'"');
        Out.AddChar(u'>').Add(CRLF);
        FListStack.push_back(CloseTag);
    } else {
        while (qsizetype(FListStack.size()) > Level + 1) {
            Out.Add(QStringView(FListStack.back())).Add(CRLF);
            FListStack.pop_back();
        }
        Out.Add(u"</li>").Add(CRLF);
    }
    // The item stays open so that a deeper list can nest in it; the next item or CloseAllLists
    // ends it.
    Out.Add(u"<li>").Add(Escape(Item.toString()));
}
