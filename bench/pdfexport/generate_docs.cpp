// generate_docs [--fixtures] DIR: writes the documents of the HTML-to-PDF
// benchmark with a fixed seed, so every run converts the same bytes:
//   doc_page.html      a documentation page of about 250 KB
//   long_page.html     a long page of the same mix, about 2.8 MB
//   huge_page.html     the same mix, about 10 MB
//   picture.png        the picture the documentation pages show
//   soup_page.html     tag soup with unclosed inline and block tags, 600 KB
//   soup_1200k.html, soup_2500k.html  the same soup, 1.2 and 2.5 MB
//   big_soup.html      the same soup, about 5 MB
//   link_soup.html     soup of links and highlights that nest deep, 1 MB
//   link_soup_2048k.html, link_soup_4096k.html  the same soup, 2 and 4 MB
//   deep_inline.html   inline tags with text, 10,000 deep and never closed
//   nested_blocks.html blocks with text, 20,000 deep, closed at the end
//   siblings.html      100,000 short blocks under one parent
//   one_cell_20000.html, one_cell_60000.html  short blocks in the one cell
//                      of a layout table, 20,000 and 60,000 of them
//   empty_floats.html  10,000 empty floats, a paragraph after every 100
//   one_paragraph.html one paragraph of about 5 MB
//   one_paragraph_20m.html  the same paragraph, about 20 MB
//   small_tables.html  10,000 small tables
//   scripts.html       2,000 paragraphs of ten scripts with thousands of
//                      distinct ideographs, in a family that has none
//   counters.html      5,000 numbered sections of 4 numbered headings, and
//                      2,000 items of nested lists numbered by counters()
//   rows_5000.html, rows_20000.html, rows_80000.html  one 4-column table
// Documentation pages: headings, paragraphs, code blocks, lists, two tables
// per section, links to the sections, one picture and one style sheet; no
// @page size (A4). With --fixtures it writes the small pages the tests
// compare instead: rows_2000.html and deep_soup.html. With --training it
// writes the pages the build's profile is trained on: the same kinds with
// other seeds and sizes, and none of the pages above, so that the benchmark
// does not measure its own training.

#include "common/generated_pages.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

using namespace pages;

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

bool WritePages(const QDir& Out)
{
    return WritePicture(Out.filePath("picture.png"))
           && WriteFile(Out.filePath("doc_page.html"), Document(20261218, 88, "Documentation page"))
           && WriteFile(Out.filePath("long_page.html"), Document(20261219, 995, "Long page"))
           && WriteFile(Out.filePath("huge_page.html"), Document(20261220, 3550, "Huge page"))
           && WriteFile(Out.filePath("soup_page.html"), Soup(20261221, 600 * 1024, "Tag soup"))
           && WriteFile(Out.filePath("soup_1200k.html"), Soup(20261230, 1200 * 1024, "Tag soup"))
           && WriteFile(Out.filePath("soup_2500k.html"), Soup(20261231, 2500 * 1024, "Tag soup"))
           && WriteFile(Out.filePath("big_soup.html"), Soup(20261222, 5 * 1024 * 1024, "Big tag soup"))
           && WriteFile(Out.filePath("link_soup.html"), LinkSoup(20261236, 1024 * 1024))
           && WriteFile(Out.filePath("link_soup_2048k.html"), LinkSoup(20261238, 2048 * 1024))
           && WriteFile(Out.filePath("link_soup_4096k.html"), LinkSoup(20261239, 4096 * 1024))
           && WriteFile(Out.filePath("deep_inline.html"), DeepInline(20261232, 10000))
           && WriteFile(Out.filePath("nested_blocks.html"), NestedBlocks(20261237, 20000))
           && WriteFile(Out.filePath("siblings.html"), Siblings(20261233, 100000))
           && WriteFile(Out.filePath("one_cell_20000.html"), OneCell(20261242, 20000))
           && WriteFile(Out.filePath("one_cell_60000.html"), OneCell(20261243, 60000))
           && WriteFile(Out.filePath("empty_floats.html"), EmptyFloats(20261234, 10000))
           && WriteFile(Out.filePath("one_paragraph.html"), OneParagraph(20261223, 5 * 1024 * 1024))
           && WriteFile(Out.filePath("one_paragraph_20m.html"), OneParagraph(20261240, 20 * 1024 * 1024))
           && WriteFile(Out.filePath("small_tables.html"), SmallTables(20261224, 10000))
           && WriteFile(Out.filePath("scripts.html"), Scripts(20261241, 2000))
           && WriteFile(Out.filePath("counters.html"), Counters(20261235, 5000, 2000))
           && WriteFile(Out.filePath("rows_5000.html"), Rows(20261225, 5000, "Rows"))
           && WriteFile(Out.filePath("rows_20000.html"), Rows(20261226, 20000, "Rows"))
           && WriteFile(Out.filePath("rows_80000.html"), Rows(20261227, 80000, "Rows"));
}

bool WriteFixtures(const QDir& Out)
{
    return WriteFile(Out.filePath("rows_2000.html"), Rows(20261228, 2000, "Rows"))
           && WriteFile(Out.filePath("deep_soup.html"), Soup(20261229, 48 * 1024, "Deep soup"));
}

bool WriteTraining(const QDir& Out)
{
    return WritePicture(Out.filePath("picture.png"))
           && WriteFile(Out.filePath("train_doc.html"), Document(7101, 60, "Manual"))
           && WriteFile(Out.filePath("train_soup.html"), Soup(7102, 400 * 1024, "Soup"))
           && WriteFile(Out.filePath("train_links.html"), LinkSoup(7103, 128 * 1024))
           && WriteFile(Out.filePath("train_rows.html"), Rows(7104, 3000, "Ledger"))
           && WriteFile(Out.filePath("train_tables.html"), SmallTables(7105, 6000))
           && WriteFile(Out.filePath("train_counters.html"), Counters(7106, 800, 300))
           && WriteFile(Out.filePath("train_floats.html"), EmptyFloats(7107, 2000));
}

}  // namespace

int main(int argc, char** argv)
{
    const bool Fixtures = argc == 3 && std::strcmp(argv[1], "--fixtures") == 0;
    const bool Training = argc == 3 && std::strcmp(argv[1], "--training") == 0;
    // A folder named like an option is a typo, not a place to write 33 MB.
    if ((argc != 2 && !Fixtures && !Training) || argv[argc - 1][0] == '-') {
        std::fprintf(stderr, "usage: generate_docs [--fixtures | --training] DIR\n");
        return 2;
    }
    const char* Dir = argv[argc - 1];
    if (!QDir().mkpath(QString::fromLocal8Bit(Dir))) {
        std::fprintf(stderr, "generate_docs: cannot create %s\n", Dir);
        return 1;
    }
    const QDir Out(QString::fromLocal8Bit(Dir));
    if (!(Fixtures ? WriteFixtures(Out) : Training ? WriteTraining(Out) : WritePages(Out))) {
        std::fprintf(stderr, "generate_docs: cannot write into %s\n", Dir);
        return 1;
    }
    return 0;
}
