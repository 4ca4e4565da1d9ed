/*
 * Hands RunIsolated work that returns, raises, dies or hangs, and checks that the caller survives,
 * gets the bytes on success and otherwise gets false within a bounded time.
 */
#include "platform/pdfkit/pdf_kit_isolation.h"

#include "platform/pdfkit/pdf_kit_fixture.h"

#include <QElapsedTimer>

#include <csignal>
#include <stdexcept>

#include <unistd.h>

TEST_F(PdfKit, IsolatedWorkEndsWhateverHappens)
{
    struct TCase
    {
        const char* Name;
        std::function<QByteArray()> Work;
        bool Succeeds;
    };
    const QByteArray Large(3 * 1024 * 1024, 'x');  // more than a pipe holds
    const std::vector<TCase> Cases{
        {"result", [] { return QByteArray("done"); }, true},
        {"large result", [&] { return Large; }, true},
        {"empty result", [] { return QByteArray(); }, true},
        {"raises", []() -> QByteArray { throw std::runtime_error("broken"); }, false},
        {"dies",
         []() -> QByteArray {
             // SIGKILL can't be caught, so the test itself survives only if the work runs in
             // another process.
             raise(SIGKILL);
             return {};
         },
         false},
        {"hangs",
         []() -> QByteArray {
             // Far longer than the limit of 500 ms below, so only ending the work early keeps this
             // case under 5000 ms.
             sleep(30);
             return {};
         },
         false},
    };
    for (const TCase& Case : Cases) {
        QElapsedTimer Timer;
        Timer.start();
        QByteArray Result;
        EXPECT_EQ(RunIsolated(Case.Work, 500, Result), Case.Succeeds) << Case.Name;
        EXPECT_LT(Timer.elapsed(), 5000) << Case.Name;
        if (Case.Succeeds) {
            // Here the work runs in the test's own process, which is why only the succeeding cases
            // may get this far.
            EXPECT_EQ(Result, Case.Work()) << Case.Name;
        }
    }
}
