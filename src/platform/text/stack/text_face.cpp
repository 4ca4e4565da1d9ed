/*
 * Loads a font face into both FreeType and HarfBuzz and answers questions about metrics, glyphs
 * and outlines. FromFile looks in a process-wide cache, maps the file on a miss and goes through
 * FromBytes to Load, which throws ETextStackError on unusable data. Both libraries read the bytes
 * held in FBytes without copying them, so that array must outlive their handles. Creating and
 * freeing FreeType faces takes the library lock, while GlyphOutline takes a lock of the face
 * itself.
 */
#include "platform/text/stack/text_face.h"

#include "platform/text/font_match.h"

#include <QHash>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <hb.h>

namespace {

// The FreeType library of the process; creating and freeing faces is
// serialised on it, as FreeType asks.
struct TFreeType
{
    FT_Library Library = nullptr;
    std::mutex Lock;
    TFreeType() { FT_Init_FreeType(&Library); }
};

// Never destroyed: faces held by other static objects are freed at exit
// after a static library would be gone.
TFreeType& FreeType()
{
    static TFreeType* Instance = new TFreeType;
    return *Instance;
}

FT_Face FtFace(void* Face)
{
    return static_cast<FT_Face>(Face);
}

bool HasTable(FT_Face Face, FT_ULong Tag)
{
    FT_ULong Length = 0;
    // With no buffer and a length of 0, FreeType only reports the table's size; nothing is loaded.
    return FT_Load_Sfnt_Table(Face, Tag, 0, nullptr, &Length) == 0 && Length > 0;
}

TTextFaceMetrics ReadMetrics(FT_Face Face)
{
    TTextFaceMetrics M;
    // The fallback also keeps the division in GlyphOutline away from zero.
    M.UnitsPerEm = Face->units_per_EM > 0 ? Face->units_per_EM : 1000;
    M.Ascent = Face->ascender;
    // FreeType gives the descender as negative below the baseline; here it becomes a positive
    // distance.
    M.Descent = -Face->descender;
    // Height 2500, ascender 1900 and descender -500 leave a gap of 100; a height of 2300 would
    // give -100 and is raised to 0.
    M.LineGap = qMax(0, Face->height - Face->ascender + Face->descender);
    // FreeType reports the centre of the underline, and half the thickness moves it to the top
    // edge, the convention of the post table used further down: -125 with thickness 50 gives -100.
    M.UnderlinePosition = Face->underline_position + Face->underline_thickness / 2;
    M.UnderlineThickness = Face->underline_thickness;
    const auto* Os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(Face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF.
    if (Os2 && Os2->version != 0xFFFF) {
        // Windows metrics decide the line box, as on the platform these
        // programs mirror.
        if (Os2->usWinAscent + Os2->usWinDescent > 0) {
            M.Ascent = Os2->usWinAscent;
            M.Descent = Os2->usWinDescent;
        }
        M.StrikeoutPosition = Os2->yStrikeoutPosition;
        M.StrikeoutThickness = Os2->yStrikeoutSize;
        // The x-height and cap height fields exist only from version 2 of the table on.
        if (Os2->version >= 2) {
            M.XHeight = Os2->sxHeight;
            M.CapHeight = Os2->sCapHeight;
        }
    }
    if (const auto* Post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(Face, FT_SFNT_POST))) {
        M.UnderlinePosition = Post->underlinePosition;
        M.UnderlineThickness = Post->underlineThickness;
    }
    // Without a strikeout size, the underline's thickness is borrowed and the line goes to half
    // the x-height, or a third of the ascent when no x-height is known.
    if (M.StrikeoutThickness == 0) {
        M.StrikeoutThickness = M.UnderlineThickness;
        M.StrikeoutPosition = M.XHeight > 0 ? M.XHeight / 2 : M.Ascent / 3;
    }
    return M;
}

// Outline decomposition into a painter path, y flipped to point down.
struct TOutlineSink
{
    QPainterPath* Path;
    double Scale;
    QPointF P(const FT_Vector* V) const { return QPointF(V->x * Scale, -V->y * Scale); }
};

int MoveTo(const FT_Vector* To, void* User)
{
    auto* S = static_cast<TOutlineSink*>(User);
    // FreeType does not announce the end of a contour, so the previous one is closed when the next
    // begins; GlyphOutline closes the last.
    S->Path->closeSubpath();
    S->Path->moveTo(S->P(To));
    // Zero tells FT_Outline_Decompose to go on; any other value would stop it.
    return 0;
}

int LineTo(const FT_Vector* To, void* User)
{
    auto* S = static_cast<TOutlineSink*>(User);
    S->Path->lineTo(S->P(To));
    return 0;
}

int ConicTo(const FT_Vector* C, const FT_Vector* To, void* User)
{
    auto* S = static_cast<TOutlineSink*>(User);
    S->Path->quadTo(S->P(C), S->P(To));
    return 0;
}

int CubicTo(const FT_Vector* C1, const FT_Vector* C2, const FT_Vector* To, void* User)
{
    auto* S = static_cast<TOutlineSink*>(User);
    S->Path->cubicTo(S->P(C1), S->P(C2), S->P(To));
    return 0;
}

}  // namespace

std::shared_ptr<TTextFace> TTextFace::FromBytes(const QByteArray& Bytes, int FaceIndex)
{
    std::shared_ptr<TTextFace> Face(new TTextFace);
    Face->Load(Bytes, FaceIndex);
    return Face;
}

std::shared_ptr<TTextFace> TTextFace::FromFile(const QString& FileName, int FaceIndex)
{
    static std::mutex Lock;
    static QHash<QString, std::shared_ptr<TTextFace>> Cache;
    const QString Key = FileName + u'#' + QString::number(FaceIndex);
    {
        std::lock_guard Guard(Lock);
        if (const auto It = Cache.constFind(Key); It != Cache.constEnd())
            return *It;
    }
    const QByteArray Bytes = MapInstalledFontFile(FileName);
    if (Bytes.isEmpty())
        throw ETextStackError(QStringLiteral("Cannot read font file %1").arg(FileName));
    std::shared_ptr<TTextFace> Face = FromBytes(Bytes, FaceIndex);
    // Set before the face enters the cache, so no other thread can find it without its name. A
    // load that throws leaves nothing cached.
    Face->FFileName = FileName;
    std::lock_guard Guard(Lock);
    // Two threads that miss together both load the file, and the later insert replaces the earlier
    // entry; the earlier face lives on with whoever holds it.
    return *Cache.insert(Key, Face);
}

int TTextFace::FaceCount(const QByteArray& Bytes)
{
    if (Bytes.isEmpty() || Bytes.size() > MaxFontFileSize)
        return 0;
    TFreeType& Ft = FreeType();
    std::lock_guard Guard(Ft.Lock);
    FT_Face Face = nullptr;
    // Index -1 opens no particular face but lets FreeType recognise the format and fill in
    // num_faces. Data it rejects counts as 0 faces rather than throwing.
    if (FT_New_Memory_Face(Ft.Library, reinterpret_cast<const FT_Byte*>(Bytes.constData()), FT_Long(Bytes.size()), -1,
                           &Face)
        != 0)
        return 0;
    const int Count = int(Face->num_faces);
    FT_Done_Face(Face);
    return Count;
}

void TTextFace::Load(const QByteArray& Bytes, int FaceIndex)
{
    // The upper bound rules out named-instance bits, so both libraries receive a plain face
    // number.
    if (Bytes.isEmpty() || Bytes.size() > MaxFontFileSize || FaceIndex < 0 || FaceIndex > 0xFFFF)
        throw ETextStackError(QStringLiteral("Invalid font data"));
    // The member is set first because FreeType and HarfBuzz are given its pointer, not that of the
    // parameter.
    FBytes = Bytes;
    FFaceIndex = FaceIndex;
    TFreeType& Ft = FreeType();
    {
        std::lock_guard Guard(Ft.Lock);
        FT_Face Face = nullptr;
        if (FT_New_Memory_Face(Ft.Library, reinterpret_cast<const FT_Byte*>(FBytes.constData()), FT_Long(FBytes.size()),
                               FaceIndex, &Face)
            != 0)
            throw ETextStackError(QStringLiteral("Invalid font data"));
        // Stored at once, so that if a check below throws, the destructor run by the shared
        // pointer in FromBytes frees the face.
        FFtFace = Face;
    }
    FT_Face Face = FtFace(FFtFace);
    // Colour bitmap fonts (CBDT) come in fixed sizes yet scale as images.
    if ((!FT_IS_SCALABLE(Face) && !FT_HAS_COLOR(Face)) || !Face->family_name)
        throw ETextStackError(QStringLiteral("Invalid font data"));
    FFamily = QString::fromUtf8(Face->family_name);
    FStyleName = QString::fromUtf8(Face->style_name ? Face->style_name : "");
    FItalic = (Face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    // The style flag gives a first value that a usable OS/2 weight replaces: a face of weight 600
    // is reported as 600, whether flagged bold or not.
    FWeight = (Face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    if (const auto* Os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(Face, FT_SFNT_OS2))) {
        if (Os2->usWeightClass >= 1 && Os2->usWeightClass <= 1000)
            FWeight = Os2->usWeightClass;
        if (Os2->usWidthClass >= 1 && Os2->usWidthClass <= 9)
            FStretch = Os2->usWidthClass;
    }
    FColor = HasTable(Face, TTAG_COLR) || HasTable(Face, TTAG_CBDT) || HasTable(Face, TTAG_sbix)
             || HasTable(Face, FT_MAKE_TAG('S', 'V', 'G', ' '));
    FMetrics = ReadMetrics(Face);
    hb_blob_t* Blob =
        hb_blob_create(FBytes.constData(), unsigned(FBytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* HbFace = hb_face_create(Blob, unsigned(FaceIndex));
    // HarfBuzz counts references: the face keeps the blob and the font keeps the face, so only the
    // font remains for the destructor to release.
    hb_blob_destroy(Blob);
    hb_font_t* Font = hb_font_create(HbFace);
    hb_face_destroy(HbFace);
    hb_font_make_immutable(Font);
    FHbFont = Font;
}

TTextFace::~TTextFace()
{
    // Both handles go in the destructor body, while FBytes, which they read from, is still alive.
    if (FHbFont)
        hb_font_destroy(static_cast<hb_font_t*>(FHbFont));
    if (FFtFace) {
        TFreeType& Ft = FreeType();
        std::lock_guard Guard(Ft.Lock);
        FT_Done_Face(FtFace(FFtFace));
    }
}

quint32 TTextFace::GlyphIndex(char32_t Ch) const
{
    hb_codepoint_t Glyph = 0;
    return hb_font_get_nominal_glyph(static_cast<hb_font_t*>(FHbFont), Ch, &Glyph) ? Glyph : 0;
}

int TTextFace::GlyphCount() const
{
    return int(FtFace(FFtFace)->num_glyphs);
}

int TTextFace::GlyphAdvance(quint32 Glyph) const
{
    // No scale was set on the HarfBuzz font, so it defaults to the units per em and the advance
    // comes in font units.
    return hb_font_get_glyph_h_advance(static_cast<hb_font_t*>(FHbFont), Glyph);
}

QPainterPath TTextFace::GlyphOutline(quint32 Glyph, float EmSize) const
{
    QPainterPath Path;
    // FreeType loads each glyph into the face's one slot, so the lock must cover both loading and
    // decomposing; another thread's load would overwrite the outline.
    std::lock_guard Guard(FLock);
    FT_Face Face = FtFace(FFtFace);
    // An index out of range, a failed load or a glyph that is not an outline gives an empty path.
    if (Glyph >= FT_ULong(Face->num_glyphs)
        || FT_Load_Glyph(Face, Glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0
        || Face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return Path;
    // Points arrive in unscaled font units: at EmSize 16 and 2048 units per em the factor is
    // 1/128, so y = 1024 lands at -8.
    TOutlineSink Sink{&Path, double(EmSize) / FMetrics.UnitsPerEm};
    const FT_Outline_Funcs Funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    FT_Outline_Decompose(&Face->glyph->outline, &Funcs, &Sink);
    Path.closeSubpath();
    // Qt's default odd-even rule would leave holes where contours overlap.
    Path.setFillRule(Qt::WindingFill);
    return Path;
}

QRawFont TTextFace::RawFont(float PixelSize) const
{
    return QRawFont(FBytes, PixelSize);
}
