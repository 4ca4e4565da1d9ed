#pragma once
// The desktop shell: opening documents and links with their default
// programs, starting programs, and showing a file in the file manager.
// Every start of another process goes through the installed launcher, so
// tests replace it with a recorder and nothing real is started.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

// Result codes of ShellOpenDocument: above 32 means the document was handed on.
constexpr int SE_ERR_FNF = 2;           // the file does not exist
constexpr int SE_ERR_ACCESSDENIED = 5;  // the program could not be started
constexpr int SE_ERR_NOASSOC = 31;      // no program took the document
constexpr int SE_OPEN_DONE = 42;

// Show commands callers pass along; the desktop decides how windows appear.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

class IShellLauncher
{
public:
    virtual ~IShellLauncher() = default;
    // Hands Url (file URLs included) to the desktop's default handler.
    virtual bool OpenUrl(const QUrl& Url) = 0;
    // Starts Program without waiting for it, in WorkingFolder (empty: the current one).
    virtual bool StartDetached(const QString& Program, const QStringList& Arguments, const QString& WorkingFolder) = 0;
    // Asks the file manager to show the folder of the absolute path FileName
    // with that file selected.
    virtual bool ShowItem(const QString& FileName) = 0;
};

// The installed launcher, else the default one (QProcess and "xdg-open"; it
// selects nothing in a file manager). Programs with windows install the
// desktop launcher at start.
IShellLauncher& ShellLauncher();

// Installs Launcher (null restores the default) and returns the one
// installed before (null when it was the default).
std::unique_ptr<IShellLauncher> SetShellLauncher(std::unique_ptr<IShellLauncher> Launcher);

// A launcher like the default one, for code that wraps it.
std::unique_ptr<IShellLauncher> CreateProcessShellLauncher();

// Opens File with its default action: a URL goes to its handler, an
// executable file is started with Params (split like a command line) in
// Folder, any other file goes to the program the desktop associates with it.
// A relative File is taken relative to Folder when Folder is given.
// Returns SE_OPEN_DONE or one of the SE_ERR_ codes.
int ShellOpenDocument(const QString& File, const QString& Params, const QString& Folder);

// Starts "xdg-open" with Target; false when it cannot be started.
bool StartXdgOpen(const QString& Target);

// Shows FileName selected in the file manager, else opens its folder; false
// when the file does not exist or neither works.
bool ShowInFileManager(const QString& FileName);
