/*
 * Splits face names into family, stretch, weight and style, and keeps the result on the font.
 * Create decodes the name once and remembers which bits came from it; SetStyle merges those bits
 * back into later styles, and Weight turns the stored bits into a number. Style words are removed
 * only with the help of FontExistsHook, whereas stretch and weight words are recognised from the
 * tables alone.
 */
#include "pressbench/canvas/canvas_font.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/font_collection.h"

#include <array>

TFontExistsHook FontExistsHook = nullptr;
TFamilyResolveHook FamilyResolveHook = nullptr;
TFamilyReplacementHook FamilyReplacementHook = nullptr;
THanFamiliesHook HanFamiliesHook = nullptr;

bool FamilyResolveOn()
{
    return FamilyResolveHook != nullptr;
}

namespace {

// The leading space keeps " light" from matching the end of "extralight", so the order of these
// entries does not matter. A " regular" suffix is removed from the family but adds no style bit.
constexpr std::array<TFamilyWeightSuffix, 12> WeightSuffixes{{
    {u" thin", 100},
    {u" extralight", 200},
    {u" ultralight", 200},
    {u" light", 300},
    {u" regular", 400},
    {u" medium", 500},
    {u" demibold", 600},
    {u" semibold", 600},
    {u" extrabold", 800},
    {u" ultrabold", 800},
    {u" black", 900},
    {u" heavy", 900},
}};

constexpr std::array<TFamilyStretchSuffix, 9> StretchSuffixes{{
    {u" ultracondensed", fsUltraCondensed},
    {u" extracondensed", fsExtraCondensed},
    {u" condensed", fsCondensed},
    {u" narrow", fsCondensed},
    {u" semicondensed", fsSemiCondensed},
    {u" semiexpanded", fsSemiExpanded},
    {u" expanded", fsExpanded},
    {u" extraexpanded", fsExtraExpanded},
    {u" ultraexpanded", fsUltraExpanded},
}};

// Order matters here: the combined entries must precede the single words. If " italic" came first,
// "Foo Bold Italic" would match it and the bold part would stay in the name.
constexpr std::array<TFamilyStyleSuffix, 18> StyleSuffixes{{
    {u" bold italic", true, true},
    {u" bold oblique", true, true},
    {u" bolditalic", true, true},
    {u" boldoblique", true, true},
    {u"-bolditalic", true, true},
    {u"-boldoblique", true, true},
    {u",bolditalic", true, true},
    {u",bold italic", true, true},
    {u" bold", true, false},
    {u"-bold", true, false},
    {u",bold", true, false},
    {u" italic", false, true},
    {u"-italic", false, true},
    {u",italic", false, true},
    {u" oblique", false, true},
    {u"-oblique", false, true},
    {u"-roman", false, false},
    {u"-regular", false, false},
}};

template <class TEntry, std::size_t N>
const TEntry* MatchSuffix(const std::array<TEntry, N>& Table, QStringView LowerName)
{
    for (const TEntry& Entry : Table)
        if (LowerName.size() > Entry.Suffix.size() && LowerName.endsWith(Entry.Suffix))
            return &Entry;
    return nullptr;
}

// The name without a stretch suffix and then without a weight suffix.
QString StripWidthAndWeight(const QString& Name)
{
    QString Result = Name;
    // Stretch goes first because it is expected last: "Foo Semibold Condensed" becomes "Foo
    // Semibold", then "Foo".
    if (const TFamilyStretchSuffix* Stretch = MatchStretchSuffix(Result.toLower()))
        Result.chop(Stretch->Suffix.size());
    if (const TFamilyWeightSuffix* Weight = MatchWeightSuffix(Result.toLower()))
        Result.chop(Weight->Suffix.size());
    return Result;
}

// A style word at the end of the name is taken off only when the font
// hook confirms that the shorter family (or its base) is installed and the
// whole name is not.
void ReadStyleSuffix(QString& AName, THtFontStyles& AStyle)
{
    // Without the hook nothing can confirm a shorter family, so the name and style stay untouched.
    if (!FontExistsHook)
        return;
    const TFamilyStyleSuffix* Suffix = MatchStyleSuffix(AName.toLower());
    if (!Suffix || FontExistsHook(AName))
        return;
    QString Shorter = AName.left(AName.size() - Suffix->Suffix.size());
    while (!Shorter.isEmpty() && Shorter.back().isSpace())
        Shorter.chop(1);
    // The second lookup covers names that still carry other words. For "Foo Semibold Italic" with
    // only "Foo" installed, "Foo Semibold" fails but "Foo" succeeds; the name then becomes "Foo
    // Semibold", leaving the weight word for DecodeFontName.
    if (!FontExistsHook(Shorter) && !FontExistsHook(StripWidthAndWeight(Shorter)))
        return;
    AName = Shorter;
    if (Suffix->Bold)
        AStyle += hfsBold;
    if (Suffix->Italic)
        AStyle += hfsItalic;
}

// Target += the members of Source that are in Mask.
void AddStyles(THtFontStyles& Target, THtFontStyles Source, THtFontStyles Mask)
{
    // The loop visits just the values from hfsBold to hfsBlack; a style outside that range would
    // be dropped even if Mask held it.
    for (int S = hfsBold; S <= hfsBlack; ++S)
        if (Source.Contains(THtFontStyle(S)) && Mask.Contains(THtFontStyle(S)))
            Target += THtFontStyle(S);
}

// Bold is left out because it is tracked with italic in BoldItalic, which keeps name weight and
// name style separate.
constexpr THtFontStyles WeightStyles{hfsThin, hfsUltraLight, hfsLight, hfsMedium, hfsSemibold, hfsExtrabold, hfsBlack};
constexpr THtFontStyles AllStyles{hfsBold,  hfsItalic, hfsUnderline, hfsStrikeOut, hfsThin, hfsUltraLight,
                                  hfsLight, hfsMedium, hfsSemibold,  hfsExtrabold, hfsBlack};
constexpr THtFontStyles BoldItalic{hfsBold, hfsItalic};

}  // namespace

const TFamilyWeightSuffix* MatchWeightSuffix(QStringView LowerName)
{
    return MatchSuffix(WeightSuffixes, LowerName);
}

const TFamilyStretchSuffix* MatchStretchSuffix(QStringView LowerName)
{
    return MatchSuffix(StretchSuffixes, LowerName);
}

const TFamilyStyleSuffix* MatchStyleSuffix(QStringView LowerName)
{
    return MatchSuffix(StyleSuffixes, LowerName);
}

void AddWeightStyle(int Weight, THtFontStyles& AStyle)
{
    switch (Weight) {
    case 100: AStyle += hfsThin; break;
    case 200: AStyle += hfsUltraLight; break;
    case 300: AStyle += hfsLight; break;
    case 500: AStyle += hfsMedium; break;
    case 600: AStyle += hfsSemibold; break;
    case 800: AStyle += hfsExtrabold; break;
    case 900: AStyle += hfsBlack; break;
    // Weight 700 also lands here and adds nothing; Weight() reports 700 from hfsBold instead.
    default: break;
    }
}

THtFont::THtFont() = default;

THtFont::THtFont(THtFontCollection* AOwner, const QString& AFamily, float AHeight, THtFontStyles AStyle)
{
    // The qualified call runs just the base initialiser; overrides of derived classes are not
    // reached from a constructor.
    THtFont::Create(AOwner, AFamily, AHeight, AStyle);
}

THtFont::~THtFont() = default;

THtFontClass THtFont::StaticClass()
{
    static const THtFontClassInfo Info{QStringLiteral("THtFont"),
                                       []() -> std::unique_ptr<THtFont> { return std::make_unique<THtFont>(); },
                                       &THtFont::LocaleSensitive};
    return &Info;
}

THtFontClass THtFont::ClassType() const
{
    return StaticClass();
}

void THtFont::Create(THtFontCollection* AOwner, const QString& AFamily, float AHeight, THtFontStyles AStyle)
{
    FOwner = AOwner;
    FName = AFamily;
    FHeight = AHeight;
    // Converts pixels at 96 per inch to points at 72 per inch, so a height of 16 gives a size of
    // 12.
    FSize = AHeight * 72 / 96;
    FStyle = AStyle;
    FLocale = AOwner ? AOwner->Locale : QString();

    // Collected apart from AStyle so that bits from the name can be told from bits the caller
    // asked for; SetStyle and Weight depend on that difference.
    THtFontStyles NameStyle;
    DecodeFontName(FName, FFamily, NameStyle, Stretch);
    AddStyles(FStyle, NameStyle, AllStyles);
    FNameWeight = {};
    AddStyles(FNameWeight, NameStyle, WeightStyles);
    FNameHeavy = NameStyle.Contains(hfsExtrabold) || NameStyle.Contains(hfsBlack);
    FNameStyle = {};
    AddStyles(FNameStyle, NameStyle, BoldItalic);

    // Mapping follows decoding, so the suffix tables see the name as it was requested. Without an
    // owner or canvas class both names stay unmapped.
    if (AOwner && AOwner->CanvasClass) {
        AOwner->CanvasClass->DecodeFontFamily(FFamily);
        AOwner->CanvasClass->DecodeFontFamily(FName);
    }
    FScale = 1.0f;
}

// Value is a private copy that gains the name's bits before it reaches the virtual SetStyleBits,
// so overrides receive the merged set. A font whose name yielded hfsBold stays bold even after an
// empty style is set.
void THtFont::SetStyle(THtFontStyles Value)
{
    // Most names carry no style word.
    if (!FNameStyle.IsEmpty())
        AddStyles(Value, FNameStyle, BoldItalic);
    if (!FNameWeight.IsEmpty())
        AddStyles(Value, FNameWeight, WeightStyles);
    SetStyleBits(Value);
}

bool THtFont::NeedsFallback(const QString&, std::unique_ptr<THtFallbackData>& Data) const
{
    // Drops whatever the caller's pointer held before, so a True answer here comes with null data.
    Data.reset();
    return true;
}

void THtFont::GetRunFaces(const QString&, int, int, const THtFallbackData*, THtRunFaces& Faces) const
{
    Faces.clear();
}

bool THtFont::MeasureFallbackMap(const QString& s, THtFallbackMap& AMap)
{
    return MeasureFallbackMapEx(s, AMap, false);
}

std::int32_t THtFont::Weight() const
{
    const bool Heavy = FStyle.Contains(hfsExtrabold) || FStyle.Contains(hfsBlack);
    // Bold yields to extra-bold or black only when the name itself was heavy. "Foo Black" with
    // hfsBold gives 900, but a plain "Foo" given both hfsBold and hfsBlack gives 700.
    if (FNameHeavy && FStyle.Contains(hfsBold) && Heavy)
        return FStyle.Contains(hfsBlack) ? 900 : 800;
    if (FStyle.Contains(hfsBold))
        return 700;
    static constexpr std::array<std::pair<THtFontStyle, std::int32_t>, 7> Weights{{
        {hfsThin, 100},
        {hfsUltraLight, 200},
        {hfsLight, 300},
        {hfsMedium, 500},
        {hfsSemibold, 600},
        {hfsExtrabold, 800},
        {hfsBlack, 900},
    }};
    // With several weight bits set, the first table entry wins, so hfsLight together with hfsBlack
    // gives 300.
    for (const auto& [Style, Value] : Weights)
        if (FStyle.Contains(Style))
            return Value;
    return 400;
}

bool DecodeStyleSuffix(QString& FaceName, THtFontStyles& AStyle)
{
    const qsizetype Length = FaceName.size();
    ReadStyleSuffix(FaceName, AStyle);
    // A successful decode always shortens the name, so comparing lengths is enough. Removing
    // "-roman" counts as a change although it adds no bits.
    return FaceName.size() != Length;
}

// Peels words from the right: style, stretch, then weight. With "Foo" installed and the full name
// not, "Foo Semibold Condensed Italic" yields family "Foo", hfsItalic, fsCondensed and
// hfsSemibold. AStretch is reset, but AStyle is only added to, so pass an empty set to get the
// name's bits alone.
void THtFont::DecodeFontName(const QString& AName, QString& AFamily, THtFontStyles& AStyle, THtFontStretch& AStretch)
{
    QString Name = AName;
    ReadStyleSuffix(Name, AStyle);
    AFamily = Name;
    AStretch = fsStretchNormal;
    if (const TFamilyStretchSuffix* Stretch = MatchStretchSuffix(Name.toLower())) {
        AFamily.chop(Stretch->Suffix.size());
        AStretch = Stretch->Stretch;
    }
    if (const TFamilyWeightSuffix* Weight = MatchWeightSuffix(AFamily.toLower())) {
        AFamily.chop(Weight->Suffix.size());
        AddWeightStyle(Weight->Weight, AStyle);
    }
}

void THtFont::SetChromeGap(std::int32_t AGap)
{
    // The flag lets a gap of 0 be told from one that was never set.
    ChromeBox = true;
    ChromeGap = AGap;
}

std::int32_t THtBaseFont::GetWidths(std::uint32_t) const
{
    return 0;
}

std::uint32_t THtBaseFont::UnicodetoGID(std::uint32_t) const
{
    return 0;
}

std::uint16_t THtBaseFont::GIDtoUnicode(std::uint32_t) const
{
    return 0;
}

std::uint16_t THtBaseFont::GIDtoCID(std::uint32_t) const
{
    return 0;
}

float THtBaseFont::TextWidth(QStringView Text) const
{
    float Width = 0;
    // Each UTF-16 unit is looked up alone, so a surrogate pair contributes two lookups. The mask
    // keeps the low 16 bits of the glyph index: 0x10005 is measured as glyph 5.
    for (const QChar Ch : Text)
        Width += float(GetWidths(UnicodetoGID(Ch.unicode()) & 0xFFFFu));
    return Width;
}
