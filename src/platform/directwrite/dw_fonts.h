#pragma once
// Fonts of the DirectWrite layer: localized names, font faces, fonts,
// families and collections, and the loader protocol through which a
// program hands font bytes to a custom collection. Faces come from the
// shared text stack; a custom collection's fonts never leave the process.

#include "platform/directwrite/dw_types.h"
#include "platform/text/stack/text_face.h"

#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class IDWriteFactory;
class IDWriteFontFamily;
class IDWriteFontCollection;

class IDWriteLocalizedStrings
{
public:
    virtual ~IDWriteLocalizedStrings() = default;
    virtual quint32 GetCount() const = 0;
    // Locale names compare without regard to case.
    virtual bool FindLocaleName(const QString& Locale, quint32& Index) const = 0;
    virtual HRESULT GetLocaleName(quint32 Index, QString& Locale) const = 0;
    virtual HRESULT GetString(quint32 Index, QString& Text) const = 0;
};

class IDWriteFontFace
{
public:
    virtual ~IDWriteFontFace() = default;
    virtual DWRITE_FONT_METRICS GetMetrics() const = 0;
    virtual quint16 GetGlyphCount() const = 0;
    // One glyph index per code point (0 where the face has none).
    virtual HRESULT GetGlyphIndices(const quint32* CodePoints, quint32 Count, quint16* GlyphIndices) const = 0;
    virtual HRESULT GetDesignGlyphMetrics(const quint16* GlyphIndices, quint32 Count, DWRITE_GLYPH_METRICS* Metrics,
                                          bool IsSideways = false) const = 0;
    // The outlines of a glyph run, origin at the run's baseline start; a
    // right-to-left run advances leftwards from its origin. Advances or
    // offsets may be null (the design advances, no offsets).
    virtual HRESULT GetGlyphRunOutline(float EmSize, const quint16* GlyphIndices, const float* GlyphAdvances,
                                       const DWRITE_GLYPH_OFFSET* GlyphOffsets, quint32 GlyphCount, bool IsSideways,
                                       bool IsRightToLeft, QPainterPath& Geometry) const = 0;
    // The text stack's face behind it (for shaping and raw fonts).
    virtual const TTextFaceRef& TextFace() const = 0;
};
using TDWFontFaceRef = std::shared_ptr<IDWriteFontFace>;

class IDWriteFont3;

class IDWriteFont
{
public:
    virtual ~IDWriteFont() = default;
    virtual HRESULT GetFontFamily(std::shared_ptr<IDWriteFontFamily>& Family) const = 0;
    virtual DWRITE_FONT_WEIGHT GetWeight() const = 0;
    virtual DWRITE_FONT_STRETCH GetStretch() const = 0;
    virtual DWRITE_FONT_STYLE GetStyle() const = 0;
    virtual DWRITE_FONT_METRICS GetMetrics() const = 0;
    virtual HRESULT HasCharacter(quint32 CodePoint, bool& Exists) const = 0;
    virtual HRESULT CreateFontFace(TDWFontFaceRef& Face) const = 0;
    // The newer interface level, or null when the font does not offer it.
    virtual IDWriteFont3* AsFont3() = 0;
};
using TDWFontRef = std::shared_ptr<IDWriteFont>;

class IDWriteFont3 : public IDWriteFont
{
public:
    // A face with colour glyphs (COLR, CBDT, sbix or SVG table).
    virtual bool IsColorFont() const = 0;
};

class IDWriteFontFamily
{
public:
    virtual ~IDWriteFontFamily() = default;
    virtual HRESULT GetFontCollection(std::shared_ptr<IDWriteFontCollection>& Collection) const = 0;
    virtual quint32 GetFontCount() const = 0;
    virtual HRESULT GetFont(quint32 Index, TDWFontRef& Font) const = 0;
    // The family's names; "en-us" is fontconfig's English family name.
    virtual HRESULT GetFamilyNames(std::shared_ptr<IDWriteLocalizedStrings>& Names) const = 0;
    // The font closest to the weight, stretch and style (DWRITE_E_NOFONT
    // for an empty family).
    virtual HRESULT GetFirstMatchingFont(DWRITE_FONT_WEIGHT Weight, DWRITE_FONT_STRETCH Stretch,
                                         DWRITE_FONT_STYLE Style, TDWFontRef& Font) const = 0;
};
using TDWFontFamilyRef = std::shared_ptr<IDWriteFontFamily>;

class IDWriteFontCollection
{
public:
    virtual ~IDWriteFontCollection() = default;
    virtual quint32 GetFontFamilyCount() const = 0;
    virtual HRESULT GetFontFamily(quint32 Index, TDWFontFamilyRef& Family) const = 0;
    // Finds a family by any of its names, ignoring case. The system
    // collection also finds a family through the one "installed" rule
    // (fontconfig's metric aliases and our alias table); the family found
    // keeps its real names.
    virtual HRESULT FindFamilyName(const QString& FamilyName, quint32& Index, bool& Exists) const = 0;
};
using TDWFontCollectionRef = std::shared_ptr<IDWriteFontCollection>;

// The loader protocol. Keys are opaque byte strings the program chooses.

class IDWriteFontFileStream
{
public:
    virtual ~IDWriteFontFileStream() = default;
    // The address of Size bytes at Offset, and a context for the release;
    // E_FAIL (both null) when the fragment does not lie inside the file.
    virtual HRESULT ReadFileFragment(const void*& FragmentStart, quint64 FileOffset, quint64 FragmentSize,
                                     void*& FragmentContext) = 0;
    virtual void ReleaseFileFragment(void* FragmentContext) = 0;
    virtual HRESULT GetFileSize(quint64& FileSize) = 0;
    virtual HRESULT GetLastWriteTime(quint64& LastWriteTime) = 0;
};
using TDWFontFileStreamRef = std::shared_ptr<IDWriteFontFileStream>;

class IDWriteFontFileLoader
{
public:
    virtual ~IDWriteFontFileLoader() = default;
    virtual HRESULT CreateStreamFromKey(const void* Key, quint32 KeySize, TDWFontFileStreamRef& Stream) = 0;
};
using TDWFontFileLoaderRef = std::shared_ptr<IDWriteFontFileLoader>;

class IDWriteFontFile
{
public:
    virtual ~IDWriteFontFile() = default;
    virtual HRESULT GetReferenceKey(const void*& Key, quint32& KeySize) const = 0;
    virtual HRESULT GetLoader(TDWFontFileLoaderRef& Loader) const = 0;
};
using TDWFontFileRef = std::shared_ptr<IDWriteFontFile>;

class IDWriteFontFileEnumerator
{
public:
    virtual ~IDWriteFontFileEnumerator() = default;
    virtual HRESULT MoveNext(bool& HasCurrentFile) = 0;
    virtual HRESULT GetCurrentFontFile(TDWFontFileRef& FontFile) = 0;
};
using TDWFontFileEnumeratorRef = std::shared_ptr<IDWriteFontFileEnumerator>;

class IDWriteFontCollectionLoader
{
public:
    virtual ~IDWriteFontCollectionLoader() = default;
    virtual HRESULT CreateEnumeratorFromKey(IDWriteFactory& Factory, const void* Key, quint32 KeySize,
                                            TDWFontFileEnumeratorRef& Enumerator) = 0;
};
using TDWFontCollectionLoaderRef = std::shared_ptr<IDWriteFontCollectionLoader>;
