/*
 * Describes CUPS queues in terms of device mode ids and prints jobs through them. Capabilities
 * gives each paper and tray of a queue an id and stores the CUPS keyword beside it; CupsJobOptions
 * later uses the same capabilities to turn the ids of a device mode back into keywords. A job
 * paints its pages into a temporary PDF and contacts the scheduler only in Finish, which sends the
 * file with those options. Failures to find, query or print to a queue are thrown as EPrinter.
 */
#include "platform/printing/cups_backend.h"

#include "platform/printing/cups_options.h"
#include "platform/printing/paper_keywords.h"
#include "platform/printing/pdf_page_sink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cups/cups.h>

#include <cstdlib>
#include <set>

namespace {

// One destination of the scheduler ("queue" or "queue/instance").
class TDestination
{
public:
    // Splits at the first slash: "office/draft" asks for queue "office" and instance "draft". An
    // empty queue name is not looked up and ends in the same exception as an unknown one.
    explicit TDestination(const QString& Printer)
    {
        const QByteArray Name = Printer.section(u'/', 0, 0).toUtf8();
        const QByteArray Instance = Printer.section(u'/', 1).toUtf8();
        if (!Name.isEmpty())
            FDest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, Name.constData(),
                                     Instance.isEmpty() ? nullptr : Instance.constData());
        if (!FDest)
            throw EPrinter(QStringLiteral("Printer not found: %1").arg(Printer));
    }
    ~TDestination()
    {
        if (FInfo)
            cupsFreeDestInfo(FInfo);
        cupsFreeDests(1, FDest);
    }
    // The object owns both CUPS structures, so a copy would free them twice.
    TDestination(const TDestination&) = delete;
    TDestination& operator=(const TDestination&) = delete;

    cups_dest_t* Dest() const { return FDest; }
    // Asks the printer on first use and keeps the answer until destruction. Callers that need only
    // Dest() therefore do not depend on the printer answering.
    cups_dinfo_t* Info()
    {
        if (!FInfo)
            FInfo = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, FDest);
        if (!FInfo)
            throw EPrinter(
                QStringLiteral("The printer %1 does not answer: %2").arg(QString::fromUtf8(FDest->name), CupsError()));
        return FInfo;
    }

private:
    cups_dest_t* FDest = nullptr;
    cups_dinfo_t* FInfo = nullptr;
};

// Hundredths of a millimetre in tenths.
int Tenths(int Hundredths)
{
    // Rounds to nearest for sizes that are not negative: 29704 gives 2970 and 29705 gives 2971.
    return (Hundredths + 5) / 10;
}

// Within a fifth of a millimetre: sizes in inches and in millimetres meet.
bool SameSize(const QSize& A, const QSize& B)
{
    // The unit is tenths of a millimetre: Letter width is 2159, so 2161 still matches and 2162
    // does not.
    return std::abs(A.width() - B.width()) <= 2 && std::abs(A.height() - B.height()) <= 2;
}

// A standard id for the keyword, else for a standard paper of the same
// size; 0 when neither is free.
int StandardPaperId(const cups_size_t& Size, const std::set<int>& Used)
{
    // Ids must stay unique within a queue because papers are later found by id. When two media
    // share one standard paper, the first listed takes its id and the next has to find another.
    const int ById = PaperIdOfKeyword(Size.media);
    if (ById != 0 && !Used.contains(ById))
        return ById;
    const QSize Tenth(Tenths(Size.width), Tenths(Size.length));
    for (const TStandardPaper& Paper : StandardPapers())
        if (!Used.contains(Paper.Id) && SameSize(Paper.Size, Tenth))
            return Paper.Id;
    return 0;
}

// The localized name, else the standard name of the paper, else the
// media's PPD name, else its keyword.
QString PaperName(const char* Localized, int Id, const char* Keyword)
{
    if (Localized && *Localized)
        return QString::fromUtf8(Localized);
    if (const TStandardPaper* Standard = StandardPaper(Id))
        return QString::fromLatin1(Standard->Name);
    if (const pwg_media_t* Media = pwgMediaForPWG(Keyword); Media && Media->ppd)
        return QString::fromUtf8(Media->ppd);
    return QString::fromUtf8(Keyword);
}

// The paper the queue names as its default ("media-default"); its keyword
// may lack the suffix ("_borderless") of the media the queue lists.
void LoadDefaultPaper(TDestination& Dest, TPrinterDeviceCaps& Caps)
{
    ipp_attribute_t* Default = cupsFindDestDefault(CUPS_HTTP_DEFAULT, Dest.Dest(), Dest.Info(), CUPS_MEDIA);
    const char* Keyword = Default ? ippGetString(Default, 0, nullptr) : nullptr;
    if (!Keyword)
        return;
    // For a keyword CUPS cannot interpret there is no size, and only an identical keyword can
    // match.
    const pwg_media_t* Media = pwgMediaForPWG(Keyword);
    const QSize Size = Media ? QSize(Tenths(Media->width), Tenths(Media->length)) : QSize();
    // The first listed paper agreeing in keyword or size is taken, even if a later one has the
    // exact keyword. Without a match the default paper id keeps its earlier value.
    for (const TPrinterPaperInfo& Paper : Caps.Papers)
        if (Paper.Keyword == Keyword || (Media && SameSize(Paper.Size, Size))) {
            Caps.DefaultMode.dmPaperSize = Paper.Id;
            return;
        }
}

void LoadPapers(TDestination& Dest, TPrinterDeviceCaps& Caps)
{
    TDriverIds DriverIds;
    std::set<int> Used;
    const int Count = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, Dest.Dest(), Dest.Info(), CUPS_MEDIA_FLAGS_DEFAULT);
    for (int I = 0; I < Count; ++I) {
        cups_size_t Size{};
        // A medium that cannot be read is left out, and the rest are still listed.
        if (!cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, Dest.Dest(), Dest.Info(), I, CUPS_MEDIA_FLAGS_DEFAULT, &Size))
            continue;
        int Id = StandardPaperId(Size, Used);
        // Zero means no standard id was free, so the paper gets one of the driver's own.
        if (Id == 0)
            Id = DriverIds.Next();
        Used.insert(Id);
        const char* Localized =
            cupsLocalizeDestMedia(CUPS_HTTP_DEFAULT, Dest.Dest(), Dest.Info(), CUPS_MEDIA_FLAGS_DEFAULT, &Size);
        // The keyword is stored unchanged, since MediaKeyword hands it back to CUPS as the media
        // option.
        Caps.Papers.push_back({PaperName(Localized, Id, Size.media), Id, QSize(Tenths(Size.width), Tenths(Size.length)),
                               QMargins(Tenths(Size.left), Tenths(Size.top), Tenths(Size.right), Tenths(Size.bottom)),
                               QByteArray(Size.media)});
    }
    // Must follow the loop, as it searches the papers just collected.
    LoadDefaultPaper(Dest, Caps);
}

void LoadBins(TDestination& Dest, TPrinterDeviceCaps& Caps)
{
    ipp_attribute_t* Sources = cupsFindDestSupported(CUPS_HTTP_DEFAULT, Dest.Dest(), Dest.Info(), CUPS_MEDIA_SOURCE);
    TDriverIds DriverIds;
    std::set<int> Used;
    // Sources is null when the queue reports no trays; the list then stays empty.
    for (int I = 0; Sources && I < ippGetCount(Sources); ++I) {
        const QByteArray Keyword(ippGetString(Sources, I, nullptr));
        int Id = BinIdOfKeyword(Keyword);
        // Two keywords may map to the same standard tray. The second gets a driver id, so that
        // FindBin can tell them apart.
        if (Id == 0 || Used.contains(Id))
            Id = DriverIds.Next();
        Used.insert(Id);
        const char* Localized =
            cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, Dest.Dest(), Dest.Info(), CUPS_MEDIA_SOURCE, Keyword.constData());
        const TStandardBin* Standard = StandardBin(Id);
        // A localized text identical to the keyword counts as no translation, which gives the
        // standard tray name a chance before the raw keyword is shown.
        const QString Name = Localized && *Localized && Keyword != Localized ? QString::fromUtf8(Localized)
                             : Standard                                      ? QString::fromLatin1(Standard->Name)
                                                                             : QString::fromUtf8(Keyword);
        Caps.Bins.push_back({Name, Id, Keyword});
    }
    if (ipp_attribute_t* Default = cupsFindDestDefault(CUPS_HTTP_DEFAULT, Dest.Dest(), Dest.Info(), CUPS_MEDIA_SOURCE))
        for (const TPrinterBinInfo& Bin : Caps.Bins)
            if (Bin.Keyword == ippGetString(Default, 0, nullptr))
                Caps.DefaultMode.dmDefaultSource = Bin.Id;
}

// Turns the paper of Mode into a CUPS media keyword. An empty result means that CupsJobOptions
// leaves the media option out.
QByteArray MediaKeyword(const TDeviceMode& Mode, const TPrinterDeviceCaps& Caps)
{
    // Both sides must be positive for a custom size; otherwise the id is looked up in the list
    // like the others.
    const bool Custom = Mode.dmPaperSize == DMPAPER_USER && Mode.dmPaperWidth > 0 && Mode.dmPaperLength > 0;
    if (!Custom) {
        const TPrinterPaperInfo* Paper = Caps.FindPaper(Mode.dmPaperSize);
        return Paper ? Paper->Keyword : QByteArray();
    }
    // A listed paper within the tolerance is preferred to a custom size, so the queue receives a
    // keyword it offered itself.
    for (const TPrinterPaperInfo& Paper : Caps.Papers)
        if (SameSize(Paper.Size, QSize(Mode.dmPaperWidth, Mode.dmPaperLength)))
            return Paper.Keyword;
    char Keyword[IPP_MAX_NAME] = {};
    // The device mode has tenths of a millimetre and this function takes hundredths: a width of
    // 1000 is passed as 10000.
    if (!pwgFormatSizeName(Keyword, sizeof Keyword, "custom", nullptr, Mode.dmPaperWidth * 10, Mode.dmPaperLength * 10,
                           nullptr))
        return {};
    return Keyword;
}

// CUPS has three steps for the four classic ones, so DMRES_LOW and DMRES_DRAFT both become draft.
QByteArray QualityValue(int Quality)
{
    switch (Quality) {
    case DMRES_HIGH: return CUPS_PRINT_QUALITY_HIGH;
    case DMRES_MEDIUM: return CUPS_PRINT_QUALITY_NORMAL;
    default: return CUPS_PRINT_QUALITY_DRAFT;
    }
}

// One print job, from painting to sending. The options are fixed at construction, while the
// printer is looked up only in Finish, so a queue that has disappeared is noticed there and not at
// the start.
class TCupsJob : public IPrintJob
{
public:
    TCupsJob(const QString& Printer, const QString& Title, const TDeviceMode& Mode, const TPrinterDeviceCaps& Caps)
        : FPrinter(Printer), FTitle(Title), FOptions(CupsJobOptions(Mode, Caps))
    {
        FSpool.setFileTemplate(QDir::tempPath() + QStringLiteral("/axprint-XXXXXX.pdf"));
        // Opening creates the file and settles its unique name. It is closed again because the
        // sink writes to it by name; the file itself remains until FSpool is destroyed.
        if (!FSpool.open())
            throw EPrinter(QStringLiteral("Cannot create the print spool file: %1").arg(FSpool.errorString()));
        FSpool.close();
        FSink = std::make_unique<TPdfPageSink>(FSpool.fileName(), Title, Caps.Resolution);
    }

    QPainter& StartPage(const TPrintPageSetup& Setup) override { return FSink->StartPage(Setup.Paper); }
    QPainter& Painter() override { return FSink->Painter(); }

    void Finish() override
    {
        const bool HasPages = FSink->PageCount() > 0;
        if (!FSink->Close())
            throw EPrinter(QStringLiteral("Cannot write the print spool file %1").arg(FSpool.fileName()));
        // A job without pages ends quietly: nothing is sent and the printer is not even looked up.
        if (!HasPages)
            return;
        TDestination Dest(FPrinter);
        TCupsOptions Options;
        // The options saved for the destination go in first. Adding a name again replaces its
        // value, so a saved two-sided setting gives way when the job asks for one-sided; swapping
        // the loops would let the saved settings win.
        for (int I = 0; I < Dest.Dest()->num_options; ++I)
            Options.Add(Dest.Dest()->options[I].name, Dest.Dest()->options[I].value);
        for (const auto& [Name, Value] : FOptions)
            Options.Add(Name.constData(), Value.constData());
        const QByteArray File = QFile::encodeName(FSpool.fileName());
        const QByteArray Title = FTitle.toUtf8();
        // The result is the job id, and zero reports failure. Data() is read only after the last
        // Add, because adding may move the option array.
        if (cupsPrintFile2(CUPS_HTTP_DEFAULT, Dest.Dest()->name, File.constData(), Title.constData(), Options.Count(),
                           Options.Data())
            <= 0)
            throw EPrinter(QStringLiteral("The print job could not be sent to %1: %2").arg(FPrinter, CupsError()));
    }

    // Nothing has reached the queue before Finish, so closing the sink is enough; whether the
    // close succeeded no longer matters.
    void Abort() override { FSink->Close(); }

private:
    QString FPrinter;
    QString FTitle;
    std::vector<std::pair<QByteArray, QByteArray>> FOptions;
    QTemporaryFile FSpool;  // removed with the job; the scheduler has its own copy
    // Declared after FSpool and so destroyed before it: the sink is gone by the time the file is
    // removed.
    std::unique_ptr<TPdfPageSink> FSink;
};

}  // namespace

// Builds names in the "queue/instance" form that TDestination takes apart again.
QStringList TCupsPrinterBackend::PrinterNames()
{
    cups_dest_t* Dests = nullptr;
    const int Count = cupsGetDests2(CUPS_HTTP_DEFAULT, &Dests);
    QStringList Names;
    for (int I = 0; I < Count; ++I) {
        QString Name = QString::fromUtf8(Dests[I].name);
        if (Dests[I].instance)
            Name += u'/' + QString::fromUtf8(Dests[I].instance);
        Names << Name;
    }
    // The names were copied into strings above, so the array can be released before returning.
    cupsFreeDests(Count, Dests);
    return Names;
}

// Returns the first destination marked as default, with its instance if it has one, or an empty
// string when none is marked.
QString TCupsPrinterBackend::DefaultPrinterName()
{
    cups_dest_t* Dests = nullptr;
    const int Count = cupsGetDests2(CUPS_HTTP_DEFAULT, &Dests);
    QString Name;
    for (int I = 0; I < Count && Name.isEmpty(); ++I)
        if (Dests[I].is_default) {
            Name = QString::fromUtf8(Dests[I].name);
            if (Dests[I].instance)
                Name += u'/' + QString::fromUtf8(Dests[I].instance);
        }
    cupsFreeDests(Count, Dests);
    return Name;
}

// One TDestination serves all the queries, so the printer's description is fetched once. An
// unknown or silent printer throws, and no partial result is returned.
TPrinterDeviceCaps TCupsPrinterBackend::Capabilities(const QString& Printer)
{
    TDestination Dest(Printer);
    TPrinterDeviceCaps Caps;
    LoadPapers(Dest, Caps);
    LoadBins(Dest, Caps);
    // Two-sided printing is judged by long-edge binding alone.
    Caps.Duplex =
        cupsCheckDestSupported(CUPS_HTTP_DEFAULT, Dest.Dest(), Dest.Info(), CUPS_SIDES, CUPS_SIDES_TWO_SIDED_PORTRAIT);
    // Landscape sheets are painted as such into the spool file.
    Caps.Landscape = true;
    Caps.DefaultMode.dmColor = cupsCheckDestSupported(CUPS_HTTP_DEFAULT, Dest.Dest(), Dest.Info(),
                                                      CUPS_PRINT_COLOR_MODE, CUPS_PRINT_COLOR_MODE_COLOR)
                                   ? DMCOLOR_COLOR
                                   : DMCOLOR_MONOCHROME;
    return Caps;
}

std::unique_ptr<IPrintJob> TCupsPrinterBackend::StartJob(const QString& Printer, const QString& Title,
                                                         const TDeviceMode& Mode, const TPrinterDeviceCaps& Caps)
{
    return std::make_unique<TCupsJob>(Printer, Title, Mode, Caps);
}

// Media is considered whatever dmFields says; the other options need their flag. An option left
// out here leaves the destination's saved setting in force, as Finish adds these pairs over the
// saved ones.
std::vector<std::pair<QByteArray, QByteArray>> CupsJobOptions(const TDeviceMode& Mode, const TPrinterDeviceCaps& Caps)
{
    std::vector<std::pair<QByteArray, QByteArray>> Options;
    if (const QByteArray Media = MediaKeyword(Mode, Caps); !Media.isEmpty())
        Options.emplace_back(CUPS_MEDIA, Media);
    // A tray the printer does not list adds no option.
    if (Mode.dmFields & DM_DEFAULTSOURCE)
        if (const TPrinterBinInfo* Bin = Caps.FindBin(Mode.dmDefaultSource))
            Options.emplace_back(CUPS_MEDIA_SOURCE, Bin->Keyword);
    // Vertical duplex binds on the long edge and horizontal on the short edge; other values mean
    // one-sided.
    if (Mode.dmFields & DM_DUPLEX)
        Options.emplace_back(CUPS_SIDES, Mode.dmDuplex == DMDUP_VERTICAL     ? CUPS_SIDES_TWO_SIDED_PORTRAIT
                                         : Mode.dmDuplex == DMDUP_HORIZONTAL ? CUPS_SIDES_TWO_SIDED_LANDSCAPE
                                                                             : CUPS_SIDES_ONE_SIDED);
    if (Mode.dmFields & DM_COLOR)
        Options.emplace_back(CUPS_PRINT_COLOR_MODE, Mode.dmColor == DMCOLOR_COLOR ? CUPS_PRINT_COLOR_MODE_COLOR
                                                                                  : CUPS_PRINT_COLOR_MODE_MONOCHROME);
    // The sign decides: -4 becomes high quality, 600 becomes a resolution, and 0 adds neither.
    if ((Mode.dmFields & DM_PRINTQUALITY) && Mode.dmPrintQuality < 0)
        Options.emplace_back(CUPS_PRINT_QUALITY, QualityValue(Mode.dmPrintQuality));
    else if ((Mode.dmFields & DM_PRINTQUALITY) && Mode.dmPrintQuality > 0) {
        // Without a vertical value of its own the resolution is square: 600 alone gives "600dpi",
        // and 600 with 1200 gives "600x1200dpi".
        const int Vertical =
            (Mode.dmFields & DM_YRESOLUTION) && Mode.dmYResolution > 0 ? Mode.dmYResolution : Mode.dmPrintQuality;
        Options.emplace_back("printer-resolution", Vertical == Mode.dmPrintQuality
                                                       ? QByteArray::number(Vertical) + "dpi"
                                                       : QByteArray::number(Mode.dmPrintQuality) + "x"
                                                             + QByteArray::number(Vertical) + "dpi");
    }
    return Options;
}
