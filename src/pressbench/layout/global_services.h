#pragma once
// THtGlobal: the one process-wide object behind IHtGlobal (global style
// text and its compiled sheet, the default URL resolver, virtual image
// sources, the script adapter class), the "_resource" image source that
// serves the program's own resources, and the layout unit's start and end.

#include "pressbench/layout/ht_global.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class THtGlobal final : public TComObject<IHtGlobal>
{
public:
    // Registers itself as the process-wide instance; raises Exception "Only
    // single instance of THtGlobal is allowed" when one is registered.
    THtGlobal();
    ~THtGlobal() override;

    THtScriptAdapterFactory GetScriptAdapterClass() const override;
    void SetScriptAdapterClass(THtScriptAdapterFactory Value) override;
    THtGetUrlEvent GetOnGetURL() const override;
    void SetOnGetURL(THtGetUrlEvent Handler) override;
    QStringList GetStyles() const override;
    void SetStyles(const QStringList& Lines) override;
    // The default resolver: local files only (regular, under the size cap);
    // addresses with a scheme resolve to nothing unless OnGetUrl is set.
    void GetURL(THtDocument* Sender, const QString& Url, QString& Result, TElement* Element) override;
    // Queues on the process-wide loader thread, made on first use.
    void LoadImage(THtDocument* Doc, const QString& Url, bool IsInline, void* Image) override;
    void UnsubscribeLoads(THtDocument* Doc) override;
    // Compiles the Styles lines added since the last call into the sheet;
    // compiled rules stay when Styles is replaced.
    TCSSStyleSheet* StyleSheet() override;
    bool IsVirtualImage(const QString& Url) override;
    bool GetImage(THtDocument* Sender, const QString& Url, QByteArray& ImageData) override;
    void RegisterVirtualImageSource(const QString& SourceName, std::unique_ptr<THtVirtualImageSource> Source) override;

    // The number of Styles lines compiled so far minus one (-1: none).
    int ParsedLines() const { return FParsedLines; }

private:
    THtVirtualImageSource* FindSource(const QString& LowerName) const;
    template <class T>
    T Read(const T& Field) const
    {
        const std::lock_guard Guard(FLock);
        return Field;
    }
    template <class T>
    void Write(T& Field, T Value)
    {
        const std::lock_guard Guard(FLock);
        Field = std::move(Value);
    }

    // Documents parsed on several threads reach the sheet and the sources.
    mutable std::recursive_mutex FLock;
    THtScriptAdapterFactory FScriptAdapterClass;
    THtGetUrlEvent FOnGetUrl;
    QStringList FStyles;
    std::unique_ptr<TCSSStyleSheet> FStyleSheet;
    int FParsedLines = -1;
    std::vector<std::pair<QString, std::unique_ptr<THtVirtualImageSource>>> FVirtualSources;
};

// The process-wide service, created on first use under the global lock.
TComPtr<IHtGlobal> GetHtGlobal();
// True while the process-wide service exists (no creation).
bool HtGlobalExists();

// The "_resource" source: "name", "name:10" or "name:typename". A type
// number picks a folder ("bitmap" for 2, "rcdata" for 10, else the number),
// a type name is the folder itself. The resource is looked for in the Qt
// resources (":/<folder>/<name>"), then in "<folder>/<name>" beside the
// program. Names and type names other than [A-Za-z0-9_.-] (or starting with
// '.') read nothing.
class THtVirtualImageRes final : public THtVirtualImageSource
{
public:
    bool GetImage(const QString& Url, QByteArray& ImageData, int DPI) override;

    // The folder of a resource type; empty when the type is not acceptable.
    static QString TypeFolder(const QString& Type);
    static bool SafeResourceName(const QString& Name);
};

// The layout unit's start: caches, default element classes and "_resource".
void StartLayoutServices();
// The layout unit's end: the animation thread, the registry, the caches and
// the global service go; each step is guarded so that the rest still runs.
void LayoutUnitShutdown();
