#include "pressbench/support/html_to_pdf_hook.h"

#include "platform/core/process_memory.h"

#include <algorithm>

THtmlToPdfProc HtmlToPdfHook = nullptr;
THtmlTextToPdfProc HtmlTextToPdfHook = nullptr;

namespace {

QString& Failure()
{
    thread_local QString Text;
    return Text;
}

}  // namespace

QString HtmlToPdfFailure()
{
    return Failure();
}

void SetHtmlToPdfFailure(const QString& AReason)
{
    Failure() = AReason;
}

THtmlToPdfLimits& HtmlToPdfLimits()
{
    static THtmlToPdfLimits Limits;
    return Limits;
}

qint64 HtmlToPdfMemoryCeiling()
{
    const qint64 Limit = HtmlToPdfLimits().MemoryLimitBytes;
    if (Limit == 0)
        return 0;
    const qint64 Ceiling = Limit < 0 ? PhysicalMemoryBytes() / 2 : Limit;
    // The budget reads the resident size, which stays below the address
    // space the process maps: a quarter of the system's limit is left for
    // what is mapped but not resident and for the growth between checks,
    // so that the budget stops a conversion before an allocation fails.
    const qint64 System = ProcessMemoryLimitBytes();
    if (System <= 0)
        return Ceiling;
    const qint64 Usable = System - System / 4;
    return Ceiling > 0 ? std::min(Ceiling, Usable) : Usable;
}
