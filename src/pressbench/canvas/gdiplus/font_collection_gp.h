#pragma once
// Document fonts (CSS @font-face data) of the QPainter back-end, loaded
// privately into the process: every loaded font is an application font of
// Qt's font database, so shaping and drawing can both use it, and it is
// removed again when the collection that loaded it goes.

#include "pressbench/canvas/font_collection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class TGPPrivateFonts;

// One loaded font: bytes registered from memory (FontHandle) or a file
// (FontFile). A font Qt refuses leaves both empty.
class TGPPrivateFontData
{
public:
    explicit TGPPrivateFontData(TGPPrivateFonts* AOwner);
    TGPPrivateFontData(TGPPrivateFonts* AOwner, const QByteArray& AData);
    TGPPrivateFontData(TGPPrivateFonts* AOwner, const QString& AFontUrl);
    ~TGPPrivateFontData();
    TGPPrivateFontData(const TGPPrivateFontData&) = delete;
    TGPPrivateFontData& operator=(const TGPPrivateFontData&) = delete;

    quint32 FontHandle() const { return FFontHandle; }  // application-font id + 1; 0 none
    const QByteArray& FontData() const { return FFontData; }
    qint64 FontDataSize() const { return FFontData.size(); }
    const QString& FontFile() const { return FFontFile; }

private:
    // Adds the families of the registered font to the owner's collection;
    // releases everything when Qt reports none.
    void AddToCollection(int Id);
    void Release();

    TGPPrivateFonts* FOwner;
    QByteArray FFontData;
    quint32 FFontHandle = 0;
    QString FFontFile;
};

// A named set of private fonts.
class TGPFonts
{
public:
    TGPFonts() = default;
    virtual ~TGPFonts() = default;
    TGPFonts(const TGPFonts&) = delete;
    TGPFonts& operator=(const TGPFonts&) = delete;

    // The families of the collection in the order they were loaded.
    virtual const QStringList& Fonts() const = 0;

    QStringList GetFamilyNames() const { return Fonts(); }
    // The family for AFontName in AStyle; empty (nil) when none. A family
    // matches when its name equals the name (first 31 characters) without
    // regard to case, or contains it as written (so only a lower-case name
    // matches inside longer family names); the first match decides.
    QString GetFont(const QString& AFontName, THtFontStyles AStyle) const;
    // The family of a loaded name, compared without regard to case.
    bool GetFontFamily(const QString& AFontName, QString& FontFamily) const;
    bool HasFontName(const QString& LowerName) const;

protected:
    // Lower-cased font name -> its font (names may repeat: one per face).
    std::vector<std::pair<QString, std::unique_ptr<TGPPrivateFontData>>> FontNames;
};

class TGPPrivateFonts : public TGPFonts
{
public:
    const QStringList& Fonts() const override { return FCollection; }

    // The loaded font or null when Qt refuses it; AStyle is not used.
    TGPPrivateFontData* AddFont(const QString& FontName, THtFontStyles AStyle, const QString& FontUrl);
    // From the bytes of FontData (read from position 0); null when the
    // stream is empty or Qt refuses the font.
    TGPPrivateFontData* AddFontData(const QString& FontName, THtFontStyles AStyle, QIODevice* FontData);

private:
    friend class TGPPrivateFontData;
    TGPPrivateFontData* Keep(const QString& FontName, std::unique_ptr<TGPPrivateFontData> Data);

    QStringList FCollection;
};

class THtCustomFontGP : public THtCustomFont
{
public:
    QString FamilyName;
};

class THtGPFontCollection : public THtFontCollection
{
public:
    using THtFontCollection::THtFontCollection;

    void AddFontStream(const QString& Family, QIODevice* Stream, THtFontStyles Style) override;
    void AddFontsFrom(THtFontCollection* Source) override;

    // Created by the first AddFontStream.
    std::unique_ptr<TGPPrivateFonts> PrivateFontList;
};

// The GDI+ style of a font style: bold for bold, semibold and black,
// italic for italic.
bool GPStyleBold(THtFontStyles AStyle);

// The process-wide collection of the back-end, created on first use for
// AClass (freeing dropped fonts when unused) and freed when the application
// ends, while its font database still exists.
THtGPFontCollection* SharedGPFontCollection(THtCanvasClass AClass);
// The process-wide collection when it exists, else null.
THtGPFontCollection* ExistingSharedGPFontCollection();
