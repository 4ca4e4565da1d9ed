#include "pressbench/support/xpdf7.h"

#include "platform/core/date_time.h"
#include "platform/metafile/mf_writer.h"
#include "platform/pdfkit/pdf_kit_canvas.h"
#include "platform/pdfkit/pdf_kit_paper.h"
#include "pressbench/support/file_util.h"
#include "pressbench/support/gif_writer.h"
#include "pressbench/support/pdf_to_image.h"
#include "pressbench/support/pdfium_document.h"
#include "pressbench/support/tiff_writer.h"
#include "shared/range_split.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double RasterDpi = 300;
constexpr double ExtractDpi = 150;

const struct
{
    const char* Name;
    int Number;
} StandardFonts[] = {{"Courier", 0}, {"Helvetica", 4}, {"Symbol", 12}, {"ZapfDingbats", 13}};

// "0.##" with the user's decimal separator.
QString FormatUpToHundredths(double Value)
{
    QString Text = QString::number(std::round(Value * 100) / 100, 'f', 2);
    while (Text.endsWith(u'0'))
        Text.chop(1);
    if (Text.endsWith(u'.'))
        Text.chop(1);
    return Text.replace(u'.', FormatSettings().DecimalSeparator);
}

// "%p" in Base (or the page number before the extension) as page Page.
QString PageFileName(const QString& Base, int Page)
{
    if (Base.contains(QLatin1String("%p")))
        return QString(Base).replace(QLatin1String("%p"), QString::number(Page));
    return ChangeFileExt(Base, QString()) + QString::number(Page) + ExtractFileExt(Base);
}

}  // namespace

bool SaveRenderedPage(const QImage& Image, int Format, int DPI, const QString& FileName)
{
    if (Image.isNull())
        return false;
    bool Saved = false;
    switch (Format) {
    case prfGIF: Saved = SaveGifImage(Image, FileName); break;
    case prfTIFF: {
        TTiffWriter Writer(FileName + QStringLiteral(".part~"));
        Saved = Writer.AddPage(Image, DPI) && Writer.Commit(FileName);
        break;
    }
    case prfEMF:
    case prfEMFPlus: {
        const QByteArray Emf = WriteBitmapEmf(Image, DPI);
        QFile File(FileName);
        Saved =
            !Emf.isEmpty() && File.open(QIODevice::WriteOnly | QIODevice::Truncate) && File.write(Emf) == Emf.size();
        break;
    }
    case prfBMP:
    case prfJPEG:
    case prfPNG: {
        QImage Output = Image;
        const int DotsPerMeter = int(std::lround(DPI / 0.0254));
        Output.setDotsPerMeterX(DotsPerMeter);
        Output.setDotsPerMeterY(DotsPerMeter);
        QImageWriter Writer(FileName, Format == prfBMP ? "bmp" : Format == prfJPEG ? "jpg" : "png");
        if (Format == prfJPEG)
            Writer.setQuality(75);
        Saved = Writer.write(Output);
        break;
    }
    default: return false;
    }
    if (!Saved)
        QFile::remove(FileName);
    return Saved;
}

TxPDF::TxPDF() = default;

TxPDF::~TxPDF() = default;

int TxPDF::LoadFromFile(const QString& FileName, const QString& Password)
{
    FLoadedPdf.clear();
    // Files other programs hold open for writing are readable here as they
    // are: no shared-stream fallback is needed.
    if (!TPdfKitDocument::LoadFromFile(FileName, Password))
        return 0;
    FLoadedPdf = FileName;
    FFonts.clear();
    FSelectedFont = 0;
    return 1;
}

int TxPDF::LoadFromFileEx(const QString& FileName, const QString& Password)
{
    const int Result = LoadFromFile(FileName, Password);
    SetRenderEx();
    return Result;
}

int TxPDF::OpenHandle(const QString& InputFileName, const QString& Password)
{
    auto Document = std::make_unique<TPdfKitDocument>();
    if (!Document->LoadFromFile(InputFileName, Password))
        return 0;
    const int Handle = FNextHandle++;
    FHandles.emplace(Handle, std::move(Document));
    return Handle;
}

int TxPDF::DAOpenFile(const QString& InputFileName, const QString& Password)
{
    return OpenHandle(InputFileName, Password);
}

int TxPDF::DAOpenFileReadOnly(const QString& InputFileName, const QString& Password)
{
    return OpenHandle(InputFileName, Password);
}

int TxPDF::DACloseFile(int FileHandle)
{
    return FHandles.erase(FileHandle) ? 1 : 0;
}

int TxPDF::DAGetPageCount(int FileHandle) const
{
    const auto Found = FHandles.find(FileHandle);
    return Found == FHandles.end() ? 0 : Found->second->PageCount();
}

QString TxPDF::LastErrorStr() const
{
    return PdfKitErrorText(LastErrorCode());
}

bool TxPDF::SetPDFAModeEx(int PDFA_Ver, bool NewDocument)
{
    Q_UNUSED(PDFA_Ver);
    Q_UNUSED(NewDocument);
    return false;
}

int TxPDF::AddFont(const QString& FontName)
{
    TFont Font{FontName, -1};
    for (const auto& Standard : StandardFonts)
        if (FontName.compare(QLatin1String(Standard.Name), Qt::CaseInsensitive) == 0)
            Font = {QLatin1String(Standard.Name), Standard.Number};
    FFonts.push_back(Font);
    FSelectedFont = int(FFonts.size());
    return FSelectedFont;
}

int TxPDF::FindFonts()
{
    for (const QString& Name : FontNames()) {
        const bool Known =
            std::any_of(FFonts.begin(), FFonts.end(), [&](const TFont& Font) { return Font.Name == Name; });
        if (!Known)
            FFonts.push_back({Name, -1});
    }
    return int(FFonts.size());
}

bool TxPDF::SelectFont(int FontId)
{
    if (FontId < 1 || FontId > int(FFonts.size()))
        return false;
    FSelectedFont = FontId;
    return true;
}

int TxPDF::StandardFontOf(int FontId) const
{
    return FontId < 1 || FontId > int(FFonts.size()) ? -1 : FFonts[size_t(FontId - 1)].Standard;
}

QString TxPDF::GetFontName() const
{
    if (FSelectedFont < 1)
        return {};
    QString Name = FFonts[size_t(FSelectedFont - 1)].Name;
    const qsizetype Plus = Name.indexOf(u'+');
    if (Plus >= 0)
        Name = Name.mid(Plus + 1);
    const qsizetype Comma = Name.indexOf(u',');
    return Comma >= 0 ? Name.left(Comma) : Name;
}

void TxPDF::FixProducer()
{
    SetInformation(QStringLiteral("Creator"), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    SetInformation(QStringLiteral("Producer"), QStringLiteral("Brevanta"));
}

QString TxPDF::GetVersion() const
{
    return PdfVersion();
}

void TxPDF::SetVersion(const QString& Value)
{
    const int Dot = Value.indexOf(u'.');
    bool Ok = false;
    const int Minor = Dot < 0 ? 0 : Value.mid(Dot + 1).toInt(&Ok);
    if (!Ok || Minor == 0 || Value == GetVersion())
        return;
    TOutlineStore Outlines(*this);
    TPdfKitDocument Copy;
    if (!Copy.SetPdfVersion(QStringLiteral("1.%1").arg(Minor)) || !Copy.CopyPages(*this, AllPages(PageCount())))
        return;
    CopyInformation(*this, Copy);
    static_cast<TPdfKitDocument&>(*this) = std::move(Copy);
    Outlines.Restore();
}

int TxPDF::NormalizePage(int Page, int NormalizeOptions)
{
    Q_UNUSED(NormalizeOptions);
    const TPdfKitBox Crop = CropBox(Page);
    const bool Shift =
        PageRotation(Page) % 360 == 0 && (std::fabs(Crop.Left) > 0.011 || std::fabs(Crop.Bottom) > 0.011);
    const bool Changed = TPdfKitDocument::NormalizePage(Page);
    if (Changed && Shift)
        ShiftPageAnnotations(Page, -Crop.Left, -Crop.Bottom);
    return Changed ? 1 : 0;
}

QString TxPDF::PageName(int Width, int Height, int Units)
{
    const QString Paper = PdfKitPaperName(Width, Height);
    if (!Paper.isEmpty())
        return Paper;
    const auto Convert = [Units](int Points) { return Units == 1 ? Points / 72.0 : Points * 0.352777778; };
    return QStringLiteral("Custom (%1 x %2 %3)")
        .arg(FormatUpToHundredths(Convert(Width)), FormatUpToHundredths(Convert(Height)),
             Units == 1 ? QStringLiteral("inch") : QStringLiteral("mm"));
}

bool TxPDF::SaveToEPS(const QString& EPSFileName)
{
    if (PageCount() == 1)
        RenderPageToFile(RasterDpi, 1, prfEPS, EPSFileName);
    else
        RenderDocumentToPageNames(RasterDpi, 1, PageCount(), prfEPS, EPSFileName);
    return true;
}

bool TxPDF::SaveToXPS(const QString& XPSFileName)
{
    Q_UNUSED(XPSFileName);
    return false;
}

bool TxPDF::ExtractFilePagesEx2(const QString& SourceFile, const QString& Password, const QString& DestFile,
                                const QString& ExtractPages)
{
    if (!LoadFromFile(SourceFile, Password))
        return false;
    const int Count = PageCount();
    TRangeSplit Split(Count);
    Split.Analize(ExtractPages);
    QStringList Items;
    Split.Generate(Items, 1, Count);
    QList<int> Pages;
    for (const QString& Item : Items)
        Pages.append(Item.toInt());
    std::sort(Pages.begin(), Pages.end());
    Pages.erase(std::unique(Pages.begin(), Pages.end()), Pages.end());
    if (Pages.isEmpty())
        return false;
    TxPDF Output;
    return AppendPagePictures(*this, Pages, ExtractDpi, Output) && Output.SaveToFile(DestFile);
}

void TxPDF::MakeNonSearchable()
{
    QElapsedTimer Timer;
    Timer.start();
    const TPdfImageEngine Engine = FLoadedPdf.isEmpty() ? pieOff : ChooseEngine(FLoadedPdf);
    std::unique_ptr<TPdfiumDocument> Pdfium;
    const QString Copy = ShadingCopyName();
    int Refused = 0, PdfiumPages = 0;
    if (Engine == piePdfium) {
        Pdfium = std::make_unique<TPdfiumDocument>();
        if (!SaveToFile(Copy) || !Pdfium->Open(Copy))
            Refused = 1;
    }
    struct TCleanUp
    {
        QString Copy;
        ~TCleanUp() { QFile::remove(Copy); }
    } CleanUp{Copy};
    TPdfKitCanvas Canvas;
    for (int Page = 1; Page <= PageCount(); ++Page) {
        const QSizeF Size = ViewedPageSize(Page);
        QImage Image;
        if (Pdfium && Refused == 0) {
            if (Pdfium->RenderPage(Page, int(RasterDpi), Image, true))
                ++PdfiumPages;
            else
                Refused = Page;
        }
        if (Image.isNull())
            Image = RenderPageToImage(Page, RasterDpi);
        Canvas.NewPage(Size.width(), Size.height()).drawImage(QRectF(QPointF(0, 0), Size), Image);
    }
    ReplaceByCanvasPages(*this, Canvas);
    ReportEngineRun(QStringLiteral("MakeNonSearchable"),
                    FormatEngineReason(Engine, 1, PageCount(), Timer.elapsed(), Refused, PdfiumPages), FLoadedPdf);
}

int TxPDF::RenderPageToFile(double DPI, int Page, int Format, const QString& FileName)
{
    if (Page < 1 || Page > PageCount())
        return 0;
    try {
        if (Format == prfEPS)
            return SaveToPostScript(FileName, {Page}, DPI, true) ? 1 : 2;
        if (Format == prfWMF)
            return 0;
        return SaveRenderedPage(RenderPageToImage(Page, DPI), Format, int(std::lround(DPI)), FileName) ? 1 : 2;
    } catch (const EPdfKitError&) {
        return 0;
    }
}

int TxPDF::RenderDocumentToPageNames(double DPI, int StartPage, int EndPage, int Options, const QString& BaseName)
{
    if (StartPage > EndPage)
        std::swap(StartPage, EndPage);
    StartPage = std::max(StartPage, 1);
    EndPage = std::min(EndPage, PageCount());
    for (int Page = StartPage; Page <= EndPage; ++Page) {
        const int Result = RenderPageToFile(DPI, Page, Options, PageFileName(BaseName, Page));
        if (Result == 2)
            throw EFCreateError(QStringLiteral("Error"));
        if (Result != 1)
            return 0;
    }
    return 1;
}

int TxPDF::RenderAsMultipageTIFFToFile(double DPI, const QString& PageRanges, int ImageOptions, int OutputOptions,
                                       const QString& FileName)
{
    const QString Range = PageRanges.trimmed();
    const qsizetype Dash = Range.indexOf(u'-');
    const int First = (Dash < 0 ? Range : Range.left(Dash)).trimmed().toInt();
    const int Last = Dash < 0 ? First : Range.mid(Dash + 1).trimmed().toInt();
    const int Dpi = int(std::lround(DPI));
    const bool BlackAndWhite = ImageOptions == 1;
    if (!ShadingTiffPdf.isEmpty() && OutputOptions == 0 && (ImageOptions == 0 || BlackAndWhite) && Dpi > 0 && First > 0
        && Last >= First) {
        if (First == 1)
            ShadingTiffPdfiumPages = 0;
        if (!FShadingTiffDoc)
            FShadingTiffDoc = std::make_unique<TPdfiumDocument>();
        int Refused = 0;
        if (RenderPagesToTiff(ShadingTiffPdf, Dpi, First, Last, *FShadingTiffDoc, BlackAndWhite, FileName, Refused)) {
            ShadingTiffPdfiumPages += Last - First + 1;
            return 1;
        }
        ShadingTiffRefusedPage = Refused;
        ShadingTiffPdf.clear();
    }
    // The kit takes any list of ranges ("1-3,5").
    TRangeSplit Split(PageCount());
    QStringList Pages;
    try {
        Split.Analize(PageRanges);
        Split.Generate(Pages, 1, PageCount());
    } catch (const Exception&) {
        return 0;
    }
    if (Pages.isEmpty() || Dpi <= 0)
        return 0;
    try {
        TTiffWriter Writer(FileName + QStringLiteral(".part~"));
        for (const QString& Page : Pages)
            if (!Writer.AddPage(RenderPageToImage(Page.toInt(), Dpi), Dpi, BlackAndWhite))
                return 0;
        return Writer.Commit(FileName) ? 1 : 0;
    } catch (const EPdfKitError&) {
        return 0;
    }
}

QString TxPDF::ShadingCopyName()
{
    return MakeTempFolderName() + QStringLiteral("_shading.pdf");
}

// --- TOutlineStore

namespace {

std::vector<TOutlineStore::TNode> Snapshot(const std::vector<TPdfKitOutline>& Items)
{
    std::vector<TOutlineStore::TNode> Nodes;
    for (const TPdfKitOutline& Item : Items) {
        TOutlineStore::TNode Node;
        Node.Outline = {Item.Title,
                        Item.Page,
                        Item.HasTarget,
                        !Item.Left.has_value(),
                        !Item.Top.has_value(),
                        Item.Left.value_or(0),
                        Item.Top.value_or(0)};
        Node.Children = Snapshot(Item.Children);
        Nodes.push_back(std::move(Node));
    }
    return Nodes;
}

void Rebuild(TxPDF& PDF, const std::vector<TOutlineStore::TNode>& Nodes, int Parent, double Height)
{
    for (const TOutlineStore::TNode& Node : Nodes) {
        const TPDFOutline& O = Node.Outline;
        const int Id = PDF.NewOutline(Parent, O.Title, O.Page, Height);
        if (O.HasTarget && O.Page >= 1 && O.Page <= PDF.PageCount())
            PDF.SetOutlineDestination(Id, O.Page, O.LeftIsNull ? std::nullopt : std::optional(O.Left),
                                      O.TopIsNull ? std::nullopt : std::optional(O.Top));
        Rebuild(PDF, Node.Children, Id, Height);
    }
}

}  // namespace

TOutlineStore::TOutlineStore(TxPDF& PDF) : FPDF(PDF), FTree(Snapshot(PDF.Outlines()))
{}

void TOutlineStore::Restore()
{
    if (FPDF.PageCount() == 0)
        return;
    Rebuild(FPDF, FTree, 0, FPDF.PageHeight(1));
}
