// The HTML-to-PDF driver: conversion, right-to-left test, blank trailing
// pages, the time budget, the graphics-object quota, the deferred CJK
// exporter and the unit start-up.

#include "pressbench/pdfexport/html_pdf_driver.h"
#include "pressbench/pdfexport/html_pdf_page_stream.h"

#include "platform/core/process_memory.h"
#include "platform/core/registry_store.h"
#include "platform/core/safe_save.h"
#include "platform/gdi/gdi_objects.h"
#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/canvas/canvas_page.h"
#include "pressbench/canvas/conversion_report.h"
#include "pressbench/canvas/direct2d/meta_canvas_dx.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/gdi/canvas_gdi.h"
#include "pressbench/canvas/gdi/meta_canvas_gdi.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/gdiplus/tiff_gp.h"
#include "pressbench/canvas/ladder/script_font_ladder.h"
#include "pressbench/canvas/meta_canvas.h"
#include "pressbench/canvas/meta_image_records.h"
#include "pressbench/canvas/meta_text_records.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/local_files.h"
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/support/empty_result_files.h"
#include "pressbench/support/file_util.h"
#include "pressbench/support/html_to_pdf_hook.h"
#include "pressbench/support/info_notes.h"

#include <QDir>
#include <QFile>

#include <cxxabi.h>
#include <functional>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <typeinfo>
#include <unordered_map>

namespace {

quint32 LiveGdiObjects()
{
    return GetGuiResources(GR_GDIOBJECTS);
}

THtPdfDriverSources RealSources()
{
    THtPdfDriverSources S;
    S.TimeLeft = &GetConversionTimeLeft;
    S.Tick = &GetTickCount64;
    S.GdiObjects = &LiveGdiObjects;
    S.Memory = &ProcessResidentBytes;
    return S;
}

// The budget, the layout and the export limit read time here, so their deadlines compare on one
// clock even when the tick source is replaced.
qint64 BudgetTick()
{
    return qint64(HtPdfDriverSources().Tick());
}

// Writes the canvas's own PDF; a failure leaves an older ADest as it was.
bool SaveCanvasPDF(THtCanvas& ACanvas, const QString& ADest)
{
    SaveFileReplacing(ADest, [&ACanvas](QIODevice& File) { ACanvas.SavetoPDFStream(File); });
    return true;
}

// The last range also takes in 0xFEFF, the byte order mark. Both callers ask for two matches in a
// row, so a mark followed by Latin text does not count as right-to-left text.
bool IsRightToLeft(quint32 CodePoint)
{
    return (CodePoint >= 0x0590 && CodePoint <= 0x08FF) || (CodePoint >= 0xFB1D && CodePoint <= 0xFDFF)
           || (CodePoint >= 0xFE70 && CodePoint <= 0xFEFF);
}

// Sequential bytes of a file read in blocks, with a look-ahead of a few
// bytes; at most ALimit bytes are read.
class TBlockReader
{
public:
    TBlockReader(QFile& AFile, qint64 ALimit) : FFile(AFile), FLeft(ALimit) {}
    // The byte Offset places ahead of the position; False past the end.
    bool Peek(int Offset, quint8& Byte)
    {
        // A loop, since one read may bring fewer bytes than the look-ahead needs.
        while (FPos + Offset >= FBuffer.size()) {
            // read() reserves what it is asked for: a small file asks for
            // what it holds.
            const qint64 Want = std::min({BlockSize, FLeft, std::max<qint64>(FFile.bytesAvailable(), 1)});
            const QByteArray Block = FLeft > 0 ? FFile.read(Want) : QByteArray();
            if (Block.isEmpty())
                return false;
            FLeft -= Block.size();
            // The bytes not yet consumed move to the front, so a sequence split between blocks
            // stays whole: with FPos at 65535 of 65536, one old byte precedes the new block.
            FBuffer = FBuffer.mid(FPos) + Block;
            FPos = 0;
        }
        Byte = quint8(FBuffer.at(FPos + Offset));
        return true;
    }
    // Count must stay within bytes that Peek has confirmed. A position beyond the buffer would be
    // lost when the next block sets FPos back to 0.
    void Skip(int Count) { FPos += Count; }
    // Moves past the bytes below 0x80 from the position on; answers whether
    // there were any.
    bool SkipAscii()
    {
        bool Skipped = false;
        quint8 Next = 0;
        // The first pass may find an empty buffer and skip nothing; Peek then loads a block and
        // the scan goes on. The loop ends at the first byte of 0x80 or more, or when Peek finds no
        // more input.
        do {
            const char* Data = FBuffer.constData();
            qsizetype Pos = FPos;
            while (Pos < FBuffer.size() && quint8(Data[Pos]) < 0x80)
                ++Pos;
            Skipped = Skipped || Pos > FPos;
            FPos = Pos;
        } while (FPos >= FBuffer.size() && Peek(0, Next));
        return Skipped;
    }

private:
    static constexpr qint64 BlockSize = 65536;
    QFile& FFile;
    qint64 FLeft;
    QByteArray FBuffer;
    qsizetype FPos = 0;
};

// Also false at the end of the input, so the lead byte of a cut-off sequence is skipped alone.
bool IsContinuation(TBlockReader& R, int Offset)
{
    quint8 B = 0;
    return R.Peek(Offset, B) && B >= 0x80 && B <= 0xBF;
}

// The next UTF-8 code point; 0xFFFFFFFF for a byte that is skipped alone.
// False at the end.
bool NextUtf8(TBlockReader& R, quint32& CodePoint)
{
    quint8 Lead = 0;
    if (!R.Peek(0, Lead))
        return false;
    quint8 B1 = 0, B2 = 0;
    // Two-byte leads start at 0xC2, as 0xC0 and 0xC1 could only encode ASCII in overlong form.
    // Example: D7 90 gives 0x17 << 6 | 0x10 = 0x5D0. Four-byte sequences have no branch of their
    // own: each of their bytes comes back as 0xFFFFFFFF, which lies outside the right-to-left
    // ranges and breaks a run.
    if (Lead >= 0xC2 && Lead <= 0xDF && IsContinuation(R, 1)) {
        R.Peek(1, B1);
        CodePoint = quint32(Lead & 0x1F) << 6 | (B1 & 0x3F);
        R.Skip(2);
    } else if (Lead >= 0xE0 && Lead <= 0xEF && IsContinuation(R, 1) && IsContinuation(R, 2)) {
        R.Peek(1, B1);
        R.Peek(2, B2);
        CodePoint = quint32(Lead & 0x0F) << 12 | quint32(B1 & 0x3F) << 6 | (B2 & 0x3F);
        R.Skip(3);
    } else {
        CodePoint = Lead < 0x80 ? Lead : 0xFFFFFFFFu;
        R.Skip(1);
    }
    return true;
}

// Gives single code units, not joined pairs: the surrogates lie outside the ranges IsRightToLeft
// tests. A lone last byte ends the text.
bool NextUtf16(TBlockReader& R, bool BigEndian, quint32& Unit)
{
    quint8 B0 = 0, B1 = 0;
    if (!R.Peek(0, B0) || !R.Peek(1, B1))
        return false;
    Unit = BigEndian ? quint32(B0) << 8 | B1 : quint32(B1) << 8 | B0;
    R.Skip(2);
    return true;
}

constexpr qint32 RasterPageCap = 77;
// The time that must remain before the hard deadline for a pictured conversion to start paging,
// and for its second and third page to pass the paging stop.
constexpr qint64 RasterMinimumMS = 5000;

// The class name of an exception, as the diagnostic line gives it.
QString ExceptionClassName(const std::exception& E)
{
    // __cxa_demangle returns memory from malloc, hence free as the deleter. If it fails, the
    // mangled name is used.
    int Status = 0;
    const std::unique_ptr<char, void (*)(void*)> Name(abi::__cxa_demangle(typeid(E).name(), nullptr, nullptr, &Status),
                                                      std::free);
    return QString::fromUtf8(Status == 0 && Name ? Name.get() : typeid(E).name());
}

// One line naming the source: AReason as it is when it names the source,
// else "conversion of SRC failed: REASON".
QString ConversionFailureText(const QString& ASource, const QString& AReason)
{
    // simplified() also turns line breaks into blanks, which keeps the message on one line. A text
    // that already names the source comes back unwrapped, so SafeConvert can pass on a reason that
    // ConvertSourceToPDF has worded before.
    QString Reason = AReason.simplified();
    const QString Source = QDir::toNativeSeparators(ASource);
    if (Reason.isEmpty())
        Reason = QStringLiteral("no PDF was made");
    if (Reason.contains(Source))
        return Reason;
    return QStringLiteral("conversion of %1 failed: %2").arg(Source, Reason);
}

QString TiffNote()
{
    return QStringLiteral(
        "Some pictures of this document are stored in the TIFF format in a variant that could not be read, and are "
        "left out of the result.");
}

}  // namespace

// --- sources

THtPdfDriverSources& HtPdfDriverSources()
{
    // Handed out by reference, so single sources can be replaced; ResetHtPdfDriverSources puts all
    // the real ones back.
    static THtPdfDriverSources Sources = RealSources();
    return Sources;
}

void ResetHtPdfDriverSources()
{
    HtPdfDriverSources() = RealSources();
}

// --- the deferred CJK exporter

void TxHtPdfWriterExportCJK::BeginDocument()
{
    THtPdfWriterExport::BeginDocument();
    FDeferred = true;
    FPages.clear();
}

// While deferred, a page is either drawn at once or only noted. A noted page is kept as a pointer:
// its AMeta must live, with its records intact, until EndDocument draws it. True then means
// accepted, not drawn.
bool TxHtPdfWriterExportCJK::RenderPage(THtMetaList& AMeta, qint32 APageWidthPixels, qint32 APageHeightPixels)
{
    if (!FDeferred)
        return THtPdfWriterExport::RenderPage(AMeta, APageWidthPixels, APageHeightPixels);
    // The hint comes from text such a page does not hold: drawn now, the
    // page looks as it would after the hint is set.
    qsizetype WideText = 0;
    // Once one page is kept, every later one is kept too, even if it needs no hint; drawing it now
    // would put it ahead of the waiting pages.
    if (StreamPages && FPages.empty() && !PageNeedsCJKHint(AMeta, WideText)) {
        FStreamedWideText += WideText;
        const bool Rendered = THtPdfWriterExport::RenderPage(AMeta, APageWidthPixels, APageHeightPixels);
        // The records are released right after drawing, so a streamed page cannot be drawn from
        // AMeta again.
        AMeta.Clear();
        return Rendered;
    }
    FPages.push_back({&AMeta, APageWidthPixels, APageHeightPixels});
    return true;
}

namespace {

// Such a picture may draw text that the scan of text records does not see, so PageNeedsCJKHint
// keeps its page back.
bool DrawsOwnText(const THtImage* Image)
{
    return Image && (Image->Meta || Image->Vector || Image->ImageType == hitMetafile);
}

bool HintSteers(QStringView Text)
{
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t u = Text[i].unicode();
        // Units below 0x1100 are passed over before the costlier lookups.
        if (u < 0x1100)
            continue;
        qint32 c = u;
        // The pair is joined for the kind test: D840 DC00 gives 0x20000. The script test still
        // gets the single unit.
        if (QChar::isHighSurrogate(u) && i + 1 < Text.size() && Text[i + 1].isLowSurrogate())
            c = qint32(QChar::surrogateToUcs4(u, Text[i + 1].unicode()));
        if (ScriptOfCodePoint(u) == qmScHan || CJKKindOfCodePoint(c) != 0)
            return true;
    }
    return false;
}

bool IsWideText(QStringView Text)
{
    return std::any_of(Text.cbegin(), Text.cend(), [](QChar Ch) { return Ch.unicode() > 0x10FF; });
}

}  // namespace

// The scan stops at the first record that needs the hint, so AWideText is complete only when the
// answer is False, the one case in which RenderPage adds it up.
bool TxHtPdfWriterExportCJK::PageNeedsCJKHint(const THtMetaList& AMeta, qsizetype& AWideText)
{
    AWideText = 0;
    for (qint32 i = 0; i < AMeta.Count(); ++i) {
        const THtMetaCanvasRec* Rec = AMeta.GetRec(i);
        if (const THtMetaTextRec* Text = Rec->AsText()) {
            if (HintSteers(Text->Text))
                return true;
            // The extra 1 stands for the blank CollectCJKText puts after each text, so streamed
            // and kept pages count alike towards its limit.
            if (IsWideText(Text->Text))
                AWideText += Text->Text.size() + 1;
        } else if (const auto* Image = dynamic_cast<const THtMetaImageRec*>(Rec); Image && DrawsOwnText(Image->Image()))
            return true;
    }
    return false;
}

void TxHtPdfWriterExportCJK::EndDocument()
{
    // Runs on the normal way out and after an exception alike: the kept pointers are dropped and
    // the base class ends its document either way.
    const auto Finish = [this] {
        FPages.clear();
        THtPdfWriterExport::EndDocument();
    };
    try {
        if (FDeferred) {
            FDeferred = false;
            // The hint has to be chosen from all kept pages and set before the first of them is
            // drawn.
            const TQmCJKHint Hint = CJKKindFromLocale(CollectCJKText(FPages, FStreamedWideText));
            if (Hint != qmHintNone && FPDF)
                FPDF->Fallback().SetCJKHint(Hint);
            // One record list may serve several sheets, so it may be cleared only after its last
            // one. For sheets A, A, B the map holds 1 for A: A survives sheet 0 and is released
            // after sheet 1.
            std::unordered_map<THtMetaList*, std::size_t> LastSheet;
            for (std::size_t i = 0; i < FPages.size(); ++i)
                LastSheet[FPages[i].Meta] = i;
            for (std::size_t i = 0; i < FPages.size(); ++i) {
                THtMetaList& Meta = *FPages[i].Meta;
                const bool Rendered = THtPdfWriterExport::RenderPage(Meta, FPages[i].W, FPages[i].H);
                if (ReleaseRenderedPages && LastSheet[&Meta] == i)
                    Meta.Clear();
                // The first page that is refused ends the drawing. ExportDocumentToPDF sees the
                // shortfall by comparing the page counts.
                if (!Rendered)
                    break;
            }
        }
    } catch (...) {
        Finish();
        throw;
    }
    Finish();
}

QString TxHtPdfWriterExportCJK::CollectCJKText(const std::vector<TxHtPdfWriterKeptPage>& APages, qsizetype ACollected)
{
    // The limit is tested after a whole page, so the text may exceed it by part of the last page
    // read. If the streamed pages alone exceeded it, the result is empty and the kept pages are
    // not read.
    constexpr qsizetype Limit = 1048575;
    QString Text;
    if (ACollected > Limit)
        return Text;
    for (const TxHtPdfWriterKeptPage& Page : APages) {
        for (qint32 i = 0; i < Page.Meta->Count(); ++i) {
            const THtMetaTextRec* Rec = Page.Meta->GetRec(i)->AsText();
            if (Rec && IsWideText(Rec->Text))
                Text += Rec->Text + u' ';
        }
        if (ACollected + Text.size() > Limit)
            break;
    }
    return Text;
}

// --- budget

TDudPdfBudget::TDudPdfBudget(qint32 ABudgetMS)
    : FStart(BudgetTick()), FDeadline(FStart + ABudgetMS), FHardDeadline(FStart + ABudgetMS), FBudgetMS(ABudgetMS)
{}

// Called before the document is loaded and again before it is paged; the second call hands the
// layout the time that is still left.
void TDudPdfBudget::ArmLayout(THtDocument& ADoc)
{
    ADoc.LayoutClock = [] { return quint32(BudgetTick()); };
    ADoc.LayoutMemory = [] { return HtPdfDriverSources().Memory(); };
    ADoc.LayoutMemoryLimitBytes = MemoryLimitBytes;
    // A limit the document reached before stays reached.
    const bool Spent = ADoc.LayoutTimedOut;
    const bool OutOfMemory = ADoc.LayoutOutOfMemory;
    // Even with the deadline near or past, the layout gets a second: 300 ms left gives 1000. The
    // upper bound keeps the value within 32 bits.
    ADoc.SetLayoutBudgetMS(quint32(std::clamp<qint64>(FHardDeadline - BudgetTick(), 1000, UINT32_MAX)));
    ADoc.LayoutTimedOut = Spent;
    ADoc.LayoutOutOfMemory = OutOfMemory;
    // The handler holds this budget's address, so the budget must outlive the document's paging.
    ADoc.OnNewPage = [this](THtDocument* Sender, qint32 APage) { return DocNewPage(Sender, APage); };
}

// The first reason stays; later limits do not overwrite what StopText reports.
void TDudPdfBudget::Stop(TDudPdfStop AWhy)
{
    if (Stopped == TDudPdfStop::None)
        Stopped = AWhy;
}

// A limit of 0 means no ceiling, and memory is then not measured.
bool TDudPdfBudget::MemoryExceeded() const
{
    return MemoryLimitBytes > 0 && HtPdfDriverSources().Memory() > MemoryLimitBytes;
}

// LayoutTimedOut is the flag for having stopped at all; LayoutOutOfMemory only decides which
// reason is recorded.
bool TDudPdfBudget::LayoutAlive(const THtDocument& ADoc)
{
    if (!ADoc.LayoutTimedOut)
        return true;
    LayoutGaveUp = true;
    Stop(ADoc.LayoutOutOfMemory ? TDudPdfStop::Memory : TDudPdfStop::Time);
    return false;
}

// Asked by the layout for each new page, counted from 0; False ends the paging. A stop at page 0
// also sets LayoutGaveUp, as there is then no page to export.
bool TDudPdfBudget::DocNewPage(THtDocument* Sender, qint32 APage)
{
    const bool OutOfMemory = (Sender && Sender->LayoutOutOfMemory) || MemoryExceeded();
    if ((Sender && Sender->LayoutTimedOut) || OutOfMemory) {
        if (APage == 0)
            LayoutGaveUp = true;
        PagingCut = true;
        Stop(OutOfMemory ? TDudPdfStop::Memory : TDudPdfStop::Time);
        return false;
    }
    const qint64 T = BudgetTick();
    if (APage == 0) {
        FTPage0 = T;
        if (RasterMode && FHardDeadline - T < RasterMinimumMS) {
            LayoutGaveUp = true;
            PagingCut = true;
            Stop(TDudPdfStop::Time);
            return false;
        }
        // A quarter of the time left, at least 1500 ms, is set aside for the export. With 40000 ms
        // left at page 0, paging may run for 30000 ms; with 4000 ms left, for 2500. With less than
        // 1500 ms the stop already lies in the past, and page 1 is refused unless the next test
        // lets it through.
        const qint64 Quarter = std::max<qint64>((FDeadline - T) / 4, 1500);
        FPagingStop = FDeadline - Quarter;
        return true;
    }
    // Pictured pages are slow to come, so the second and third may pass the paging stop while the
    // hard deadline is still at least 5000 ms away.
    if ((APage == 1 || APage == 2) && RasterMode && FHardDeadline - T >= RasterMinimumMS)
        return true;
    if (T < FPagingStop)
        return true;
    PagingCut = true;
    Stop(TDudPdfStop::Time);
    return false;
}

// A PDF counts as a success only if no limit was recorded on the way.
bool TDudPdfBudget::Report(const QString& /*ADestFile*/, bool ADelivered) const
{
    return ADelivered && !LayoutGaveUp && Stopped == TDudPdfStop::None;
}

QString TDudPdfBudget::StopText(const QString& ASource) const
{
    const QString Source = QDir::toNativeSeparators(ASource);
    switch (Stopped) {
    case TDudPdfStop::None: break;
    case TDudPdfStop::Time:
        // The time named is the whole span up to the hard deadline, also when the earlier soft
        // deadline caused the stop: 90500 ms is shown as 90.5.
        return QStringLiteral("conversion of %1 stopped: time limit (%2 s) reached")
            .arg(Source, QString::number(double(FHardDeadline - FStart) / 1000));
    case TDudPdfStop::Memory:
        // The shift turns bytes into units of 1048576: 536870912 is shown as 512.
        return QStringLiteral("conversion of %1 stopped: memory limit (%2 MB) reached")
            .arg(Source)
            .arg(MemoryLimitBytes >> 20);
    }
    return {};
}

std::unique_ptr<TDudPdfBudget> CreateConversionBudget(bool ARasterMode)
{
    const qint64 Memory = HtmlToPdfMemoryCeiling();
    qint64 T = HtPdfDriverSources().TimeLeft(2147483647);
    // With neither a deadline nor a ceiling there is no budget; the conversion takes a null
    // pointer as unlimited.
    if (T <= 0 && Memory <= 0)
        return nullptr;
    if (T <= 0)
        T = 2147483647;  // the ceiling alone: no deadline in reach
    // Pictured conversions page and export against 60 percent of the time and keep the rest in
    // reserve. T = 100000 gives a soft deadline after 60000 ms and a hard one after 100000. The
    // 64-bit type matters, as T * 40 can exceed 32 bits.
    qint64 Soft = ARasterMode ? T - (T * 40) / 100 : T;
    Soft = std::max<qint64>(Soft, 1);
    auto Budget = std::make_unique<TDudPdfBudget>(qint32(Soft));
    Budget->RasterMode = ARasterMode;
    // The constructor placed both deadlines at the soft limit; the hard one moves out to the full
    // time here.
    Budget->FHardDeadline = Budget->FStart + T;
    Budget->MemoryLimitBytes = std::max<qint64>(Memory, 0);
    return Budget;
}

// --- right-to-left test

bool HasRightToLeftText(const QString& FileName)
{
    // Devices and pipes may never end: only a regular file is read.
    struct stat St;
    if (::stat(QFile::encodeName(FileName).constData(), &St) != 0 || !S_ISREG(St.st_mode))
        return false;
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return false;
    // A limit of 0 or less means the file is read without one.
    const qint64 Limit = HtmlToPdfLimits().SourceLimitBytes;
    TBlockReader R(File, Limit > 0 ? Limit : std::numeric_limits<qint64>::max());
    quint8 B0 = 0, B1 = 0;
    // Both bytes must exist, so a file of one byte is read as UTF-8. After a UTF-16 mark the
    // reader goes on behind it; otherwise these bytes are still unread.
    const bool Bom = R.Peek(0, B0) && R.Peek(1, B1);
    const bool Utf16 = Bom && ((B0 == 0xFF && B1 == 0xFE) || (B0 == 0xFE && B1 == 0xFF));
    const bool BigEndian = Utf16 && B0 == 0xFE;
    if (Utf16)
        R.Skip(2);
    // Two neighbouring right-to-left code points settle the answer and end the reading. A single
    // one between other characters is not enough, so a file without such a pair is read to its end
    // or to the limit.
    bool Previous = false;
    quint32 CodePoint = 0;
    for (;;) {
        // Text in Latin script is mostly ASCII, which breaks a run.
        if (!Utf16 && R.SkipAscii())
            Previous = false;
        if (!(Utf16 ? NextUtf16(R, BigEndian, CodePoint) : NextUtf8(R, CodePoint)))
            return false;
        const bool Rtl = IsRightToLeft(CodePoint);
        if (Rtl && Previous)
            return true;
        Previous = Rtl;
    }
}

bool TextHasRightToLeft(QStringView AText)
{
    // Every right-to-left code point lies in the BMP; a surrogate breaks a
    // run as the astral character it begins would.
    bool Previous = false;
    for (const QChar Unit : AText) {
        const bool Rtl = IsRightToLeft(Unit.unicode());
        if (Rtl && Previous)
            return true;
        Previous = Rtl;
    }
    return false;
}

// --- blank trailing pages

bool IsTransparentPixelImage(const THtMetaImageRec& Rec)
{
    QByteArray Data;
    // A loaded picture is judged by its stream, a record without one by its raw data. False means
    // the picture counts as content, so whatever cannot be decided here keeps its page.
    if (const THtImage* Image = Rec.Image()) {
        QIODevice* Stream = Image->GetStream();
        if (Image->Meta || !Stream || Stream->size() > 8192)
            return false;
        Data = Image->AsBytes();
    } else
        Data = Rec.ImageData;
    // The lower bound keeps the header reads below, the furthest at byte 25, inside the data.
    if (Data.size() < 29 || Data.size() > 8192)
        return false;
    const auto Byte = [&Data](int i) { return quint32(quint8(Data[i])); };
    const auto BigEndian32 = [&Byte](int i) {
        return Byte(i) << 24 | Byte(i + 1) << 16 | Byte(i + 2) << 8 | Byte(i + 3);
    };
    const auto LittleEndian16 = [&Byte](int i) { return Byte(i) | Byte(i + 1) << 8; };
    // The header alone rules out nearly everything before a decoder is called. PNG holds width and
    // height big-endian at bytes 16 and 20 and the colour type at 25, where 3 is a palette, 4 grey
    // with alpha and 6 colour with alpha. GIF holds both sizes little-endian at bytes 6 and 8.
    const bool Png = THtImage::IsPNG(Data) && BigEndian32(16) == 1 && BigEndian32(20) == 1
                     && (Byte(25) == 3 || Byte(25) == 4 || Byte(25) == 6);
    const bool Gif = !Png && THtImage::IsGIF(Data) && LittleEndian16(6) == 1 && LittleEndian16(8) == 1;
    if (!Png && !Gif)
        return false;
    const std::shared_ptr<IHtImageConverter> Converter = THtDocumentConverter::Pictova();
    if (!Converter)
        return false;
    THtBitmapData Pixels;
    try {
        if (!(Png ? Converter->DecodePNG(Data, Pixels) : Converter->DecodeGIF(Data, Pixels)))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // The fourth byte of a 32-bit pixel is its alpha; only 0, fully transparent, qualifies.
    return Pixels.Width() == 1 && Pixels.Height() == 1 && Pixels.PixelBits() == 32 && Pixels.ScanLine(0)[3] == 0;
}

bool PageHasContent(THtPage& APage)
{
    const auto* Meta = dynamic_cast<THtPageMeta*>(&APage);
    // A page whose records cannot be looked at counts as filled and is kept.
    if (!Meta)
        return true;
    for (qint32 i = 0; i < Meta->Meta.Count(); ++i) {
        THtMetaCanvasRec* Rec = Meta->Meta.GetRec(i);
        if (const auto* Text = dynamic_cast<THtMetaTextRec*>(Rec)) {
            if (!Text->Text.trimmed().isEmpty())
                return true;
        } else if (const auto* Image = dynamic_cast<THtMetaImageRec*>(Rec)) {
            if (!IsTransparentPixelImage(*Image))
                return true;
        } else if (dynamic_cast<THtMetaPathRec*>(Rec) || dynamic_cast<THtMetaEllipseRec*>(Rec)
                   || dynamic_cast<THtMetaShadowRec*>(Rec)) {
            return true;
        } else if (const auto* Rect = dynamic_cast<THtMetaRectRec*>(Rec); Rect && Rect->Stroke) {
            return true;
        }
    }
    // Blank text, transparent pixels and rectangles without a stroke, such as plain background
    // fills, do not make a page count as filled.
    return false;
}

void DisableTrailingBlankPages(THtDocument& Doc, qint32 AWritten)
{
    THtCanvas* Canvas = Doc.Surface.get();
    if (!Canvas)
        return;
    // Walks back from the last page to the last one with content, but not below AWritten, as those
    // pages are already in the PDF. With 5 pages and content last on the third, FirstBlank ends at
    // 3 and the pages at index 3 and 4 are disabled. They stay in the canvas, so page indexes do
    // not shift.
    const qint32 Count = Canvas->PageCount();
    qint32 FirstBlank = Count;
    while (FirstBlank > AWritten && !PageHasContent(*Canvas->Pages(FirstBlank - 1)))
        --FirstBlank;
    if (FirstBlank == 0 || FirstBlank == Count)
        return;  // all blank: all stay; none blank: nothing to do
    for (qint32 i = FirstBlank; i < Count; ++i)
        Canvas->Pages(i)->Disabled = true;
}

// --- export

namespace {

// The export may take the time up to the deadline, and at least a floor
// from now on.
void LimitExport(THtPagedExporter& AExporter, const TDudPdfBudget& ABudget)
{
    const qint64 Floor = ABudget.RasterMode ? 1500 : 500;
    // The export's limit runs on the budget's own (injectable) clock.
    const THtTickSource ExportTick = [] { return quint32(BudgetTick()); };
    const quint32 LimitStart = ExportTick();
    // The subtraction is signed, so a deadline already passed gives a negative number that the
    // floor replaces: 200 ms too late still leaves 500 ms, or 1500 for pictured pages.
    const auto Limit = quint32(std::max<qint64>(Floor, ABudget.FDeadline - BudgetTick()));
    AExporter.SetTimeLimit(LimitStart, Limit, ExportTick);
    AExporter.SetMemoryLimit(ABudget.MemoryLimitBytes, [] { return HtPdfDriverSources().Memory(); });
}

}  // namespace

// Gives null when no exporter is registered for PDF; ExportDocumentToPDF then lets the canvas
// write the file itself.
std::unique_ptr<THtPagedExporter> CreatePdfExporter(const TDudPdfBudget* Budget, bool AStreamPages)
{
    const THtPagedExporterClass ExporterClass = THtPagedExporter::FindExporter(QStringLiteral("PDF"));
    if (!ExporterClass)
        return nullptr;
    std::unique_ptr<THtPagedExporter> Exporter = ExporterClass->Create();
    if (Budget)
        LimitExport(*Exporter, *Budget);
    if (auto* Kept = dynamic_cast<TxHtPdfWriterExportCJK*>(Exporter.get())) {
        // Each page's records are cleared once its last sheet is drawn, which saves memory but
        // leaves nothing for a second export of the same canvas.
        Kept->ReleaseRenderedPages = true;
        Kept->StreamPages = AStreamPages;
    }
    return Exporter;
}

// False means that a limit was met and ADest was not written. A stop recorded before the export is
// honoured before any more drawing, and one during it before the file is saved.
bool ExportDocumentToPDF(THtDocument& Doc, const QString& ADest, TDudPdfBudget* Budget, TPdfPageStream* Stream)
{
    THtCanvas* Canvas = Doc.Surface.get();
    if (!Canvas)
        throw Exception(QStringLiteral("The document has no canvas to export"));
    if (!Budget && !Stream)
        return SaveCanvasPDF(*Canvas, ADest);

    qint32 Exported = 0;
    if (Budget) {
        if (Doc.LayoutTimedOut) {
            Budget->PagingCut = true;
            Budget->Stop(Doc.LayoutOutOfMemory ? TDudPdfStop::Memory : TDudPdfStop::Time);
        }
        // Enabled counts the pages that were not disabled on entry, Exported those that remain
        // under the cap. In raster mode 80 such pages give 77 exported, 3 newly disabled and a
        // LaidOut of 80.
        qint32 Enabled = 0;
        for (qint32 i = 0; i < Canvas->PageCount(); ++i) {
            THtPage* Page = Canvas->Pages(i);
            if (Page->Disabled)
                continue;
            if (Budget->RasterMode && Enabled >= RasterPageCap)
                Page->Disabled = true;
            else
                ++Exported;
            ++Enabled;
        }
        Budget->LaidOut = Enabled;
        if (Exported < Enabled)
            ReportConversionCut(
                QStringLiteral("truncated at %1 pages: page limit of pictured pages").arg(CutCount(RasterPageCap)));
        // Pages cut by a limit would make a truncated document: none is written.
        if (Budget->Stopped != TDudPdfStop::None)
            return false;
        Budget->FTExport = BudgetTick();
    }

    std::unique_ptr<THtPagedExporter> Own;
    THtPagedExporter* Exporter = Stream ? &Stream->Exporter() : nullptr;
    if (Stream) {
        // This exporter received its limits before paging began; they are set anew so that the
        // floor counts from now.
        if (Budget)
            LimitExport(*Exporter, *Budget);
        Stream->Finish();
    } else {
        auto* Meta = dynamic_cast<THtMetaCanvas*>(Canvas);
        Own = Meta ? CreatePdfExporter(Budget, false) : nullptr;
        if (!Own)
            return SaveCanvasPDF(*Canvas, ADest);
        Exporter = Own.get();
        Meta->ExportTo(*Exporter);
    }
    if (Budget) {
        // Page() is an index, hence the 1. Fewer pages than planned means the export was cut
        // short, and the partial PDF is dropped without touching ADest.
        Budget->Rendered = Exporter->Page() + 1;
        if (Budget->Rendered < Exported) {
            Budget->PagingCut = true;
            Budget->Stop(Budget->MemoryExceeded() ? TDudPdfStop::Memory : TDudPdfStop::Time);
            return false;
        }
    }
    SaveFileReplacing(ADest, [Exporter](QIODevice& File) { Exporter->SavetoStream(File); });
    if (Budget)
        Budget->FTDone = BudgetTick();
    return true;
}

// --- graphics-object quota

quint32 GdiProcessHandleQuota()
{
    constexpr quint32 Default = 10000;
    const QString& File = HtPdfDriverSources().QuotaRegistryFile;
    try {
        TRegistry Registry(File.isEmpty() ? RegistryFileName() : File);
        if (!Registry.OpenKey(QStringLiteral("\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows"), false))
            return Default;
        const int Value = Registry.ReadInteger(QStringLiteral("GDIProcessHandleQuota"));
        // Values outside 256 to 65536 are ignored in favour of the default.
        return Value >= 256 && Value <= 65536 ? quint32(Value) : Default;
    } catch (const std::exception&) {
        return Default;  // missing or not a number
    }
}

bool GdiQuotaReached(quint32& Count, quint32& Quota)
{
    Quota = GdiProcessHandleQuota();
    Count = HtPdfDriverSources().GdiObjects();
    // From nine tenths of the quota on, a failure is put down to it. The division comes first and
    // rounds down: 10000 gives 9000, and 256 gives 225.
    return Count >= (Quota / 10) * 9;
}

// --- conversion

void ConversionDestinationCheck(const QString& ASource, const QString& ADest)
{
    CheckFileReplaceable(ADest);
    struct stat Source, Dest;
    // Device and inode are compared instead of names, which also finds the source behind a link or
    // another spelling of its path. If ADest does not exist yet, stat fails and there is nothing
    // to compare.
    if (::stat(QFile::encodeName(ASource).constData(), &Source) == 0
        && ::stat(QFile::encodeName(ADest).constData(), &Dest) == 0 && Source.st_dev == Dest.st_dev
        && Source.st_ino == Dest.st_ino)
        RaiseCannotWrite(ADest, QStringLiteral("it is the source document"));
}

namespace {

// The HTML of a conversion: the file Name, or Text standing for that file.
struct THtmlSource
{
    // Both members refer to the caller's strings, so the struct may live only as long as the call
    // it is made for.
    const QString& Name;
    const QString* Text = nullptr;
};

// Checks source and destination, picks the canvas, then loads, pages and exports under one budget.
// A limit gives False with the reason in HtmlToPdfFailure. An exception passes through to the
// caller unless the graphics-object quota explains it.
bool ConvertSourceToPDF(const THtmlSource& ASource, const QString& ADest, bool AFitInOnePage, bool ALandscape,
                        THtCanvasClass ACanvasClass, bool ARasterMode)
{
    SetHtmlToPdfFailure(QString());
    // Ready by the time the export makes its PDF document; waited for on
    // every way out.
    const std::future<void> LadderFamilies = PrepareLadderFamilies();
    const qint64 SourceLimit = HtmlToPdfLimits().SourceLimitBytes;
    if (ASource.Text)
        CheckDocumentText(ASource.Name, ASource.Text->size(), SourceLimit);
    else
        CheckDocumentSource(ASource.Name, SourceLimit);
    // Done before any parsing, so a destination that cannot be written costs no conversion time.
    ConversionDestinationCheck(ASource.Name, ADest);
    // The failure count is shared between conversions; starting it afresh ties the note at the end
    // to this document.
    ResetTiffDecodeFailures();
    // A requested class is taken as it is. Otherwise right-to-left text selects the DX canvas and
    // other text the GDI one, judged from the given string when there is one and from the file
    // when not.
    const THtCanvasClass CanvasClass = ACanvasClass || !ASource.Text ? ConversionCanvasClass(ASource.Name, ACanvasClass)
                                       : TextHasRightToLeft(*ASource.Text) ? THtMetaCanvasDX::StaticClass()
                                                                           : THtMetaCanvasGDI::StaticClass();
    // Declared before Doc, and so destroyed after it, because the document's page handler points
    // into the budget.
    const std::unique_ptr<TDudPdfBudget> Budget = CreateConversionBudget(ARasterMode);
    auto Doc = std::make_unique<THtDocument>(CanvasClass, false);
    Doc->SharedStyles = false;  // its sheets are parsed for it alone
    Doc->SourceLimitBytes = SourceLimit;
    Doc->StyleOnLoad = false;  // paging styles it for print
    bool Delivered = false;
    bool QuotaFailure = false;
    try {
        // The limits hold while the document is parsed and styled as well.
        if (Budget)
            Budget->ArmLayout(*Doc);
        if (ASource.Text)
            Doc->LoadfromText(*ASource.Text, ASource.Name);
        else
            Doc->LoadfromFile(ASource.Name);
        if (Budget)
            Budget->ArmLayout(*Doc);
        if (ALandscape)
            Doc->Orientation = coLandscape;
        // Loading may already have used up a limit; paging is then skipped and the reason
        // recorded.
        if (!Budget || Budget->LayoutAlive(*Doc)) {
            // Pictured pages are capped by count at the end: they are kept.
            std::unique_ptr<THtPagedExporter> Exporter;
            if (TPdfPageStream::Applies(*Doc) && !(Budget && Budget->RasterMode))
                Exporter = CreatePdfExporter(Budget.get(), true);
            // Declared after Exporter so that it is destroyed first, as it was given a reference
            // to it.
            std::optional<TPdfPageStream> Stream;
            if (Exporter)
                Stream.emplace(*Doc, *Exporter);
            Doc->GeneratePagesForPrint(0, 0, AFitInOnePage, 0);
            // With a stream, the pages it has written are out of reach and keep their place even
            // if blank.
            DisableTrailingBlankPages(*Doc, Stream ? Stream->Written() : 0);
            if (!Budget || !Budget->LayoutGaveUp)
                Delivered = ExportDocumentToPDF(*Doc, ADest, Budget.get(), Stream ? &*Stream : nullptr);
        }
    } catch (const Exception& E) {
        quint32 Count = 0, Quota = 0;
        // The quota is looked at only after a failure. Below it, the exception goes on with its
        // type unchanged.
        if (!GdiQuotaReached(Count, Quota))
            throw;
        QuotaFailure = true;
        const QString Line = QStringLiteral("xDUD.ConvertHTMLToPDF: GDI object quota reached (%1 of %2) - %3: %4: %5")
                                 .arg(Count)
                                 .arg(Quota)
                                 .arg(ExceptionClassName(E), E.Message(), ExtractNamePart(ADest));
        AppendInfoFile(Line, InfoTxtFileName);
    }
    if (QuotaFailure) {
        const QString Note = QStringLiteral(
            "Document was not converted: it needs more graphics objects at once (pictures, drawing shapes, clipped "
            "frames) than Windows allows a single process to hold.");
        // An explanatory result takes the place of the PDF, yet the conversion still reports
        // False.
        WriteEmptyResultFile(ADest, Note, false);
        SetHtmlToPdfFailure(ConversionFailureText(ASource.Name, Note));
        return false;
    }
    if (Delivered && TiffDecodeFailures() > 0)
        WriteInfoMessage(TiffNote(), ADest);
    const bool Result = Budget ? Budget->Report(ADest, Delivered) : Delivered;
    // A recorded limit explains the failure better than the general text, so it goes first.
    if (!Result)
        SetHtmlToPdfFailure(Budget && Budget->Stopped != TDudPdfStop::None
                                ? Budget->StopText(ASource.Name)
                                : ConversionFailureText(ASource.Name, QStringLiteral("no PDF was made")));
    return Result;
}

// Any exception of AConvert gives False, its text naming AShownSource in
// HtmlToPdfFailure, which is cleared on success.
bool SafeConvert(const QString& AShownSource, const std::function<bool()>& AConvert)
{
    QString Failure;
    try {
        if (AConvert()) {
            SetHtmlToPdfFailure(QString());
            return true;
        }
        // A plain False leaves its reason in HtmlToPdfFailure, which is read before it is set
        // again below.
        Failure = HtmlToPdfFailure();
    } catch (const Exception& E) {
        Failure = E.Message();
    } catch (const std::bad_alloc&) {
        Failure = QStringLiteral("out of memory");
    } catch (const std::exception& E) {
        Failure = QString::fromLocal8Bit(E.what());
    } catch (...) {
        Failure = QStringLiteral("unknown error");
    }
    SetHtmlToPdfFailure(ConversionFailureText(AShownSource, Failure));
    return false;
}

}  // namespace

bool ConvertHTMLToPDF(const QString& ASource, const QString& ADest, bool AFitInOnePage, bool ALandscape,
                      THtCanvasClass ACanvasClass, bool ARasterMode)
{
    return ConvertSourceToPDF({ASource}, ADest, AFitInOnePage, ALandscape, ACanvasClass, ARasterMode);
}

bool ConvertHTMLTextToPDF(const QString& AHtml, const QString& ABaseFile, const QString& ADest, bool AFitInOnePage,
                          bool ALandscape, THtCanvasClass ACanvasClass, bool ARasterMode)
{
    // ABaseFile need not supply the HTML, but it is still the name that is checked against ADest
    // and shown in failure texts.
    return ConvertSourceToPDF({ABaseFile, &AHtml}, ADest, AFitInOnePage, ALandscape, ACanvasClass, ARasterMode);
}

THtCanvasClass ConversionCanvasClass(const QString& ASource, THtCanvasClass ACanvasClass)
{
    // With a class given, the file is not opened for the right-to-left test.
    if (ACanvasClass)
        return ACanvasClass;
    return HasRightToLeftText(ASource) ? THtMetaCanvasDX::StaticClass() : THtMetaCanvasGDI::StaticClass();
}

bool SafeConvertHTMLToPDF(const QString& ASource, const QString& ADest)
{
    return SafeConvert(ASource, [&] { return ConvertHTMLToPDF(ASource, ADest, false, false, nullptr, false); });
}

bool SafeConvertHTMLTextToPDF(const QString& AHtml, const QString& ABaseFile, const QString& ADest)
{
    return SafeConvert(ABaseFile,
                       [&] { return ConvertHTMLTextToPDF(AHtml, ABaseFile, ADest, false, false, nullptr, false); });
}

// --- start-up

std::optional<int> HtFontTrimLimitFromEnvironment()
{
    // Only the exact value 1 switches trimming off; InitHtmlPdfExportUnits then leaves both font
    // collections as they are. A limit that is unset or not an integer becomes 256.
    if (qgetenv("QM_NO_HTFONTTRIM") == "1")
        return std::nullopt;
    bool Ok = false;
    const int Value = qEnvironmentVariableIntValue("QM_HTFONTTRIM_MAX", &Ok);
    return Ok ? Value : 256;
}

void InitHtmlPdfExportUnits()
{
    THtPagedExporter::RegisterExporter(THtPdfWriterExport::FileFormat(), THtPdfWriterExport::StaticClass());
    HtmlToPdfHook = &SafeConvertHTMLToPDF;
    HtmlTextToPdfHook = &SafeConvertHTMLTextToPDF;
    // The deferred exporter takes over the PDF name only while it leads to the plain writer; a
    // different exporter found there stays in place. This test therefore has to follow the
    // registration above.
    if (THtPagedExporter::FindExporter(QStringLiteral("PDF")) == THtPdfWriterExport::StaticClass())
        THtPagedExporter::RegisterExporter(QStringLiteral("PDF"), TxHtPdfWriterExportCJK::StaticClass());
    if (const std::optional<int> Limit = HtFontTrimLimitFromEnvironment()) {
        THtCanvasGP::StaticClass()->SharedFontCollection()->TrimLimit = *Limit;
        THtCanvasGDI::StaticClass()->SharedFontCollection()->TrimLimit = *Limit;
    }
}

void DoneHtmlPdfExportUnits()
{
    // Only the hooks are withdrawn; the registered exporters and the trim limits stay.
    HtmlToPdfHook = nullptr;
    HtmlTextToPdfHook = nullptr;
}
