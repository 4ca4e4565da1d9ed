#pragma once
// THtImageLoader: the process-wide thread "HtImageLoader" that fills the
// images a document queued for background loading. It fetches the bytes
// through the document's OnGetImage (or the global OnGetUrl) without any
// lock held, and delivers a result only while the request is still current,
// so a document that unsubscribed (or is gone) never sees one.

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class THtDocument;
class THtImage;

// Values of THtImage::LoadState.
enum THtImageState : quint8
{
    hisNone,
    hisLoading,
    hisLoaded,
    hisFailed
};

struct TImageLoadRec
{
    QString Url;
    THtDocument* Doc = nullptr;  // not owned
    THtImage* Image = nullptr;   // owned by the document's image cache
    bool IsInline = false;       // Url is the Base64 image data itself
};

class THtImageLoader
{
public:
    // Starts the thread.
    THtImageLoader();
    // Stops the thread, waits for it and frees the requests left.
    ~THtImageLoader();
    THtImageLoader(const THtImageLoader&) = delete;
    THtImageLoader& operator=(const THtImageLoader&) = delete;

    // Queues a request (ignored once the thread is stopping); the image
    // becomes hisLoading.
    void LoadImage(const QString& Url, THtDocument* Doc, bool IsInline, THtImage* Image);
    // Drops every request of Doc, queued or current; their images go back
    // to hisNone. A result fetched meanwhile is thrown away.
    void Unsubscribe(THtDocument* Doc);
    // Requests queued and not yet started.
    int QueuedCount() const;

private:
    void Execute();
    // Fetches the bytes of Request outside every lock and delivers them.
    void Serve(const TImageLoadRec& Request);
    void ServeByGlobalUrl(const TImageLoadRec& Request);
    // Deliveries, under FCurrentLock while the request is current; a text
    // result may change the layout (Relayout).
    static void Loaded(const TImageLoadRec& Request, bool Relayout);
    static void Failed(const TImageLoadRec& Request);

    mutable std::mutex FQueueLock;
    std::deque<std::unique_ptr<TImageLoadRec>> FQueue;  // under FQueueLock
    // Guards FCurrent and every delivery of a result to a document.
    std::recursive_mutex FCurrentLock;
    std::unique_ptr<TImageLoadRec> FCurrent;
    std::atomic<bool> FTerminated{false};
    std::thread FThread;
};

// The process-wide loader, made on first use.
THtImageLoader& HtImageLoader();
// The loader when it exists, else nil (nothing is made).
THtImageLoader* HtImageLoaderIfAny();
// Stops and frees the loader (the layout unit's end).
void ShutdownHtImageLoader();
