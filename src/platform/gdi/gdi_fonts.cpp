/*
 * Gives logical fonts real faces and answers the font and text-metric calls from them. A font
 * object picks its face on first use, private fonts first and then installed ones, and reads the
 * design metrics out of the sfnt tables. The calls reach it through SelectedFont and scale design
 * units to pixels with its em size, which can depend on those metrics. Private fonts sit in one
 * process-wide list under a lock, and their changes are counted. Characters missing from a face
 * are looked up through FallbackFace, whose answers are cached under a lock of its own.
 */
#include "platform/gdi/gdi_fonts.h"

#include "platform/gdi/gdi_dc_object.h"
#include "platform/gdi/gdi_errors.h"
#include "platform/gdi/gdi_font_object.h"
#include "platform/gdi/gdi_object_table.h"
#include "platform/text/font_match.h"
#include "platform/text/stack/text_face.h"

#include <QChar>
#include <QFileInfo>
#include <QHash>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

// Reads a big-endian number without a bounds check, so callers first make sure that At + 4 lies
// within the array. The bytes are read as unsigned, since a signed char of 0x80 or more would
// spread its sign into the higher bits.
quint32 BE32(const QByteArray& B, qsizetype At)
{
    const auto* p = reinterpret_cast<const quint8*>(B.constData()) + At;
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

quint16 BE16(const QByteArray& B, qsizetype At)
{
    const auto* p = reinterpret_cast<const quint8*>(B.constData()) + At;
    return quint16((p[0] << 8) | p[1]);
}

qint16 SBE16(const QByteArray& B, qsizetype At)
{
    return qint16(BE16(B, At));
}

}  // namespace

namespace gdi {

// Walks the sfnt table directory. A plain font has it at offset 0 and FaceIndex is ignored; a
// collection lists the offset of each face's directory from byte 12 on, so face 2 is read at byte
// 20 and needs 24 bytes of file.
TByteSpan SfntTableSpan(const QByteArray& Font, int FaceIndex, quint32 Tag)
{
    const qsizetype Size = Font.size();
    qint64 Dir = 0;
    if (Size >= 12 && BE32(Font, 0) == MAKE_TABLE_TAG('t', 't', 'c', 'f')) {
        const quint32 Count = BE32(Font, 8);
        if (FaceIndex < 0 || quint32(FaceIndex) >= Count || 12 + 4 * qint64(FaceIndex + 1) > Size)
            return {};
        Dir = BE32(Font, 12 + 4 * FaceIndex);
    }
    if (Dir + 12 > Size)
        return {};
    const quint16 Tables = BE16(Font, Dir + 4);
    for (quint16 i = 0; i < Tables; ++i) {
        // Each directory record is 16 bytes: tag, checksum, offset and length. Offsets count from
        // the start of the file, also within a collection, so Dir is not added to them.
        const qint64 Record = Dir + 12 + 16 * qint64(i);
        if (Record + 16 > Size)
            break;
        if (BE32(Font, Record) != Tag)
            continue;
        const qint64 Offset = BE32(Font, Record + 8);
        const qint64 Length = BE32(Font, Record + 12);
        // The sum is formed in 64 bits, so two large 32-bit values cannot wrap round and pass as a
        // table inside the file.
        if (Offset + Length > Size)
            return {};
        return {Offset, Length};
    }
    return {};
}

QByteArray SfntTable(const QByteArray& Font, int FaceIndex, quint32 Tag)
{
    const TByteSpan Span = SfntTableSpan(Font, FaceIndex, Tag);
    return Span.Length > 0 ? Font.mid(Span.Offset, Span.Length) : QByteArray();
}

TCellMetrics CellMetricsOf(const TTextFace& Face)
{
    TCellMetrics M;
    const QByteArray& Bytes = Face.Bytes();
    // FreeType's convention keeps the face number in the low 16 bits and a variation instance
    // above them; the table directory needs only the former.
    const int Index = Face.FaceIndex() & 0xFFFF;
    const TTextFaceMetrics& Design = Face.Metrics();
    M.UnitsPerEm = Design.UnitsPerEm > 0 ? Design.UnitsPerEm : 1000;
    M.HheaAscent = Design.Ascent;
    M.HheaDescent = -Design.Descent;
    M.HheaLineGap = Design.LineGap;
    // Read in place: every realized font asks, and "post" holds the names
    // of all glyphs.
    const auto Table = [&Bytes, Index](quint32 Tag) {
        const TByteSpan Span = SfntTableSpan(Bytes, Index, Tag);
        // The array borrows the face's bytes and must not outlive Face. A missing table gives
        // length 0, which every size test below rejects.
        return QByteArray::fromRawData(Bytes.constData() + Span.Offset, qsizetype(Span.Length));
    };
    const QByteArray Hhea = Table(MAKE_TABLE_TAG('h', 'h', 'e', 'a'));
    if (Hhea.size() >= 10) {
        M.HheaAscent = SBE16(Hhea, 4);
        M.HheaDescent = SBE16(Hhea, 6);
        M.HheaLineGap = SBE16(Hhea, 8);
    }
    const QByteArray Head = Table(MAKE_TABLE_TAG('h', 'e', 'a', 'd'));
    if (Head.size() >= 54) {
        if (BE16(Head, 18) > 0)
            M.UnitsPerEm = BE16(Head, 18);
        M.BoxWidth = SBE16(Head, 40) - SBE16(Head, 36);
    }
    const QByteArray Post = Table(MAKE_TABLE_TAG('p', 'o', 's', 't'));
    M.FixedPitch = Post.size() >= 16 && BE32(Post, 12) != 0;
    const QByteArray OS2 = Table(MAKE_TABLE_TAG('O', 'S', '/', '2'));
    if (OS2.size() >= 78) {
        M.HasOS2 = true;
        M.AvgCharWidth = SBE16(OS2, 2);
        M.WeightClass = BE16(OS2, 4);
        M.fsType = BE16(OS2, 8);
        M.fsSelection = BE16(OS2, 62);
        M.TypoAscent = SBE16(OS2, 68);
        M.TypoDescent = SBE16(OS2, 70);
        M.TypoLineGap = SBE16(OS2, 72);
        M.WinAscent = BE16(OS2, 74);
        M.WinDescent = BE16(OS2, 76);
        if (OS2.size() >= 90 && BE16(OS2, 0) >= 2) {
            M.XHeight = SBE16(OS2, 86);
            M.CapHeight = SBE16(OS2, 88);
        }
    }
    // Fonts without a usable Windows cell take the hhea one: 900 and -200 become an ascent of 900
    // and a descent of 200.
    if (M.WinAscent + M.WinDescent <= 0) {
        M.WinAscent = M.HheaAscent;
        M.WinDescent = -M.HheaDescent;
    }
    return M;
}

}  // namespace gdi

namespace {

// One face of a private resource.
struct TPrivateFace
{
    TTextFaceRef Face;
    QString File;        // the resource file, empty for memory fonts
    quint32 Handle = 0;  // the memory resource, 0 for files
    QStringList Names;   // further family names it answers to

    bool Answers(const QString& Family) const
    {
        return Face->FamilyName().compare(Family, Qt::CaseInsensitive) == 0
               || Names.contains(Family, Qt::CaseInsensitive);
    }
};

// Lock guards the other fields. Handles start at 1 because 0 marks a face that came from a file.
struct TPrivateFonts
{
    std::mutex Lock;
    std::vector<TPrivateFace> Faces;
    std::map<QString, int> FileReferences;
    quint32 NextHandle = 1;
    quint64 Generation = 0;  // counts the changes of Faces
};

TPrivateFonts& Private()
{
    static TPrivateFonts Value;
    return Value;
}

// Faces of the bytes; none when they hold no font.
std::vector<TTextFaceRef> FacesOfBytes(const QByteArray& Bytes)
{
    std::vector<TTextFaceRef> Faces;
    const int Count = TTextFace::FaceCount(Bytes);
    for (int i = 0; i < Count; ++i) {
        // A face that cannot be loaded is skipped, so a damaged member of a collection does not
        // cost the others.
        try {
            Faces.push_back(TTextFace::FromBytes(Bytes, i));
        } catch (const ETextStackError&) {
        }
    }
    return Faces;
}

// The private face of the family closest to the weight and slant.
TTextFaceRef PrivateFaceFor(const QString& Family, int Weight, bool Italic)
{
    TPrivateFonts& P = Private();
    std::lock_guard Guard(P.Lock);
    TTextFaceRef Best;
    int BestScore = 0;
    for (const TPrivateFace& F : P.Faces) {
        if (!F.Answers(Family))
            continue;
        // The wrong slant costs 1000, more than weights within 1 to 1000 can differ. For a 700
        // italic request, an italic 400 scores 300 and beats an upright 700 with 1000; on equal
        // scores the face added first stays.
        const int Score = std::abs(F.Face->Weight() - Weight) + (F.Face->Italic() == Italic ? 0 : 1000);
        if (!Best || Score < BestScore) {
            Best = F.Face;
            BestScore = Score;
        }
    }
    return Best;
}

// Font units in pixels, kept within a quarter of the int range so that the
// sums and differences of a few metrics stay defined however large a size
// a document asks for.
qint32 Pixels(double Units, double Scale)
{
    constexpr double Limit = 1 << 29;
    const double Value = std::round(Units * Scale);
    // NaN is caught before the conversion, since clamp lets it through and turning it into an
    // integer is undefined. 1900 units at a scale of 16 / 2048 give 14.84, hence 15.
    return std::isnan(Value) ? 0 : qint32(std::clamp(Value, -Limit, Limit));
}

void FillTextMetrics(TGdiFontObject& Font, TEXTMETRICW& M)
{
    const TCellMetrics& C = Font.Cell();
    const double s = Font.Scale();
    M = TEXTMETRICW();
    M.tmAscent = Pixels(C.WinAscent, s);
    M.tmDescent = Pixels(C.WinDescent, s);
    M.tmHeight = M.tmAscent + M.tmDescent;
    M.tmInternalLeading = M.tmHeight - Pixels(Font.EmPixels(), 1);
    // The line gap the hhea table asks for beyond the Windows cell.
    const int Gap = C.HheaLineGap - ((C.WinAscent + C.WinDescent) - (C.HheaAscent - C.HheaDescent));
    // With an hhea gap of 67 and a Windows cell 100 units taller than the hhea one, Gap is -33 and
    // the external leading 0; with equal cells all 67 units count.
    M.tmExternalLeading = std::max(0, Pixels(Gap, s));
    M.tmAveCharWidth = Pixels(C.AvgCharWidth, s);
    M.tmMaxCharWidth = Pixels(C.BoxWidth, s);
    M.tmWeight = Font.Log.lfWeight > 0 ? Font.Log.lfWeight : C.WeightClass;
    M.tmItalic = Font.Log.lfItalic;
    M.tmUnderlined = Font.Log.lfUnderline;
    M.tmStruckOut = Font.Log.lfStrikeOut;
    // TMPF_FIXED_PITCH is inverted on the platform: the bit being set means variable pitch.
    M.tmPitchAndFamily = quint8(TMPF_VECTOR | TMPF_TRUETYPE | (C.FixedPitch ? 0u : quint32(TMPF_FIXED_PITCH)));
    M.tmCharSet = Font.Log.lfCharSet;
}

quint16 CharType3(QChar c)
{
    if (c.isHighSurrogate())
        return C3_HIGHSURROGATE;
    if (c.isLowSurrogate())
        return C3_LOWSURROGATE;
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing: return C3_NONSPACING;
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other: return C3_SYMBOL;
    default: return c.isLetter() ? quint16(C3_ALPHA) : quint16(0);
    }
}

quint16 BidiType(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirL: return C2_LEFTTORIGHT;
    case QChar::DirR:
    case QChar::DirAL: return C2_RIGHTTOLEFT;
    case QChar::DirEN: return C2_EUROPENUMBER;
    case QChar::DirES: return C2_EUROPESEPARATOR;
    case QChar::DirET: return C2_EUROPETERMINATOR;
    case QChar::DirAN: return C2_ARABICNUMBER;
    case QChar::DirCS: return C2_COMMONSEPARATOR;
    case QChar::DirB: return C2_BLOCKSEPARATOR;
    case QChar::DirS: return C2_SEGMENTSEPARATOR;
    case QChar::DirWS: return C2_WHITESPACE;
    case QChar::DirON: return C2_OTHERNEUTRAL;
    // Combining marks and the explicit embedding and isolate controls end here.
    default: return C2_NOTAPPLICABLE;
    }
}

}  // namespace

TGdiFontObject::TGdiFontObject(const LOGFONTW& ALog) : TGdiObject(OBJ_FONT), Log(ALog)
{
    // LF_FACESIZE includes the terminating zero, so one unit less is left for the name.
    Log.lfFaceName.truncate(LF_FACESIZE - 1);
}

// The face is looked for once per object; FRealized is set even on failure, so a null face stays
// null. FaceName and Cell go through here before they read their fields.
const TTextFaceRef& TGdiFontObject::Face()
{
    if (!FRealized)
        Realize();
    return FFace;
}

const QString& TGdiFontObject::FaceName()
{
    Face();
    return FFaceName;
}

const TCellMetrics& TGdiFontObject::Cell()
{
    Face();
    return FCell;
}

// A negative height is the em itself, 0 means 16 pixels, and a positive one is the height of the
// whole cell, from which the em is derived. Height 20 with 2048 units per em and a cell of 2288
// units gives 17.9 pixels, while -20 gives 20.
double TGdiFontObject::EmPixels()
{
    const TCellMetrics& C = Cell();
    // Converting before negating keeps the smallest 32-bit height from overflowing.
    if (Log.lfHeight < 0)
        return -double(Log.lfHeight);
    if (Log.lfHeight == 0)
        return 16;
    const int CellUnits = C.WinAscent + C.WinDescent;
    return CellUnits > 0 ? double(Log.lfHeight) * C.UnitsPerEm / CellUnits : double(Log.lfHeight);
}

// Tries the private fonts under the requested name, then the installed family, then whatever
// MatchFontFile offers. A font realised before a private font was added keeps its first face, as
// nothing clears FRealized.
void TGdiFontObject::Realize()
{
    FRealized = true;
    const QString& Requested = Log.lfFaceName;
    const int Weight = Log.lfWeight > 0 ? std::clamp(int(Log.lfWeight), 1, 1000) : 400;
    const bool Italic = Log.lfItalic != 0;
    if (!Requested.isEmpty()) {
        if (TTextFaceRef Face = PrivateFaceFor(Requested, Weight, Italic)) {
            Use(Face, Requested);
            return;
        }
    }
    const QString Installed = Requested.isEmpty() ? QString() : InstalledFamilyFor(Requested);
    TFontFileMatch Match;
    if (!MatchFontFile(Installed.isEmpty() ? Requested : Installed, Weight, Italic, Match))
        return;
    try {
        TTextFaceRef Face = TTextFace::FromFile(Match.FileName, Match.FaceIndex);
        // When the requested family is not installed, the face found is a substitute, and its real
        // family name is reported in place of the requested one.
        Use(Face, Installed.isEmpty() ? Face->FamilyName() : Requested);
    } catch (const ETextStackError&) {
    }
}

void TGdiFontObject::Use(const TTextFaceRef& Face, const QString& Name)
{
    FFace = Face;
    FFaceName = Name;
    FCell = gdi::CellMetricsOf(*Face);
}

namespace gdi {

TTextFaceRef FallbackFace(TGdiFontObject& Font, char32_t Ch)
{
    // Documents repeat their characters: a bounded cache of the answers.
    static std::mutex Lock;
    static QHash<QString, TTextFaceRef> Cache;
    const TTextFaceRef& Own = Font.Face();
    if (!Own)
        return nullptr;
    const int Weight = Font.Log.lfWeight > 0 ? int(Font.Log.lfWeight) : 400;
    const QString Key = Own->FamilyName() + u'|' + QString::number(Weight) + u'|' + QString::number(Font.Log.lfItalic)
                        + u'|' + QString::number(quint32(Ch));
    {
        std::lock_guard Guard(Lock);
        const auto It = Cache.constFind(Key);
        if (It != Cache.constEnd())
            return *It;
    }
    TTextFaceRef Face;
    for (const TFontFileMatch& Match : FontsCoveringChar(Ch, Own->FamilyName(), Weight, Font.Log.lfItalic != 0, 4)) {
        try {
            Face = TTextFace::FromFile(Match.FileName, Match.FaceIndex);
        } catch (const ETextStackError&) {
            continue;
        }
        if (Face->HasCharacter(Ch))
            break;
        // Without this reset a face lacking the character would be returned and cached when no
        // later candidate fits.
        Face.reset();
    }
    std::lock_guard Guard(Lock);
    if (Cache.size() >= 16384)
        Cache.clear();
    // Null answers are stored too, so a character no face has is not searched for again until the
    // cache is emptied.
    Cache.insert(Key, Face);
    return Face;
}

// A null result means an unknown DC. The font returned may still have a null face, which is why
// callers test both.
TGdiFontObject* SelectedFont(HDC DC)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D)
        return nullptr;
    if (auto* Font = gdi::FindAs<TGdiFontObject>(D->S.Font, OBJ_FONT))
        return Font;
    // Realised once, under the guard of the static's initialisation.
    static TGdiFontObject Default{LOGFONTW()};
    static const bool Realized = bool(Default.Face());
    Q_UNUSED(Realized);
    return &Default;
}

}  // namespace gdi

HFONT CreateFontIndirectW(const LOGFONTW& Font)
{
    return HFONT{gdi::Insert(std::make_unique<TGdiFontObject>(Font))};
}

HFONT CreateFontW(qint32 Height, qint32 Width, qint32 Escapement, qint32 Orientation, qint32 Weight, quint32 Italic,
                  quint32 Underline, quint32 StrikeOut, quint32 CharSet, quint32 OutPrecision, quint32 ClipPrecision,
                  quint32 Quality, quint32 PitchAndFamily, const QString& FaceName)
{
    LOGFONTW L;
    L.lfHeight = Height;
    L.lfWidth = Width;
    L.lfEscapement = Escapement;
    L.lfOrientation = Orientation;
    L.lfWeight = Weight;
    L.lfItalic = quint8(Italic);
    L.lfUnderline = quint8(Underline);
    L.lfStrikeOut = quint8(StrikeOut);
    L.lfCharSet = quint8(CharSet);
    L.lfOutPrecision = quint8(OutPrecision);
    L.lfClipPrecision = quint8(ClipPrecision);
    L.lfQuality = quint8(Quality);
    L.lfPitchAndFamily = quint8(PitchAndFamily);
    L.lfFaceName = FaceName;
    return CreateFontIndirectW(L);
}

bool GetObject(HFONT Font, LOGFONTW& Out)
{
    const auto* F = gdi::FindAs<TGdiFontObject>(Font.Id, OBJ_FONT);
    if (!F)
        return false;
    Out = F->Log;
    return true;
}

int GetTextFaceW(HDC DC, int Count, QString& Face)
{
    TGdiFontObject* Font = gdi::SelectedFont(DC);
    if (!Font || Count <= 0 || !Font->Face())
        return 0;
    // Count includes room for a terminator: with 5, "Arial" is cut to "Aria" and 4 is returned.
    Face = Font->FaceName().left(Count - 1);
    return int(Face.size());
}

// The empty string covers three cases: no usable font, a font that has the character itself, and
// no fallback for it.
QString FallbackFaceFamily(HDC DC, char32_t Ch)
{
    TGdiFontObject* Font = gdi::SelectedFont(DC);
    if (!Font || !Font->Face() || Font->Face()->HasCharacter(Ch))
        return QString();
    const TTextFaceRef Face = gdi::FallbackFace(*Font, Ch);
    return Face ? Face->FamilyName() : QString();
}

bool GetTextMetricsW(HDC DC, TEXTMETRICW& Metrics)
{
    TGdiFontObject* Font = gdi::SelectedFont(DC);
    if (!Font || !Font->Face())
        return false;
    FillTextMetrics(*Font, Metrics);
    return true;
}

quint32 GetOutlineTextMetricsW(HDC DC, quint32 Size, OUTLINETEXTMETRICW* Metrics)
{
    TGdiFontObject* Font = gdi::SelectedFont(DC);
    if (!Font || !Font->Face())
        return 0;
    // A null Metrics asks for the size to allocate; a Size too small fails before anything is
    // written.
    if (!Metrics)
        return OutlineTextMetricsSize;
    if (Size < OutlineTextMetricsSize)
        return 0;
    const TCellMetrics& C = Font->Cell();
    const double s = Font->Scale();
    *Metrics = OUTLINETEXTMETRICW();
    Metrics->otmSize = OutlineTextMetricsSize;
    FillTextMetrics(*Font, Metrics->otmTextMetrics);
    Metrics->otmfsSelection = C.fsSelection;
    Metrics->otmfsType = C.fsType;
    Metrics->otmAscent = Pixels(C.HasOS2 ? C.TypoAscent : C.HheaAscent, s);
    // otmDescent keeps the sign of the design value, negative below the baseline, unlike
    // tmDescent.
    Metrics->otmDescent = Pixels(C.HasOS2 ? C.TypoDescent : C.HheaDescent, s);
    Metrics->otmLineGap = quint32(std::max(0, Pixels(C.HasOS2 ? C.TypoLineGap : C.HheaLineGap, s)));
    Metrics->otmEMSquare = quint32(C.UnitsPerEm);
    Metrics->otmsXHeight = Pixels(C.XHeight, s);
    Metrics->otmsCapEmHeight = Pixels(C.CapHeight, s);
    return OutlineTextMetricsSize;
}

// Tag 0 stands for the whole file, and 'ttcf' does too when the file is a collection. From a table
// of 100 bytes, Offset 90 and Size 50 copy 10; a null Buffer answers those 10 without copying, and
// an Offset of exactly 100 gives 0, not an error.
quint32 GetFontData(HDC DC, quint32 Table, quint32 Offset, void* Buffer, quint32 Size)
{
    TGdiFontObject* Font = gdi::SelectedFont(DC);
    if (!Font || !Font->Face())
        return GDI_ERROR;
    const TTextFace& Face = *Font->Face();
    const QByteArray& Bytes = Face.Bytes();
    // Tables are copied straight out of the face's bytes: a collection's
    // outline table can be many megabytes.
    gdi::TByteSpan Data{0, Bytes.size()};
    if (Table == MAKE_TABLE_TAG('t', 't', 'c', 'f')) {
        if (!Bytes.startsWith("ttcf"))
            return GDI_ERROR;
    } else if (Table != 0)
        Data = gdi::SfntTableSpan(Bytes, Face.FaceIndex() & 0xFFFF, Table);
    if (Data.Length <= 0 || Offset > quint64(Data.Length))
        return GDI_ERROR;
    const quint32 Available = quint32(Data.Length) - Offset;
    if (!Buffer)
        return Available;
    const quint32 Copied = std::min(Available, Size);
    std::memcpy(Buffer, Bytes.constData() + Data.Offset + Offset, Copied);
    return Copied;
}

QByteArray FontFileData(HDC DC)
{
    TGdiFontObject* Font = gdi::SelectedFont(DC);
    return Font && Font->Face() ? Font->Face()->Bytes() : QByteArray();
}

namespace {

qint32 GlyphAdvance(TGdiFontObject& Font, quint32 Glyph)
{
    return qint32(std::lround(Font.Face()->GlyphAdvance(Glyph) * Font.Scale()));
}

// The three parts add up to the advance: ink from 1 to 8 in an advance of 10 gives A 1, B 7 and C
// 2. C turns negative when the ink reaches past the advance; a glyph without ink puts the whole
// advance in C.
ABC GlyphABC(TGdiFontObject& Font, quint32 Glyph)
{
    const qint32 Advance = GlyphAdvance(Font, Glyph);
    const QRectF Ink = Font.Face()->GlyphOutline(Glyph, float(Font.EmPixels())).boundingRect();
    ABC Result;
    if (Ink.isEmpty()) {
        Result.abcC = Advance;
        return Result;
    }
    Result.abcA = qint32(std::lround(Ink.left()));
    Result.abcB = quint32(std::max<qint64>(0, std::lround(Ink.width())));
    Result.abcC = Advance - Result.abcA - qint32(Result.abcB);
    return Result;
}

// Measure(Font, Glyph) for the characters First..Last.
template <class T, class TMeasure>
bool MeasureChars(HDC DC, quint32 First, quint32 Last, T* Widths, TMeasure Measure)
{
    // Last is included, so Widths needs Last - First + 1 entries. Fallback faces are not consulted
    // here, unlike in NominalWidth.
    TGdiFontObject* Font = gdi::SelectedFont(DC);
    if (!Font || !Font->Face() || !Widths || Last < First)
        return false;
    for (quint32 c = First; c <= Last; ++c)
        Widths[c - First] = Measure(*Font, Font->Face()->GlyphIndex(c));
    return true;
}

// Measure(Font, Glyph) for Count glyph ids; false for an id beyond the font.
template <class T, class TMeasure>
bool MeasureGlyphs(HDC DC, quint32 First, quint32 Count, const quint16* Glyphs, T* Widths, TMeasure Measure)
{
    TGdiFontObject* Font = gdi::SelectedFont(DC);
    if (!Font || !Font->Face() || !Widths)
        return false;
    const quint32 GlyphCount = quint32(std::max(0, Font->Face()->GlyphCount()));
    for (quint32 i = 0; i < Count; ++i) {
        // Without a glyph array the ids run from First; with one, First is ignored. An id out of
        // range ends the call, and the widths stored before it remain.
        const quint32 Glyph = Glyphs ? Glyphs[i] : First + i;
        if (Glyph >= GlyphCount)
            return false;
        Widths[i] = Measure(*Font, Glyph);
    }
    return true;
}

}  // namespace

bool GetCharABCWidthsW(HDC DC, quint32 First, quint32 Last, ABC* Widths)
{
    return MeasureChars(DC, First, Last, Widths, GlyphABC);
}

bool GetCharABCWidthsI(HDC DC, quint32 First, quint32 Count, const quint16* Glyphs, ABC* Widths)
{
    return MeasureGlyphs(DC, First, Count, Glyphs, Widths, GlyphABC);
}

bool GetCharWidth32W(HDC DC, quint32 First, quint32 Last, qint32* Widths)
{
    return MeasureChars(DC, First, Last, Widths, GlyphAdvance);
}

bool GetCharWidthI(HDC DC, quint32 First, quint32 Count, const quint16* Glyphs, qint32* Widths)
{
    return MeasureGlyphs(DC, First, Count, Glyphs, Widths, GlyphAdvance);
}

// GDI_ERROR marks a missing font or glyph, while 0 is a valid answer for a glyph without ink, such
// as a space. Ten path elements give 16 + 120 = 136 bytes.
quint32 GlyphOutlineSize(HDC DC, quint16 Glyph)
{
    TGdiFontObject* Font = gdi::SelectedFont(DC);
    if (!Font || !Font->Face() || Glyph >= Font->Face()->GlyphCount())
        return GDI_ERROR;
    const QPainterPath Outline = Font->Face()->GlyphOutline(Glyph, float(Font->EmPixels()));
    // A polygon header (16 bytes) and a curve record (4 + 8 bytes a point)
    // per element, the shape the platform's native outline has.
    return Outline.isEmpty() ? 0u : quint32(16 + 12 * Outline.elementCount());
}

namespace {

// Pixel width of the text with the nominal glyphs' advances; Partial (when
// given) gets the width up to and including each UTF-16 unit.
qint64 NominalWidth(TGdiFontObject& Font, const QString& Text, qint32* Partial)
{
    const TTextFace& Face = *Font.Face();
    const double s = Font.Scale();
    // Each advance is rounded to pixels before it is added, so the total is a sum of whole-pixel
    // steps. It is kept in 64 bits and clamped only where it is handed out.
    qint64 Width = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        char32_t c = Text[i].unicode();
        const qsizetype First = i;
        if (Text[i].isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(Text[i], Text[i + 1]);
            ++i;
        }
        // A character the font lacks measures in the face DrawText uses for it.
        const TTextFaceRef Other = Face.HasCharacter(c) ? TTextFaceRef() : gdi::FallbackFace(Font, c);
        // The other face has its own units per em, so its advance is scaled with that and the em
        // size of the selected font.
        if (Other)
            Width += Pixels(Other->GlyphAdvance(Other->GlyphIndex(c)), Font.EmPixels() / Other->Metrics().UnitsPerEm);
        else
            Width += Pixels(Face.GlyphAdvance(Face.GlyphIndex(c)), s);
        // Both halves of a surrogate pair get the width after the pair: an 8-pixel letter followed
        // by a 16-pixel pair gives 8, 24, 24.
        if (Partial)
            for (qsizetype k = First; k <= i; ++k)
                Partial[k] = qint32(std::min<qint64>(Width, INT32_MAX));
    }
    return Width;
}

}  // namespace

bool GetTextExtentPoint32W(HDC DC, const QString& Text, SIZE& Size)
{
    return GetTextExtentExPointW(DC, Text, 0, nullptr, nullptr, Size);
}

// MaxExtent is ignored, so Fit is the full length and a caller that has to break the text works
// from Partial, which needs one entry per UTF-16 unit. Empty text still has the height of a line.
bool GetTextExtentExPointW(HDC DC, const QString& Text, int /*MaxExtent*/, int* Fit, qint32* Partial, SIZE& Size)
{
    TGdiFontObject* Font = gdi::SelectedFont(DC);
    if (!Font || !Font->Face())
        return false;
    const qint64 Width = NominalWidth(*Font, Text, Partial);
    if (Fit)
        *Fit = int(Text.size());
    TEXTMETRICW M;
    FillTextMetrics(*Font, M);
    Size = SIZE{qint32(std::min<qint64>(Width, INT32_MAX)), M.tmHeight};
    return true;
}

// CharTypes needs one entry per UTF-16 unit. For CT_CTYPE2 both halves of a surrogate pair get the
// class of the character, while CT_CTYPE3 marks them as high and low surrogate.
bool GetStringTypeW(quint32 InfoType, const QString& Text, quint16* CharTypes)
{
    if ((InfoType != CT_CTYPE2 && InfoType != CT_CTYPE3) || !CharTypes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (InfoType == CT_CTYPE3) {
        for (qsizetype i = 0; i < Text.size(); ++i)
            CharTypes[i] = CharType3(Text[i]);
        return true;
    }
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i].isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) {
            CharTypes[i] = CharTypes[i + 1] = BidiType(QChar::surrogateToUcs4(Text[i], Text[i + 1]));
            ++i;
        } else {
            CharTypes[i] = BidiType(Text[i].unicode());
        }
    }
    return true;
}

int AddFontResourceExW(const QString& FileName, quint32 /*Flags*/, const QString& Family)
{
    TPrivateFonts& P = Private();
    const QString Key = QFileInfo(FileName).absoluteFilePath();
    const QStringList Names = Family.isEmpty() ? QStringList() : QStringList{Family};
    {
        std::lock_guard Guard(P.Lock);
        const auto It = P.FileReferences.find(Key);
        // A file already loaded gains a reference and no second set of faces; a new Family becomes
        // a further name of its faces. The count returned is that of the file's faces, not of the
        // references.
        if (It != P.FileReferences.end()) {
            ++It->second;
            int Count = 0;
            for (TPrivateFace& F : P.Faces)
                if (F.File == Key) {
                    ++Count;
                    if (!Names.isEmpty() && !F.Answers(Family))
                        F.Names.append(Family);
                }
            return Count;
        }
    }
    const std::vector<TTextFaceRef> Faces = FacesOfBytes(ReadFontFile(Key));
    if (Faces.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard Guard(P.Lock);
    P.FileReferences[Key] = 1;
    for (const TTextFaceRef& Face : Faces)
        P.Faces.push_back({Face, Key, 0, Names});
    ++P.Generation;
    return int(Faces.size());
}

bool RemoveFontResourceExW(const QString& FileName, quint32 /*Flags*/)
{
    TPrivateFonts& P = Private();
    const QString Key = QFileInfo(FileName).absoluteFilePath();
    std::lock_guard Guard(P.Lock);
    const auto It = P.FileReferences.find(Key);
    if (It == P.FileReferences.end())
        return false;
    // A file added twice needs two removals; the first lowers the count and leaves the faces in
    // place.
    if (--It->second > 0)
        return true;
    P.FileReferences.erase(It);
    std::erase_if(P.Faces, [&](const TPrivateFace& F) { return F.File == Key; });
    ++P.Generation;
    return true;
}

quint32 AddFontMemResourceEx(const QByteArray& Data, quint32& NumFonts, const QString& Family)
{
    NumFonts = 0;
    const std::vector<TTextFaceRef> Faces = FacesOfBytes(Data);
    if (Faces.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    TPrivateFonts& P = Private();
    std::lock_guard Guard(P.Lock);
    const quint32 Handle = P.NextHandle++;
    const QStringList Names = Family.isEmpty() ? QStringList() : QStringList{Family};
    for (const TTextFaceRef& Face : Faces)
        P.Faces.push_back({Face, QString(), Handle, Names});
    ++P.Generation;
    NumFonts = quint32(Faces.size());
    return Handle;
}

bool RemoveFontMemResourceEx(quint32 Handle)
{
    TPrivateFonts& P = Private();
    std::lock_guard Guard(P.Lock);
    // Faces from files carry handle 0, so letting 0 through would remove them all.
    if (Handle == 0 || std::erase_if(P.Faces, [&](const TPrivateFace& F) { return F.Handle == Handle; }) == 0)
        return false;
    ++P.Generation;
    return true;
}

int PrivateFontFaceCount()
{
    TPrivateFonts& P = Private();
    std::lock_guard Guard(P.Lock);
    return int(P.Faces.size());
}

// A cache can keep this number and compare it later to find out whether faces came or went; a
// further reference to a loaded file leaves it unchanged.
quint64 PrivateFontGeneration()
{
    TPrivateFonts& P = Private();
    std::lock_guard Guard(P.Lock);
    return P.Generation;
}
