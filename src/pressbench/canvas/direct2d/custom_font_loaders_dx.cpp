/*
 * Feeds document fonts held in memory to DirectWrite through its callback interfaces. Build hands
 * the collection loader to the factory; the enumerator that loader makes walks FontList and
 * creates a file reference per font, and the file loader turns a reference's key into a stream
 * over that font's FontData. Both loaders must be registered before Build, which the constructor
 * ensures. Failed factory calls are thrown as ETextStackError, while the streams report failure
 * through their HRESULT.
 */
#include "pressbench/canvas/direct2d/custom_font_loaders_dx.h"

#include "platform/text/stack/text_face.h"
#include "pressbench/canvas/direct2d/custom_fonts_dx.h"
#include "pressbench/canvas/direct2d/text_services_dx.h"

#include <cstring>

namespace {

// Reads a pointer back out of a key that consists of the pointer's own bytes. memcpy is used
// because the key buffer need not be aligned for a pointer. A null or wrongly sized key gives
// null.
template <class T>
T* KeyTarget(const void* Key, quint32 KeySize)
{
    T* Target = nullptr;
    if (!Key || KeySize != sizeof(Target))
        return nullptr;
    std::memcpy(&Target, Key, sizeof(Target));
    return Target;
}

void Check(HRESULT R, const char* What)
{
    if (!Succeeded(R))
        throw ETextStackError(QString::fromLatin1(What));
}

}  // namespace

HRESULT TDWriteFontFileLoader::CreateStreamFromKey(const void* Key, quint32 KeySize, TDWFontFileStreamRef& Stream)
{
    // A bad key still gives S_OK: the stream then holds a null Res, and its GetFileSize and
    // ReadFileFragment answer E_FAIL.
    Stream = std::make_shared<TDWriteFontResource>(KeyTarget<const TDXCustomFont>(Key, KeySize));
    return S_OK;
}

HRESULT TDWriteFontCollectionLoader::CreateEnumeratorFromKey(IDWriteFactory& Factory, const void* /*Key*/,
                                                             quint32 /*KeySize*/, TDWFontFileEnumeratorRef& Enumerator)
{
    Enumerator = std::make_shared<TDWriteFontFileEnumerator>(Factory, FCollection);
    return S_OK;
}

HRESULT TDWriteFontFileEnumerator::MoveNext(bool& HasCurrentFile)
{
    // Cleared first, so the end of the list returns S_OK with no current file.
    HasCurrentFile = false;
    if (FIndex >= qsizetype(FCollection->FontList.size()))
        return S_OK;
    const TDXCustomFont* Font = FCollection->FontList[size_t(FIndex)];
    FCurrentfile.reset();
    // &Font is the address of the local pointer, so the key bytes are the font's address, as
    // KeyTarget expects.
    Check(FFactory.CreateCustomFontFileReference(&Font, sizeof(Font), FCollection->Loader, FCurrentfile),
          "Font file reference failed");
    HasCurrentFile = FCurrentfile != nullptr;
    ++FIndex;
    return S_OK;
}

HRESULT TDWriteFontFileEnumerator::GetCurrentFontFile(TDWFontFileRef& FontFile)
{
    FontFile = FCurrentfile;
    return S_OK;
}

HRESULT TDWriteFontResource::ReadFileFragment(const void*& FragmentStart, quint64 FileOffset, quint64 FragmentSize,
                                              void*& FragmentContext)
{
    FragmentStart = nullptr;
    FragmentContext = nullptr;
    // With 100 bytes, offset 90 and length 20 fail because only 10 are left; an offset equal to
    // the size fails even for length 0.
    const auto Size = Res ? quint64(Res->FontData.size()) : 0;
    // Written so that no sum can overflow.
    if (!Res || FileOffset >= Size || FragmentSize > Size - FileOffset)
        return E_FAIL;
    FragmentStart = Res->FontData.constData() + FileOffset;
    // The fragment points straight into FontData, so ReleaseFileFragment has nothing to free.
    FragmentContext = const_cast<void*>(FragmentStart);
    return S_OK;
}

void TDWriteFontResource::ReleaseFileFragment(void* /*FragmentContext*/)
{}

HRESULT TDWriteFontResource::GetFileSize(quint64& FileSize)
{
    FileSize = Res ? quint64(Res->FontData.size()) : 0;
    return Res ? S_OK : E_FAIL;
}

HRESULT TDWriteFontResource::GetLastWriteTime(quint64& LastWriteTime)
{
    LastWriteTime = 0;
    return S_OK;
}

TDXCustomFontCollection::TDXCustomFontCollection()
    : Loader(std::make_shared<TDWriteFontFileLoader>()), ColLoader(std::make_shared<TDWriteFontCollectionLoader>(this))
{
    IDWriteFactory& Factory = DXWriteFactory();
    Check(Factory.RegisterFontFileLoader(Loader), "Font file loader not registered");
    if (!Succeeded(Factory.RegisterFontCollectionLoader(ColLoader))) {
        // No destructor runs when a constructor throws, so the loader registered above has to be
        // withdrawn here.
        Factory.UnregisterFontFileLoader(Loader);
        throw ETextStackError(QStringLiteral("Font collection loader not registered"));
    }
}

// A destructor must not throw: a loader the factory no longer knows (a
// factory replaced by a test) is simply gone.
TDXCustomFontCollection::~TDXCustomFontCollection()
{
    IDWriteFactory& Factory = DXWriteFactory();
    Factory.UnregisterFontCollectionLoader(ColLoader);
    Factory.UnregisterFontFileLoader(Loader);
}

void TDXCustomFontCollection::Build()
{
    const TDXCustomFontCollection* Key = this;
    Check(DXWriteFactory().CreateCustomFontCollection(ColLoader, &Key, sizeof(Key), FFontCollection),
          "Custom font collection failed");
}
