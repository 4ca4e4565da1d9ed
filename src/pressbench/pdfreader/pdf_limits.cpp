/*
 * Hands out the calling thread's limits record or the defaults; scopes must end in reverse order
 * of creation, since each puts back its predecessor.
 */
#include "pressbench/pdfreader/pdf_limits.h"

namespace {

const TPDFReaderLimits DefaultLimits;
thread_local const TPDFReaderLimits* ThreadLimits = nullptr;

}  // namespace

const TPDFReaderLimits& PDFReaderLimits()
{
    return ThreadLimits ? *ThreadLimits : DefaultLimits;
}

TPDFReaderLimitsScope::TPDFReaderLimitsScope(const TPDFReaderLimits& Limits) : FPrevious(ThreadLimits), FLimits(Limits)
{
    ThreadLimits = &FLimits;
}

TPDFReaderLimitsScope::~TPDFReaderLimitsScope()
{
    ThreadLimits = FPrevious;
}
