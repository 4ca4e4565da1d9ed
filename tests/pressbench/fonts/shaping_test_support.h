#pragma once
// Shared by the shaping tests: the font unit started once per process,
// tiny fonts made by shaping_fixtures.py from feature text, and shaping a
// string the way the PDF writer's canvas does.

#include "pressbench/fonts/otf_font.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace shapingtest {

// Glyph ids of the fixture fonts (the order of shaping_fixtures.py).
enum TGlyph : quint16
{
    gNotdef,
    gA,
    gV,
    gB,
    gC,
    gF,
    gI,
    gFI,
    gFF,
    gFFI,
    gX,
    gY,
    gSmallA,
    gSs01,
    gSs20,
    gOne,
    gAcute,
    gBeh,
    gBehInit,
    gBehMedi,
    gBehFina,
    gAlef,
    gAlefFina,
    gAlefInit
};

// The language systems most fixtures declare.
inline const QString LatinSystems = QStringLiteral("languagesystem DFLT dflt;\nlanguagesystem latn dflt;\n");
inline const QString& Latin = LatinSystems;

// Big-endian 16-bit values, for tables written by hand.
template <class... TValues>
QByteArray Words(TValues... Values)
{
    TOTFWriter W;
    (W.Put(quint16(Values)), ...);
    return W.Data;
}

// Starts the utility layer and the font unit when they are not running.
void StartFontUnit();
// A font compiled from the feature text (with shaping_fixtures.py's extra
// options); null with a test failure when the tool failed.
std::unique_ptr<TOTFFont> BuildFont(const QString& Fea, const QStringList& Extra = {});
// The font of a file (or bytes); null with a test failure.
std::unique_ptr<TOTFFont> LoadFontFile(const QString& Path);
std::unique_ptr<TOTFFont> LoadFontBytes(const QByteArray& Bytes);

struct TShapeOptions
{
    float Size = 1000;
    quint32 StylisticSets = 0;
    quint16 FallbackKey = 0;
};

// LayoutText, then ApplyFeatures with the options set in between.
THtLayout Shape(TOTFFont& Font, const QString& Text, const TShapeOptions& Options = {});
std::vector<quint16> GlyphIds(const THtLayout& Layout);

}  // namespace shapingtest
