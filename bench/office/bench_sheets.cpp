// Spreadsheet packages to HTML against reference tools, in the same run on
// the same file: a generated XLSX workbook of 100,000 cells (numbers, dates,
// shared strings and 20 number formats; python3-xlsxwriter with a fixed
// seed) converted by doc_to_html_run against ssconvert's HTML export and
// LibreOffice's (its start-up, measured on an empty workbook, taken off),
// by wall time and peak resident memory. Recorded, not a gate.

#include "reader_comparison.h"

namespace {

// Ten columns of 10,000 rows; the empty workbook has one blank sheet.
const char* const WorkbookScript = R"(
import random, sys, datetime, xlsxwriter
random.seed(20261219)
book = xlsxwriter.Workbook(sys.argv[1])
sheet = book.add_worksheet('Data')
if sys.argv[2] == 'full':
    words = ['north', 'south', 'east', 'west', 'total', 'budget', 'margin', 'quarter']
    codes = ['0.00', '#,##0', '0%', '0.00%', '#,##0.00;(#,##0.00)', '0.00E+00', '[Red]0.0;[Blue]-0.0', '"$"#,##0.00',
             '# ?/?', '0.000', 'General', '@', 'yyyy-mm-dd', 'd mmm yyyy', 'dd/mm/yy hh:mm', 'hh:mm:ss', '[h]:mm',
             'mmmm d', 'ddd', 'h:mm AM/PM']
    formats = [book.add_format({'num_format': c}) for c in codes]
    bold = book.add_format({'bold': True, 'bg_color': '#FFFFCC', 'border': 1})
    for row in range(10000):
        for col in range(10):
            kind = col % 5
            if kind == 0:
                sheet.write_string(row, col, random.choice(words) + ' ' + str(row % 97), bold if row % 50 == 0 else None)
            elif kind == 3:
                day = datetime.datetime(2020, 1, 1) + datetime.timedelta(minutes=random.randrange(3000000))
                sheet.write_datetime(row, col, day, formats[12 + random.randrange(8)])
            else:
                sheet.write_number(row, col, random.uniform(-1e5, 1e5), formats[random.randrange(12)])
book.close()
)";

QByteArray Workbook(const char* Kind)
{
    return PythonMadeFile(WorkbookScript, QStringLiteral("book.xlsx"), Kind);
}

void BM_XlsxToHtml(benchmark::State& State)
{
    static const TBenchFile Full(QStringLiteral("cells.xlsx"), Workbook("full"));
    static const TBenchFile Empty(QStringLiteral("empty.xlsx"), Workbook("empty"));
    const TBenchFolder Profile;
    const TBenchFolder Gnumeric;
    const double StartUp = LibreOfficeStartUpSeconds(Profile, Empty.Name());
    State.counters["libreoffice_startup_s"] = StartUp;
    CompareReaders(State, QStringLiteral(DOC_TO_HTML_RUN), Full.Name(), false,
                   {{"libreoffice", LibreOfficeToHtml(Profile, Full.Name()), StartUp},
                    {"ssconvert",
                     {QStringLiteral("ssconvert"), QStringLiteral("--export-type=Gnumeric_html:html40"), Full.Name(),
                      Gnumeric.Root() + QStringLiteral("cells.html")}}});
}

}  // namespace

BENCHMARK(BM_XlsxToHtml)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
