#include "common/conversion_tool.h"

#include "platform/core/process_memory.h"
#include "pressbench/app/startup.h"
#include "pressbench/canvas/conversion_report.h"
#include "pressbench/support/html_to_pdf_hook.h"

#include <QApplication>
#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <thread>

namespace {

void ApplyLimits(const TToolArguments& Args)
{
    THtmlToPdfLimits& Limits = HtmlToPdfLimits();
    if (Args.TimeLimitSeconds)
        Limits.TimeLimitSeconds = *Args.TimeLimitSeconds;
    if (Args.MemoryLimitBytes)
        Limits.MemoryLimitBytes = *Args.MemoryLimitBytes;
}

// Runs Work between start-up and finalization; the exit code.
int RunStarted(int argc, char** argv, const TToolArguments& Args, const TToolWork& Work)
{
    // Deeply nested documents take the stack deep; under ulimit -v it could
    // not grow any more once memory has run out.
    ReserveMainThreadStack(qint64(2) << 20);
    QApplication App(argc, argv);
    InitializePressbenchUnits();
    // After the start-up, which may give the defaults.
    ApplyLimits(Args);
    ResetConversionReport();
    const int Code = RunReportingFailures(Args.Source, [&Args, &Work] {
        const QString Line = Work(Args);
        const TConversionReport Report = ConversionReport();
        const QString LeftOut = ConversionReportText(Report);
        if (!LeftOut.isEmpty())
            PrintToolLine(Line.isEmpty() ? NamingSource(Args.Source, LeftOut) : Line + QStringLiteral("; ") + LeftOut);
        else if (!Line.isEmpty())
            PrintToolLine(Line);
        return Report.Cuts.isEmpty() ? int(teDone) : int(teTruncated);
    });
    // The unwinding gave back the conversion's memory; finalizing may still
    // run short of it.
    const int Finalized = RunReportingFailures(Args.Source, [] {
        FinalizePressbenchUnits();
        return int(teDone);
    });
    return Code != teDone ? Code : Finalized;
}

}  // namespace

int RunConversionTool(int argc, char** argv, const TToolOptions& Options, const TToolWork& Work)
{
    return RunCheckedTool(argc, argv, Options,
                          [&](const TToolArguments& Args) { return RunStarted(argc, argv, Args, Work); });
}

void RunWithinTimeLimit(const QString& ASource, const std::function<void()>& AWork)
{
    const qint64 Seconds = HtmlToPdfLimits().TimeLimitSeconds;
    if (Seconds <= 0) {
        AWork();
        return;
    }
    std::mutex Lock;
    std::condition_variable Finished;
    bool Done = false;
    std::thread Watch([&] {
        std::unique_lock<std::mutex> Guard(Lock);
        if (!Finished.wait_for(Guard, std::chrono::seconds(Seconds), [&Done] { return Done; })) {
            PrintToolLine(QStringLiteral("%1 was not converted: it took longer than the time limit of %2 s")
                              .arg(ASource)
                              .arg(Seconds));
            std::_Exit(teFailed);
        }
    });
    const auto Stop = [&] {
        {
            const std::lock_guard<std::mutex> Guard(Lock);
            Done = true;
        }
        Finished.notify_one();
        Watch.join();
    };
    try {
        AWork();
    } catch (...) {
        Stop();
        throw;
    }
    Stop();
}

namespace {

// Raises the driver's reason for a conversion AConvert did not deliver,
// with AShown for AHtmlName.
void DeliverPdf(const QString& AHtmlName, const QString& AShown, const std::function<bool()>& AConvert)
{
    SetHtmlToPdfFailure({});
    if (AConvert())
        return;
    QString Reason = HtmlToPdfFailure();
    Reason.replace(AHtmlName, AShown);
    throw EToolFailure(Reason.isEmpty() ? QStringLiteral("%1 was not converted").arg(AShown) : Reason);
}

[[noreturn]] void NoDriver(const QString& AShownSource)
{
    throw EToolFailure(QStringLiteral("%1 was not converted: no HTML-to-PDF driver started").arg(AShownSource));
}

}  // namespace

void ConvertHtmlFileToPdf(const QString& AHtml, const QString& ADest, const QString& AShownSource)
{
    if (!HtmlToPdfHook)
        NoDriver(AShownSource);
    DeliverPdf(AHtml, AShownSource, [&] { return HtmlToPdfHook(AHtml, ADest); });
}

void ConvertHtmlTextToPdf(const QString& AHtml, const QString& ASource, const QString& ADest)
{
    if (!HtmlTextToPdfHook)
        NoDriver(ASource);
    DeliverPdf(ASource, ASource, [&] { return HtmlTextToPdfHook(AHtml, ASource, ADest); });
}

qint64 ToolFileSize(const QString& AFileName)
{
    const QFileInfo Info(AFileName);
    return Info.exists() ? Info.size() : -1;
}

namespace {

std::map<std::string, TConversionToolMain>& ConversionTools()
{
    static std::map<std::string, TConversionToolMain> Tools;
    return Tools;
}

}  // namespace

TConversionToolEntry::TConversionToolEntry(const char* Name, TConversionToolMain Main)
{
    ConversionTools().emplace(Name, Main);
}

int RunNamedConversionTool(int argc, char** argv)
{
    const std::string Name = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : std::string();
    const auto Tool = ConversionTools().find(Name);
    if (Tool != ConversionTools().end())
        return Tool->second(argc, argv);
    std::string Names;
    for (const auto& [Known, Main] : ConversionTools())
        Names += (Names.empty() ? "" : ", ") + Known;
    std::fprintf(stderr, "%s: start the program under a tool's name: %s\n", Name.c_str(), Names.c_str());
    return teUsage;
}
