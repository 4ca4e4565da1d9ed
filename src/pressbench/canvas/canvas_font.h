#pragma once
// Fonts of a canvas back-end. A font is created only by its collection
// (font_collection.h) through the canvas's font class; it decodes the style,
// weight and width words of its face name (Arial Black, Segoe UI Semibold
// Condensed) and maps generic CSS families through the canvas class.
// THtBaseFont is the abstract font program that the PDF reader fills.

#include "pressbench/canvas/text_runs.h"
#include "pressbench/dom/ht_dictionary.h"
#include "pressbench/dom/ht_text.h"

#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

class THtCMap;
class THtFont;
class THtFontCollection;

// A canvas class reference; the description is the canvas contract's
// (canvas.h).
struct THtCanvasClassInfo;
using THtCanvasClass = const THtCanvasClassInfo*;

// A font class as a value (the class-reference form of class_ref.h plus
// the class-level answers of fonts; THtCanvasClassInfo::FontClass answers
// it). Creating through it makes a blank font of exactly that class, which
// THtFont::Create (the virtual initialiser) finishes. Every font class
// names itself once with HT_FONT_CLASS.
struct THtFontClassInfo
{
    QString ClassName;  // part of the kerning-gap keys
    std::unique_ptr<THtFont> (*Construct)();
    // Glyph choice depends on the language: the collection keys such fonts
    // by locale.
    bool (*LocaleSensitive)();

    std::unique_ptr<THtFont> Create() const { return Construct(); }
};
using THtFontClass = const THtFontClassInfo*;

// Gives a font class its class reference; a class may hide the static
// LocaleSensitive() of THtFont.
#define HT_FONT_CLASS(TClass)                                                                                          \
public:                                                                                                                \
    static THtFontClass StaticClass()                                                                                  \
    {                                                                                                                  \
        static const THtFontClassInfo Info{QStringLiteral(#TClass),                                                    \
                                           []() -> std::unique_ptr<THtFont> { return std::make_unique<TClass>(); },    \
                                           &TClass::LocaleSensitive};                                                  \
        return &Info;                                                                                                  \
    }                                                                                                                  \
    THtFontClass ClassType() const override                                                                            \
    {                                                                                                                  \
        return StaticClass();                                                                                          \
    }                                                                                                                  \
                                                                                                                       \
private:

// Font hooks of the canvas unit, installed at start-up by the script
// font-fallback component of the back-ends; null when nothing installed
// them. Written once before any thread draws, read afterwards.
using TFontExistsHook = bool (*)(const QString& Family);
// Resolves a family list (CSS font-family order) to an installed family;
// answers an empty string when none is installed.
using TFamilyResolveHook = QString (*)(const QStringList& Families);
extern TFontExistsHook FontExistsHook;
extern TFamilyResolveHook FamilyResolveHook;
// The font-fallback unit's name of FontExistsHook: one variable per role.
inline TFontExistsHook& FamilyInstalledHook = FontExistsHook;
// Resolves a family list in a mode (0 replacement for the list, 1 condensed
// replacement of the first family, 2 last resort for the last family);
// answers an empty Result when it has nothing.
using TFamilyReplacementHook = void (*)(const QStringList& Families, quint8 Mode, QString& Result);
extern TFamilyReplacementHook FamilyReplacementHook;
// The families to try for a Han character in a locale, most wanted first;
// empty when the caller should keep its own ladder.
using THanFamiliesHook = void (*)(char16_t CodePoint, const QString& Locale, QStringList& Families);
extern THanFamiliesHook HanFamiliesHook;
// The element styles of layout resolve family lists only when this is True.
bool FamilyResolveOn();

// Face-name tables; a suffix matches at the end of the lower-cased name
// when the name is longer than the suffix; each table is tried in its order
// and the first match wins.
struct TFamilyWeightSuffix
{
    QStringView Suffix;
    int Weight;
};
struct TFamilyStretchSuffix
{
    QStringView Suffix;
    THtFontStretch Stretch;
};
struct TFamilyStyleSuffix
{
    QStringView Suffix;
    bool Bold;
    bool Italic;
};
// The first matching entry, null when none (LowerName is lower case).
const TFamilyWeightSuffix* MatchWeightSuffix(QStringView LowerName);
const TFamilyStretchSuffix* MatchStretchSuffix(QStringView LowerName);
const TFamilyStyleSuffix* MatchStyleSuffix(QStringView LowerName);
// The style-suffix decoder: while FamilyInstalledHook is set, a style word
// at the end of FaceName that is not part of an installed family is taken
// off (the rest trimmed right) and its bold and italic bits added to
// AStyle; True when the name changed.
bool DecodeStyleSuffix(QString& FaceName, THtFontStyles& AStyle);
// The style bit of a CSS weight of the weight table (none for 400).
void AddWeightStyle(int Weight, THtFontStyles& AStyle);

// An OpenType feature setting ("liga" 0, "ss01" 1).
struct THtFontFeatureSetting
{
    QString Tag;
    int Value = 1;
};

// Measured runs of a font (text_runs.h), created on demand.
using THtMeterRunCache = THtStringList<THtMeterRun>;

class THtFont
{
public:
    // A blank font; only Create makes it usable.
    THtFont();
    // A base font made and finished at once (THtFont::Create); fonts of a
    // back-end are made through their class reference.
    THtFont(THtFontCollection* AOwner, const QString& AFamily, float AHeight, THtFontStyles AStyle);
    virtual ~THtFont();
    THtFont(const THtFont&) = delete;
    THtFont& operator=(const THtFont&) = delete;

    static THtFontClass StaticClass();
    virtual THtFontClass ClassType() const;

    const QString& FontKey() const { return FFontKey; }
    // The key's hash, for caches that look the key up per character pair;
    // every empty key hashes to 0.
    size_t FontKeyHash() const { return FFontKeyHash; }
    void SetFontKey(const QString& Value)  // set by the collection
    {
        FFontKey = Value;
        FFontKeyHash = Value.isEmpty() ? 0 : qHash(Value);
    }
    float Size() const { return FSize; }               // points: height * 72 / 96
    float Height() const { return FHeight; }           // pixels as asked
    const QString& Name() const { return FName; }      // after generic-family mapping
    const QString& Family() const { return FFamily; }  // without style, width, weight words
    float Scale() const { return FScale; }
    THtFontStyles Style() const { return FStyle; }
    // Stores Value plus the style and weight words of the face name: those
    // cannot be switched off by the caller.
    void SetStyle(THtFontStyles Value);
    THtFontCollection* Owner() const { return FOwner; }
    const QString& Locale() const { return FLocale; }
    THtFontStyles NameStyle() const { return FNameStyle; }    // bold, italic of a style word
    THtFontStyles NameWeight() const { return FNameWeight; }  // weight bits of a weight word
    bool NameHeavy() const { return FNameHeavy; }             // extra-bold or black by name

    // Virtual operations in slot order.
    virtual void SetScale(float Value) { FScale = Value; }
    // The raw setter behind SetStyle.
    virtual void SetStyleBits(THtFontStyles Value) { FStyle = Value; }
    // The canvas class the font belongs to; null in the base.
    virtual THtCanvasClass CanvasClass() const { return nullptr; }
    // Whether some characters of s are not covered; Data is the back-end's
    // for GetRunFaces. The base answers True with no data.
    virtual bool NeedsFallback(const QString& s, std::unique_ptr<THtFallbackData>& Data) const;
    // Fallback faces of the 1-based range Start .. Start + Count - 1 of s;
    // the base answers none.
    virtual void GetRunFaces(const QString& s, int Start, int Count, const THtFallbackData* Data,
                             THtRunFaces& Faces) const;
    // Measured runs may be cached on the font; False in the base.
    virtual bool CachesMeterRuns() const { return false; }
    // Factor from the back-end's face units to pixels; 1.0 in the base.
    virtual float EmScale() const { return 1.0f; }
    // The virtual initialiser (font creation): back-ends call the base
    // first, then set up their own face.
    virtual void Create(THtFontCollection* AOwner, const QString& AFamily, float AHeight, THtFontStyles AStyle);
    // x-height / height; 0 (unknown) in the base.
    virtual float XHeightRatio() const { return 0.0f; }
    // MeasureFallbackMapEx(s, AMap, false).
    virtual bool MeasureFallbackMap(const QString& s, THtFallbackMap& AMap);
    // Class-level: glyph choice depends on the language; False in the base.
    static bool LocaleSensitive() { return false; }

    // CSS weight (100 .. 900) of the effective style.
    std::int32_t Weight() const;
    // Splits a face name into family, style bits and width.
    static void DecodeFontName(const QString& AName, QString& AFamily, THtFontStyles& AStyle, THtFontStretch& AStretch);
    void SetChromeGap(std::int32_t AGap);
    // The fallback map of s as the measuring font sees it (body in
    // fallback_map.cpp); True when some segment uses a fallback family or
    // a slot, else AMap is empty.
    bool MeasureFallbackMapEx(const QString& s, THtFallbackMap& AMap, bool AKeepSlots);
    // Measured runs cached on this font; null until the first is stored.
    THtMeterRunCache* MeterRuns() const { return FMeterRuns.get(); }

    // Width implied by a width word of the name.
    THtFontStretch Stretch = fsStretchNormal;
    std::vector<THtFontFeatureSetting> FontFeatureSettings;
    // Metrics filled by back-ends.
    float FixedCharWidth = 0;
    float MinCharWidth = 0;
    float SpaceWidth = 0;
    bool Custom = false;  // a document font
    bool Fixed = false;   // monospaced
    float Ascent = 0;
    float Descent = 0;
    float LineHeight = 0;
    float UnderlinePosition = 0;
    float UnderlineThikness = 0;
    float StrikeoutPosition = 0;
    bool ChromeBox = false;  // line-box metrics were set by SetChromeGap
    std::int32_t ChromeGap = 0;

protected:
    // Back-ends record the family and size of the face they realized, so
    // that Family reports the family actually used.
    void SetRealizedFace(const QString& AFamily, float ASize)
    {
        FFamily = AFamily;
        FSize = ASize;
    }

private:
    QString FFontKey;
    size_t FFontKeyHash = 0;
    float FSize = 0;
    float FHeight = 0;
    QString FName;
    QString FFamily;
    float FScale = 1.0f;
    THtFontStyles FStyle;
    THtFontStyles FNameStyle;
    THtFontStyles FNameWeight;
    bool FNameHeavy = false;
    THtFontCollection* FOwner = nullptr;
    std::unique_ptr<THtMeterRunCache> FMeterRuns;
    QString FLocale;
};

// An abstract font program (glyph widths and code mapping), filled by the
// PDF reader's font classes. Widths are in font units.
class THtBaseFont
{
public:
    virtual ~THtBaseFont() = default;

    QString FontName;
    QString FamilyName;
    std::int32_t Ascent = 0;
    std::int32_t Descent = 0;
    std::int32_t UnderlinePosition = 0;
    std::int32_t UnderlineThickness = 0;
    std::int32_t ItalicAngle = 0;
    std::int32_t MissingWidth = 0;
    THtFontStyles Style;
    std::int32_t FirstChar = 0;
    std::int32_t LastChar = 0;
    bool IsTrueType = false;

    // Virtual operations in slot order; the base knows no glyphs.
    virtual std::int32_t GlyphCount() const { return 0; }
    virtual std::int32_t GetWidths(std::uint32_t GID) const;
    virtual std::uint32_t UnicodetoGID(std::uint32_t Code) const;
    virtual std::uint16_t GIDtoUnicode(std::uint32_t Code) const;
    virtual std::uint16_t GIDtoCID(std::uint32_t GID) const;
    virtual THtCMap* ToUnicode() const { return nullptr; }  // not owned by the caller

    // Sum of the advances of the UTF-16 units of Text (glyph index taken
    // as 16 bits).
    float TextWidth(QStringView Text) const;
};
