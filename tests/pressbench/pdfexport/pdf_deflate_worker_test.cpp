#include "pressbench/pdfexport/pdf_deflate_worker.h"
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_objects.h"

#include "pdf_test_support.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {
QByteArray Marked(const QByteArray& AInput)
{
    return AInput + '!';
}

QByteArray Refused(const QByteArray& /*AInput*/)
{
    throw EPdfInvalidOperation(QStringLiteral("FlateDecode"));
}

// Packs once a second job packs at the same time (or after two seconds).
std::atomic<int> Packing{0};
std::atomic<int> MostAtOnce{0};
QByteArray MeetsAnother(const QByteArray& AInput)
{
    const int Now = ++Packing;
    for (int Seen = MostAtOnce; Seen < Now && !MostAtOnce.compare_exchange_weak(Seen, Now);) {
    }
    const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (MostAtOnce < 2 && std::chrono::steady_clock::now() < Until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    --Packing;
    return AInput;
}

void Fill(TPdfStream& S, int Count, char From)
{
    for (int I = 0; I < Count; ++I)
        S.Writer().Add(char(From + I % 23));
}
}  // namespace

// More jobs than may wait at once: each answer is its own input's, and the
// answers outlive the worker that made them.
TEST(PdfDeflateWorker, AnswersOutliveTheWorker)
{
    std::vector<std::future<QByteArray>> Answers;
    {
        TPdfDeflateWorker Worker;
        for (int I = 0; I < 40; ++I)
            Answers.push_back(Worker.Submit(QByteArray::number(I), &Marked));
    }
    for (int I = 0; I < 40; ++I)
        EXPECT_EQ(Answers[std::size_t(I)].get(), QByteArray::number(I) + '!');
}

// A page's stream does not wait for the one before it to be packed.
TEST(PdfDeflateWorker, PacksOnSeveralThreadsAtOnce)
{
    if (std::thread::hardware_concurrency() < 3)
        GTEST_SKIP() << "one packing thread on this machine";
    TPdfDeflateWorker Worker;
    std::future<QByteArray> First = Worker.Submit("a", &MeetsAnother);
    std::future<QByteArray> Second = Worker.Submit("b", &MeetsAnother);
    EXPECT_EQ(First.get(), "a");
    EXPECT_EQ(Second.get(), "b");
    EXPECT_EQ(MostAtOnce, 2);
}

TEST(PdfDeflateWorker, FailureComesOutOfTheAnswer)
{
    TPdfDeflateWorker Worker;
    std::future<QByteArray> Failed = Worker.Submit("abc", &Refused);
    std::future<QByteArray> Next = Worker.Submit("def", &Marked);
    EXPECT_THROW(Failed.get(), EPdfInvalidOperation);
    EXPECT_EQ(Next.get(), "def!");
}

// Streams of a document are packed by its worker: each saves the bytes a
// free-standing stream saves, sealed many in a row, with content after the
// seal, sealed twice and below the deflate limit.
TEST(PdfDeflateWorker, DocumentStreamsSaveTheSameBytes)
{
    struct TCase
    {
        int Before;
        int After;
        bool SealTwice;
    };
    const TCase Cases[] = {{400, 0, false}, {400, 30, false}, {40, 0, false}, {4000, 200, true},
                           {40, 80, false}, {400, 30, true},  {0, 0, false},  {20000, 0, false}};
    TPdfDocument Doc;
    std::vector<std::unique_ptr<TPdfStream>> Sealed;
    for (const TCase& C : Cases) {
        Sealed.push_back(std::make_unique<TPdfStream>(&Doc, true));
        Fill(*Sealed.back(), C.Before, 'a');
        Sealed.back()->Seal();
    }
    for (std::size_t I = 0; I < std::size(Cases); ++I) {
        const TCase& C = Cases[I];
        if (C.SealTwice)
            Sealed[I]->Seal();
        Fill(*Sealed[I], C.After, 'A');
        if (C.SealTwice)
            Sealed[I]->Seal();
        TPdfStream Plain(nullptr);
        Plain.SetFilter("FlateDecode");
        Fill(Plain, C.Before, 'a');
        Fill(Plain, C.After, 'A');
        EXPECT_EQ(WrittenBy(*Sealed[I]), WrittenBy(Plain)) << C.Before << ' ' << C.After;
    }
}
