/*
 * Chooses a font for a piece of text whose base font may lack some characters. MapCharacters
 * settles the font from the first character, then Extend lengthens the run while that choice stays
 * right, so a caller walks a text by calling again after the mapped length. A fallback font comes
 * from the explicit mappings in order and, when the system flag is set, from the family that
 * fontconfig prefers, remembered in a cache shared by the whole process. The builder collects
 * mappings and the flag and copies them into each fallback it makes.
 */
#include "platform/directwrite/dw_fallback.h"

#include "platform/directwrite/dw_font_objects.h"
#include "platform/text/font_match.h"

#include <QHash>

#include <mutex>

namespace {

// Needs i below Length. U+1F600 is stored as D83D DE00 and gives Units 2; if Length cuts the pair,
// D83D comes back alone with Units 1, so nothing past the end is read and the caller still
// advances.
char32_t CodePointAt(const QChar* Text, quint32 Length, quint32 i, quint32& Units)
{
    Units = 1;
    if (Text[i].isHighSurrogate() && i + 1 < Length && Text[i + 1].isLowSurrogate()) {
        Units = 2;
        return QChar::surrogateToUcs4(Text[i], Text[i + 1]);
    }
    return Text[i].unicode();
}

// Characters that draw in whatever font their neighbours use.
bool IsNeutral(char32_t Ch)
{
    // Combining accents such as U+0301 and the joiner U+200D fall in these categories, so they do
    // not split a run. A plain space does not, and has to be covered by the font like a letter.
    switch (QChar::category(Ch)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing: return true;
    default: return Ch == 0xFE0E || Ch == 0xFE0F;
    }
}

// A null font and a failed query both count as not covering. TDWFont fails the query when its face
// cannot be loaded, so such a font is passed over.
bool Covers(const TDWFontRef& Font, char32_t Ch)
{
    bool Exists = false;
    return Font && Succeeded(Font->HasCharacter(Ch, Exists)) && Exists;
}

// The installed family fontconfig sorts first for a character, cached;
// the cache restarts when it grows large.
QString CoveringFamily(char32_t Ch, const QString& BaseFamily, DWRITE_FONT_WEIGHT Weight, bool Italic)
{
    static std::mutex Lock;
    static QHash<QString, QString> Cache;
    // The key holds everything the answer depends on. U+4E2D for Arial at weight 400, upright,
    // becomes "20013|arial|400r".
    const QString Key =
        QString::number(Ch) + u'|' + BaseFamily.toLower() + u'|' + QString::number(Weight) + (Italic ? u'i' : u'r');
    {
        std::lock_guard Guard(Lock);
        if (const auto It = Cache.constFind(Key); It != Cache.constEnd())
            return *It;
    }
    // The query runs without the lock so that other threads can still read the cache. Two threads
    // may look up the same key at once; the second insert merely replaces the first.
    const QList<TFontFileMatch> Matches =
        FontsCoveringChar(Ch, BaseFamily.isEmpty() ? QStringLiteral("sans-serif") : BaseFamily, Weight, Italic, 1);
    const QString Family = Matches.isEmpty() ? QString() : Matches.first().Family;
    std::lock_guard Guard(Lock);
    if (Cache.size() > 4096)
        Cache.clear();
    // An empty family is stored too, so a character that no installed font has is not searched for
    // again until the cache restarts.
    Cache.insert(Key, Family);
    return Family;
}

class TDWFontFallback : public IDWriteFontFallback
{
public:
    TDWFontFallback(std::vector<TDWFallbackMapping> Mappings, bool System)
        : FMappings(std::move(Mappings)), FSystem(System)
    {}

    HRESULT MapCharacters(IDWriteTextAnalysisSource& Source, quint32 TextPosition, quint32 TextLength,
                          IDWriteFontCollection* BaseFontCollection, const QString& BaseFamilyName,
                          DWRITE_FONT_WEIGHT BaseWeight, DWRITE_FONT_STYLE BaseStyle, DWRITE_FONT_STRETCH BaseStretch,
                          quint32& MappedLength, TDWFontRef& MappedFont, float& Scale) override
    {
        MappedLength = 0;
        MappedFont = nullptr;
        Scale = 1;
        const QChar* Text = nullptr;
        quint32 Available = 0;
        // Having no text is no error: the result is S_OK with length 0 and a null font.
        if (!Succeeded(Source.GetTextAtPosition(TextPosition, Text, Available)) || !Text)
            return S_OK;
        const quint32 Length = qMin(TextLength, Available);
        if (Length == 0)
            return S_OK;
        const TDWFontRef Base = DWFindFont(BaseFontCollection, BaseFamilyName, BaseWeight, BaseStretch, BaseStyle);
        quint32 Units = 0;
        const char32_t First = CodePointAt(Text, Length, 0, Units);
        // A neutral character at the start stays with the base font even if that font lacks it,
        // but only when there is a base font at all.
        if (Covers(Base, First) || (Base && IsNeutral(First))) {
            MappedFont = Base;
            MappedLength = Extend(Text, Length, Units, Base, nullptr);
            return S_OK;
        }
        MappedFont = FontFor(First, BaseFamilyName, BaseWeight, BaseStretch, BaseStyle, Scale);
        // Passing Base makes the fallback run stop where the base font can take over. With a Latin
        // base font, "ab中文c" maps as 2, 2 and 1 units. If no font was found the length is still at
        // least 1, so the caller moves on.
        MappedLength = Extend(Text, Length, Units, MappedFont, Base);
        return S_OK;
    }

    const std::vector<TDWFallbackMapping>& Mappings() const { return FMappings; }
    bool System() const { return FSystem; }

private:
    // The run grows while Font covers the next character (neutral ones
    // always join) and, for a fallback run, the base font does not.
    static quint32 Extend(const QChar* Text, quint32 Length, quint32 At, const TDWFontRef& Font, const TDWFontRef& Base)
    {
        while (At < Length) {
            quint32 Units = 0;
            const char32_t Ch = CodePointAt(Text, Length, At, Units);
            if (!IsNeutral(Ch) && ((Base && Covers(Base, Ch)) || (Font ? !Covers(Font, Ch) : false)))
                break;
            // Without a font the run takes in only the neutral characters that follow, so the next
            // ordinary character gets its own search.
            if (!Font && !IsNeutral(Ch))
                break;
            At += Units;
        }
        return At;
    }

    TDWFontRef FontFor(char32_t Ch, const QString& BaseFamily, DWRITE_FONT_WEIGHT Weight, DWRITE_FONT_STRETCH Stretch,
                       DWRITE_FONT_STYLE Style, float& Scale) const
    {
        for (const TDWFallbackMapping& M : FMappings) {
            // Both ends of a range are included. A mapping whose range fits but whose families all
            // lack the character does not end the search; the next mapping is tried.
            if (std::none_of(M.Ranges.begin(), M.Ranges.end(),
                             [Ch](const DWRITE_UNICODE_RANGE& R) { return Ch >= R.first && Ch <= R.last; }))
                continue;
            for (const QString& Family : M.Families) {
                TDWFontRef Font = DWFindFont(M.Collection.get(), Family, Weight, Stretch, Style);
                if (Covers(Font, Ch)) {
                    Scale = M.Scale;
                    return Font;
                }
            }
        }
        if (!FSystem)
            return nullptr;
        const QString Family = CoveringFamily(Ch, BaseFamily, Weight, Style != DWRITE_FONT_STYLE::Normal);
        TDWFontRef Font = Family.isEmpty() ? nullptr : DWFindFont(nullptr, Family, Weight, Stretch, Style);
        // Faces of one family can differ in coverage, so the best match by style may lack a
        // character that a sibling face has. An empty family ends as null inside CoveringFace.
        return Covers(Font, Ch) ? Font : CoveringFace(Family, Ch);
    }

    // A face of the family that has the character, when the best match by
    // style does not.
    static TDWFontRef CoveringFace(const QString& Family, char32_t Ch)
    {
        const std::shared_ptr<TDWCollection> System = DWSystemCollection();
        quint32 Index = 0;
        bool Exists = false;
        if (Family.isEmpty() || !Succeeded(System->FindFamilyName(Family, Index, Exists)) || !Exists)
            return nullptr;
        for (const TDWFaceEntryRef& Entry : System->Family(Index).Faces) {
            TDWFontRef Font = DWFontOf(System, Index, Entry);
            if (Covers(Font, Ch))
                return Font;
        }
        return nullptr;
    }

    std::vector<TDWFallbackMapping> FMappings;
    bool FSystem;
};

class TDWFallbackBuilder : public IDWriteFontFallbackBuilder
{
public:
    HRESULT AddMapping(const DWRITE_UNICODE_RANGE* Ranges, quint32 RangeCount, const QStringList& TargetFamilies,
                       IDWriteFontCollection* Collection, const QString&, const QString&, float Scale) override
    {
        // !(Scale > 0) turns away NaN as well as zero and negative values.
        if (!Ranges || RangeCount == 0 || TargetFamilies.isEmpty() || !(Scale > 0))
            return E_INVALIDARG;
        TDWFallbackMapping M;
        M.Ranges.assign(Ranges, Ranges + RangeCount);
        M.Families = TargetFamilies;
        // The builder's caller keeps its collection alive, as the
        // platform's callers do.
        if (Collection)
            M.Collection = TDWFontCollectionRef(TDWFontCollectionRef(), Collection);
        M.Scale = Scale;
        FMappings.push_back(std::move(M));
        return S_OK;
    }
    HRESULT AddMappings(const TDWFontFallbackRef& FontFallback) override
    {
        // Only fallbacks of this implementation can be merged, since their mappings are read
        // directly; null fails the cast as well.
        const auto* Other = dynamic_cast<const TDWFontFallback*>(FontFallback.get());
        if (!Other)
            return E_INVALIDARG;
        FMappings.insert(FMappings.end(), Other->Mappings().begin(), Other->Mappings().end());
        // Once set, the flag stays set. The fontconfig search comes after all mappings, even those
        // added after the system fallback was merged in.
        FSystem = FSystem || Other->System();
        return S_OK;
    }
    HRESULT CreateFontFallback(TDWFontFallbackRef& FontFallback) override
    {
        // The mappings are copied, so the builder can be extended and used again without changing
        // fallbacks already made.
        FontFallback = DWMakeFontFallback(FMappings, FSystem);
        return S_OK;
    }

private:
    std::vector<TDWFallbackMapping> FMappings;
    bool FSystem = false;
};

}  // namespace

TDWFontFallbackRef DWMakeFontFallback(std::vector<TDWFallbackMapping> Mappings, bool System)
{
    return std::make_shared<TDWFontFallback>(std::move(Mappings), System);
}

const TDWFontFallbackRef& DWSystemFallback()
{
    static const TDWFontFallbackRef System = DWMakeFontFallback({}, true);
    return System;
}

TDWFontFallbackBuilderRef DWMakeFallbackBuilder()
{
    return std::make_shared<TDWFallbackBuilder>();
}

TDWFontRef DWFindFont(IDWriteFontCollection* Collection, const QString& Family, DWRITE_FONT_WEIGHT Weight,
                      DWRITE_FONT_STRETCH Stretch, DWRITE_FONT_STYLE Style)
{
    // The raw pointer outlives the temporary reference because DWSystemCollection keeps its own
    // static one.
    IDWriteFontCollection* In = Collection ? Collection : DWSystemCollection().get();
    quint32 Index = 0;
    bool Exists = false;
    TDWFontFamilyRef Found;
    TDWFontRef Font;
    // Exists must be tested besides the result, because TDWCollection reports an unknown family as
    // S_OK with Exists false.
    if (Family.isEmpty() || !Succeeded(In->FindFamilyName(Family, Index, Exists)) || !Exists
        || !Succeeded(In->GetFontFamily(Index, Found))
        || !Succeeded(Found->GetFirstMatchingFont(Weight, Stretch, Style, Font)))
        return nullptr;
    return Font;
}
