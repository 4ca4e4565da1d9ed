#pragma once
// Shared pieces of the DirectWrite layer tests: the private test font, a
// collection of it made through the loader protocol, and a renderer that
// records what a layout draws.

#include "platform/directwrite/dw_factory.h"

#include <QByteArray>

#include <vector>

// The test font "Axtest Private": units per em 1000, ascent 800, descent
// 200; advances A 600, B 700, space 250, U+05D0 650.
QByteArray PrivateFontBytes();

// Loaders serving byte arrays by index; a key is the index as 8 bytes.
class TTestFileLoader : public IDWriteFontFileLoader
{
public:
    std::vector<QByteArray> Files;
    HRESULT CreateStreamFromKey(const void* Key, quint32 KeySize, TDWFontFileStreamRef& Stream) override;
};

class TTestCollectionLoader : public IDWriteFontCollectionLoader
{
public:
    explicit TTestCollectionLoader(std::shared_ptr<TTestFileLoader> Files) : FFiles(std::move(Files)) {}
    HRESULT CreateEnumeratorFromKey(IDWriteFactory& Factory, const void* Key, quint32 KeySize,
                                    TDWFontFileEnumeratorRef& Enumerator) override;

private:
    std::shared_ptr<TTestFileLoader> FFiles;
};

// A collection of Files made through registered loaders of Factory.
TDWFontCollectionRef TestCollection(IDWriteFactory& Factory, const std::vector<QByteArray>& Files);

struct TRecordedRun
{
    float X = 0, Y = 0;
    float EmSize = 0;
    std::vector<quint16> Glyphs;
    std::vector<float> Advances;
    std::vector<quint16> ClusterMap;
    quint32 TextPosition = 0;
    quint32 Length = 0;
    quint32 BidiLevel = 0;
    QString Family;
    TDWDrawingEffect Effect;
};

class TRecordingRenderer : public IDWriteTextRenderer
{
public:
    std::vector<TRecordedRun> Runs;
    std::vector<DWRITE_STRIKETHROUGH> Strikes;
    std::vector<DWRITE_UNDERLINE> Underlines;
    std::vector<float> StrikeX;
    int InlineObjects = 0;
    float InlineX = 0;

    HRESULT IsPixelSnappingDisabled(void*, bool& IsDisabled) override;
    HRESULT GetCurrentTransform(void*, DWRITE_MATRIX& Transform) override;
    HRESULT GetPixelsPerDip(void*, float& PixelsPerDip) override;
    HRESULT DrawGlyphRun(void*, float X, float Y, DWRITE_MEASURING_MODE, const DWRITE_GLYPH_RUN& Run,
                         const DWRITE_GLYPH_RUN_DESCRIPTION& Description, const TDWDrawingEffect& Effect) override;
    HRESULT DrawUnderline(void*, float, float, const DWRITE_UNDERLINE& Underline, const TDWDrawingEffect&) override;
    HRESULT DrawStrikethrough(void*, float X, float, const DWRITE_STRIKETHROUGH& Strike,
                              const TDWDrawingEffect&) override;
    HRESULT DrawInlineObject(void*, float X, float, const TDWInlineObjectRef&, bool, bool,
                             const TDWDrawingEffect&) override;
};

// A layout of Text in Family (system collection unless given) at Size.
TDWTextLayoutRef MakeLayout(IDWriteFactory& Factory, const QString& Text, const QString& Family, float Size,
                            const TDWFontCollectionRef& Collection = nullptr, float MaxWidth = 1e6f);
