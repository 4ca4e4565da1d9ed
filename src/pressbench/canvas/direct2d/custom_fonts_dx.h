#pragma once
// Document fonts of the Direct2D canvas. A font added as bytes lives in a
// registry keyed by lower-cased name, "|" and style number; each lookup
// after adds builds one DirectWrite custom collection for exactly the fonts
// added since the previous build, served through the loader interfaces from
// the fonts' own bytes. A replaced font is retired, not freed, until every
// font of the collection that serves it is retired too.

#include "pressbench/canvas/font_collection.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;
class TDXCustomFontCollection;

class TDXCustomFont : public THtCustomFont
{
public:
    QString FontFileName;  // the file the bytes came from; empty for other streams
    TDXCustomFontCollection* Collection = nullptr;
    bool Retired = false;
};

class TDXCustomFonts
{
public:
    TDXCustomFonts();
    ~TDXCustomFonts();
    TDXCustomFonts(const TDXCustomFonts&) = delete;
    TDXCustomFonts& operator=(const TDXCustomFonts&) = delete;

    // Stores the stream's bytes under the name and style; the same bytes
    // under the same name are stored once, under another name they are
    // shared. Streams larger than MaxFontFileSize and bytes that hold no
    // font raise.
    void AddFontStream(const QString& FontName, QIODevice* Stream, THtFontStyles Style);
    // The font of the name (or of its decoded family) and style, building
    // the collection of new fonts first; Serving is the collection that
    // serves it.
    bool HasFont(const QString& FontName, THtFontStyles Style, TDXCustomFontCollection*& Serving);
    void RetireFont(const QString& Key);
    // Frees the collections whose fonts are all retired with their fonts,
    // then the retired fonts no collection serves.
    void FreeRetired();

    static QString FontKey(const QString& FontName, THtFontStyles Style);

    // For tests and the collection.
    TDXCustomFont* Find(const QString& Key) const { return FontList.value(Key); }
    qsizetype FontCount() const { return FOrder.size(); }
    qsizetype RetiredCount() const { return qsizetype(FRetired.size()); }
    qsizetype CollectionCount() const { return qsizetype(CollectionList.size()); }

private:
    TDXCustomFont* FindByName(const QString& Name, const QString& Family) const;
    void BuildCollection();

    bool FUpdated = false;
    std::vector<std::unique_ptr<TDXCustomFont>> FRetired;
    QHash<QString, TDXCustomFont*> FontList;
    std::vector<std::unique_ptr<TDXCustomFont>> FOrder;  // owns the live fonts in the order added
    std::vector<std::unique_ptr<TDXCustomFontCollection>> CollectionList;
};

// The font collection of the Direct2D canvas: the base collection's font
// cache and face registry, with document fonts kept in TDXCustomFonts.
class THtDXFontCollection : public THtFontCollection
{
public:
    using THtFontCollection::THtFontCollection;

    // Registers the face; an add that fails leaves no registered face.
    void AddFontStream(const QString& Family, QIODevice* Stream, THtFontStyles Style) override;
    // Retires the face's font and drops its name from the canvas's list.
    void UnregisterFace(THtFontFace* Face) override;
    // Whether the face's font is still in use.
    bool FaceUsable(THtFontFace* Face) override;
    // Frees the retired fonts that no collection serves any more.
    void FontsDropped() override;
    // Also empties the width cache.
    void ClearCaches() override;

    // Null until the first document font.
    TDXCustomFonts* CustomFontsDX() const { return FCustomFonts.get(); }

private:
    std::unique_ptr<TDXCustomFonts> FCustomFonts;
};

// The process-wide collection of the canvas class, made on first use.
THtDXFontCollection* SharedDXFontCollection(THtCanvasClass AClass);
