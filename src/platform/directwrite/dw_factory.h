#pragma once
// The factory of the DirectWrite layer: system and custom font
// collections, the loader registry, text formats, layouts, typographies,
// trimming signs, the glyph analyser and, from interface level 2, font
// fallback. The layer shapes with HarfBuzz and finds system fonts through
// fontconfig; custom collections stay private to the process.

#include "platform/directwrite/dw_fonts.h"
#include "platform/directwrite/dw_text.h"
#include "platform/directwrite/dw_types.h"

#include <QString>

#include <memory>

class IDWriteFactory2;
class IDWriteFactory7;

class IDWriteFactory
{
public:
    virtual ~IDWriteFactory() = default;

    // The installed fonts as one collection, made once per factory.
    virtual HRESULT GetSystemFontCollection(TDWFontCollectionRef& Collection, bool CheckForUpdates = false) = 0;
    // DWRITE_E_ALREADYREGISTERED for a loader registered twice; E_INVALIDARG
    // when unregistering one that is not registered.
    virtual HRESULT RegisterFontFileLoader(const TDWFontFileLoaderRef& Loader) = 0;
    virtual HRESULT UnregisterFontFileLoader(const TDWFontFileLoaderRef& Loader) = 0;
    virtual HRESULT RegisterFontCollectionLoader(const TDWFontCollectionLoaderRef& Loader) = 0;
    virtual HRESULT UnregisterFontCollectionLoader(const TDWFontCollectionLoaderRef& Loader) = 0;
    // The key is copied. The loader must be registered.
    virtual HRESULT CreateCustomFontFileReference(const void* Key, quint32 KeySize, const TDWFontFileLoaderRef& Loader,
                                                  TDWFontFileRef& FontFile) = 0;
    // Enumerates the files through the (registered) loader and reads every
    // face of each through its stream; files that are no fonts are skipped.
    virtual HRESULT CreateCustomFontCollection(const TDWFontCollectionLoaderRef& Loader, const void* Key,
                                               quint32 KeySize, TDWFontCollectionRef& Collection) = 0;
    // Collection null: the system collection. Fails (E_INVALIDARG) for a
    // size not above 0 or an empty family name.
    virtual HRESULT CreateTextFormat(const QString& FamilyName, const TDWFontCollectionRef& Collection,
                                     DWRITE_FONT_WEIGHT Weight, DWRITE_FONT_STYLE Style, DWRITE_FONT_STRETCH Stretch,
                                     float FontSize, const QString& LocaleName, TDWTextFormatRef& TextFormat) = 0;
    virtual HRESULT CreateTypography(TDWTypographyRef& Typography) = 0;
    // A layout of Text (copied) with the format's properties.
    virtual HRESULT CreateTextLayout(const QString& Text, const TDWTextFormatRef& Format, float MaxWidth,
                                     float MaxHeight, TDWTextLayoutRef& TextLayout) = 0;
    virtual HRESULT CreateEllipsisTrimmingSign(const TDWTextFormatRef& Format, TDWInlineObjectRef& TrimmingSign) = 0;
    virtual HRESULT CreateTextAnalyzer(TDWTextAnalyzerRef& TextAnalyzer) = 0;

    // The newer interface levels, or null when the factory lacks them.
    virtual IDWriteFactory2* AsFactory2() = 0;
    virtual IDWriteFactory7* AsFactory7() = 0;
};
using TDWFactoryRef = std::shared_ptr<IDWriteFactory>;

class IDWriteFactory2 : public IDWriteFactory
{
public:
    // Fallback over the installed fonts in fontconfig's coverage order.
    virtual HRESULT GetSystemFontFallback(TDWFontFallbackRef& FontFallback) = 0;
    virtual HRESULT CreateFontFallbackBuilder(TDWFontFallbackBuilderRef& Builder) = 0;
};

class IDWriteFactory7 : public IDWriteFactory2
{
public:
    using IDWriteFactory::GetSystemFontCollection;
    virtual HRESULT GetSystemFontCollection(bool IncludeDownloadableFonts, DWRITE_FONT_FAMILY_MODEL FontFamilyModel,
                                            TDWFontCollectionRef& Collection) = 0;
};

// A new factory offering interface levels up to MaxLevel (1, 2 or 7;
// levels between answer as the level below). Every factory of the process
// shares one system collection.
TDWFactoryRef DWriteCreateFactory(int MaxLevel = 7);
