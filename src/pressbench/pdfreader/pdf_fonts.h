#pragma once
// The fonts of PDF pages: simple fonts (Type 1, TrueType, Type 3) and
// composite Type 0 fonts with their CIDFont, their widths, their code maps
// (encoding, ToUnicode, private codes) and the embedded font programs they
// share. LoadPDFFont decides how codes become the code points of the HTML
// text and which CSS face draws them.

#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/matrix.h"
#include "pressbench/pdfreader/pdf_cmaps.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class TCFFFont;
class TOTFFont;
class TPDFDictionary;
class TPDFDocument;
class TPDFFont;
class TPDFObject;
class TPDFStreamObject;

enum TPDFFontKind : quint8
{
    pfkType0 = 0,
    pfkType1 = 1,
    pfkType3 = 2,
    pfkSimple = 3,
    pfkCIDType0 = 4,
    pfkCIDType2 = 5
};

// How codes become code points: private codes, the encoding map, ToUnicode.
enum TPDFMappingKind : quint8
{
    pmkPrivate = 0,
    pmkEncoding = 1,
    pmkToUnicode = 2
};

// The limits of the font records, against damaged and hostile files.
inline constexpr qint32 MaxPDFCID = 0xFFFF;
inline constexpr qsizetype MaxPDFWidths = MaxPDFCID + 65;
inline constexpr qsizetype MaxPDFCIDSetBytes = 8192;
// Private code points of glyphs stay below this.
inline constexpr qint32 PDFPrivateCodeLimit = 65520;
// Work allowed to the walks over the codes of one map.
inline constexpr qint64 MaxPDFMapWalk = qint64(1) << 20;

// One embedded font program, shared by every font whose descriptor names
// its stream.
class TPDFFontStream
{
public:
    enum TKind : quint8
    {
        Sfnt = 0,
        CFF = 1,
        Type1 = 2
    };
    // Parses the program; a program the font unit rejects leaves both
    // parsed fonts empty.
    TPDFFontStream(TPDFStreamObject* AStream, TKind AKind);
    ~TPDFFontStream();
    TPDFFontStream(const TPDFFontStream&) = delete;
    TPDFFontStream& operator=(const TPDFFontStream&) = delete;

    bool Loaded() const { return OTF || CFFFont; }
    // Glyphs of the program, 0 when it did not load.
    int GlyphCount() const;

    TPDFStreamObject* Source;
    TKind Kind;
    std::unique_ptr<TOTFFont> OTF;
    std::unique_ptr<TCFFFont> CFFFont;
    // The TrueType font made from a CFF or Type 1 program for web fonts.
    std::unique_ptr<TOTFFont> Generated;
    std::vector<TPDFFont*> Fonts;
};

class TPDFFont : public THtBaseFont
{
public:
    TPDFFont(TPDFDocument* ADocument, quint8 AKind, TPDFDictionary* AFontDict);
    ~TPDFFont() override;
    TPDFFont(const TPDFFont&) = delete;
    TPDFFont& operator=(const TPDFFont&) = delete;

    std::int32_t GlyphCount() const override { return std::int32_t(Widths.size()); }
    std::int32_t GetWidths(std::uint32_t Code) const override;
    std::uint32_t UnicodetoGID(std::uint32_t Character) const override;
    std::uint16_t GIDtoUnicode(std::uint32_t Glyph) const override;
    std::uint16_t GIDtoCID(std::uint32_t Glyph) const override;
    THtCMap* ToUnicode() const override { return FToUnicode; }

    virtual void ReadWidths();
    virtual void ReadToUnicode();
    // Appends the characters and codes of a shown string; the number of
    // characters appended.
    virtual int DecodeText(const QByteArray& Bytes, TPDFTextRun& Run);

    bool IsCIDPresent(quint32 CID) const;
    void SetCodeUsed(quint32 Code);
    bool IsCodeUsed(quint32 Code) const;
    bool HasFontStream() const { return FontStream != nullptr; }
    // Widths from the font or the standard tables.
    bool HasWidths() const { return !Widths.empty(); }
    // Sum of the widths of the run's codes at Size.
    float RunWidth(const TPDFTextRun& Run, double Size) const;
    // Width of one code in 1000ths of the size, the missing width for none.
    int CodeWidth(quint32 Code) const;

    // The writing side (pdf_doc_writer.cpp): a Type0 font over a TrueType
    // program with its CIDFontType2 descendant and descriptor, added to the
    // document; its widths of the glyphs First to Last; its ToUnicode map
    // of the characters First to Last from the program's format 4 subtable.
    static std::unique_ptr<TPDFFont> CreateForWriting(TPDFDocument& Document, qint32 CIDSystemInfo, const QString& Name,
                                                      TOTFFont& Program);
    void WriteWidths(quint32 First, quint32 Last, const TOTFFont& Program);
    void BuildToUnicode(quint32 First, quint32 Last, const TOTFFont& Program);
    TPDFDictionary* WritingDescendant = nullptr;

    void SetToUnicode(THtCMap* Map, std::unique_ptr<THtCMap> Owned);
    void SetEncodingMap(THtCMap* Map, std::unique_ptr<THtCMap> Owned);
    THtCMap* EncodingMap() const { return FEncodingMap; }
    // The font maps its codes to Unicode (through its encoding or ToUnicode).
    bool MapsToUnicode() const { return MappingKind != pmkPrivate; }
    bool Bold() const { return Style.Contains(hfsBold); }
    bool Italic() const { return Style.Contains(hfsItalic); }

    TPDFDocument* Document;
    TPDFDictionary* FontDict;
    TPDFDictionary* Descriptor = nullptr;
    TPDFObject* EncodingObject = nullptr;
    qint32 ObjectNumber = 0;
    QString BaseFont;
    quint8 Kind;
    quint8 EncodingKind = 0;
    quint8 MappingKind = pmkPrivate;
    int CodeBytes = 1;
    // Added to codes that no map covers (the private base).
    qint32 PrivateBase = 0;
    qint32 FirstWidthCode = -1;
    std::vector<qint32> Widths;
    QByteArray CIDSet;
    QByteArray CIDToGIDMap;
    TPDFFontStream* FontStream = nullptr;
    qint32 Flags = 0;
    TRectF FontBBox{0, 0, 0, 0};
    qint32 Height = 1000;
    quint32 SpaceCode = 0;
    float SpaceWidth = 0;
    THtMatrixData FontMatrix;
    TPDFDictionary* CharProcs = nullptr;

protected:
    THtCMap* FToUnicode = nullptr;
    std::unique_ptr<THtCMap> FOwnedToUnicode;
    THtCMap* FEncodingMap = nullptr;
    std::unique_ptr<THtCMap> FOwnedEncodingMap;
};

class TPDFType0Font : public TPDFFont
{
public:
    TPDFType0Font(TPDFDocument* ADocument, TPDFDictionary* AFontDict);

    void ReadWidths() override;
    // Without a ToUnicode map, an identity-coded TrueType program names the
    // characters of its glyphs through its own cmap.
    void ReadToUnicode() override;

    TPDFDictionary* Descendant = nullptr;
    int CIDCount = 0;
};

// The font kind of a Subtype name.
quint8 PDFFontKindOf(const QString& Subtype);
// Loads the font of a font dictionary once; later calls answer the cached
// font. Raises the reader's exception for an unknown encoding name and for
// entries of the wrong type.
TPDFFont* LoadPDFFont(TPDFDocument& Document, TPDFDictionary& FontDict);
// The built-in widths of the standard fonts for a font without Widths.
void SetStandardWidths(TPDFFont& Font);
// A glyph-to-Unicode map from the installed font of the family.
void SystemFontGlyphMap(const QString& Family, THtCMap& Map);
// The same map from a font program's Unicode cmap subtable.
void ProgramGlyphMap(const TOTFFont& Font, THtCMap& Map);
// Gives every glyph code of the font's ToUnicode map its own code point
// (pdf_unique_codes.cpp); Arabic letters of several glyphs of an sfnt
// program take the presentation forms the program maps to those glyphs.
void UniqueCodeMap(TPDFFont& Font);
// Whether two glyphs of the program would still share a code point.
bool CodesCollide(const TPDFFont& Font);
// A free presentation form of the letter that the program maps to the
// glyph of the code, 0 when none.
quint32 ArabicFormFor(const TPDFFont& Font, quint32 Code, quint32 Letter, const std::vector<bool>& Used);
// The glyph of a code in the font's program, -1 when none.
int GlyphOfCode(const TPDFFont& Font, qint64 Code);
bool UsesCIDToGIDMap(const TPDFFont& Font);
