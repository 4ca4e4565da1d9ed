/*
 * Prints a PDF by checking the file, finding the queue in a freshly fetched CUPS destination list,
 * submitting the file with the merged options and polling the job. Errors travel as text: an empty
 * string means success in CheckSource and WaitForJob, and PrintPdfThroughCups returns the text of
 * the first step that fails. All of it runs on the calling thread, which blocks until the job ends
 * or the time limit passes.
 */
#include "platform/components/platenx_standin/cups_printing.h"

#include "platform/printing/cups_options.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <cups/cups.h>

#include <chrono>
#include <iterator>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A job on a working queue ends within seconds; a stopped queue must not
// block the caller for ever.
constexpr auto JobWaitLimit = 60s;
constexpr auto JobPollInterval = 100ms;
// "%PDF-" may follow a few bytes of garbage, as readers allow.
constexpr qint64 PdfHeaderWindow = 1024;

// Returns an empty string when the file passes. An empty name, a folder and a missing path fail
// the first test, before the file is opened.
QString CheckSource(const QString& Source)
{
    const QFileInfo Info(Source);
    if (Source.isEmpty() || !Info.isFile())
        return QStringLiteral("File not found: %1").arg(Source);
    QFile File(Source);
    if (!File.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot read file: %1 (%2)").arg(Source, File.errorString());
    if (!File.read(PdfHeaderWindow).contains("%PDF-"))
        return QStringLiteral("Not a PDF file: %1").arg(Source);
    return QString();
}

class TDestinations
{
public:
    TDestinations() : FCount(cupsGetDests2(CUPS_HTTP_DEFAULT, &FDests)) {}
    ~TDestinations() { cupsFreeDests(FCount, FDests); }
    TDestinations(const TDestinations&) = delete;
    TDestinations& operator=(const TDestinations&) = delete;

    // "queue" or "queue/instance"; an empty name never means the default.
    cups_dest_t* Find(const QString& Printer) const
    {
        if (Printer.isEmpty())
            return nullptr;
        // "office/draft" gives the name office and the instance draft. Plain "office" leaves the
        // instance empty, which becomes null and selects the queue without an instance.
        const QByteArray Name = Printer.section(QLatin1Char('/'), 0, 0).toUtf8();
        const QByteArray Instance = Printer.section(QLatin1Char('/'), 1).toUtf8();
        return cupsGetDest(Name.constData(), Instance.isEmpty() ? nullptr : Instance.constData(), FCount, FDests);
    }

private:
    // FDests must stay declared before FCount: members are initialised in this order, and
    // cupsGetDests2 stores the list in FDests while FCount is being initialised. Swapped, the
    // nullptr would overwrite the list.
    cups_dest_t* FDests = nullptr;
    int FCount;
};

// The queue's saved options first (as lp applies them), then the paper.
void BuildOptions(const cups_dest_t& Dest, const QString& Params, TCupsOptions& Options)
{
    for (int I = 0; I < Dest.num_options; ++I)
        Options.Add(Dest.options[I].name, Dest.options[I].value);
    const QString PaperKey = QStringLiteral("-ps");
    for (const QString& Arg : QProcess::splitCommand(Params)) {
        // "-psA4" is longer than the key and adds media=A4; a bare "-ps" names no paper and is
        // skipped.
        if (Arg.size() > PaperKey.size() && Arg.startsWith(PaperKey, Qt::CaseInsensitive))
            Options.Add("media", Arg.mid(PaperKey.size()).toUtf8().constData());
    }
}

struct TJobStatus
{
    // Stays pending when the answer carries no job-state, so WaitForJob polls again instead of
    // taking the job for finished.
    ipp_jstate_t State = IPP_JSTATE_PENDING;
    QString Message;
    QString Error;  // the status could not be read
};

TJobStatus QueryJob(int JobId)
{
    TJobStatus Status;
    ipp_t* Request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray JobUri = "ipp://localhost/jobs/" + QByteArray::number(JobId);
    ippAddString(Request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, JobUri.constData());
    ippAddString(Request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const Wanted[] = {"job-state", "job-state-message"};
    ippAddStrings(Request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(Wanted)), nullptr, Wanted);
    ipp_t* Response = cupsDoRequest(CUPS_HTTP_DEFAULT, Request, "/");
    if (!Response || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        Status.Error = CupsError();
    } else {
        if (ipp_attribute_t* State = ippFindAttribute(Response, "job-state", IPP_TAG_ENUM))
            Status.State = static_cast<ipp_jstate_t>(ippGetInteger(State, 0));
        if (ipp_attribute_t* Message = ippFindAttribute(Response, "job-state-message", IPP_TAG_TEXT))
            Status.Message = QString::fromUtf8(ippGetString(Message, 0, nullptr));
    }
    // cupsDoRequest has already freed Request. ippDelete accepts null, so a request without an
    // answer needs no branch of its own.
    ippDelete(Response);
    return Status;
}

QString WithReason(const QString& Text, const QString& Reason)
{
    return Reason.isEmpty() ? Text : Text + QStringLiteral(": ") + Reason;
}

QString WaitForJob(int JobId)
{
    const auto Deadline = std::chrono::steady_clock::now() + JobWaitLimit;
    for (;;) {
        const TJobStatus Status = QueryJob(JobId);
        if (!Status.Error.isEmpty())
            return Status.Error;
        switch (Status.State) {
        case IPP_JSTATE_COMPLETED: return QString();
        case IPP_JSTATE_ABORTED:
            return WithReason(QStringLiteral("Print job %1 was aborted").arg(JobId), Status.Message);
        case IPP_JSTATE_CANCELED:
            return WithReason(QStringLiteral("Print job %1 was cancelled").arg(JobId), Status.Message);
        // Pending, held, processing and stopped jobs get here and are polled again until the
        // deadline.
        default: break;
        }
        // Tested after the query, so the state is read at least once and a job that ended during
        // the last pause still reports its real result. On time-out the job is not cancelled here.
        if (std::chrono::steady_clock::now() >= Deadline) {
            return QStringLiteral("Print job %1 did not finish within %2 seconds")
                .arg(JobId)
                .arg(std::chrono::duration_cast<std::chrono::seconds>(JobWaitLimit).count());
        }
        std::this_thread::sleep_for(JobPollInterval);
    }
}

}  // namespace

QString PrintPdfThroughCups(const QString& Source, const QString& Printer, const QString& Params)
{
    if (const QString Error = CheckSource(Source); !Error.isEmpty())
        return Error;
    // Dest points into this list, so Destinations has to live until the job is submitted.
    const TDestinations Destinations;
    const cups_dest_t* Dest = Destinations.Find(Printer);
    if (!Dest) {
        // Without a scheduler every name is unknown; say why instead.
        if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
            return QStringLiteral("The print service does not answer (%1)").arg(CupsError());
        return QStringLiteral("Printer not found: %1").arg(Printer);
    }
    TCupsOptions Options;
    BuildOptions(*Dest, Params, Options);
    const QByteArray File = QFile::encodeName(Source);
    const QByteArray Title = QFileInfo(Source).fileName().toUtf8();
    // Dest->name carries no instance; the instance takes effect through its saved options, which
    // BuildOptions has added.
    const int JobId = cupsPrintFile2(CUPS_HTTP_DEFAULT, Dest->name, File.constData(), Title.constData(),
                                     Options.Count(), Options.Data());
    if (JobId <= 0)
        return CupsError();
    return WaitForJob(JobId);
}

QString StandInVersionText()
{
    // These are the version numbers of the CUPS headers at build time, not of the running
    // scheduler.
    return QStringLiteral("PlatenX stand-in 1.0 (CUPS %1.%2.%3)")
        .arg(CUPS_VERSION_MAJOR)
        .arg(CUPS_VERSION_MINOR)
        .arg(CUPS_VERSION_PATCH);
}
