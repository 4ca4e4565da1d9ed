/*
 * Registers a document's fonts with DirectWrite, lists their names with the canvas class, and owns
 * the one collection shared by the process. AddFontStream registers a face, loads it into
 * FCustomFonts and then lists the lower-case name; UnregisterFace takes back the last two steps.
 * Fonts retired there are released in FontsDropped. SharedDXFontCollection creates the shared
 * collection on first use and has it freed when the Qt application ends.
 */
#include "pressbench/canvas/direct2d/custom_fonts_dx.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/direct2d/text_width_cache_dx.h"

#include <QCoreApplication>

#include <mutex>

namespace {

struct TSharedDX
{
    std::mutex Lock;
    std::unique_ptr<THtDXFontCollection> Collection;
    bool FreedWithApplication = false;
};

TSharedDX& Shared()
{
    static TSharedDX S;
    return S;
}

void FreeSharedCollection()
{
    std::lock_guard Guard(Shared().Lock);
    Shared().Collection.reset();
    Shared().FreedWithApplication = false;
}

}  // namespace

void THtDXFontCollection::AddFontStream(const QString& Family, QIODevice* Stream, THtFontStyles Style)
{
    THtFontFace* Face = nullptr;
    if (!RegisterFace(Family, Style, Face, Stream))
        return;
    try {
        if (!FCustomFonts)
            FCustomFonts = std::make_unique<TDXCustomFonts>();
        FCustomFonts->AddFontStream(Family, Stream, Style);
    } catch (...) {
        // UnregisterFace reads Face, so it has to run before RemoveFace.
        UnregisterFace(Face);
        RemoveFace(Face);
        throw;
    }
    const THtCanvasClass Class = CanvasClass;
    if (!Class)
        return;
    Class->HasFont(Family);
    const QString Lower = Family.toLower();
    std::lock_guard Guard(CanvasFontLock);
    THtStringList<>& All = Class->AllFonts();
    if (!All.Contains(Lower)) {
        All.AddObject(Lower, nullptr);
        // Marks that this face inserted the name, so UnregisterFace leaves alone a name that was
        // already listed.
        Face->AddedToAllFonts = true;
    }
}

void THtDXFontCollection::UnregisterFace(THtFontFace* Face)
{
    if (FCustomFonts)
        FCustomFonts->RetireFont(Face->Key);
    if (!Face->AddedToAllFonts || !CanvasClass)
        return;
    Face->AddedToAllFonts = false;
    std::lock_guard Guard(CanvasFontLock);
    CanvasClass->AllFonts().DeleteObject(Face->Family);
}

bool THtDXFontCollection::FaceUsable(THtFontFace* Face)
{
    return FCustomFonts && FCustomFonts->Find(Face->Key) != nullptr;
}

void THtDXFontCollection::FontsDropped()
{
    if (FCustomFonts)
        FCustomFonts->FreeRetired();
}

void THtDXFontCollection::ClearCaches()
{
    THtFontCollection::ClearCaches();
    if (TextWidthCache().Count() > 0)
        TextWidthCache().Clear();
}

// The shared state keeps ownership; the pointer dies with the application.
THtDXFontCollection* SharedDXFontCollection(THtCanvasClass AClass)
{
    std::lock_guard Guard(Shared().Lock);
    if (!Shared().Collection)
        Shared().Collection = std::make_unique<THtDXFontCollection>(AClass, true);
    // A call made before the application exists cannot register the routine; a later one does.
    // FreeSharedCollection clears the flag, so a further application gets its own registration.
    if (!Shared().FreedWithApplication && QCoreApplication::instance()) {
        qAddPostRoutine(&FreeSharedCollection);
        Shared().FreedWithApplication = true;
    }
    return Shared().Collection.get();
}
