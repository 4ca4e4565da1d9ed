// The HTML-to-PDF driver: conversion, right-to-left test, blank trailing
// pages, the time budget, the graphics-object quota, the deferred CJK
// exporter and the unit start-up.

#include "pressbench/pdfexport/html_pdf_driver.h"

#include "platform/core/registry_store.h"
#include "platform/gdi/gdi_objects.h"
#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/canvas/canvas_page.h"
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
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/support/empty_result_files.h"
#include "pressbench/support/file_util.h"
#include "pressbench/support/html_to_pdf_hook.h"
#include "pressbench/support/info_notes.h"

#include <QFile>
#include <QSaveFile>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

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
    return S;
}

qint64 BudgetTick()
{
    return qint64(HtPdfDriverSources().Tick());
}

// Ends the export time limit when the export step ends, also on failure.
struct TExportTimeLimit
{
    explicit TExportTimeLimit(qint64 Limit)
    {
        PagedExportStartTick = PagedExportTickSource();
        PagedExportTimeLimit = quint32(Limit);
    }
    ~TExportTimeLimit() { PagedExportTimeLimit = 0; }
    TExportTimeLimit(const TExportTimeLimit&) = delete;
    TExportTimeLimit& operator=(const TExportTimeLimit&) = delete;
};

// Writes through Save into a temporary file beside ADest, renamed over it
// only when Save completed: a failure leaves an older ADest as it was.
template <class TSave>
bool SaveReplacing(const QString& ADest, TSave Save)
{
    QSaveFile File(ADest);
    if (!File.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(ADest, File.errorString()));
    Save(File);  // an exception discards the temporary file
    return File.commit();
}

bool IsRightToLeft(quint32 CodePoint)
{
    return (CodePoint >= 0x0590 && CodePoint <= 0x08FF) || (CodePoint >= 0xFB1D && CodePoint <= 0xFDFF)
           || (CodePoint >= 0xFE70 && CodePoint <= 0xFEFF);
}

// Sequential bytes of a file read in blocks, with a look-ahead of a few bytes.
class TBlockReader
{
public:
    explicit TBlockReader(QFile& AFile) : FFile(AFile) {}
    // The byte Offset places ahead of the position; False past the end.
    bool Peek(int Offset, quint8& Byte)
    {
        while (FPos + Offset >= FBuffer.size()) {
            const QByteArray Block = FFile.read(BlockSize);
            if (Block.isEmpty())
                return false;
            FBuffer = FBuffer.mid(FPos) + Block;
            FPos = 0;
        }
        Byte = quint8(FBuffer[FPos + Offset]);
        return true;
    }
    void Skip(int Count) { FPos += Count; }

private:
    static constexpr qint64 BlockSize = 65536;
    QFile& FFile;
    QByteArray FBuffer;
    qsizetype FPos = 0;
};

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
constexpr qint64 RasterMinimumMS = 5000;

// The class name of an exception, as the diagnostic line gives it.
QString ExceptionClassName(const std::exception& E)
{
    int Status = 0;
    const std::unique_ptr<char, void (*)(void*)> Name(abi::__cxa_demangle(typeid(E).name(), nullptr, nullptr, &Status),
                                                      std::free);
    return QString::fromUtf8(Status == 0 && Name ? Name.get() : typeid(E).name());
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

bool TxHtPdfWriterExportCJK::RenderPage(THtMetaList& AMeta, qint32 APageWidthPixels, qint32 APageHeightPixels)
{
    if (!FDeferred)
        return THtPdfWriterExport::RenderPage(AMeta, APageWidthPixels, APageHeightPixels);
    FPages.push_back({&AMeta, APageWidthPixels, APageHeightPixels});
    return true;
}

void TxHtPdfWriterExportCJK::EndDocument()
{
    const auto Finish = [this] {
        FPages.clear();
        THtPdfWriterExport::EndDocument();
    };
    try {
        if (FDeferred) {
            FDeferred = false;
            const TQmCJKHint Hint = CJKKindFromLocale(CollectCJKText(FPages));
            if (Hint != qmHintNone && FPDF)
                FPDF->Fallback().SetCJKHint(Hint);
            for (const TxHtPdfWriterKeptPage& Page : FPages)
                if (!THtPdfWriterExport::RenderPage(*Page.Meta, Page.W, Page.H))
                    break;
        }
    } catch (...) {
        Finish();
        throw;
    }
    Finish();
}

QString TxHtPdfWriterExportCJK::CollectCJKText(const std::vector<TxHtPdfWriterKeptPage>& APages)
{
    constexpr qsizetype Limit = 1048575;
    QString Text;
    for (const TxHtPdfWriterKeptPage& Page : APages) {
        for (qint32 i = 0; i < Page.Meta->Count(); ++i) {
            const auto* Rec = dynamic_cast<const THtMetaTextRec*>(Page.Meta->GetRec(i));
            if (!Rec)
                continue;
            const bool Wide =
                std::any_of(Rec->Text.cbegin(), Rec->Text.cend(), [](QChar Ch) { return Ch.unicode() > 0x10FF; });
            if (Wide)
                Text += Rec->Text + u' ';
        }
        if (Text.size() > Limit)
            break;
    }
    return Text;
}

// --- budget

TDudPdfBudget::TDudPdfBudget(qint32 ABudgetMS)
    : FStart(BudgetTick()), FDeadline(FStart + ABudgetMS), FHardDeadline(FStart + ABudgetMS), FBudgetMS(ABudgetMS)
{}

void TDudPdfBudget::ArmLayout(THtDocument& ADoc)
{
    ADoc.SetLayoutBudgetMS(quint32(std::max<qint64>(1000, FHardDeadline - BudgetTick())));
    ADoc.OnNewPage = [this](THtDocument* Sender, qint32 APage) { return DocNewPage(Sender, APage); };
}

bool TDudPdfBudget::LayoutAlive(const THtDocument& ADoc)
{
    if (!ADoc.LayoutTimedOut)
        return true;
    LayoutGaveUp = true;
    return false;
}

bool TDudPdfBudget::DocNewPage(THtDocument* Sender, qint32 APage)
{
    if (Sender && Sender->LayoutTimedOut) {
        if (APage == 0)
            LayoutGaveUp = true;
        PagingCut = true;
        return false;
    }
    const qint64 T = BudgetTick();
    if (APage == 0) {
        FTPage0 = T;
        if (RasterMode && FHardDeadline - T < RasterMinimumMS) {
            LayoutGaveUp = true;
            PagingCut = true;
            return false;
        }
        const qint64 Quarter = std::max<qint64>((FDeadline - T) / 4, 1500);
        FPagingStop = FDeadline - Quarter;
        return true;
    }
    if ((APage == 1 || APage == 2) && RasterMode && FHardDeadline - T >= RasterMinimumMS)
        return true;
    if (T < FPagingStop)
        return true;
    PagingCut = true;
    return false;
}

bool TDudPdfBudget::Report(const QString& /*ADestFile*/, bool ADelivered) const
{
    return ADelivered && !LayoutGaveUp;
}

std::unique_ptr<TDudPdfBudget> CreateConversionBudget(bool ARasterMode)
{
    const qint64 T = HtPdfDriverSources().TimeLeft(2147483647);
    if (T <= 0)
        return nullptr;
    qint64 Soft = ARasterMode ? T - (T * 40) / 100 : T;
    Soft = std::max<qint64>(Soft, 1);
    auto Budget = std::make_unique<TDudPdfBudget>(qint32(Soft));
    Budget->RasterMode = ARasterMode;
    Budget->FHardDeadline = Budget->FStart + T;
    return Budget;
}

// --- right-to-left test

bool HasRightToLeftText(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return false;
    TBlockReader R(File);
    quint8 B0 = 0, B1 = 0;
    const bool Bom = R.Peek(0, B0) && R.Peek(1, B1);
    const bool Utf16 = Bom && ((B0 == 0xFF && B1 == 0xFE) || (B0 == 0xFE && B1 == 0xFF));
    const bool BigEndian = Utf16 && B0 == 0xFE;
    if (Utf16)
        R.Skip(2);
    bool Previous = false;
    quint32 CodePoint = 0;
    while (Utf16 ? NextUtf16(R, BigEndian, CodePoint) : NextUtf8(R, CodePoint)) {
        const bool Rtl = IsRightToLeft(CodePoint);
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
    if (const THtImage* Image = Rec.Image()) {
        QIODevice* Stream = Image->GetStream();
        if (Image->Meta || !Stream || Stream->size() > 8192)
            return false;
        Data = Image->AsBytes();
    } else
        Data = Rec.ImageData;
    if (Data.size() < 29 || Data.size() > 8192)
        return false;
    const auto Byte = [&Data](int i) { return quint32(quint8(Data[i])); };
    const auto BigEndian32 = [&Byte](int i) {
        return Byte(i) << 24 | Byte(i + 1) << 16 | Byte(i + 2) << 8 | Byte(i + 3);
    };
    const auto LittleEndian16 = [&Byte](int i) { return Byte(i) | Byte(i + 1) << 8; };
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
    return Pixels.Width() == 1 && Pixels.Height() == 1 && Pixels.PixelBits() == 32 && Pixels.ScanLine(0)[3] == 0;
}

bool PageHasContent(THtPage& APage)
{
    const auto* Meta = dynamic_cast<THtPageMeta*>(&APage);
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
    return false;
}

void DisableTrailingBlankPages(THtDocument& Doc)
{
    THtCanvas* Canvas = Doc.Surface.get();
    if (!Canvas)
        return;
    const qint32 Count = Canvas->PageCount();
    qint32 FirstBlank = Count;
    while (FirstBlank > 0 && !PageHasContent(*Canvas->Pages(FirstBlank - 1)))
        --FirstBlank;
    if (FirstBlank == 0 || FirstBlank == Count)
        return;  // all blank: all stay; none blank: nothing to do
    for (qint32 i = FirstBlank; i < Count; ++i)
        Canvas->Pages(i)->Disabled = true;
}

// --- export

bool ExportDocumentToPDF(THtDocument& Doc, const QString& ADest, TDudPdfBudget* Budget)
{
    THtCanvas* Canvas = Doc.Surface.get();
    if (!Canvas)
        throw Exception(QStringLiteral("The document has no canvas to export"));
    if (!Budget)
        return SaveReplacing(ADest, [Canvas](QIODevice& File) { Canvas->SavetoPDFStream(File); });

    if (Doc.LayoutTimedOut)
        Budget->PagingCut = true;
    qint32 Enabled = 0;
    for (qint32 i = 0; i < Canvas->PageCount(); ++i) {
        THtPage* Page = Canvas->Pages(i);
        if (Page->Disabled)
            continue;
        if (Budget->RasterMode && Enabled >= RasterPageCap)
            Page->Disabled = true;
        ++Enabled;
    }
    Budget->LaidOut = Enabled;
    Budget->FTExport = BudgetTick();
    const qint64 Floor = Budget->RasterMode ? 1500 : 500;
    const TExportTimeLimit Limit(std::max<qint64>(Floor, Budget->FDeadline - Budget->FTExport));

    const THtPagedExporterClass ExporterClass = THtPagedExporter::FindExporter(QStringLiteral("PDF"));
    auto* Meta = dynamic_cast<THtMetaCanvas*>(Canvas);
    if (!ExporterClass || !Meta)
        return SaveReplacing(ADest, [Canvas](QIODevice& File) { Canvas->SavetoPDFStream(File); });
    const std::unique_ptr<THtPagedExporter> Exporter = ExporterClass->Create();
    Meta->ExportTo(*Exporter);
    Budget->Rendered = Exporter->Page() + 1;
    const bool Saved = SaveReplacing(ADest, [&Exporter](QIODevice& File) { Exporter->SavetoStream(File); });
    Budget->FTDone = BudgetTick();
    return Saved;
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
        return Value >= 256 && Value <= 65536 ? quint32(Value) : Default;
    } catch (const std::exception&) {
        return Default;  // missing or not a number
    }
}

bool GdiQuotaReached(quint32& Count, quint32& Quota)
{
    Quota = GdiProcessHandleQuota();
    Count = HtPdfDriverSources().GdiObjects();
    return Count >= (Quota / 10) * 9;
}

// --- conversion

bool ConvertHTMLToPDF(const QString& ASource, const QString& ADest, bool AFitInOnePage, bool ALandscape,
                      THtCanvasClass ACanvasClass, bool ARasterMode)
{
    ResetTiffDecodeFailures();
    const THtCanvasClass CanvasClass = ConversionCanvasClass(ASource, ACanvasClass);
    const std::unique_ptr<TDudPdfBudget> Budget = CreateConversionBudget(ARasterMode);
    auto Doc = std::make_unique<THtDocument>(CanvasClass, false);
    Doc->SharedStyles = false;  // its sheets are parsed for it alone
    bool Delivered = false;
    bool QuotaFailure = false;
    try {
        Doc->LoadfromFile(ASource);
        if (Budget)
            Budget->ArmLayout(*Doc);
        Doc->CalcSize(794, 0);
        if (ALandscape)
            Doc->Orientation = coLandscape;
        if (!Budget || Budget->LayoutAlive(*Doc)) {
            Doc->GeneratePagesForPrint(0, 0, AFitInOnePage, 0);
            DisableTrailingBlankPages(*Doc);
            if (!Budget || !Budget->LayoutGaveUp)
                Delivered = ExportDocumentToPDF(*Doc, ADest, Budget.get());
        }
    } catch (const Exception& E) {
        quint32 Count = 0, Quota = 0;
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
        WriteEmptyResultFile(ADest,
                             QStringLiteral("Document was not converted: it needs more graphics objects at once "
                                            "(pictures, drawing shapes, clipped frames) than Windows allows a single "
                                            "process to hold."),
                             false);
        return false;
    }
    if (Delivered && TiffDecodeFailures() > 0)
        WriteInfoMessage(TiffNote(), ADest);
    return Budget ? Budget->Report(ADest, Delivered) : Delivered;
}

THtCanvasClass ConversionCanvasClass(const QString& ASource, THtCanvasClass ACanvasClass)
{
    if (ACanvasClass)
        return ACanvasClass;
    return HasRightToLeftText(ASource) ? THtMetaCanvasDX::StaticClass() : THtMetaCanvasGDI::StaticClass();
}

bool SafeConvertHTMLToPDF(const QString& ASource, const QString& ADest)
{
    try {
        return ConvertHTMLToPDF(ASource, ADest, false, false, nullptr, false);
    } catch (...) {
        return false;
    }
}

// --- start-up

std::optional<int> HtFontTrimLimitFromEnvironment()
{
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
    if (THtPagedExporter::FindExporter(QStringLiteral("PDF")) == THtPdfWriterExport::StaticClass())
        THtPagedExporter::RegisterExporter(QStringLiteral("PDF"), TxHtPdfWriterExportCJK::StaticClass());
    if (const std::optional<int> Limit = HtFontTrimLimitFromEnvironment()) {
        THtCanvasGP::StaticClass()->SharedFontCollection()->TrimLimit = *Limit;
        THtCanvasGDI::StaticClass()->SharedFontCollection()->TrimLimit = *Limit;
    }
}

void DoneHtmlPdfExportUnits()
{
    HtmlToPdfHook = nullptr;
}
