#include "pressbench/support/html_to_pdf_hook.h"

#include "platform/core/process_memory.h"

THtmlToPdfProc HtmlToPdfHook = nullptr;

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
    return Limit < 0 ? PhysicalMemoryBytes() / 2 : Limit;
}
