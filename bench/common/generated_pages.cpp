// The generated pages of the benchmarks: fixed seeds, so every run and every
// machine gets the same bytes.

#include "common/generated_pages.h"

#include <QString>

namespace {

// A small linear congruential generator: the same sequence on every machine.
class TSeeded
{
public:
    explicit TSeeded(quint64 Seed) : FState(Seed) {}
    quint32 Next(quint32 Bound)
    {
        FState = FState * 6364136223846793005ull + 1442695040888963407ull;
        return quint32(FState >> 33) % Bound;
    }

private:
    quint64 FState;
};

const char* const Words[] = {
    "layout",  "engine",    "page",     "document", "render",  "table",    "column",   "paragraph", "font",
    "style",   "sheet",     "margin",   "border",   "picture", "export",   "section",  "heading",   "list",
    "element", "value",     "property", "width",    "height",  "text",     "line",     "break",     "flow",
    "block",   "inline",    "content",  "stream",   "object",  "resource", "glyph",    "subset",    "link",
    "anchor",  "reference", "manual",   "option",   "setting", "default",  "reader",   "writer",    "format",
    "output",  "input",     "quality",  "measure",  "result",  "example",  "function", "argument",  "return"};
constexpr quint32 WordCount = sizeof(Words) / sizeof(Words[0]);

QByteArray Sentence(TSeeded& R, int MinWords, int MaxWords)
{
    const int Count = MinWords + int(R.Next(quint32(MaxWords - MinWords + 1)));
    QByteArray S;
    for (int i = 0; i < Count; ++i) {
        QByteArray W = Words[R.Next(WordCount)];
        if (i == 0)
            W[0] = char(W[0] - 'a' + 'A');
        S += (i ? " " : "") + W;
    }
    return S + ".";
}

QByteArray Paragraph(TSeeded& R)
{
    QByteArray P = "<p>";
    const int Sentences = 3 + int(R.Next(4));
    for (int i = 0; i < Sentences; ++i)
        P += Sentence(R, 6, 16) + ' ';
    return P + "</p>\n";
}

QByteArray CodeBlock(TSeeded& R)
{
    QByteArray C = "<pre><code>";
    const int Lines = 3 + int(R.Next(5));
    for (int i = 0; i < Lines; ++i)
        C += QByteArray("  ") + Words[R.Next(WordCount)] + "(" + Words[R.Next(WordCount)] + ", "
             + QByteArray::number(R.Next(1000)) + ");\n";
    return C + "</code></pre>\n";
}

QByteArray List(TSeeded& R)
{
    QByteArray L = R.Next(2) ? "<ul>\n" : "<ol>\n";
    const bool Ordered = L.startsWith("<ol");
    const int Items = 3 + int(R.Next(4));
    for (int i = 0; i < Items; ++i)
        L += "<li>" + Sentence(R, 4, 10) + "</li>\n";
    return L + (Ordered ? "</ol>\n" : "</ul>\n");
}

QByteArray Table(TSeeded& R, int Index)
{
    QByteArray T = "<table>\n<caption>Table " + QByteArray::number(Index) + "</caption>\n<tr>";
    const int Columns = 3 + int(R.Next(2));
    for (int c = 0; c < Columns; ++c)
        T += QByteArray("<th>") + Words[R.Next(WordCount)] + "</th>";
    T += "</tr>\n";
    const int Rows = 4 + int(R.Next(5));
    for (int r = 0; r < Rows; ++r) {
        T += "<tr>";
        for (int c = 0; c < Columns; ++c)
            T +=
                "<td>" + (c == 0 ? QByteArray(Words[R.Next(WordCount)]) : QByteArray::number(R.Next(100000))) + "</td>";
        T += "</tr>\n";
    }
    return T + "</table>\n";
}

QByteArray Word(TSeeded& R)
{
    return Words[R.Next(WordCount)];
}

const char* const StyleSheet = R"(<style>
body { font-family: "DejaVu Sans", sans-serif; font-size: 11pt; line-height: 1.4; margin: 0 24px; }
h1 { font-size: 22pt; border-bottom: 2px solid #336; }
h2 { font-size: 16pt; color: #224; margin-top: 18px; }
p { text-align: justify; }
pre { background: #f4f4f8; border: 1px solid #ccd; padding: 6px; font-family: "DejaVu Sans Mono", monospace; font-size: 9pt; }
table { border-collapse: collapse; margin: 8px 0; }
th, td { border: 1px solid #888; padding: 2px 6px; }
th { background: #e8e8f0; }
a { color: #1a4fa0; }
nav li { margin: 0; }
</style>
)";

QByteArray Head(const char* Title)
{
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + QByteArray(Title) + "</title>\n"
           + StyleSheet + "</head>\n<body>\n";
}

}  // namespace

namespace pages {

// The picture stands in the first section.
QByteArray Document(quint64 Seed, int Sections, const char* Title)
{
    TSeeded R(Seed);
    QByteArray Html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + QByteArray(Title) + "</title>\n"
                      + StyleSheet + "</head>\n<body>\n<h1 id=\"top\">" + Title + "</h1>\n<nav><ul>\n";
    for (int s = 1; s <= Sections; ++s)
        Html += "<li><a href=\"#s" + QByteArray::number(s) + "\">Section " + QByteArray::number(s) + "</a></li>\n";
    Html += "</ul></nav>\n";
    for (int s = 1; s <= Sections; ++s) {
        Html += "<h2 id=\"s" + QByteArray::number(s) + "\">Section " + QByteArray::number(s) + ": " + Sentence(R, 2, 4)
                + "</h2>\n";
        if (s == 1)
            Html += "<p><img src=\"picture.png\" width=\"320\" height=\"160\" alt=\"picture\"></p>\n";
        for (int k = 0; k < 4; ++k)
            Html += Paragraph(R);
        Html += CodeBlock(R) + List(R) + Paragraph(R);
        if (s % 2 == 1)
            Html += Table(R, s) + Table(R, s + 1);
        Html += "<p><a href=\"#top\">Back to the top</a></p>\n";
    }
    return Html + "</body></html>\n";
}

// Tag soup of about Bytes bytes: inline tags left open or closed out of
// order, blocks left open, stray end tags, paragraphs and items without
// their lists; open blocks outnumber stray ends, so the tree grows deep.
QByteArray Soup(quint64 Seed, qsizetype Bytes, const char* Title)
{
    static const char* const Inline[] = {"b", "i", "em", "span", "font", "u", "small", "strong"};
    static const char* const Blocks[] = {"div", "blockquote", "center"};
    TSeeded R(Seed);
    QByteArray Html = Head(Title);
    while (Html.size() < Bytes) {
        const quint32 Pick = R.Next(100);
        if (Pick < 55)
            Html += Sentence(R, 3, 12) + ' ';
        else if (Pick < 70)
            Html += QByteArray("<") + Inline[R.Next(8)] + ">";
        else if (Pick < 78)
            Html += QByteArray("</") + Inline[R.Next(8)] + ">";
        else if (Pick < 84)
            Html += QByteArray("<") + Blocks[R.Next(3)] + ">\n";
        else if (Pick < 88)
            Html += QByteArray("</") + Blocks[R.Next(3)] + ">\n";
        else if (Pick < 94)
            Html += "<p>";
        else if (Pick < 97)
            Html += "<br>";
        else
            Html += "<li>";
    }
    return Html + "\n";
}

// Soup of about Bytes bytes where links and formatting open far more often
// than they close: misnested ends reopen them, so links and highlighted
// spans nest deep and run over lines and pages.
QByteArray LinkSoup(quint64 Seed, qsizetype Bytes)
{
    static const char* const Tags[] = {"div", "span", "b", "i", "font", "blockquote", "li", "a", "em", "center", "p"};
    TSeeded R(Seed);
    QByteArray Html = Head("Link soup");
    while (Html.size() < Bytes) {
        const char* Tag = Tags[R.Next(11)];
        if (Tag == std::string_view("a"))
            Html += "<a href=\"https://example.com/" + QByteArray::number(R.Next(1000)) + "\">";
        else if (Tag == std::string_view("span"))
            Html += "<span style=\"background: #ffe08a\">";
        else
            Html += QByteArray("<") + Tag + ">";
        Html += Word(R) + ' ';
        if (R.Next(10) == 0)
            Html += QByteArray("</") + Tags[R.Next(11)] + ">";
    }
    return Html + "\n";
}

QByteArray DeepInline(quint64 Seed, int Depth)
{
    static const char* const Inline[] = {"b", "i", "em", "span", "font", "u", "small", "strong"};
    TSeeded R(Seed);
    QByteArray Html = Head("Deep inline");
    for (int d = 0; d < Depth; ++d)
        Html += QByteArray("<") + Inline[R.Next(8)] + ">" + Word(R) + ' ';
    return Html + "\n";
}

QByteArray Siblings(quint64 Seed, int Count)
{
    TSeeded R(Seed);
    QByteArray Html = Head("Siblings") + "<div>\n";
    for (int i = 0; i < Count; ++i)
        Html += "<div>" + Word(R) + ' ' + QByteArray::number(i) + "</div>\n";
    return Html + "</div>\n</body></html>\n";
}

QByteArray OneCell(quint64 Seed, int Count)
{
    TSeeded R(Seed);
    // No doctype, as in the mails and old pages that lay out this way.
    QByteArray Html = "<html><head><meta charset=\"utf-8\"><title>One cell</title></head>\n<body>"
                      "<table width=\"100%\"><tr><td><div>\n";
    for (int i = 0; i < Count; ++i)
        Html += "<div>" + Word(R) + ' ' + QByteArray::number(i) + "</div>\n";
    return Html + "</div></td></tr></table>\n</body></html>\n";
}

QByteArray EmptyFloats(quint64 Seed, int Count)
{
    TSeeded R(Seed);
    QByteArray Html = Head("Empty floats");
    for (int i = 1; i <= Count; ++i) {
        Html += R.Next(2) ? "<div style=\"float: left\"></div>\n" : "<span style=\"float: right\"></span>\n";
        if (i % 100 == 0)
            Html += Paragraph(R);
    }
    return Html + "</body></html>\n";
}

QByteArray OneParagraph(quint64 Seed, qsizetype Bytes)
{
    TSeeded R(Seed);
    QByteArray Html = Head("One paragraph") + "<p>";
    while (Html.size() < Bytes)
        Html += Sentence(R, 6, 16) + ' ';
    return Html + "</p>\n</body></html>\n";
}

// Paragraphs of random characters of many scripts, with thousands of
// distinct CJK ideographs, in a family that holds none of them: every
// character is found in a fallback face.
QByteArray Scripts(quint64 Seed, int Paragraphs)
{
    struct TRange
    {
        char32_t First;
        quint32 Count;
    };
    static const TRange Ranges[] = {{0x4E00, 6000}, {0xAC00, 2000}, {0x0627, 26}, {0x0915, 36}, {0x0391, 25},
                                    {0x0410, 64},   {0x0E01, 46},   {0x05D0, 27}, {0x3041, 86}, {0x30A1, 90}};
    TSeeded R(Seed);
    QByteArray Html = Head("Scripts") + "<style>body { font-family: 'Liberation Serif' }</style>\n";
    for (int p = 0; p < Paragraphs; ++p) {
        const TRange& Script = Ranges[p % (sizeof(Ranges) / sizeof(Ranges[0]))];
        QString Text;
        for (int w = 0; w < 40; ++w) {
            for (int c = 1 + int(R.Next(6)); c > 0; --c) {
                const char32_t Ch = Script.First + R.Next(Script.Count);
                Text += QString::fromUcs4(&Ch, 1);
            }
            Text += u' ';
        }
        Html += "<p>" + Text.toUtf8() + "</p>\n";
    }
    return Html + "</body></html>\n";
}

QByteArray SmallTables(quint64 Seed, int Count)
{
    TSeeded R(Seed);
    QByteArray Html = Head("Small tables");
    for (int t = 0; t < Count; ++t) {
        Html += "<table><tr><th>" + Word(R) + "</th><th>" + Word(R) + "</th></tr>";
        for (int r = 0; r < 2; ++r)
            Html += "<tr><td>" + Word(R) + "</td><td>" + QByteArray::number(R.Next(10000)) + "</td></tr>";
        Html += "</table>\n";
    }
    return Html + "</body></html>\n";
}

// Sections numbered by counters: a reset in every section heading, and
// nested lists whose items show their whole number ("12.2").
QByteArray Counters(quint64 Seed, int Sections, int Items)
{
    TSeeded R(Seed);
    QByteArray Html = Head("Counters")
                      + "<style>body { counter-reset: h2 } h2 { counter-increment: h2; counter-reset: h3 }"
                        " h3 { counter-increment: h3 } h2::before { content: counter(h2) \". \" }"
                        " h3::before { content: counter(h2) \".\" counter(h3) \" \" }"
                        " ol { counter-reset: item; list-style: none } li { counter-increment: item }"
                        " li::before { content: counters(item, \".\") \" \" }</style>\n";
    for (int s = 0; s < Sections; ++s) {
        Html += "<h2>" + Word(R) + "</h2>\n";
        for (int h = 0; h < 4; ++h)
            Html += "<h3>" + Word(R) + "</h3>\n";
    }
    Html += "<ol>\n";
    for (int i = 0; i < Items; ++i)
        Html += "<li>" + Word(R) + "<ol><li>" + Word(R) + "</li><li>" + Word(R) + "</li></ol></li>\n";
    return Html + "</ol>\n</body></html>\n";
}

QByteArray Rows(quint64 Seed, int Rows, const char* Title)
{
    TSeeded R(Seed);
    QByteArray Html =
        Head(Title)
        + "<table>\n<thead><tr><th>Row</th><th>Name</th><th>Count</th><th>Note</th></tr></thead>\n<tbody>\n";
    for (int r = 1; r <= Rows; ++r)
        Html += "<tr><td>" + QByteArray::number(r) + "</td><td>" + Word(R) + "</td><td>"
                + QByteArray::number(R.Next(100000)) + "</td><td>" + Sentence(R, 2, 4) + "</td></tr>\n";
    return Html + "</tbody></table>\n</body></html>\n";
}

QByteArray NestedBlocks(quint64 Seed, int Depth)
{
    TSeeded R(Seed);
    QByteArray Html = Head("Nested blocks");
    for (int d = 0; d < Depth; ++d)
        Html += "<div>" + Word(R) + '\n';
    for (int d = 0; d < Depth; ++d)
        Html += "</div>";
    return Html + "\n</body></html>\n";
}

}  // namespace pages
