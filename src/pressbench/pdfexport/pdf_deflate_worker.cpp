#include "pressbench/pdfexport/pdf_deflate_worker.h"

#include <algorithm>
#include <exception>
#include <system_error>

// Beside the drawing thread: up to three threads, and no more than the
// machine has cores besides.
const std::size_t TPdfDeflateWorker::MaxThreads =
    std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 4) - 1;

TPdfDeflateWorker::~TPdfDeflateWorker()
{
    {
        const std::lock_guard<std::mutex> Guard(FLock);
        FStopping = true;
    }
    FWake.notify_all();
    for (std::thread& Thread : FThreads)
        Thread.join();
}

std::future<QByteArray> TPdfDeflateWorker::Submit(QByteArray AInput, TPackFunction APack)
{
    TJob Job{std::move(AInput), APack, {}};
    std::future<QByteArray> Answer = Job.Answer.get_future();
    {
        std::unique_lock<std::mutex> Guard(FLock);
        const bool AllBusy = FBusy + FJobs.size() >= FThreads.size();
        if (AllBusy && FThreads.size() < MaxThreads && !StartThread() && FThreads.empty()) {
            Guard.unlock();
            RunJob(Job);  // no thread to be had: packed here and now
            return Answer;
        }
        FRoom.wait(Guard, [this] { return FJobs.size() < MaxWaiting; });
        FJobs.push_back(std::move(Job));
    }
    FWake.notify_one();
    return Answer;
}

bool TPdfDeflateWorker::StartThread()
{
    try {
        FThreads.emplace_back(&TPdfDeflateWorker::Run, this);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void TPdfDeflateWorker::RunJob(TJob& AJob)
{
    try {
        AJob.Answer.set_value(AJob.Pack(AJob.Input));
    } catch (...) {
        AJob.Answer.set_exception(std::current_exception());
    }
}

void TPdfDeflateWorker::Run()
{
    std::unique_lock<std::mutex> Guard(FLock);
    for (;;) {
        FWake.wait(Guard, [this] { return FStopping || !FJobs.empty(); });
        if (FJobs.empty())
            return;  // stopping, and nothing left to pack
        // Moved, not made: a new job's promise would allocate, and a failure
        // here would end the program instead of the packing.
        TJob Job = std::move(FJobs.front());
        FJobs.pop_front();
        ++FBusy;
        Guard.unlock();
        FRoom.notify_one();
        RunJob(Job);
        Guard.lock();
        --FBusy;
    }
}
