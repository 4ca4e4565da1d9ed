#pragma once
// IHtGlobal: the process-wide services of the layout engine (global style
// text, URL resolution, image loading, virtual image sources, the script
// adapter class). The implementing object is created once per process.

#include "platform/core/com_types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>

class TCSSStyleSheet;
class TElement;
class THtDocument;
class THtScriptAdapter;
class THtVirtualImageSource;

using THtScriptAdapterFactory = std::function<std::unique_ptr<THtScriptAdapter>()>;
using THtGetUrlEvent = std::function<void(THtDocument* Sender, const QString& Url, QString& Result, TElement* Element)>;

class IHtGlobal : public IUnknown
{
public:
    static constexpr QUuid IID{0x6196871B, 0x1E0E, 0x4E84, 0xBF, 0xA3, 0x4E, 0x18, 0x7A, 0x99, 0xAE, 0xB1};

    virtual THtScriptAdapterFactory GetScriptAdapterClass() const = 0;
    virtual void SetScriptAdapterClass(THtScriptAdapterFactory Value) = 0;
    virtual THtGetUrlEvent GetOnGetURL() const = 0;
    virtual void SetOnGetURL(THtGetUrlEvent Handler) = 0;
    virtual QStringList GetStyles() const = 0;
    virtual void SetStyles(const QStringList& Lines) = 0;
    virtual void GetURL(THtDocument* Sender, const QString& Url, QString& Result, TElement* Element) = 0;
    virtual void LoadImage(THtDocument* Doc, const QString& Url, bool IsInline, void* Image) = 0;
    virtual void UnsubscribeLoads(THtDocument* Doc) = 0;
    virtual TCSSStyleSheet* StyleSheet() = 0;
    virtual bool IsVirtualImage(const QString& Url) = 0;
    virtual bool GetImage(THtDocument* Sender, const QString& Url, QByteArray& ImageData) = 0;
    // The service owns Source from then on.
    virtual void RegisterVirtualImageSource(const QString& SourceName,
                                            std::unique_ptr<THtVirtualImageSource> Source) = 0;

protected:
    ~IHtGlobal() = default;
};

// An abstract provider of images by virtual name ("source/rest").
class THtVirtualImageSource
{
public:
    virtual ~THtVirtualImageSource() = default;
    virtual bool GetImage(const QString& Url, QByteArray& ImageData, int DPI) = 0;
};
