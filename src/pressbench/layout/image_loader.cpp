/*
 * Loads queued images one at a time on a background thread and hands each result to its document.
 * Execute moves a request from FQueue to FCurrent; Serve fetches the bytes with no lock held, then
 * takes FCurrentLock and delivers through Loaded or Failed if FCurrent is still set. Unsubscribe
 * cancels by removing the request from either place. The loader is made on first use by
 * HtImageLoader and joined by ShutdownHtImageLoader.
 */
#include "pressbench/layout/image_loader.h"

#include "pressbench/canvas/canvas_image.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/global_services.h"
#include "pressbench/layout/host_control.h"

#include <pthread.h>

#include <chrono>

namespace {

std::mutex LoaderLock;
std::unique_ptr<THtImageLoader> Loader;  // under LoaderLock

// SVG markup: "<?" or "<s" after at least six bytes.
bool LooksLikeSvg(const QByteArray& Bytes)
{
    return Bytes.size() > 5 && Bytes[0] == '<' && (Bytes[1] == '?' || Bytes[1] == 's');
}

}  // namespace

// FThread is the last member declared, so the queue, the locks and FTerminated are ready before
// Execute starts to use them.
THtImageLoader::THtImageLoader() : FThread([this] { Execute(); })
{}

THtImageLoader::~THtImageLoader()
{
    FTerminated = true;
    if (FThread.joinable())
        FThread.join();
}

void THtImageLoader::LoadImage(const QString& Url, THtDocument* Doc, bool IsInline, THtImage* Image)
{
    if (FTerminated || !Doc || !Image)
        return;
    auto Request = std::make_unique<TImageLoadRec>(TImageLoadRec{Url, Doc, Image, IsInline});
    // The state is set before the request is queued. Set afterwards, it could overwrite the
    // hisLoaded or hisFailed of a thread that had already finished.
    Image->LoadState = hisLoading;
    const std::lock_guard Guard(FQueueLock);
    FQueue.push_back(std::move(Request));
}

void THtImageLoader::Unsubscribe(THtDocument* Doc)
{
    {
        const std::lock_guard Guard(FQueueLock);
        for (auto It = FQueue.begin(); It != FQueue.end();) {
            if ((*It)->Doc == Doc) {
                (*It)->Image->LoadState = hisNone;
                It = FQueue.erase(It);
            } else {
                ++It;
            }
        }
    }
    // Taking this lock waits for a delivery in progress on the loader thread. It is recursive, so
    // a document callback run by that delivery can itself call Unsubscribe.
    const std::lock_guard Guard(FCurrentLock);
    if (FCurrent && FCurrent->Doc == Doc) {
        FCurrent->Image->LoadState = hisNone;
        FCurrent.reset();
    }
}

int THtImageLoader::QueuedCount() const
{
    const std::lock_guard Guard(FQueueLock);
    return int(FQueue.size());
}

void THtImageLoader::Execute()
{
    pthread_setname_np(pthread_self(), "HtImageLoader");
    while (!FTerminated) {
        std::unique_ptr<TImageLoadRec> Taken;
        {
            const std::lock_guard Guard(FQueueLock);
            if (!FQueue.empty()) {
                Taken = std::move(FQueue.front());
                FQueue.pop_front();
            }
        }
        if (Taken) {
            // A copy serves the fetch: the request itself may be freed by
            // Unsubscribe while the bytes are on their way.
            const TImageLoadRec Request = *Taken;
            {
                const std::lock_guard Guard(FCurrentLock);
                FCurrent = std::move(Taken);
            }
            Serve(Request);
            const std::lock_guard Guard(FCurrentLock);
            FCurrent.reset();
        }
        if (FTerminated)
            break;
        bool Idle = false;
        {
            const std::lock_guard Guard(FQueueLock);
            Idle = FQueue.empty();
        }
        // An empty queue is polled about every 5 milliseconds, so an idle thread notices
        // FTerminated soon. With requests waiting it goes on at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(Idle ? 5 : 0));
    }
    const std::lock_guard Guard(FCurrentLock);
    FCurrent.reset();
}

void THtImageLoader::Serve(const TImageLoadRec& Request)
{
    THtGetImageEvent OnGetImage;
    {
        const std::lock_guard Guard(FCurrentLock);
        if (!FCurrent)
            return;
        // The handler is copied while the request is known to be current, so it can be called
        // after the lock is released.
        OnGetImage = Request.Doc->OnGetImage;
    }
    if (!OnGetImage) {
        ServeByGlobalUrl(Request);
        return;
    }
    QByteArray Bytes;
    if (Request.IsInline)
        Bytes = Base64DecodeToBytes(Request.Url);
    else
        OnGetImage(Request.Doc, Request.Url, Bytes);
    // Held to the end of the function: the document's callbacks run under it, and an Unsubscribe
    // from another thread returns after they finish.
    const std::lock_guard Guard(FCurrentLock);
    if (!FCurrent)
        return;  // cancelled meanwhile
    if (Bytes.isEmpty()) {
        Failed(Request);
        return;
    }
    THtDocument* Doc = Request.Doc;
    if (LooksLikeSvg(Bytes))
        Doc->RenderSvgImage(*Request.Image, Bytes, QString());
    else
        Request.Image->LoadFromBytes(Bytes, false);
    Loaded(Request, false);
}

void THtImageLoader::ServeByGlobalUrl(const TImageLoadRec& Request)
{
    if (!HtGlobalExists())
        return;
    const THtGetUrlEvent Handler = GetHtGlobal()->GetOnGetURL();
    if (!Handler)
        return;  // nothing can load it: the image stays queued
    QString Text;
    // No document is passed: it may go while the handler runs.
    Handler(nullptr, Request.Url, Text, nullptr);
    if (FTerminated)
        return;
    const std::lock_guard Guard(FCurrentLock);
    if (!FCurrent)
        return;
    if (Text.isEmpty()) {
        Failed(Request);
        return;
    }
    Request.Image->LoadFromString(Text);
    Loaded(Request, true);
}

void THtImageLoader::Loaded(const TImageLoadRec& Request, bool Relayout)
{
    THtDocument* Doc = Request.Doc;
    // Only hisLoading becomes hisLoaded, so a state the image took on while its data was read is
    // kept.
    if (Request.Image->LoadState == hisLoading)
        Request.Image->LoadState = hisLoaded;
    if (Relayout)
        Doc->NeedRecalc = true;
    Doc->NeedRepaint = true;
    if (Doc->Control)
        Doc->Control->QueueRepaint();
    if (Doc->AfterImageLoaded)
        Doc->AfterImageLoaded(Request.Image);
}

void THtImageLoader::Failed(const TImageLoadRec& Request)
{
    Request.Image->LoadState = hisFailed;
    if (Request.Doc->OnImageLoadedFailed)
        Request.Doc->OnImageLoadedFailed(Request.Image);
}

THtImageLoader& HtImageLoader()
{
    const std::lock_guard Guard(LoaderLock);
    if (!Loader)
        Loader = std::make_unique<THtImageLoader>();
    // The reference stays good until ShutdownHtImageLoader; a call after that makes a new loader.
    return *Loader;
}

THtImageLoader* HtImageLoaderIfAny()
{
    const std::lock_guard Guard(LoaderLock);
    return Loader.get();
}

void ShutdownHtImageLoader()
{
    std::unique_ptr<THtImageLoader> Gone;
    {
        const std::lock_guard Guard(LoaderLock);
        // Moved out under the lock but destroyed after its release: the destructor waits for the
        // thread, and a callback there that asks for HtImageLoader would otherwise block on
        // LoaderLock for good.
        Gone = std::move(Loader);
    }
}
