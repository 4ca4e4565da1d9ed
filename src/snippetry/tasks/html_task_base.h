#pragma once
// The base of the tasks that convert an HTML source: an internet shortcut,
// a web address (downloaded first), a file that a registered extension
// turns into HTML, or an HTML file (UTF-16 text re-encoded for the Chrome
// engine). It sets the root that relative addresses resolve against and
// hands a local HTML file to InternalConvert.

#include "snippetry/options/custom_task.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class THTMLConvertProperties;
class TCustomHTMLTask;

// A cookie of a downloaded page, kept for the host, port and path it came from.
struct THTMLCookie
{
    QString Name;
    QString Value;
    QString Host;
    int Port = 0;
    QString Path;
};

class TCustomHTMLTask : public TCustomTask
{
public:
    explicit TCustomHTMLTask(THTMLConvertProperties* Properties);

    TTaskResult Convert(const QString& Source, const QString& Dest, void* CustomInfo) override;
    // Converts the local HTML file FileName (may be empty) into Dest.
    virtual TTaskResult InternalConvert(const QString& FileName, const QString& Dest) = 0;
    // Called with the local file and the download's response headers.
    virtual void BeforeInternalConvert(const QString& FileName, const QString& Headers);
    virtual bool EnlargeImages() const { return false; }

    // URL combined with the root. Without KeepEncoding the result is decoded
    // and a "file:" result becomes a local path (a relative one joined to
    // the root); URL itself when that fails.
    QString ResolveURL(const QString& URL, bool KeepEncoding) const;

    THTMLConvertProperties* HTMLProperties() const { return FHTMLProperties; }
    const QString& URLRoot() const { return FURLRoot; }
    void SetURLRoot(const QString& Value) { FURLRoot = Value; }
    const QList<THTMLCookie>& Cookies() const { return FCookies; }

private:
    void AddCookies(const QString& Headers, const QString& URL);

    THTMLConvertProperties* FHTMLProperties;
    QString FURLRoot;
    QList<THTMLCookie> FCookies;
};

// Turns a file of another format into HTML for a task.
class THTMLExtension
{
public:
    explicit THTMLExtension(TCustomHTMLTask& Task) : FTask(Task) {}
    virtual ~THTMLExtension() = default;
    // Converts Src into the HTML file Dest; false skips the source.
    virtual bool ToHTML(const QString& Src, const QString& Dest) = 0;

    using TClass = std::function<std::unique_ptr<THTMLExtension>(TCustomHTMLTask& Task)>;
    // Class for every extension of Exts (without dots); a later
    // registration replaces an earlier one.
    static void RegisterExtension(const QStringList& Exts, TClass Class);
    static void UnregisterExtension(const QStringList& Exts);
    // The class for Ext (letter case ignored), else empty.
    static TClass Get(const QString& Ext);

protected:
    TCustomHTMLTask& FTask;
};

// The "URL" value of the "InternetShortcut" section of an internet shortcut
// file; empty when it has none or cannot be read.
QString ReadInternetShortcutURL(const QString& FileName);
// A file that holds UTF-16 text: more than 2 bytes, and a zero second byte
// or a byte-order mark.
bool IsUTF16File(const QString& FileName);
