#pragma once
// doc_to_html_run (a child process, as the program converts files) against
// reference readers on the same file in the same run, by wall time and peak
// resident memory. A missing tool skips its comparison. Recorded, not a gate.

#include "bench_support.h"

#include <QFileInfo>
#include <QProcess>

#include <stdexcept>

#include <string>
#include <utility>
#include <vector>

// A reference reader: its counter name, the program and its arguments, and
// the seconds to take off its time (a start-up measured apart).
struct TReferenceReader
{
    std::string Name;
    QStringList Command;
    double StartUpSeconds = 0;
};

inline void ReportReference(benchmark::State& State, const TToolRun& Ours, const TToolRun& Reference,
                            const TReferenceReader& Reader)
{
    const double Seconds = std::max(Reference.Seconds - Reader.StartUpSeconds, 1e-3);
    State.counters[Reader.Name + "_s"] = Seconds;
    State.counters[Reader.Name + "_MB"] = Reference.PeakMB;
    State.counters["time_vs_" + Reader.Name] = Ours.Seconds / Seconds;
    State.counters["rss_vs_" + Reader.Name] = Ours.PeakMB / Reference.PeakMB;
}

// The bytes of the file that Script (run by python3 -c with the file's path
// and Kind as its arguments) writes as Name; raises when it writes none.
inline QByteArray PythonMadeFile(const char* Script, const QString& Name, const char* Kind)
{
    const TBenchFolder Folder;
    const QString Path = Folder.Root() + Name;
    QProcess Python;
    Python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(Script), Path, QString::fromLatin1(Kind)});
    QFile File(Path);
    if (!Python.waitForFinished(-1) || Python.exitCode() != 0 || !File.open(QIODevice::ReadOnly))
        throw std::runtime_error("python3 could not write " + Name.toStdString());
    return File.readAll();
}

// LibreOffice's HTML export of Name with the profile in Profile.
inline QStringList LibreOfficeToHtml(const TBenchFolder& Profile, const QString& Name)
{
    return {QStringLiteral("soffice"),
            QStringLiteral("-env:UserInstallation=file://") + Profile.Root(),
            QStringLiteral("--headless"),
            QStringLiteral("--convert-to"),
            QStringLiteral("html"),
            QStringLiteral("--outdir"),
            Profile.Root(),
            Name};
}

// LibreOffice's start-up: the seconds of converting an empty file, measured
// on the second run so that setting the profile up is not counted; 0 when
// it is not installed.
inline double LibreOfficeStartUpSeconds(const TBenchFolder& Profile, const QString& EmptyFile)
{
    if (!HasTool(QStringLiteral("soffice")))
        return 0;
    const QStringList Command = LibreOfficeToHtml(Profile, EmptyFile);
    const QString Stat = Profile.Root() + QStringLiteral("stat");
    RunMeasured(Command.front(), Command.mid(1), Stat);
    return RunMeasured(Command.front(), Command.mid(1), Stat).Seconds;
}

// Converts the file with doc_to_html_run (to text when Text) and runs every
// installed reference on it.
inline void CompareReaders(benchmark::State& State, const QString& OurTool, const QString& FileName, bool Text,
                           const std::vector<TReferenceReader>& References)
{
    if (!QFile::exists(QStringLiteral("/usr/bin/time"))) {
        State.SkipWithError("/usr/bin/time is not installed");
        return;
    }
    const TBenchFolder Out;
    const QString Stat = Out.Root() + QStringLiteral("stat");
    QStringList Arguments;
    if (Text)
        Arguments << QStringLiteral("--text");
    Arguments << FileName << Out.Root() + QStringLiteral("ours.out");
    TToolRun Ours;
    std::vector<TToolRun> Runs(References.size());
    for (auto _ : State) {
        Ours = RunMeasured(OurTool, Arguments, Stat);
        if (!Ours.Ok) {
            State.SkipWithError("doc_to_html_run failed");
            return;
        }
        for (std::size_t i = 0; i < References.size(); ++i)
            if (HasTool(References[i].Command.front()))
                Runs[i] = RunMeasured(References[i].Command.front(), References[i].Command.mid(1), Stat);
    }
    State.counters["file_MB"] = double(QFileInfo(FileName).size()) / (1024 * 1024);
    State.counters["ours_s"] = Ours.Seconds;
    State.counters["ours_MB"] = Ours.PeakMB;
    for (std::size_t i = 0; i < References.size(); ++i)
        if (Runs[i].Ok)
            ReportReference(State, Ours, Runs[i], References[i]);
}
