// generate_docs DIR: writes the documents of the HTML-to-PDF benchmark with
// a fixed seed, so every run converts the same bytes:
//   doc_page.html   a documentation page of about 250 KB
//   long_page.html  a long page of the same mix, about 2.8 MB
//   picture.png     the picture both pages show
// Headings, paragraphs, code blocks, lists, two tables per section, links
// to the sections, one picture and one style sheet; no @page size (A4).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>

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

// A document of Sections sections, the picture in the first one.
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

bool WriteFile(const QString& Path, const QByteArray& Bytes)
{
    QFile F(Path);
    return F.open(QIODevice::WriteOnly | QIODevice::Truncate) && F.write(Bytes) == Bytes.size();
}

bool WritePicture(const QString& Path)
{
    QImage Image(320, 160, QImage::Format_RGB32);
    Image.fill(QColor(240, 244, 250));
    QPainter P(&Image);
    P.setPen(QPen(QColor(40, 60, 120), 4));
    P.drawRect(8, 8, 304, 144);
    P.setBrush(QColor(200, 80, 60));
    P.drawEllipse(QPoint(160, 80), 50, 50);
    P.end();
    return Image.save(Path, "PNG");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_docs DIR\n");
        return 2;
    }
    const QString Dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(Dir)) {
        std::fprintf(stderr, "generate_docs: cannot create %s\n", argv[1]);
        return 1;
    }
    const QDir Out(Dir);
    const bool Ok = WritePicture(Out.filePath("picture.png"))
                    && WriteFile(Out.filePath("doc_page.html"), Document(20261218, 88, "Documentation page"))
                    && WriteFile(Out.filePath("long_page.html"), Document(20261219, 995, "Long page"));
    if (!Ok) {
        std::fprintf(stderr, "generate_docs: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
