#pragma once
// The DirectWrite side of document fonts: one custom collection per batch
// of added fonts, filled by DirectWrite through a collection loader, a file
// enumerator and a file loader whose streams read the fonts' own bytes.
// Keys are the full-width addresses of the collection and of the fonts,
// which therefore stay alive and in place while the collection exists.

#include "platform/directwrite/dw_factory.h"

#include <vector>

class TDXCustomFont;
class TDXCustomFontCollection;

class TDWriteFontFileLoader : public IDWriteFontFileLoader
{
public:
    HRESULT CreateStreamFromKey(const void* Key, quint32 KeySize, TDWFontFileStreamRef& Stream) override;
};

class TDWriteFontCollectionLoader : public IDWriteFontCollectionLoader
{
public:
    explicit TDWriteFontCollectionLoader(TDXCustomFontCollection* ACollection) : FCollection(ACollection) {}
    HRESULT CreateEnumeratorFromKey(IDWriteFactory& Factory, const void* Key, quint32 KeySize,
                                    TDWFontFileEnumeratorRef& Enumerator) override;

private:
    TDXCustomFontCollection* FCollection;
};

class TDWriteFontFileEnumerator : public IDWriteFontFileEnumerator
{
public:
    TDWriteFontFileEnumerator(IDWriteFactory& AFactory, TDXCustomFontCollection* ACollection)
        : FFactory(AFactory), FCollection(ACollection)
    {}
    HRESULT MoveNext(bool& HasCurrentFile) override;
    HRESULT GetCurrentFontFile(TDWFontFileRef& FontFile) override;

private:
    IDWriteFactory& FFactory;
    qsizetype FIndex = 0;
    TDWFontFileRef FCurrentfile;
    TDXCustomFontCollection* FCollection;
};

class TDWriteFontResource : public IDWriteFontFileStream
{
public:
    explicit TDWriteFontResource(const TDXCustomFont* ARes) : Res(ARes) {}
    HRESULT ReadFileFragment(const void*& FragmentStart, quint64 FileOffset, quint64 FragmentSize,
                             void*& FragmentContext) override;
    void ReleaseFileFragment(void* FragmentContext) override;
    HRESULT GetFileSize(quint64& FileSize) override;
    HRESULT GetLastWriteTime(quint64& LastWriteTime) override;

private:
    const TDXCustomFont* Res;
};

class TDXCustomFontCollection
{
public:
    // Registers both loaders with the factory; raises on failure.
    TDXCustomFontCollection();
    // Unregisters the loaders.
    ~TDXCustomFontCollection();
    TDXCustomFontCollection(const TDXCustomFontCollection&) = delete;
    TDXCustomFontCollection& operator=(const TDXCustomFontCollection&) = delete;

    // Makes the DirectWrite collection of FontList; raises on failure.
    void Build();

    TDWFontCollectionRef FFontCollection;
    TDWFontFileLoaderRef Loader;
    TDWFontCollectionLoaderRef ColLoader;
    std::vector<TDXCustomFont*> FontList;  // not owned, in order
};
