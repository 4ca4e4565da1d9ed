// Binary Excel to HTML against reference tools, in the same run on the same
// file: a generated workbook of 100,000 cells (numbers, dates, shared strings
// and several formats; python3-xlwt with a fixed seed) converted by
// doc_to_html_run against LibreOffice's HTML export (its start-up, measured
// on an empty workbook, taken off) and xls2csv, by wall time and peak
// resident memory. Recorded, not a gate.

#include "reader_comparison.h"

namespace {

// Ten columns of 10,000 rows; the empty workbook has one blank sheet.
const char* const WorkbookScript = R"(
import random, sys, datetime, xlwt
random.seed(20261219)
book = xlwt.Workbook()
sheet = book.add_sheet('Data')
if sys.argv[2] == 'full':
    words = ['north', 'south', 'east', 'west', 'total', 'budget', 'margin', 'quarter']
    styles = [xlwt.easyxf(num_format_str=f) for f in ('0.00', '#,##0', '0%', 'yyyy-mm-dd', 'General')]
    bold = xlwt.easyxf('font: bold on; pattern: pattern solid, fore_colour light_yellow')
    for row in range(10000):
        for col in range(10):
            kind = col % 5
            if kind == 0:
                sheet.write(row, col, random.choice(words) + ' ' + str(row % 97), bold if row % 50 == 0 else xlwt.Style.default_style)
            elif kind == 3:
                sheet.write(row, col, datetime.date(2020, 1, 1) + datetime.timedelta(days=random.randrange(2000)), styles[3])
            else:
                sheet.write(row, col, random.uniform(-1e5, 1e5), styles[random.randrange(5)])
book.save(sys.argv[1])
)";

QByteArray Workbook(const char* Kind)
{
    return PythonMadeFile(WorkbookScript, QStringLiteral("book.xls"), Kind);
}

void BM_XlsToHtml(benchmark::State& State)
{
    static const TBenchFile Full(QStringLiteral("cells.xls"), Workbook("full"));
    static const TBenchFile Empty(QStringLiteral("empty.xls"), Workbook("empty"));
    const TBenchFolder Profile;
    const double StartUp = LibreOfficeStartUpSeconds(Profile, Empty.Name());
    State.counters["libreoffice_startup_s"] = StartUp;
    CompareReaders(State, QStringLiteral(DOC_TO_HTML_RUN), Full.Name(), false,
                   {{"libreoffice", LibreOfficeToHtml(Profile, Full.Name()), StartUp},
                    {"xls2csv", {QStringLiteral("xls2csv"), Full.Name()}}});
}

}  // namespace

BENCHMARK(BM_XlsToHtml)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
