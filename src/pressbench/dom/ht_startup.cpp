#include "pressbench/dom/ht_startup.h"

#include "pressbench/dom/ht_checksums.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/ht_zip.h"

#include <atomic>

namespace {

std::atomic<bool> GStarted{false};

}  // namespace

void InitHtUtilities()
{
    if (GStarted)
        return;
    InitCpuFeatures();
    InitCrc32Table();
    InitUtf8Table();
    RegisterDefaultZipImplementation();
    InitHtEntities();
    GStarted = true;
}

void DoneHtUtilities()
{
    if (!GStarted)
        return;
    ReleaseZipImplementation();
    DoneHtEntities();
    GStarted = false;
}

bool HtUtilitiesStarted()
{
    return GStarted;
}
