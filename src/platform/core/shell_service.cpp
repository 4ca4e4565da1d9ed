/*
 * Decides whether a name is a link, a program or a document, and passes it to the current
 * launcher. ShellLauncher picks that launcher anew on each call: the installed one, else a
 * built-in one that lives until the process ends. A reference taken from it is therefore good only
 * until the installed launcher is replaced and destroyed.
 */
#include "platform/core/shell_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

// Without a desktop session at hand: "xdg-open" picks the handler, and no
// file manager is asked to select anything.
class TProcessShellLauncher : public IShellLauncher
{
public:
    bool OpenUrl(const QUrl& Url) override
    {
        return QProcess::startDetached(QStringLiteral("xdg-open"), {Url.toString()});
    }

    bool StartDetached(const QString& Program, const QStringList& Arguments, const QString& WorkingFolder) override
    {
        return QProcess::startDetached(Program, Arguments, WorkingFolder);
    }

    // The false answer makes ShowInFileManager open the containing folder instead.
    bool ShowItem(const QString&) override { return false; }
};

// The pointer is a local static so that it exists on first use, even when that happens while other
// statics are being initialised.
std::unique_ptr<IShellLauncher>& Installed()
{
    static std::unique_ptr<IShellLauncher> Launcher;
    return Launcher;
}

// "http://...", "mailto:..." and the like; a lone letter before ":" is not a scheme.
bool LooksLikeUrl(const QString& Text)
{
    static const QRegularExpression Scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return Scheme.match(Text).hasMatch();
}

// An executable file that the system can run itself. Documents on mounts
// that mark every file executable are opened, not started.
bool IsProgramFile(const QFileInfo& Info)
{
    if (!Info.isFile() || !Info.isExecutable())
        return false;
    // A program that may be run but not read fails here and is treated as a document.
    QFile File(Info.absoluteFilePath());
    if (!File.open(QIODevice::ReadOnly))
        return false;
    // A script starting "#!/bin/sh" yields "#!/b" and matches by its first two bytes. The ELF
    // literal is split because "E" is a hex digit and would otherwise be taken into the \x escape.
    const QByteArray Magic = File.read(4);
    return Magic
               == QByteArrayLiteral("\x7f"
                                    "ELF")
           || Magic.startsWith("#!");
}

}  // namespace

std::unique_ptr<IShellLauncher> CreateProcessShellLauncher()
{
    return std::make_unique<TProcessShellLauncher>();
}

IShellLauncher& ShellLauncher()
{
    static TProcessShellLauncher Default;
    if (Installed())
        return *Installed();
    return Default;
}

std::unique_ptr<IShellLauncher> SetShellLauncher(std::unique_ptr<IShellLauncher> Launcher)
{
    // After the swap the parameter holds the previous launcher, which passes to the caller with
    // its ownership.
    std::swap(Installed(), Launcher);
    return Launcher;
}

int ShellOpenDocument(const QString& File, const QString& Params, const QString& Folder)
{
    if (File.isEmpty())
        return SE_ERR_FNF;
    QString Path = File;
    if (QDir::isRelativePath(Path) && !Folder.isEmpty())
        Path = QDir(Folder).filePath(Path);
    const QFileInfo Info(Path);
    // An existing file wins over a link of the same spelling. The link test uses File, not Path,
    // because a link counts as a relative path and may have been joined to Folder above.
    if (!Info.exists()) {
        if (!LooksLikeUrl(File))
            return SE_ERR_FNF;
        return ShellLauncher().OpenUrl(QUrl(File)) ? SE_OPEN_DONE : SE_ERR_NOASSOC;
    }
    if (IsProgramFile(Info)) {
        // Quotes group words: the Params text -o "my file" becomes the two arguments -o and my
        // file.
        return ShellLauncher().StartDetached(Info.absoluteFilePath(), QProcess::splitCommand(Params), Folder)
                   ? SE_OPEN_DONE
                   : SE_ERR_ACCESSDENIED;
    }
    return ShellLauncher().OpenUrl(QUrl::fromLocalFile(Info.absoluteFilePath())) ? SE_OPEN_DONE : SE_ERR_NOASSOC;
}

bool StartXdgOpen(const QString& Target)
{
    // Target travels as one argument with no shell in between, so spaces in it do not split it.
    return ShellLauncher().StartDetached(QStringLiteral("xdg-open"), {Target}, QString());
}

bool ShowInFileManager(const QString& FileName)
{
    if (FileName.isEmpty())
        return false;
    const QFileInfo Info(FileName);
    // A link with a missing target still counts, since the link itself can be shown.
    if (!Info.exists() && !Info.isSymLink())
        return false;
    const QString Absolute = Info.absoluteFilePath();
    if (ShellLauncher().ShowItem(Absolute))
        return true;
    // absolutePath() is the folder that holds the item, also when the item is a directory:
    // "/home/ann/docs" opens "/home/ann".
    return ShellLauncher().OpenUrl(QUrl::fromLocalFile(Info.absolutePath()));
}
