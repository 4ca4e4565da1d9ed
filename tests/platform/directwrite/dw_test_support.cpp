/*
 * Feeds font bytes held in memory to the factory through its loader interfaces, and records what a
 * layout draws. TestCollection registers two loaders; the collection loader hands out an
 * enumerator, which turns each file index into a key, and the file loader turns that key back into
 * a stream over the bytes. The recording renderer copies the arguments of each draw call into
 * vectors that tests read afterwards.
 */
#include "dw_test_support.h"
#include "common/source_folder.h"

#include "platform/text/font_match.h"

#include <QFileInfo>

#include <cstring>

namespace {

class TTestStream : public IDWriteFontFileStream
{
public:
    explicit TTestStream(QByteArray Bytes) : FBytes(std::move(Bytes)) {}
    HRESULT ReadFileFragment(const void*& Start, quint64 Offset, quint64 Size, void*& Context) override
    {
        // Offset is checked first, then Size against what remains, since Offset + Size could wrap
        // around. With 100 bytes, offset 90 and size 20 fail because 20 > 10; offset 100 with size
        // 0 still passes.
        const bool Inside = Offset <= quint64(FBytes.size()) && Size <= quint64(FBytes.size()) - Offset;
        Start = Inside ? FBytes.constData() + Offset : nullptr;
        Context = nullptr;
        return Inside ? S_OK : E_FAIL;
    }
    // Nothing to free: a fragment points straight into FBytes, so it stays valid as long as the
    // stream lives.
    void ReleaseFileFragment(void*) override {}
    HRESULT GetFileSize(quint64& Size) override
    {
        Size = quint64(FBytes.size());
        return S_OK;
    }
    HRESULT GetLastWriteTime(quint64& Time) override
    {
        Time = 0;
        return S_OK;
    }

private:
    QByteArray FBytes;
};

class TTestEnumerator : public IDWriteFontFileEnumerator
{
public:
    TTestEnumerator(IDWriteFactory& Factory, std::shared_ptr<TTestFileLoader> Files)
        : FFactory(Factory), FFiles(std::move(Files))
    {}
    HRESULT MoveNext(bool& HasCurrentFile) override
    {
        // Running out of files is a normal end, reported by the flag with S_OK and not by an error
        // code.
        HasCurrentFile = FIndex < FFiles->Files.size();
        if (!HasCurrentFile)
            return S_OK;
        // The key is the index before the increment, as a quint64 because CreateStreamFromKey
        // accepts just that size. FFiles is the loader that TestCollection has registered.
        const quint64 Key = FIndex++;
        return FFactory.CreateCustomFontFileReference(&Key, sizeof Key, FFiles, FCurrent);
    }
    HRESULT GetCurrentFontFile(TDWFontFileRef& File) override
    {
        File = FCurrent;
        return S_OK;
    }

private:
    // Held by reference, so the factory must outlive the enumerator.
    IDWriteFactory& FFactory;
    std::shared_ptr<TTestFileLoader> FFiles;
    quint64 FIndex = 0;
    TDWFontFileRef FCurrent;
};

}  // namespace

QByteArray PrivateFontBytes()
{
    return ReadFontFile(SourceFolderOf(__FILE__) + "/../text/data/axtest_private.ttf");
}

HRESULT TTestFileLoader::CreateStreamFromKey(const void* Key, quint32 KeySize, TDWFontFileStreamRef& Stream)
{
    quint64 Index = 0;
    if (KeySize != sizeof Index)
        return E_INVALIDARG;
    // Copied out bytewise because Key comes as a void pointer with no promise of alignment.
    std::memcpy(&Index, Key, sizeof Index);
    if (Index >= Files.size())
        return E_INVALIDARG;
    Stream = std::make_shared<TTestStream>(Files[Index]);
    return S_OK;
}

// Ignores the key and offers all files of the loader, so the key value in TestCollection does not
// matter.
HRESULT TTestCollectionLoader::CreateEnumeratorFromKey(IDWriteFactory& Factory, const void*, quint32,
                                                       TDWFontFileEnumeratorRef& Enumerator)
{
    Enumerator = std::make_shared<TTestEnumerator>(Factory, FFiles);
    return S_OK;
}

TDWFontCollectionRef TestCollection(IDWriteFactory& Factory, const std::vector<QByteArray>& Files)
{
    auto FileLoader = std::make_shared<TTestFileLoader>();
    FileLoader->Files = Files;
    auto CollectionLoader = std::make_shared<TTestCollectionLoader>(FileLoader);
    // Both loaders have to be registered before the collection is created, because the enumerator
    // makes its file references through the file loader. They are unregistered before returning,
    // so the collection has to work without the registration.
    Factory.RegisterFontFileLoader(FileLoader);
    Factory.RegisterFontCollectionLoader(CollectionLoader);
    TDWFontCollectionRef Collection;
    const quint64 Key = 1;
    Factory.CreateCustomFontCollection(CollectionLoader, &Key, sizeof Key, Collection);
    Factory.UnregisterFontCollectionLoader(CollectionLoader);
    Factory.UnregisterFontFileLoader(FileLoader);
    return Collection;
}

HRESULT TRecordingRenderer::IsPixelSnappingDisabled(void*, bool& IsDisabled)
{
    IsDisabled = false;
    return S_OK;
}

HRESULT TRecordingRenderer::GetCurrentTransform(void*, DWRITE_MATRIX& Transform)
{
    Transform = DWRITE_MATRIX();
    return S_OK;
}

HRESULT TRecordingRenderer::GetPixelsPerDip(void*, float& PixelsPerDip)
{
    PixelsPerDip = 1;
    return S_OK;
}

HRESULT TRecordingRenderer::DrawGlyphRun(void*, float X, float Y, DWRITE_MEASURING_MODE, const DWRITE_GLYPH_RUN& Run,
                                         const DWRITE_GLYPH_RUN_DESCRIPTION& Description,
                                         const TDWDrawingEffect& Effect)
{
    TRecordedRun R;
    R.X = X;
    R.Y = Y;
    R.EmSize = Run.fontEmSize;
    // The run gives bare pointers, so the arrays are copied to outlast the call. Glyphs and
    // advances have glyphCount entries but the cluster map has one per character: an fi ligature
    // has 1 glyph and 2 map entries.
    R.Glyphs.assign(Run.glyphIndices, Run.glyphIndices + Run.glyphCount);
    R.Advances.assign(Run.glyphAdvances, Run.glyphAdvances + Run.glyphCount);
    R.ClusterMap.assign(Description.clusterMap, Description.clusterMap + Description.stringLength);
    R.TextPosition = Description.textPosition;
    R.Length = Description.stringLength;
    R.BidiLevel = Run.bidiLevel;
    R.Family = Run.fontFace->TextFace()->FamilyName();
    R.Effect = Effect;
    Runs.push_back(R);
    return S_OK;
}

HRESULT TRecordingRenderer::DrawUnderline(void*, float, float, const DWRITE_UNDERLINE& Underline,
                                          const TDWDrawingEffect&)
{
    Underlines.push_back(Underline);
    return S_OK;
}

HRESULT TRecordingRenderer::DrawStrikethrough(void*, float X, float, const DWRITE_STRIKETHROUGH& Strike,
                                              const TDWDrawingEffect&)
{
    Strikes.push_back(Strike);
    // Pushed together with Strikes, so the same index in both vectors means the same line.
    StrikeX.push_back(X);
    return S_OK;
}

HRESULT TRecordingRenderer::DrawInlineObject(void*, float X, float, const TDWInlineObjectRef&, bool, bool,
                                             const TDWDrawingEffect&)
{
    ++InlineObjects;
    // Keeps the position of the last object alone; InlineObjects tells whether there was more than
    // one.
    InlineX = X;
    return S_OK;
}

TDWTextLayoutRef MakeLayout(IDWriteFactory& Factory, const QString& Text, const QString& Family, float Size,
                            const TDWFontCollectionRef& Collection, float MaxWidth)
{
    TDWTextFormatRef Format;
    if (!Succeeded(
            Factory.CreateTextFormat(Family, Collection, 400, DWRITE_FONT_STYLE::Normal, 5, Size, "en-us", Format)))
        return nullptr;
    TDWTextLayoutRef Layout;
    Factory.CreateTextLayout(Text, Format, MaxWidth, 1e6f, Layout);
    return Layout;
}
