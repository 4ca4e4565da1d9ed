/*
 * Holds the process-wide canvas settings and the registered font service, which DoneCanvasUnit
 * releases together with the kern gap cache.
 */
#include "pressbench/canvas/canvas_registry.h"

#include "pressbench/canvas/kern_gap_cache.h"

THtCanvasClass DefaultCanvasClass = nullptr;
constinit std::mutex CanvasFontLock;
TFontSubstitutionHook FontSubstitutionHook = nullptr;

namespace {
std::shared_ptr<IHtFontService>& RegisteredFontService()
{
    // Built on first use, so registration also works during static initialisation of other source
    // files.
    static std::shared_ptr<IHtFontService> Service;
    return Service;
}
}  // namespace

void THtCanvas::RegisterFontService(std::shared_ptr<IHtFontService> AFontService)
{
    RegisteredFontService() = std::move(AFontService);
}

std::shared_ptr<IHtFontService> THtCanvas::FontService()
{
    return RegisteredFontService();
}

void DoneCanvasUnit()
{
    THtCanvas::RegisterFontService(nullptr);
    ClearKernGapCache();
}
