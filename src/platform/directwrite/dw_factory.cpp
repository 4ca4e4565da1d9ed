/*
 * Implements the factory and the step that turns a caller's font files into a collection. Loaders
 * are first put in one of two lists guarded by one mutex, and a file reference or custom
 * collection is made only for a loader found in its list. A custom collection takes the path
 * loader, enumerator, file reference, stream, byte copy, and DWCollectionFromBytes then parses the
 * copies. Formats, layouts and trimming signs are checked for bad arguments here and built by the
 * other modules, with a layout or sign taking its properties from the format passed in.
 */
#include "platform/directwrite/dw_factory.h"

#include "platform/directwrite/dw_analyzer.h"
#include "platform/directwrite/dw_fallback.h"
#include "platform/directwrite/dw_font_objects.h"
#include "platform/directwrite/dw_layout.h"
#include "platform/directwrite/dw_trimming_sign.h"
#include "platform/text/font_match.h"

#include <cmath>
#include <mutex>

namespace {

// Pairs a private copy of the key with its loader. Because it holds the loader itself, a reference
// made earlier can still open its stream after the loader has been unregistered.
class TDWFontFile : public IDWriteFontFile
{
public:
    TDWFontFile(const void* Key, quint32 KeySize, TDWFontFileLoaderRef Loader)
        : FKey(static_cast<const char*>(Key), qsizetype(KeySize)), FLoader(std::move(Loader))
    {}
    HRESULT GetReferenceKey(const void*& Key, quint32& KeySize) const override
    {
        // The pointer leads into FKey, so it is valid only while this object lives; ReadFileBytes
        // uses it while the file is still held by its caller.
        Key = FKey.constData();
        KeySize = quint32(FKey.size());
        return S_OK;
    }
    HRESULT GetLoader(TDWFontFileLoaderRef& Loader) const override
    {
        Loader = FLoader;
        return S_OK;
    }

private:
    QByteArray FKey;
    TDWFontFileLoaderRef FLoader;
};

// Files a collection loader may hand out; a runaway enumerator stops here.
constexpr int MaxCollectionFiles = 4096;

// The whole file behind a reference, copied out of its stream so that the
// collection does not depend on the stream's memory; empty on failure.
QByteArray ReadFileBytes(IDWriteFontFile& File)
{
    const void* Key = nullptr;
    quint32 KeySize = 0;
    TDWFontFileLoaderRef Loader;
    TDWFontFileStreamRef Stream;
    quint64 Size = 0;
    // The order matters: each call needs the result of the one before it, and the short circuit
    // stops at the first failure or null object. The size is checked before anything is read, so
    // the later cast to qsizetype gets a value from 1 to MaxFontFileSize.
    if (!Succeeded(File.GetReferenceKey(Key, KeySize)) || !Succeeded(File.GetLoader(Loader)) || !Loader
        || !Succeeded(Loader->CreateStreamFromKey(Key, KeySize, Stream)) || !Stream
        || !Succeeded(Stream->GetFileSize(Size)) || Size == 0 || Size > quint64(MaxFontFileSize))
        return QByteArray();
    const void* Start = nullptr;
    void* Context = nullptr;
    if (!Succeeded(Stream->ReadFileFragment(Start, 0, Size, Context)) || !Start)
        return QByteArray();
    QByteArray Bytes(static_cast<const char*>(Start), qsizetype(Size));
    // The fragment may be given back only after the copy above, since Start points into memory the
    // stream manages; Context identifies the fragment to release.
    Stream->ReleaseFileFragment(Context);
    return Bytes;
}

// Takes no lock itself, so the caller must hold FLock. Null is refused here, which keeps null out
// of both lists.
template <class T>
HRESULT Register(std::vector<T>& List, const T& Item)
{
    if (!Item)
        return E_INVALIDARG;
    if (std::find(List.begin(), List.end(), Item) != List.end())
        return DWRITE_E_ALREADYREGISTERED;
    List.push_back(Item);
    return S_OK;
}

// Needs FLock held by the caller as well. A null loader gets E_INVALIDARG through the ordinary
// not-found path, because Register does not store one.
template <class T>
HRESULT Unregister(std::vector<T>& List, const T& Item)
{
    const auto It = std::find(List.begin(), List.end(), Item);
    if (It == List.end())
        return E_INVALIDARG;
    List.erase(It);
    return S_OK;
}

class TDWFactory : public IDWriteFactory7
{
public:
    explicit TDWFactory(int Level) : FLevel(Level) {}

    HRESULT GetSystemFontCollection(TDWFontCollectionRef& Collection, bool) override
    {
        // The update flag has no effect: DWSystemCollection builds its collection once and hands
        // out the same one afterwards.
        Collection = DWSystemCollection();
        return S_OK;
    }
    HRESULT GetSystemFontCollection(bool, DWRITE_FONT_FAMILY_MODEL, TDWFontCollectionRef& Collection) override
    {
        return GetSystemFontCollection(Collection, false);
    }
    HRESULT RegisterFontFileLoader(const TDWFontFileLoaderRef& Loader) override
    {
        std::lock_guard Guard(FLock);
        return Register(FFileLoaders, Loader);
    }
    HRESULT UnregisterFontFileLoader(const TDWFontFileLoaderRef& Loader) override
    {
        std::lock_guard Guard(FLock);
        return Unregister(FFileLoaders, Loader);
    }
    HRESULT RegisterFontCollectionLoader(const TDWFontCollectionLoaderRef& Loader) override
    {
        std::lock_guard Guard(FLock);
        return Register(FCollectionLoaders, Loader);
    }
    HRESULT UnregisterFontCollectionLoader(const TDWFontCollectionLoaderRef& Loader) override
    {
        std::lock_guard Guard(FLock);
        return Unregister(FCollectionLoaders, Loader);
    }
    HRESULT CreateCustomFontFileReference(const void* Key, quint32 KeySize, const TDWFontFileLoaderRef& Loader,
                                          TDWFontFileRef& FontFile) override
    {
        FontFile = nullptr;
        if (!Key || KeySize == 0 || !Registered(FFileLoaders, Loader))
            return E_INVALIDARG;
        FontFile = std::make_shared<TDWFontFile>(Key, KeySize, Loader);
        return S_OK;
    }
    HRESULT CreateCustomFontCollection(const TDWFontCollectionLoaderRef& Loader, const void* Key, quint32 KeySize,
                                       TDWFontCollectionRef& Collection) override
    {
        // The output is cleared first, so a caller that ignores the result sees null and not an
        // old collection.
        Collection = nullptr;
        TDWFontFileEnumeratorRef Enumerator;
        if (!Registered(FCollectionLoaders, Loader))
            return E_INVALIDARG;
        // FLock is not held here, as Registered released it on return. The enumerator gets this
        // factory and may call CreateCustomFontFileReference on it, which takes the same
        // non-recursive mutex and would deadlock otherwise.
        HRESULT R = Loader->CreateEnumeratorFromKey(*this, Key, KeySize, Enumerator);
        // A loader that reports success without an enumerator is turned into E_FAIL, so success is
        // not returned with a null collection.
        if (!Succeeded(R) || !Enumerator)
            return Succeeded(R) ? E_FAIL : R;
        std::vector<QByteArray> Files;
        bool HasFile = false;
        // R keeps the result of the last MoveNext. The normal end is success with HasFile false; a
        // failure ends the loop too and is returned below, dropping the files read so far.
        // Reaching the limit is no error: the collection is built from the first 4096 entries.
        while (Files.size() < size_t(MaxCollectionFiles) && Succeeded(R = Enumerator->MoveNext(HasFile)) && HasFile) {
            TDWFontFileRef File;
            if (Succeeded(Enumerator->GetCurrentFontFile(File)) && File)
                Files.push_back(ReadFileBytes(*File));
        }
        if (!Succeeded(R))
            return R;
        Collection = DWCollectionFromBytes(Files);
        return S_OK;
    }
    HRESULT CreateTextFormat(const QString& FamilyName, const TDWFontCollectionRef& Collection,
                             DWRITE_FONT_WEIGHT Weight, DWRITE_FONT_STYLE Style, DWRITE_FONT_STRETCH Stretch,
                             float FontSize, const QString& LocaleName, TDWTextFormatRef& TextFormat) override
    {
        TextFormat = nullptr;
        // Writing the size test as !(FontSize > 0) also rejects NaN, which compares false with
        // everything; isfinite then removes infinity. Weight 1 to 999 and stretch 1 to 9 keep the
        // terms that MatchDistance adds up from running into each other.
        if (FamilyName.isEmpty() || !(FontSize > 0) || !std::isfinite(FontSize) || Weight < 1 || Weight > 999
            || Stretch < 1 || Stretch > 9)
            return E_INVALIDARG;
        TDWFormatProps Props;
        Props.Family = FamilyName;
        Props.Collection = Collection ? Collection : DWSystemCollection();
        Props.Weight = Weight;
        Props.Style = Style;
        Props.Stretch = Stretch;
        Props.Size = FontSize;
        Props.Locale = LocaleName;
        TextFormat = DWMakeTextFormat(Props);
        return S_OK;
    }
    HRESULT CreateTypography(TDWTypographyRef& Typography) override
    {
        Typography = DWMakeTypography();
        return S_OK;
    }
    HRESULT CreateTextLayout(const QString& Text, const TDWTextFormatRef& Format, float MaxWidth, float MaxHeight,
                             TDWTextLayoutRef& TextLayout) override
    {
        TextLayout = nullptr;
        // NaN and negative limits fail these tests, while 0 is accepted.
        if (!Format || !(MaxWidth >= 0) || !(MaxHeight >= 0))
            return E_INVALIDARG;
        TextLayout = std::make_shared<TDWTextLayout>(Text, DWFormatPropsOf(*Format), MaxWidth, MaxHeight);
        return S_OK;
    }
    HRESULT CreateEllipsisTrimmingSign(const TDWTextFormatRef& Format, TDWInlineObjectRef& TrimmingSign) override
    {
        TrimmingSign = Format ? DWMakeEllipsisSign(DWFormatPropsOf(*Format)) : nullptr;
        return Format ? S_OK : E_INVALIDARG;
    }
    HRESULT CreateTextAnalyzer(TDWTextAnalyzerRef& TextAnalyzer) override
    {
        TextAnalyzer = DWMakeTextAnalyzer();
        return S_OK;
    }
    // Both return this as a plain pointer without ownership, so the caller must keep its factory
    // reference. With level 5, AsFactory2 answers and AsFactory7 gives null.
    IDWriteFactory2* AsFactory2() override { return FLevel >= 2 ? this : nullptr; }
    IDWriteFactory7* AsFactory7() override { return FLevel >= 7 ? this : nullptr; }
    HRESULT GetSystemFontFallback(TDWFontFallbackRef& FontFallback) override
    {
        FontFallback = DWSystemFallback();
        return S_OK;
    }
    HRESULT CreateFontFallbackBuilder(TDWFontFallbackBuilderRef& Builder) override
    {
        Builder = DWMakeFallbackBuilder();
        return S_OK;
    }

private:
    // Locks for the search alone, so it must not be called with FLock held. It is false for a null
    // loader, which lets callers dereference the loader after a true result.
    template <class T>
    bool Registered(const std::vector<T>& List, const T& Item)
    {
        std::lock_guard Guard(FLock);
        return Item && std::find(List.begin(), List.end(), Item) != List.end();
    }

    int FLevel;
    std::mutex FLock;
    std::vector<TDWFontFileLoaderRef> FFileLoaders;
    std::vector<TDWFontCollectionLoaderRef> FCollectionLoaders;
};

}  // namespace

TDWFactoryRef DWriteCreateFactory(int MaxLevel)
{
    return std::make_shared<TDWFactory>(MaxLevel);
}
