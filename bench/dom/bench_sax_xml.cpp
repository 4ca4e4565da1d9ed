// The streaming XML parser over a generated 100 MB spreadsheet part against
// libxml2's xmlTextReader over the same file. Both sides do the same
// consumer work per event: the name of each element, the "r" attribute of
// rows and cells, the length of each text. The ratio counter is ours per
// libxml2's time.

#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/sax_xml_parser.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <chrono>
#include <cstring>

namespace {

constexpr qint64 TargetSize = 100LL * 1024 * 1024;

// Dir owns the temporary directory and removes it with the file when destroyed. As part of the
// static sample it lasts until the program exits, so the readers can reopen the file in every
// iteration.
struct TSample
{
    QTemporaryDir Dir;
    QString FileName;
};

const TSample& Sample()
{
    static TSample S = [] {
        TSample Out;
        Out.FileName = Out.Dir.filePath("sheet1.xml");
        // Declared after Out and local to the lambda, so the file is flushed and closed before
        // Sample first returns and a reader opens it.
        QFile F(Out.FileName);
        // On failure FileName is already set although no file exists, which is why BM_Ratio tests
        // for existence as well as for an empty name.
        if (!F.open(QIODevice::WriteOnly))
            return Out;
        QByteArray Chunk = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                           "\r\n<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                           "<sheetData>";
        qint64 Written = 0;
        // The bound adds the bytes written to those still waiting in Chunk, so it holds between
        // flushes too. The last row and the closing tags may go slightly past the target.
        for (qint64 Row = 1; Written + Chunk.size() < TargetSize; ++Row) {
            const QByteArray R = QByteArray::number(Row);
            Chunk += "<row r=\"" + R + "\" spans=\"1:6\">";
            for (char Col = 'A'; Col <= 'F'; ++Col) {
                // Cell references as spreadsheets write them: column B of row 3 is B3, and its
                // value is 3 * 7 + 66 = 87, with 66 the character code of B.
                const QByteArray Ref = QByteArray(1, Col) + R;
                // The last column holds text with a two-byte character and an entity, so the
                // parsers also have to decode, not just scan digits.
                if (Col == 'F')
                    Chunk += "<c r=\"" + Ref + "\" t=\"inlineStr\"><is><t>Z\xC3\xBCrich &amp; " + R + "</t></is></c>";
                else
                    Chunk += "<c r=\"" + Ref + "\" s=\"1\"><v>" + QByteArray::number(Row * 7 + Col) + "</v></c>";
            }
            Chunk += "</row>\n";
            // Flushing at about 1 MiB keeps memory small while the file grows to 100 MiB. Written
            // must grow with each flush, since clearing Chunk takes those bytes out of the loop's
            // bound.
            if (Chunk.size() > 1 << 20) {
                Written += F.write(Chunk);
                Chunk.clear();
            }
        }
        Chunk += "</sheetData></worksheet>";
        F.write(Chunk);
        return Out;
    }();
    return S;
}

qint64 OursOnce()
{
    std::unique_ptr<THtSAXXMLParser> P = THtSAXXMLParser::CreateFromFile(Sample().FileName, heUTF8);
    // Gathers lengths so that names, attributes and texts are really fetched; the caller passes
    // the sum to DoNotOptimize.
    qint64 Work = 0;
    while (P->Next()) {
        switch (P->EventType()) {
        case seTagStart:
            Work += P->TagNS().size();
            if (P->TagNS() == u"c" || P->TagNS() == u"row")
                Work += P->GetAttr(u"r").size();
            break;
        case seText: Work += P->Text().size(); break;
        case seTagEnd: break;
        }
    }
    return Work;
}

qint64 LibXml2Once()
{
    const QByteArray Path = QFile::encodeName(Sample().FileName);
    xmlTextReaderPtr Reader = xmlReaderForFile(Path.constData(), nullptr, 0);
    qint64 Work = 0;
    // Read gives 1 for a node, 0 at the end and -1 on an error, so the loop also ends on malformed
    // input.
    while (xmlTextReaderRead(Reader) == 1) {
        switch (xmlTextReaderNodeType(Reader)) {
        case XML_READER_TYPE_ELEMENT: {
            // This string belongs to the reader and must not be freed, unlike the attribute below.
            const auto* Name = reinterpret_cast<const char*>(xmlTextReaderConstLocalName(Reader));
            Work += qint64(std::strlen(Name));
            if (std::strcmp(Name, "c") == 0 || std::strcmp(Name, "row") == 0) {
                // Returns a new copy that the caller must release with xmlFree, or null when the
                // attribute is absent, which counts as 0.
                xmlChar* R = xmlTextReaderGetAttribute(Reader, BAD_CAST "r");
                Work += R ? qint64(std::strlen(reinterpret_cast<const char*>(R))) : 0;
                xmlFree(R);
            }
            break;
        }
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
            // strlen counts UTF-8 bytes, so Zürich adds 7 here although it is 6 UTF-16 units. The
            // sums of the two parsers therefore need not agree, and nothing compares them.
            Work += qint64(std::strlen(reinterpret_cast<const char*>(xmlTextReaderConstValue(Reader))));
            break;
        default: break;
        }
    }
    xmlFreeTextReader(Reader);
    return Work;
}

void BM_SAXParser(benchmark::State& State)
{
    InitHtUtilities();
    // Writes the file before the loop, so generating it is not timed.
    Sample();
    for (auto _ : State)
        benchmark::DoNotOptimize(OursOnce());
    State.SetBytesProcessed(State.iterations() * QFile(Sample().FileName).size());
}

void BM_LibXml2Reader(benchmark::State& State)
{
    Sample();
    for (auto _ : State)
        benchmark::DoNotOptimize(LibXml2Once());
    State.SetBytesProcessed(State.iterations() * QFile(Sample().FileName).size());
}

// Both readers are called through the same kind of pointer, so the call itself costs them alike.
double Seconds(qint64 (*Work)())
{
    const auto Start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Work());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// Alternates both and reports ours per libxml2.
void BM_Ratio(benchmark::State& State)
{
    InitHtUtilities();
    if (Sample().FileName.isEmpty() || !QFile::exists(Sample().FileName)) {
        State.SkipWithError("sample file not written");
        return;
    }
    double Ours = 0, Reference = 0;
    for (auto _ : State) {
        Ours += Seconds(OursOnce);
        Reference += Seconds(LibXml2Once);
    }
    State.counters["ours_per_libxml2"] = Ours / Reference;
}

}  // namespace

BENCHMARK(BM_SAXParser)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibXml2Reader)->Unit(benchmark::kMillisecond);
// The count is fixed at three because each iteration reads the whole 100 MiB file twice, once per
// parser.
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
