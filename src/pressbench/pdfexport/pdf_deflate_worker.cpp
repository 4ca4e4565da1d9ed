#include "pressbench/pdfexport/pdf_deflate_worker.h"

#include <exception>

TPdfDeflateWorker::~TPdfDeflateWorker()
{
    {
        const std::lock_guard<std::mutex> Guard(FLock);
        FStopping = true;
    }
    FWake.notify_one();
    if (FThread.joinable())
        FThread.join();
}

std::future<QByteArray> TPdfDeflateWorker::Submit(QByteArray AInput, TPackFunction APack)
{
    TJob Job{std::move(AInput), APack, {}};
    std::future<QByteArray> Answer = Job.Answer.get_future();
    {
        std::unique_lock<std::mutex> Guard(FLock);
        FRoom.wait(Guard, [this] { return FJobs.size() < MaxWaiting; });
        FJobs.push_back(std::move(Job));
        if (!FThread.joinable())
            FThread = std::thread(&TPdfDeflateWorker::Run, this);
    }
    FWake.notify_one();
    return Answer;
}

void TPdfDeflateWorker::Run()
{
    for (;;) {
        TJob Job;
        {
            std::unique_lock<std::mutex> Guard(FLock);
            FWake.wait(Guard, [this] { return FStopping || !FJobs.empty(); });
            if (FJobs.empty())
                return;  // stopping, and nothing left to pack
            Job = std::move(FJobs.front());
            FJobs.pop_front();
        }
        FRoom.notify_one();
        try {
            Job.Answer.set_value(Job.Pack(Job.Input));
        } catch (...) {
            Job.Answer.set_exception(std::current_exception());
        }
    }
}
