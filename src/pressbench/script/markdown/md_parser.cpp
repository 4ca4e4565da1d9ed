/*
 * Turns Markdown text into typed line records for the renderer to walk. Construction builds the
 * registered extensions, cuts the text at line breaks, hands each piece to AddLine, and marks
 * table header rows last, because a separator row follows the rows it affects. AddLine relies on
 * what earlier lines left behind (the quote level, the HTML block flag, the type of the last
 * stored line), so lines must arrive in text order. An underline below a line retypes that line
 * and a link definition goes to fLinks; neither is stored.
 */
#include "pressbench/script/markdown/md_parser.h"

#include "pressbench/script/markdown/md_blanks.h"

#include <algorithm>
#include <mutex>

namespace {

struct TExtensionRegistry
{
    std::mutex Lock;
    std::vector<CMDExtension> Classes;
};

TExtensionRegistry& Extensions()
{
    // Built at first use, so a registration made during static initialisation in another source
    // file finds it ready.
    static TExtensionRegistry Registry;
    return Registry;
}

// Counts beyond a 16-bit field stay at its largest value.
quint16 Saturated(qsizetype Value)
{
    // 70000 gives 65535; a bare cast would wrap it to 4464.
    return quint16(std::min<qsizetype>(Value, 0xFFFF));
}

// One level per tab and per 1st, 5th, 9th ... space of a run of spaces.
qsizetype IndentLevel(QStringView s)
{
    // One space already counts as a level, and so do four; five spaces give 2, and so do two
    // spaces and a tab.
    qsizetype Level = 0;
    int Spaces = 0;
    for (QChar c : s) {
        if (c == u'\t') {
            ++Level;
            Spaces = 0;
        } else if (c == u' ') {
            if (Spaces == 0)
                ++Level;
            Spaces = (Spaces + 1) % 4;
        } else {
            break;
        }
    }
    return Level;
}

bool IsBlankLine(QStringView s)
{
    return std::all_of(s.begin(), s.end(), IsMDBlank);
}

// Non-empty and only spaces and c.
bool IsRule(QStringView s, QChar c)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [c](QChar x) { return x == c || x == u' '; });
}

// The first "." has something before it, and that is only digits, spaces
// and tabs.
bool IsOrderedItem(QStringView s)
{
    // "12. x" qualifies, and so does "3.14 is pi", since the text after the dot is not looked at;
    // ".5" and "2024" do not.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'.')
            return i > 0;
        if (!(c >= u'0' && c <= u'9') && c != u' ' && c != u'\t')
            return false;
    }
    return false;
}

bool EndsInBlanks(QStringView s, int Count)
{
    if (s.size() < Count)
        return false;
    return std::all_of(s.end() - Count, s.end(), IsMDBlank);
}

}  // namespace

bool TMDExtension::ProcessLine(TMDParser&, int&)
{
    return false;
}

void TMDParser::RegisterExtenstion(CMDExtension AExtensionClass)
{
    TExtensionRegistry& R = Extensions();
    std::lock_guard Guard(R.Lock);
    R.Classes.push_back(std::move(AExtensionClass));
}

TMDParser::TMDParser(const QString& AText)
{
    {
        TExtensionRegistry& R = Extensions();
        // The lock is held while the factories run, so a factory must not register a class or
        // construct a parser itself.
        std::lock_guard Guard(R.Lock);
        for (const CMDExtension& Make : R.Classes)
            FExtensions.push_back(Make());
    }
    const qsizetype n = AText.size();
    qsizetype Start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = AText[i];
        if (c != u'\r' && c != u'\n')
            continue;
        AddLine(AText.mid(Start, i - Start));
        // "\r\n" is one break; without this skip it would add a blank line after each line.
        if (c == u'\r' && i + 1 < n && AText[i + 1] == u'\n')
            ++i;
        Start = i + 1;
    }
    // Text that ends in a line break gets no extra empty line: "a\n" yields one line.
    if (Start < n)
        AddLine(AText.mid(Start));
    MarkTableHeaders();
}

TMDParser::~TMDParser() = default;

QString TMDParser::Convert(const QString& MD)
{
    TMDParser Parser(MD);
    Parser.Render();
    return Parser.OutStream()->AsString();
}

void TMDParser::AddLine(QString Text)
{
    TMDLine L;
    L.QuoteLevel = LastQuoteLevel;  // lazy continuation of a quote
    // The start of the text counts as following a blank line, which lets an HTML block or a "---"
    // ruler open it.
    const TMDLineType Previous = Lines.empty() ? mlBlankLine : Lines.back().LType;
    bool Quoted = false;
    if (Text.startsWith(u'>')) {
        qsizetype p = 0, Level = 0;
        while (p < Text.size() && Text[p] == u'>') {
            ++Level;
            ++p;
            // Up to three spaces after each ">" belong to the mark: "> > x" is level 2 with text
            // "x", while five spaces after ">" leave two, which count as indent.
            for (int Spaces = 0; Spaces < 3 && p < Text.size() && Text[p] == u' '; ++Spaces)
                ++p;
        }
        Text.remove(0, p);
        L.QuoteLevel = Saturated(Level);
        Quoted = true;
        LastQuoteLevel = L.QuoteLevel;
    }
    const auto EndQuoteUnlessQuoted = [this, Quoted] {
        if (!Quoted)
            LastQuoteLevel = 0;
    };

    if (IsBlankLine(Text)) {
        L.LType = mlBlankLine;
        EndQuoteUnlessQuoted();
        InHTMLBlock = false;
    } else if (!InHTMLBlock) {
        L.Ident = Saturated(IndentLevel(Text));
        const QStringView t = TrimMDBlanks(Text);
        if (L.Ident == 0 && IsRule(Text, u'=')) {
            L.LType = mlH1Line;
            if (!Lines.empty()) {
                Lines.back().LType = mlH1Line;
                return;
            }
        } else if (t.startsWith(u"~~~") || t.startsWith(u"```")) {
            L.LType = mlCodeblock;
            L.Lang = TrimMDBlanks(QStringView(Text).mid(3)).toString();
        } else if (L.Ident == 0 && IsRule(Text, u'-')) {
            // An empty Lines reports a blank line, so back() is reached only when a line exists.
            // This test precedes the list test, or "- - -" would become a list item.
            if (Previous != mlBlankLine) {
                Lines.back().LType = mlH2Line;
                return;
            }
            L.LType = mlHRuler;
            EndQuoteUnlessQuoted();
        } else if (L.Ident == 0 && (IsRule(Text, u'_') || IsRule(Text, u'*'))) {
            L.LType = mlHRuler;
            EndQuoteUnlessQuoted();
        } else if (L.Ident == 0 && t.startsWith(u'#')) {
            L.LType = mlHeader;
            qsizetype p = SkipMDBlanks(Text, 0), Level = 0;
            for (; p < Text.size() && Text[p] == u'#'; ++p)
                ++Level;
            qsizetype End = Text.size();
            // "## Title ##" keeps " Title " with level 2; stopping at p keeps a line of only "#"
            // from being cut twice.
            while (End > p && Text[End - 1] == u'#')
                --End;
            Text = Text.mid(p, End - p);
            L.Param = Saturated(Level);
        } else if (t.startsWith(u"- [x]") || t.startsWith(u"- [ ]")) {
            L.LType = mlTask;
        } else if (t.startsWith(u"+ ") || t.startsWith(u"* ") || t.startsWith(u"- ")) {
            L.LType = mlList;
        } else if (IsOrderedItem(Text)) {
            L.LType = mlOrderedList;
        } else if (L.Ident == 0 && t.startsWith(u'[') && !t.startsWith(u"[^") && Text.contains(u"]:")) {
            // A footnote's text ("[^1]: ...") stays a paragraph of its own.
            AddReference(t);
            // Nothing is stored, so the lines before and after a definition become neighbours.
            return;
        } else if (L.Ident == 0 && Text.startsWith(u'|')) {
            L.LType = Text.contains(u"---") ? mlTableHeader : mlTableRow;
        }
    }

    if (Text.startsWith(u'<') && Previous == mlBlankLine && L.Ident == 0) {
        const qsizetype Close = Text.indexOf(u'>');
        const QStringView Tag = Close < 0 ? QStringView() : QStringView(Text).mid(1, Close - 1);
        // A ":" or "@" inside the brackets marks a link or mail address, which stays paragraph
        // text; "<div>" starts a block that lasts until the next blank line.
        InHTMLBlock = !Tag.contains(u':') && !Tag.contains(u'@');
    }
    if (InHTMLBlock)
        L.LType = mlHTML;
    else
        L.AddLineBreak = EndsInBlanks(Text, 2);
    if (Text.endsWith(u'\\')) {
        L.AddLineBreak = true;
        Text.chop(1);
    }
    L.s = std::move(Text);
    Lines.push_back(std::move(L));
}

void TMDParser::AddReference(QStringView t)
{
    const QStringView Rest = t.mid(1);
    const qsizetype Mark = Rest.indexOf(u"]:");
    // Names are stored in lower case: "[Docs]: u" is kept as "docs" with value "u". The caller has
    // checked that "]:" occurs.
    const QString Name = Rest.left(Mark).toString().toLower();
    if (!fLinks.contains(Name))  // the first definition of a name counts
        fLinks.insert(Name, TrimMDBlanks(Rest.mid(Mark + 2)).toString());
}

// Every table row directly above a separator row is a header row.
void TMDParser::MarkTableHeaders()
{
    // Going upwards, the flag survives a run of rows and any other line type resets it, so two
    // rows above one separator are both headers.
    bool AboveSeparator = false;
    for (auto L = Lines.rbegin(); L != Lines.rend(); ++L) {
        if (L->LType == mlTableRow)
            L->IsTableHeader = AboveSeparator;
        else
            AboveSeparator = L->LType == mlTableHeader;
    }
}
