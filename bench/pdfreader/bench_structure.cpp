// Parse plus every stream of a 10,000-object PDF in object streams against
// qpdf and mutool rewriting it uncompressed; a 600-dpi A4 page in G4 against
// tiffcp and in JBIG2 against jbig2dec.

#include "pdf_bench_tools.h"

#include "pdfreader_walk.h"
#include "pressbench/pdfreader/ccitt_decoder.h"
#include "pressbench/pdfreader/jbig2/jbig2_image.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"

#include "common/fax_tiff.h"
#include "common/jbig2_encoder.h"
#include "common/pdf_builder.h"

#include <QStandardPaths>

namespace {

// Compares three decoders with command-line tools: the PDF object reader, the CCITT G4 decoder and
// the JBIG2 decoder. Each part keeps its input in a function-local static that is built on first
// call, and its benchmark makes that call before the timing starts. The fax and JBIG2 parts code
// the same picture, which Drawn defines pixel by pixel. The size is A4 at 600 dpi: 210 / 25.4 *
// 600 is about 4960 and 297 / 25.4 * 600 about 7016.
constexpr int PageWidth = 4960;
constexpr int PageHeight = 7016;

// True for a black pixel. The second test makes dashes four or five pixels wide, the third leaves
// a gap of 31 pixels in every 155. At Y = 310, X = 312 gives (4056 + 21) % 97 = 3 and is black,
// while X = 310 gives 74 and is white.
bool Drawn(int X, int Y)
{
    // lines of "text": short dashes in rows, with margins
    if (X < 300 || X > PageWidth - 300 || Y < 300 || Y > PageHeight - 300)
        return false;
    // Text lines are 40 rows high and start every 90 rows from 300. Y / 90 does not change within
    // one such line, so its dashes are upright bars.
    const int Line = (Y - 300) % 90;
    return Line < 40 && ((X * 13 + (Y / 90) * 7) % 97) < 60 && (X / 31 + Y / 90) % 5 != 0;
}

// ---- file structure ----

const TBenchFolder& Folder()
{
    static const TBenchFolder Shared;
    return Shared;
}

// Writes a plain PDF, then has qpdf pack it, and returns the packed path. The static keeps this to
// one qpdf run per process.
const QString& PackedFile()
{
    static const QString Name = [] {
        PdfBuilder B;
        // qpdf keeps only what the catalog reaches: object 3 lists every other
        B.Set(1, "<< /Type /Catalog /Pages 2 0 R /Data 3 0 R >>");
        B.Set(2, "<< /Type /Pages /Kids [] /Count 0 >>");
        QByteArray All = "[";
        // With objects 1 to 3 this makes 10,000. The references are written before the objects
        // exist, so this range must match the loop below, and the builder must number those
        // objects from 4 on.
        for (int i = 4; i < 10001; ++i)
            All += QByteArray::number(i) + " 0 R ";
        B.Set(3, All + "]");
        for (int i = 4; i < 10001; ++i) {
            // One object in four is a stream, 2,500 of them. PDF does not allow streams inside
            // object streams, so qpdf can pack only the dictionaries.
            if (i % 4 == 0)
                B.AddFlateStream("/Type /Data",
                                 QByteArray("q 1 0 0 1 ") + QByteArray::number(i) + " 0 cm BT (row) Tj ET Q\n");
            else
                B.Add("<< /Kind /Entry /Index " + QByteArray::number(i) + " /Name (entry " + QByteArray::number(i)
                      + ") /Box [0 0 612 792] >>");
        }
        B.Trailer = "/Root 1 0 R";
        const QString Plain = Folder().Root() + QStringLiteral("plain.pdf");
        QFile File(Plain);
        File.open(QIODevice::WriteOnly);
        File.write(B.Build());
        // Closing flushes the buffered bytes; qpdf opens the file by path while this lambda is
        // still running.
        File.close();
        const QString Packed = Folder().Root() + QStringLiteral("packed.pdf");
        Pipeline(QStringLiteral("qpdf --object-streams=generate %1 %2").arg(Shell(Plain), Shell(Packed)));
        return Packed;
    }();
    return Name;
}

// The timed function takes no arguments and returns nothing, so the object count leaves it here
// and is read after the runs.
qint64 ObjectsRead = 0;

void ReadStructure()
{
    QFile File(PackedFile());
    File.open(QIODevice::ReadOnly);
    TPDFDocument Doc;
    Doc.LoadfromBytes(File.readAll());
    WalkPDFDocument(Doc);
    ObjectsRead = qint64(Doc.Objects.size());
}

double QpdfSeconds()
{
    return Pipeline(QStringLiteral("qpdf --qdf --stream-data=uncompress %1 %2")
                        .arg(Shell(PackedFile()), Shell(Folder().Root() + QStringLiteral("qdf.pdf"))));
}

double MutoolSeconds()
{
    return Pipeline(QStringLiteral("mutool clean -d %1 %2")
                        .arg(Shell(PackedFile()), Shell(Folder().Root() + QStringLiteral("clean.pdf"))));
}

// The files are made before the timing starts.
void BM_StructureVsQpdf(benchmark::State& State)
{
    PackedFile();
    ReportRatioOfSeconds(State, ReadStructure, QpdfSeconds, "qpdf");
    State.counters["objects"] = double(ObjectsRead);
}

void BM_StructureVsMutool(benchmark::State& State)
{
    if (QStandardPaths::findExecutable(QStringLiteral("mutool")).isEmpty()) {
        State.SkipWithError("mutool is not installed");
        return;
    }
    PackedFile();
    ReportRatioOfSeconds(State, ReadStructure, MutoolSeconds, "mutool");
}

// ---- CCITT G4 ----

struct TFaxPage
{
    QString Tiff;
    QByteArray Raw;
};

// One call to WriteFaxTiff yields both the file for tiffcp and the bytes DecodeFax works on, so
// the two sides get the same page.
const TFaxPage& FaxPage()
{
    static const TFaxPage Page = [] {
        TFaxPage Result;
        Result.Tiff = Folder().Root() + QStringLiteral("page.tif");
        Result.Raw = WriteFaxTiff(Result.Tiff, PageWidth, PageHeight, Drawn, COMPRESSION_CCITTFAX4);
        return Result;
    }();
    return Page;
}

void DecodeFax()
{
    // In PDF, K below zero selects pure two-dimensional coding, which is G4. Columns and Rows must
    // match the size the page was written with.
    const QByteArray Parms = "<< /K -1 /Columns " + QByteArray::number(PageWidth) + " /Rows "
                             + QByteArray::number(PageHeight) + " /BlackIs1 true >>";
    TPDFTokenizer Tokenizer(Parms);
    Tokenizer.Next();
    TPDFObjectPtr Dict = ReadPDFObject(Tokenizer, nullptr);
    // Decode gets its own copy, so the shared page keeps its coded bytes for the next iteration.
    QByteArray Bytes = FaxPage().Raw;
    TPDFCCITTFaxDecoder(Dict.get()).Decode(Bytes);
    benchmark::DoNotOptimize(Bytes);
}

double TiffcpSeconds()
{
    return Pipeline(QStringLiteral("tiffcp -c none %1 %2")
                        .arg(Shell(FaxPage().Tiff), Shell(Folder().Root() + QStringLiteral("plain.tif"))));
}

void BM_G4VsTiffcp(benchmark::State& State)
{
    FaxPage();
    ReportRatioOfSeconds(State, DecodeFax, TiffcpSeconds, "tiffcp");
}

// ---- JBIG2 ----

struct TJbigPage
{
    QString File;
    QByteArray Segments;
};

const TJbigPage& JbigPage()
{
    static const TJbigPage Page = [] {
        // One int per pixel, rows first: about 34.8 million values, needed only while the page is
        // being coded.
        TJbigBitmap Bitmap(std::size_t(PageHeight), std::vector<int>(std::size_t(PageWidth), 0));
        for (int Y = 0; Y < PageHeight; ++Y)
            for (int X = 0; X < PageWidth; ++X)
                Bitmap[std::size_t(Y)][std::size_t(X)] = Drawn(X, Y);
        static const int AT[8] = {3, -1, -3, -1, 2, -2, -2, -2};
        TJbigPage Result;
        // Segments holds bare segments without a file header, the form in which PDF embeds JBIG2.
        // The file for jbig2dec is made from the same two segments plus an empty third one.
        Result.Segments = JbigSegment(1, 48, {}, 1, JbigPageInfo(PageWidth, PageHeight))
                          + JbigSegment(2, 38, {}, 1, JbigGenericRegion(Bitmap, 0, 0, 0, true, AT));
        Result.File = Folder().Root() + QStringLiteral("page.jb2");
        QFile File(Result.File);
        File.open(QIODevice::WriteOnly);
        File.write(JbigFile(Result.Segments + JbigSegment(3, 49, {}, 1, QByteArray())));
        return Result;
    }();
    return Page;
}

void DecodeJbig()
{
    benchmark::DoNotOptimize(TJBIG2Image::Decode(JbigPage().Segments, QByteArray()));
}

double Jbig2decSeconds()
{
    return Pipeline(QStringLiteral("jbig2dec -t pbm -o %1 %2")
                        .arg(Shell(Folder().Root() + QStringLiteral("page.pbm")), Shell(JbigPage().File)));
}

void BM_JBIG2VsJbig2dec(benchmark::State& State)
{
    JbigPage();
    ReportRatioOfSeconds(State, DecodeJbig, Jbig2decSeconds, "jbig2dec");
}

}  // namespace

BENCHMARK(BM_StructureVsQpdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StructureVsMutool)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_G4VsTiffcp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JBIG2VsJbig2dec)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
