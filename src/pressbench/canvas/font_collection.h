#pragma once
// The font cache of documents. A collection creates fonts through its
// canvas class's font class and keeps them under a key of family, size,
// style and fallback list; one collection may be shared by several
// documents of a canvas class (counted atomically). It also registers the
// custom faces of documents (CSS @font-face) with a digest of their data,
// tracks which documents use them and parks the cached fonts of a family
// whose face changed, so that text objects holding them stay valid.
// Back-ends subclass it to load faces into the platform.

#include "pressbench/canvas/canvas_font.h"
#include "pressbench/dom/ht_dictionary.h"
#include "pressbench/dom/ht_lists.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;

// A document that uses fonts of a collection; compared by identity only.
using THtFontDocument = const void*;

// One custom font held by a collection's CustomFonts (added by back-ends).
class THtCustomFont
{
public:
    virtual ~THtCustomFont() = default;  // back-ends add fields

    QString FontNameLower;  // the key
    QString FontName;
    QString FileName;
    QByteArray FontData;
    THtFontStyles FontStyle;
};

// A registered custom face; destroying it frees its extras.
class THtFontFace
{
public:
    THtFontFace(const QString& AKey, const QString& AFamily) : Key(AKey), Family(AFamily) {}

    QString Key;     // lower-cased family, "|", style number
    QString Family;  // lower case
    std::int64_t Size = 0;
    std::uint64_t Digest = 0;
    bool Permanent = false;  // registered for the whole process
    std::vector<THtFontDocument> Owners;
    std::uint32_t Handle = 0;  // platform font handle of back-ends
    QString FileName;
    bool AddedToAllFonts = false;
    // Faces with the same key and other data (owned).
    THtObjectList<THtFontFace> Extras{true};

    bool HasOwner(THtFontDocument Doc) const;
};

// A well-mixed 64-bit digest of face data.
std::uint64_t FaceDataDigest(const QByteArray& Data);
// The style number of face keys and the hexadecimal style of font keys.
quint16 FontStyleBits(THtFontStyles AStyle);

class THtFontCollection : public THtObjectDictionary<THtFont>
{
public:
    // A font cache of 256 slots bound to ACanvasClass. The canvas's
    // CreateFontCollection passes its own class and False.
    THtFontCollection(THtCanvasClass ACanvasClass, bool AClearDroppedWhenUnused);
    virtual ~THtFontCollection();
    THtFontCollection(const THtFontCollection&) = delete;
    THtFontCollection& operator=(const THtFontCollection&) = delete;

    // Virtual operations in slot order.
    // The cached font of the key, else a new one of the canvas's font class
    // (owned by the collection). Underline and strike-out are not part of
    // the key.
    virtual THtFont* GetFont(const QString& AName, THtFontStyles AStyle, const QStringList& AFallbacks, float ASize);
    // When the file exists, AddFontStream with it.
    virtual void AddFontFile(const QString& Family, const QString& FileName, THtFontStyles Style);
    // Registers a document font; nothing in the base.
    virtual void AddFontStream(const QString& Family, QIODevice* Stream, THtFontStyles Style);
    // Copies the custom fonts of Source; nothing in the base.
    virtual void AddFontsFrom(THtFontCollection* Source);
    virtual QByteArray FontBytes(const QString& Name);  // empty in the base
    virtual bool FamilyAvailable(const QString& Name);  // True in the base
    virtual bool AllowFaceVariants();                   // False in the base
    virtual void UnregisterFace(THtFontFace* Face);     // nothing in the base
    virtual bool FaceUsable(THtFontFace* Face);         // True in the base
    virtual void FontsDropped();                        // nothing in the base
    // Empties the process-wide kerning-gap cache (under CanvasFontLock).
    virtual void ClearCaches();

    // Sharing between documents (atomic; Users never goes below 0).
    void Acquire();
    // With Trim, an unused collection holding more than TrimLimit fonts is
    // emptied; an unused collection frees its dropped fonts.
    void Release(bool Trim);
    // Fonts keyed by locale when ALocale is given and the font class is
    // locale-sensitive; otherwise GetFont without fallbacks.
    THtFont* GetCachedFont(const QString& AName, THtFontStyles AStyle, const QString& ALocale, float ASize);

    // Registers a custom face of Family and Style for Document; the data is
    // read from Stream (its position is back at 0 afterwards when it can
    // seek). True when the face is new; Face is the registered face.
    bool RegisterFace(const QString& Family, THtFontStyles Style, THtFontFace*& Face, QIODevice* Stream);
    THtFontFace* FindFace(const QString& Key) const;  // null when none
    // Adds Document to the face's owners; with no document the face becomes
    // permanent.
    void AddFaceOwner(THtFontFace* Face);
    bool OwnedByCurrent(const THtFontFace* Face) const;
    // Takes the face out of Faces (or out of the registered face's extras)
    // and frees it; Face becomes null.
    void RemoveFace(THtFontFace*& Face);
    void UnregisterFaceWithExtras(THtFontFace* Face);
    // Unregisters and frees every face.
    void UnregisterAllFaces();
    // Moves the cached fonts of Family into Dropped, then ClearCaches.
    void DropFamilyFonts(const QString& Family);
    // Frees the dropped fonts, then FontsDropped.
    void ClearDropped();
    // Removes Doc from every face's owners; faces left without owners that
    // are not permanent are unregistered, removed and their fonts dropped.
    void ReleaseDocumentFonts(THtFontDocument Doc);

    int UserCount() const { return Users.load(); }
    int DroppedCount() const { return Dropped ? Dropped->Count() : 0; }
    int FaceCount() const { return Faces ? Faces->Count() : 0; }

    // Custom fonts keep a copy of their bytes (documents of a recording
    // canvas class for their own collection).
    bool KeepFontData = false;
    THtCanvasClass CanvasClass;
    // Free dropped fonts when a face is registered and no document uses
    // the collection.
    bool ClearDroppedWhenUnused;
    std::atomic<int> Users{0};
    int TrimLimit = 0;                               // > 0: emptied on release once it holds more fonts
    QString Locale;                                  // language of the font being created, only during creation
    THtObjectDictionary<THtCustomFont> CustomFonts;  // key FontNameLower, owned
    std::unique_ptr<THtObjectDictionary<THtFontFace>> Faces;  // on demand, owned
    std::unique_ptr<THtObjectList<THtFont>> Dropped;          // on demand, owned
    // The document whose custom fonts are being registered; null for fonts
    // of the whole process.
    THtFontDocument Document = nullptr;

private:
    THtFont* CreateCachedFont(const QString& Key, const QString& AName, THtFontStyles AStyle, float ASize);
    bool FontMatchesFamily(const THtFont& Font, const QString& Family) const;
};
