/*
 * Provides the collection, family, font and face objects, all thin views over shared data. A
 * TDWCollection owns the family records and their face entries; families and fonts are made anew
 * on each request and hold the collection plus an index, so they keep it alive without forming a
 * cycle. A face entry knows its weight, stretch and slant from the start, but one made from a file
 * name opens the file only when Face() is first called. Matching by style therefore works without
 * loading fonts, while metrics, coverage and outlines need the loaded face. The system collection
 * is filled from the installed font lists, custom ones from bytes in memory.
 */
#include "platform/directwrite/dw_font_objects.h"

#include "platform/text/font_match.h"

#include <cmath>

namespace {

class TDWLocalizedStrings : public IDWriteLocalizedStrings
{
public:
    explicit TDWLocalizedStrings(const QStringList& Names) : FNames(Names) {}
    quint32 GetCount() const override { return quint32(FNames.size()); }
    // The English name comes first; the other names carry no locale.
    bool FindLocaleName(const QString& Locale, quint32& Index) const override
    {
        // Index is set to 0 even when the locale is not found, so a caller that falls back to it
        // gets the first name.
        Index = 0;
        return !FNames.isEmpty() && Locale.compare(QLatin1String("en-us"), Qt::CaseInsensitive) == 0;
    }
    HRESULT GetLocaleName(quint32 Index, QString& Locale) const override
    {
        if (Index >= GetCount())
            return E_INVALIDARG;
        // Names after the first report an empty locale and still succeed; only an index past the
        // end is an error.
        Locale = Index == 0 ? QStringLiteral("en-us") : QString();
        return S_OK;
    }
    HRESULT GetString(quint32 Index, QString& Text) const override
    {
        if (Index >= GetCount())
            return E_INVALIDARG;
        Text = FNames[qsizetype(Index)];
        return S_OK;
    }

private:
    QStringList FNames;
};

DWRITE_FONT_METRICS DesignMetrics(const TTextFace& Face)
{
    const TTextFaceMetrics& M = Face.Metrics();
    // Values are clamped to the 16-bit fields, since a plain cast would wrap: an ascent of 65536
    // would turn into 0 and now becomes 65535. A negative ascent becomes 0, and a line gap of
    // 40000 becomes 32767.
    auto U16 = [](int V) { return quint16(qBound(0, V, 0xFFFF)); };
    auto I16 = [](int V) { return qint16(qBound(-0x8000, V, 0x7FFF)); };
    DWRITE_FONT_METRICS R;
    R.designUnitsPerEm = U16(M.UnitsPerEm);
    R.ascent = U16(M.Ascent);
    R.descent = U16(M.Descent);
    R.lineGap = I16(M.LineGap);
    R.capHeight = U16(M.CapHeight);
    R.xHeight = U16(M.XHeight);
    R.underlinePosition = I16(M.UnderlinePosition);
    R.underlineThickness = U16(M.UnderlineThickness);
    R.strikethroughPosition = I16(M.StrikeoutPosition);
    R.strikethroughThickness = U16(M.StrikeoutThickness);
    return R;
}

// Dereferences its face without a check, so it must be built with a non-null one;
// TDWFont::CreateFontFace tests for that first.
class TDWFontFace : public IDWriteFontFace
{
public:
    explicit TDWFontFace(TTextFaceRef Face) : FFace(std::move(Face)) {}
    DWRITE_FONT_METRICS GetMetrics() const override { return DesignMetrics(*FFace); }
    // The limit of 65535 keeps a larger count from wrapping in the 16-bit result.
    quint16 GetGlyphCount() const override { return quint16(qMin(FFace->GlyphCount(), 0xFFFF)); }
    HRESULT GetGlyphIndices(const quint32* CodePoints, quint32 Count, quint16* GlyphIndices) const override
    {
        for (quint32 i = 0; i < Count; ++i)
            GlyphIndices[i] = quint16(FFace->GlyphIndex(CodePoints[i]));
        return S_OK;
    }
    HRESULT GetDesignGlyphMetrics(const quint16* GlyphIndices, quint32 Count, DWRITE_GLYPH_METRICS* Metrics,
                                  bool IsSideways) const override
    {
        if (IsSideways)
            return E_INVALIDARG;
        const TTextFaceMetrics& M = FFace->Metrics();
        for (quint32 i = 0; i < Count; ++i) {
            Metrics[i] = DWRITE_GLYPH_METRICS();
            // A negative advance is raised to 0, because the cast to unsigned would make it a huge
            // width.
            Metrics[i].advanceWidth = quint32(qMax(0, FFace->GlyphAdvance(GlyphIndices[i])));
            // The height is the same for each glyph of the face: an ascent of 1900 and a descent
            // of 500 give 2400 design units, with the vertical origin at 1900.
            Metrics[i].advanceHeight = quint32(M.Ascent + M.Descent);
            Metrics[i].verticalOriginY = M.Ascent;
        }
        return S_OK;
    }
    HRESULT GetGlyphRunOutline(float EmSize, const quint16* GlyphIndices, const float* GlyphAdvances,
                               const DWRITE_GLYPH_OFFSET* GlyphOffsets, quint32 GlyphCount, bool IsSideways,
                               bool IsRightToLeft, QPainterPath& Geometry) const override
    {
        if (IsSideways || !std::isfinite(EmSize))
            return E_INVALIDARG;
        // Converts design units to the requested size. At EmSize 16 with 2048 units per em, an
        // advance of 1024 becomes 8.
        const float Scale = EmSize / float(FFace->Metrics().UnitsPerEm);
        float X = 0;
        for (quint32 i = 0; i < GlyphCount; ++i) {
            // Advances passed by the caller are used as they are, so they must already be in the
            // units of EmSize; only the face's own advances are scaled.
            const float Advance = GlyphAdvances ? GlyphAdvances[i] : FFace->GlyphAdvance(GlyphIndices[i]) * Scale;
            // A right-to-left run starts at its right end and moves left.
            if (IsRightToLeft)
                X -= Advance;
            QPointF At(X, 0);
            // The advance offset follows the reading direction, so its sign flips for
            // right-to-left. The ascender offset points up while y grows downwards in Qt, so it is
            // negated in both cases.
            if (GlyphOffsets)
                At += QPointF(IsRightToLeft ? -GlyphOffsets[i].advanceOffset : GlyphOffsets[i].advanceOffset,
                              -GlyphOffsets[i].ascenderOffset);
            Geometry.addPath(FFace->GlyphOutline(GlyphIndices[i], EmSize).translated(At));
            if (!IsRightToLeft)
                X += Advance;
        }
        // With the winding rule, overlapping contours that run the same way stay filled; the
        // odd-even default of QPainterPath would cut holes there. The rule applies to the whole
        // path, including anything the caller had in it before.
        Geometry.setFillRule(Qt::WindingFill);
        return S_OK;
    }
    const TTextFaceRef& TextFace() const override { return FFace; }

private:
    TTextFaceRef FFace;
};

class TDWFamily;

// Weight, stretch and style come straight from the entry. The methods that call FEntry->Face() may
// open the font file on first use, and each of them handles a null face: default metrics,
// DWRITE_E_FILENOTFOUND or false.
class TDWFont : public IDWriteFont3
{
public:
    TDWFont(std::shared_ptr<const TDWCollection> Collection, quint32 Family, TDWFaceEntryRef Entry)
        : FCollection(std::move(Collection)), FFamily(Family), FEntry(std::move(Entry))
    {}
    HRESULT GetFontFamily(std::shared_ptr<IDWriteFontFamily>& Family) const override;
    DWRITE_FONT_WEIGHT GetWeight() const override { return FEntry->Weight(); }
    DWRITE_FONT_STRETCH GetStretch() const override { return FEntry->Stretch(); }
    DWRITE_FONT_STYLE GetStyle() const override
    {
        return FEntry->Italic() ? DWRITE_FONT_STYLE::Italic : DWRITE_FONT_STYLE::Normal;
    }
    DWRITE_FONT_METRICS GetMetrics() const override
    {
        const TTextFaceRef Face = FEntry->Face();
        return Face ? DesignMetrics(*Face) : DWRITE_FONT_METRICS();
    }
    HRESULT HasCharacter(quint32 CodePoint, bool& Exists) const override
    {
        const TTextFaceRef Face = FEntry->Face();
        // Exists is written in the failure case as well, as false, so it does not keep the
        // caller's old value.
        Exists = Face && Face->HasCharacter(CodePoint);
        return Face ? S_OK : DWRITE_E_FILENOTFOUND;
    }
    HRESULT CreateFontFace(TDWFontFaceRef& Face) const override
    {
        const TTextFaceRef TextFace = FEntry->Face();
        Face = TextFace ? DWFontFaceOf(TextFace) : nullptr;
        return TextFace ? S_OK : DWRITE_E_FILENOTFOUND;
    }
    IDWriteFont3* AsFont3() override { return this; }
    bool IsColorFont() const override
    {
        const TTextFaceRef Face = FEntry->Face();
        return Face && Face->HasColorGlyphs();
    }

private:
    std::shared_ptr<const TDWCollection> FCollection;
    quint32 FFamily;
    TDWFaceEntryRef FEntry;
};

// Valid only for an index that exists in the collection, since Data() does no check of its own;
// GetFontFamily tests the index before making one.
class TDWFamily : public IDWriteFontFamily
{
public:
    TDWFamily(std::shared_ptr<const TDWCollection> Collection, quint32 Index)
        : FCollection(std::move(Collection)), FIndex(Index)
    {}
    HRESULT GetFontCollection(std::shared_ptr<IDWriteFontCollection>& Collection) const override
    {
        // The interface hands out a non-const reference, so the const is cast away. That is
        // allowed because both makers of collections create them as non-const objects.
        Collection = std::const_pointer_cast<TDWCollection>(FCollection);
        return S_OK;
    }
    quint32 GetFontCount() const override { return quint32(Data().Faces.size()); }
    HRESULT GetFont(quint32 Index, TDWFontRef& Font) const override
    {
        if (Index >= GetFontCount())
            return E_INVALIDARG;
        Font = DWFontOf(FCollection, FIndex, Data().Faces[Index]);
        return S_OK;
    }
    HRESULT GetFamilyNames(std::shared_ptr<IDWriteLocalizedStrings>& Names) const override
    {
        Names = std::make_shared<TDWLocalizedStrings>(Data().Names);
        return S_OK;
    }
    HRESULT GetFirstMatchingFont(DWRITE_FONT_WEIGHT Weight, DWRITE_FONT_STRETCH Stretch, DWRITE_FONT_STYLE Style,
                                 TDWFontRef& Font) const override
    {
        Font = DWMatchFont(FCollection, FIndex, Weight, Stretch, Style);
        return Font ? S_OK : DWRITE_E_NOFONT;
    }

private:
    const TDWFamilyData& Data() const { return FCollection->Family(FIndex); }
    std::shared_ptr<const TDWCollection> FCollection;
    quint32 FIndex;
};

// Defined after both classes because make_shared needs the complete TDWFamily.
HRESULT TDWFont::GetFontFamily(std::shared_ptr<IDWriteFontFamily>& Family) const
{
    Family = std::make_shared<TDWFamily>(FCollection, FFamily);
    return S_OK;
}

// Distance of a face from the requested style, stretch and weight, in that
// order of importance; the weight itself wins, then from 500 up heavier
// weights before lighter ones, below 500 lighter ones before heavier.
int MatchDistance(const TDWFaceEntry& E, int Weight, int Stretch, bool Italic)
{
    const int Style = E.Italic() == Italic ? 0 : 1;
    int WeightGap = std::abs(E.Weight() - Weight);
    // The extra 1000 puts weights on the less wanted side behind those on the other. For a request
    // of 400, weight 300 scores 100 and 700 scores 1300; for 600, weight 700 scores 100 and 500
    // scores 1100.
    if (Weight >= 500 ? E.Weight() < Weight : E.Weight() > Weight)
        WeightGap += 1000;
    // The factors keep the order of importance. With weights from 1 to 999 the weight part stays
    // below 2000, under one stretch step of 10000, and eight stretch steps make 80000, under the
    // 1000000 for a wrong slant.
    return Style * 1000000 + std::abs(E.Stretch() - Stretch) * 10000 + WeightGap;
}

}  // namespace

TDWFaceEntry::TDWFaceEntry(const QString& FileName, int FaceIndex, int Weight, int Stretch, bool Italic)
    : FFileName(FileName), FFaceIndex(FaceIndex), FWeight(Weight), FStretch(Stretch), FItalic(Italic)
{}

// Face must not be null. Members are initialised in the order the class declares them, so FFace
// has to be declared after the three that read Face; otherwise they would read a reference already
// moved from.
TDWFaceEntry::TDWFaceEntry(TTextFaceRef Face)
    : FWeight(Face->Weight()), FStretch(Face->Stretch()), FItalic(Face->Italic()), FFace(std::move(Face))
{
    // The face is loaded already: mark the lazy load done.
    std::call_once(FOnce, [] {});
}

TTextFaceRef TDWFaceEntry::Face() const
{
    // Concurrent first callers wait for a single load. The exception is caught inside the callable
    // so that call_once counts as done: a failed file is remembered as null and not opened again.
    std::call_once(FOnce, [this] {
        try {
            FFace = TTextFace::FromFile(FFileName, FFaceIndex);
        } catch (const ETextStackError&) {
            FFace = nullptr;
        }
    });
    return FFace;
}

TDWCollection::TDWCollection(std::vector<TDWFamilyData> Families, bool System)
    : FFamilies(std::move(Families)), FSystem(System)
{
    for (quint32 i = 0; i < FFamilies.size(); ++i)
        for (const QString& Name : FFamilies[i].Names)
            if (!FByName.contains(Name.toLower()))
                FByName.insert(Name.toLower(), i);
}

quint32 TDWCollection::GetFontFamilyCount() const
{
    return quint32(FFamilies.size());
}

HRESULT TDWCollection::GetFontFamily(quint32 Index, TDWFontFamilyRef& Family) const
{
    if (Index >= FFamilies.size())
        return E_INVALIDARG;
    // shared_from_this needs the collection to be owned by a shared_ptr, so collections must be
    // created with make_shared, as both functions below do.
    Family = std::make_shared<TDWFamily>(shared_from_this(), Index);
    return S_OK;
}

HRESULT TDWCollection::FindFamilyName(const QString& FamilyName, quint32& Index, bool& Exists) const
{
    auto It = FByName.constFind(FamilyName.trimmed().toLower());
    // Only the system collection tries a substitute from InstalledFamilyFor, and that name must
    // itself be in the table. In a custom collection an unknown name is simply missing.
    if (It == FByName.constEnd() && FSystem && !FamilyName.trimmed().isEmpty())
        It = FByName.constFind(InstalledFamilyFor(FamilyName).toLower());
    Exists = It != FByName.constEnd();
    // A missing family is no failure: the result is S_OK with Exists false and an index of
    // 0xFFFFFFFF, which GetFontFamily rejects.
    Index = Exists ? *It : 0xFFFFFFFFu;
    return S_OK;
}

std::shared_ptr<TDWCollection> DWSystemCollection()
{
    // The initialiser of a function-local static runs once even if several threads arrive
    // together. Fonts installed later do not appear in this process.
    static const std::shared_ptr<TDWCollection> System = [] {
        std::vector<TDWFamilyData> Families;
        QHash<QString, size_t> At;
        for (const TFontFamilyNames& Names : InstalledFontFamilies()) {
            // At maps the lower-case English name to a position in Families. If two families share
            // that name, the later one receives the faces and the earlier one stays empty and is
            // removed below.
            At.insert(Names.English.toLower(), Families.size());
            Families.push_back({Names.English, Names.Names, {}});
        }
        for (const TInstalledFace& Face : InstalledFaces()) {
            // A face whose family is not in the list is left out. No font file is opened here; the
            // entry only stores the name and face index.
            const auto It = At.constFind(Face.Family.toLower());
            if (It != At.constEnd())
                Families[*It].Faces.push_back(std::make_shared<TDWFaceEntry>(Face.File.FileName, Face.File.FaceIndex,
                                                                             Face.Weight, Face.Stretch, Face.Italic));
        }
        // Has to come after the loop, because erasing shifts the positions kept in At, and before
        // the collection is made, because its constructor records the final ones.
        std::erase_if(Families, [](const TDWFamilyData& F) { return F.Faces.empty(); });
        return std::make_shared<TDWCollection>(std::move(Families), true);
    }();
    return System;
}

std::shared_ptr<TDWCollection> DWCollectionFromBytes(const std::vector<QByteArray>& Files)
{
    std::vector<TDWFamilyData> Families;
    for (const QByteArray& Bytes : Files) {
        const int Count = TTextFace::FaceCount(Bytes);
        for (int Index = 0; Index < Count; ++Index) {
            TTextFaceRef Face;
            try {
                Face = TTextFace::FromBytes(Bytes, Index);
            } catch (const ETextStackError&) {
                // Skips one unreadable face only; the other faces of the same file are still
                // tried.
                continue;
            }
            // Faces are grouped by family name across files, ignoring case, so separate regular
            // and bold files of one family end up as one family with two faces.
            auto Family = std::find_if(Families.begin(), Families.end(), [&Face](const TDWFamilyData& F) {
                return F.English.compare(Face->FamilyName(), Qt::CaseInsensitive) == 0;
            });
            if (Family == Families.end())
                Family = Families.insert(Families.end(), {Face->FamilyName(), {Face->FamilyName()}, {}});
            Family->Faces.push_back(std::make_shared<TDWFaceEntry>(Face));
        }
    }
    return std::make_shared<TDWCollection>(std::move(Families), false);
}

TDWFontRef DWMatchFont(const std::shared_ptr<const TDWCollection>& Collection, quint32 FamilyIndex,
                       DWRITE_FONT_WEIGHT Weight, DWRITE_FONT_STRETCH Stretch, DWRITE_FONT_STYLE Style)
{
    if (!Collection || FamilyIndex >= Collection->GetFontFamilyCount())
        return nullptr;
    const std::vector<TDWFaceEntryRef>& Faces = Collection->Family(FamilyIndex).Faces;
    // Oblique counts as italic, since a face entry knows only upright or italic.
    const bool Italic = Style != DWRITE_FONT_STYLE::Normal;
    // On a tie min_element returns the first, so the face listed earlier wins. A family without
    // faces yields the end iterator and thus null, which GetFirstMatchingFont reports as
    // DWRITE_E_NOFONT.
    const auto Best = std::min_element(Faces.begin(), Faces.end(), [&](const auto& A, const auto& B) {
        return MatchDistance(*A, Weight, Stretch, Italic) < MatchDistance(*B, Weight, Stretch, Italic);
    });
    return Best == Faces.end() ? nullptr : DWFontOf(Collection, FamilyIndex, *Best);
}

// Entry must not be null, because TDWFont uses it unchecked, and FamilyIndex should be the family
// the entry came from, since GetFontFamily leads back through it.
TDWFontRef DWFontOf(const std::shared_ptr<const TDWCollection>& Collection, quint32 FamilyIndex,
                    const TDWFaceEntryRef& Entry)
{
    return std::make_shared<TDWFont>(Collection, FamilyIndex, Entry);
}

TDWFontFaceRef DWFontFaceOf(const TTextFaceRef& Face)
{
    return std::make_shared<TDWFontFace>(Face);
}
