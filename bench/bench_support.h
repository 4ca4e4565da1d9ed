#pragma once
// Helpers the benchmarks share: building a file tree in a temporary folder
// and timing a shell pipeline of the reference tools.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

// A temporary folder that lives as long as the object; Root() ends in "/".
class TBenchFolder
{
public:
    TBenchFolder()
    {
        if (!FDir.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        FRoot = FDir.path() + u'/';
    }
    const QString& Root() const { return FRoot; }

private:
    QTemporaryDir FDir;
    QString FRoot;
};

// The seconds Action takes on the steady clock.
template <class TAction>
double SecondsOf(TAction&& Action)
{
    const auto Start = std::chrono::steady_clock::now();
    Action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// Runs Ours and Reference once each per iteration on Bytes and reports their
// mean milliseconds and ours per reference (below 1: faster).
inline void ReportRatio(benchmark::State& State, const QByteArray& Bytes, void (*Ours)(const QByteArray&),
                        void (*Reference)(const QByteArray&), const std::string& ReferenceName)
{
    double OursSeconds = 0, ReferenceSeconds = 0;
    for (auto _ : State) {
        OursSeconds += SecondsOf([&] { Ours(Bytes); });
        ReferenceSeconds += SecondsOf([&] { Reference(Bytes); });
    }
    const double Iterations = double(State.iterations());
    State.counters["ours_ms"] = OursSeconds * 1000 / Iterations;
    State.counters[ReferenceName + "_ms"] = ReferenceSeconds * 1000 / Iterations;
    State.counters["ours_per_" + ReferenceName] = OursSeconds / ReferenceSeconds;
}

// As ReportRatio for a reference that answers the seconds it measured itself
// (a process whose start-up is not to be counted).
inline void ReportRatioOfSeconds(benchmark::State& State, void (*Ours)(), double (*ReferenceSeconds)(),
                                 const std::string& ReferenceName)
{
    double OursSeconds = 0, Reference = 0;
    for (auto _ : State) {
        OursSeconds += SecondsOf(Ours);
        Reference += ReferenceSeconds();
    }
    const double Iterations = double(State.iterations());
    State.counters["ours_ms"] = OursSeconds * 1000 / Iterations;
    State.counters[ReferenceName + "_ms"] = Reference * 1000 / Iterations;
    State.counters["ours_per_" + ReferenceName] = OursSeconds / Reference;
}

// Bytes written once to a file of its own temporary folder, which lives as
// long as the object.
class TBenchFile
{
public:
    TBenchFile(const QString& FileName, const QByteArray& Data)
    {
        FName = FFolder.Root() + FileName;
        QFile File(FName);
        if (!File.open(QIODevice::WriteOnly) || File.write(Data) != Data.size())
            throw std::runtime_error("cannot write the benchmark file");
        FSize = Data.size();
    }
    const QString& Name() const { return FName; }
    qint64 Size() const { return FSize; }

private:
    TBenchFolder FFolder;
    QString FName;
    qint64 FSize = 0;
};

inline void MakeBenchFolder(const QString& Folder)
{
    if (!QDir().mkpath(Folder))
        throw std::runtime_error("cannot create a folder of the tree");
}

// An empty file; faster than QFile for a tree of many thousand files.
inline void MakeBenchFile(const QString& Path)
{
    const int Fd = ::open(QFile::encodeName(Path).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (Fd < 0)
        throw std::runtime_error("cannot create a file of the tree");
    ::close(Fd);
}

// Runs the Python script Script with the packaged interpreter (which holds
// the packaged reference modules) on the file Data, written once to a
// temporary folder, and answers the seconds the script prints.
inline double RunPythonReference(const QByteArray& Script, const QByteArray& Data, const char* Reference)
{
    static const TBenchFolder Folder;
    static QByteArray Written;
    const QString Path = Folder.Root() + "input";
    // written again when a benchmark hands other data
    if (!QFile::exists(Path) || Written != Data) {
        QFile File(Path);
        if (!File.open(QIODevice::WriteOnly) || File.write(Data) != Data.size())
            throw std::runtime_error("cannot write the reference input");
        Written = Data;
    }
    const QByteArray Command = "/usr/bin/python3 -c '" + Script + "' '" + QFile::encodeName(Path) + "'";
    FILE* Pipe = ::popen(Command.constData(), "r");
    if (!Pipe)
        throw std::runtime_error("cannot start /usr/bin/python3");
    double Seconds = 0;
    const bool Read = std::fscanf(Pipe, "%lf", &Seconds) == 1;
    if (::pclose(Pipe) != 0 || !Read)
        throw std::runtime_error(std::string(Reference) + " did not run");
    return Seconds;
}

// Runs the shell pipeline Command and counts the lines it prints; the
// seconds it took go to Seconds.
inline qint64 RunPipeline(const QByteArray& Command, double& Seconds)
{
    const auto Start = std::chrono::steady_clock::now();
    FILE* Pipe = ::popen(Command.constData(), "r");
    if (!Pipe)
        throw std::runtime_error("cannot start the pipeline");
    qint64 Lines = 0;
    std::array<char, 65536> Buffer;
    size_t Read;
    while ((Read = std::fread(Buffer.data(), 1, Buffer.size(), Pipe)) > 0)
        Lines += std::count(Buffer.data(), Buffer.data() + Read, '\n');
    ::pclose(Pipe);
    Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    return Lines;
}

// Times Ours and Reference in alternating blocks of runs after a warm-up, so
// neither works in the other's heap state, and reports our time per reference
// time as the counter "ratio" (below 1: faster).
template <typename TResult>
void ReportRunRatio(benchmark::State& State, TResult (*Ours)(), TResult (*Reference)())
{
    const auto Time = [](TResult (*Run)()) {
        benchmark::DoNotOptimize(Run());
        const auto Start = std::chrono::steady_clock::now();
        for (int i = 0; i < 5; ++i)
            benchmark::DoNotOptimize(Run());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    };
    double OursTime = 0;
    double ReferenceTime = 0;
    for (auto _ : State) {
        OursTime += Time(Ours);
        ReferenceTime += Time(Reference);
    }
    State.counters["ratio"] = OursTime / ReferenceTime;
}

// Reference programs run as child processes, timed with their peak memory.
inline bool HasTool(const QString& Name)
{
    return !QStandardPaths::findExecutable(Name).isEmpty();
}

struct TToolRun
{
    bool Ok = false;
    double Seconds = 0;
    double PeakMB = 0;
};

// Runs Program with Arguments (no shell) under /usr/bin/time, which reports
// the peak resident set; the wall time is taken here.
inline TToolRun RunMeasured(const QString& Program, const QStringList& Arguments, const QString& StatFile)
{
    QStringList TimeArguments{QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), StatFile, Program};
    TimeArguments += Arguments;
    QProcess Process;
    Process.setStandardOutputFile(QProcess::nullDevice());
    Process.setStandardErrorFile(QProcess::nullDevice());
    TToolRun Run;
    Run.Seconds = SecondsOf([&] {
        Process.start(QStringLiteral("/usr/bin/time"), TimeArguments);
        Process.waitForFinished(-1);
    });
    Run.Ok = Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0;
    QFile Stat(StatFile);
    if (Stat.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> Lines = Stat.readAll().trimmed().split('\n');
        Run.PeakMB = Lines.last().toDouble() / 1024.0;
    }
    return Run;
}
