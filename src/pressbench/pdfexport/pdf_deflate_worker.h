#pragma once
// TPdfDeflateWorker: one background thread that packs finished content
// streams while the next page is drawn. Jobs run one after another in the
// order they were given, and at most a few wait: a page that finishes while
// they do waits too, so the bytes held for packing stay bounded. A job owns
// the bytes it was handed and lets them go once packed; it never sees the
// stream they came from, so the stream waits on the answer before it uses
// its packed bytes. The destructor runs the jobs still queued and joins the
// thread, so every answer handed out is kept.

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

class TPdfDeflateWorker
{
public:
    using TPackFunction = QByteArray (*)(const QByteArray& AInput);

    TPdfDeflateWorker() = default;
    ~TPdfDeflateWorker();
    TPdfDeflateWorker(const TPdfDeflateWorker&) = delete;
    TPdfDeflateWorker& operator=(const TPdfDeflateWorker&) = delete;

    // Queues APack(AInput), once fewer than MaxWaiting jobs wait; the thread
    // starts with the first job (when none can be started, the job runs
    // here). An exception of APack comes out of the answer's get().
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
    std::mutex FLock;
    std::condition_variable FWake;
    std::condition_variable FRoom;
    std::deque<TJob> FJobs;
    bool FStopping = false;
    std::thread FThread;
};
