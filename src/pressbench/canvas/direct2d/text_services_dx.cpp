/*
 * Keeps one record of DirectWrite objects for the process, filled on demand: the factory comes
 * first, and the collection and the typographies are made from it. The getters that create fill an
 * empty slot and answer the kept object afterwards. Functions that need both the factory and the
 * lock fetch the factory first, because DXWriteFactory takes the same lock. StopDXText empties the
 * slots made from the factory but keeps the factory, so later calls can fill them again.
 */
#include "pressbench/canvas/direct2d/text_services_dx.h"

#include "platform/text/stack/text_face.h"
#include "pressbench/canvas/direct2d/font_fallback_dx.h"
#include "pressbench/canvas/direct2d/text_width_cache_dx.h"

#include <mutex>

namespace {

struct TDXTextState
{
    // Not recursive: code holding it must not call DXWriteFactory, StopDXText or another function
    // that locks it.
    std::mutex Lock;
    TDWFactoryRef Factory;
    TDWFontCollectionRef SystemCollection;
    TDWTypographyRef Default;
    TDWTypographyRef Editor;
};

TDXTextState& State()
{
    static TDXTextState S;
    return S;
}

TDWTypographyRef MakeDefaultTypography(IDWriteFactory& Factory)
{
    static constexpr struct
    {
        // Four tag letters and the terminating zero; the letters alone go into the OpenType tag.
        char Tag[5];
        quint32 Value;
    } Features[] = {{"lnum", 0}, {"pnum", 0}, {"onum", 0}, {"tnum", 0}, {"kern", 1},
                    {"liga", 1}, {"clig", 1}, {"calt", 1}, {"ccmp", 1}, {"locl", 0}};
    TDWTypographyRef Typography;
    if (!Succeeded(Factory.CreateTypography(Typography)) || !Typography)
        return nullptr;
    for (const auto& F : Features)
        Typography->AddFontFeature({DWRITE_MAKE_OPENTYPE_TAG(F.Tag[0], F.Tag[1], F.Tag[2], F.Tag[3]), F.Value});
    return Typography;
}

TDWTypographyRef MakeEditorTypography(IDWriteFactory& Factory)
{
    TDWTypographyRef Typography;
    Factory.CreateTypography(Typography);
    return Typography;
}

void MakeTypographies(TDXTextState& S)
{
    IDWriteFactory& Factory = DXWriteFactory();
    std::lock_guard Guard(S.Lock);
    // A filled slot stays as it is, so a repeated call changes nothing; a slot left null by a
    // failed creation is tried again.
    if (!S.Default)
        S.Default = MakeDefaultTypography(Factory);
    if (!S.Editor)
        S.Editor = MakeEditorTypography(Factory);
}

TDWFontCollectionRef KeepSystemCollection(bool Classic)
{
    IDWriteFactory& Factory = DXWriteFactory();
    TDXTextState& S = State();
    std::lock_guard Guard(S.Lock);
    // The first collection made wins: Classic matters only while the slot is empty, and a later
    // call with the other flag gets the kept collection.
    if (S.SystemCollection)
        return S.SystemCollection;
    HRESULT R = E_FAIL;
    if (IDWriteFactory7* F7 = Classic ? nullptr : Factory.AsFactory7())
        R = F7->GetSystemFontCollection(false, DWRITE_FONT_FAMILY_MODEL::WeightStretchStyle, S.SystemCollection);
    else
        R = Factory.GetSystemFontCollection(S.SystemCollection, false);
    if (!Succeeded(R) || !S.SystemCollection)
        throw ETextStackError(QStringLiteral("System font collection not available"));
    return S.SystemCollection;
}

}  // namespace

IDWriteFactory& DXWriteFactory()
{
    TDXTextState& S = State();
    std::lock_guard Guard(S.Lock);
    if (!S.Factory)
        S.Factory = DWriteCreateFactory();
    return *S.Factory;
}

void SetDXWriteFactory(TDWFactoryRef Factory)
{
    // Comes before the guard because StopDXText locks the same mutex.
    StopDXText();
    TDXTextState& S = State();
    std::lock_guard Guard(S.Lock);
    S.Factory = std::move(Factory);
}

TDWFontCollectionRef SystemFontCollection()
{
    return KeepSystemCollection(false);
}

TDWFontCollectionRef ExistingSystemFontCollection()
{
    TDXTextState& S = State();
    std::lock_guard Guard(S.Lock);
    return S.SystemCollection;
}

TDWFontCollectionRef ClassicSystemFontCollection()
{
    return KeepSystemCollection(true);
}

// Answers the shared slot itself, so a caller that needs the typography beyond StopDXText must
// copy the reference.
const TDWTypographyRef& DefaultTypography()
{
    TDXTextState& S = State();
    if (!S.Default)
        MakeTypographies(S);
    return S.Default;
}

const TDWTypographyRef& EditorTypography()
{
    TDXTextState& S = State();
    if (!S.Editor)
        MakeTypographies(S);
    return S.Editor;
}

void StartDXText()
{
    MakeTypographies(State());
}

void StopDXText()
{
    TDXTextState& S = State();
    {
        std::lock_guard Guard(S.Lock);
        S.Default.reset();
        S.Editor.reset();
        S.SystemCollection.reset();
    }
    // Done after the state's lock is released; the width cache has a lock of its own, and the two
    // are not nested here.
    ReleaseFontFallbacks();
    TextWidthCache().Clear();
}
