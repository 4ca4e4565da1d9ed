#pragma once
// A shell launcher for tests: it records every request instead of starting
// anything, and a scope that installs it.

#include "platform/core/shell_service.h"

#include <QStringList>
#include <QUrl>

#include <memory>

// Records every request instead of starting anything. ShowItem goes to
// Inner when one is given (the real D-Bus path), else answers bShows.
class TRecordingLauncher : public IShellLauncher
{
public:
    TRecordingLauncher(QStringList& Log, bool bOpens, bool bStarts, bool bShows,
                       std::unique_ptr<IShellLauncher> Inner = nullptr)
        : FLog(Log), FOpens(bOpens), FStarts(bStarts), FShows(bShows), FInner(std::move(Inner))
    {}
    bool OpenUrl(const QUrl& Url) override
    {
        FLog << "open " + Url.toString();
        return FOpens;
    }
    bool StartDetached(const QString& Program, const QStringList& Arguments, const QString& Folder) override
    {
        FLog << "start " + Program + " [" + Arguments.join('|') + "] in " + Folder;
        return FStarts;
    }
    bool ShowItem(const QString& FileName) override
    {
        FLog << "show " + FileName;
        return FInner ? FInner->ShowItem(FileName) : FShows;
    }

private:
    QStringList& FLog;
    bool FOpens, FStarts, FShows;
    std::unique_ptr<IShellLauncher> FInner;
};

// Installs a launcher for the scope.
class TScopedLauncher
{
public:
    explicit TScopedLauncher(std::unique_ptr<IShellLauncher> Launcher)
        : FPrevious(SetShellLauncher(std::move(Launcher)))
    {}
    ~TScopedLauncher() { SetShellLauncher(std::move(FPrevious)); }

private:
    std::unique_ptr<IShellLauncher> FPrevious;
};
