#pragma once
// TPdfDeflateWorker: a few background threads that pack finished content
// streams while the next page is drawn. Packing takes about as long as
// drawing, so one thread held the pages back. Jobs start in the order they
// were given, each on the first free thread, and at most a few wait: a page
// that finishes while they do waits too, so the bytes held for packing stay
// bounded. A job owns the bytes it was handed and lets them go once packed;
// it never sees the stream they came from, so the stream waits on the answer
// before it uses its packed bytes. The destructor runs the jobs still queued
// and joins the threads, so every answer handed out is kept.

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

class TPdfDeflateWorker
{
public:
    using TPackFunction = QByteArray (*)(const QByteArray& AInput);

    TPdfDeflateWorker() = default;
    ~TPdfDeflateWorker();
    TPdfDeflateWorker(const TPdfDeflateWorker&) = delete;
    TPdfDeflateWorker& operator=(const TPdfDeflateWorker&) = delete;

    // Queues APack(AInput), once fewer than MaxWaiting jobs wait; a thread
    // starts when every one is busy, up to MaxThreads (when none can be
    // started, the job runs here). An exception of APack comes out of the
    // answer's get().
    std::future<QByteArray> Submit(QByteArray AInput, TPackFunction APack);

private:
    struct TJob
    {
        QByteArray Input;
        TPackFunction Pack = nullptr;
        std::promise<QByteArray> Answer;
    };
    // Under the lock; False when the system gives no thread.
    bool StartThread();
    static void RunJob(TJob& AJob);
    void Run();

    static constexpr std::size_t MaxWaiting = 2;
    static const std::size_t MaxThreads;
    std::mutex FLock;
    std::condition_variable FWake;
    std::condition_variable FRoom;
    std::deque<TJob> FJobs;
    bool FStopping = false;
    std::size_t FBusy = 0;  // threads packing a job
    std::vector<std::thread> FThreads;
};
