/*
 * Answers which font families and faces are installed, which installed family can stand in for a
 * requested name, and which faces can show a given character. A single index built from fontconfig
 * on first use serves the family and face lists and the name lookups. Name resolution tries that
 * index first, then fontconfig's aliases, then the program's own table, and caches its answer. The
 * character search bypasses the index and walks fontconfig's sorted face lists, which have a
 * separate cache.
 */
#include "platform/text/fc_handles.h"
#include "platform/text/font_match.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// The English name among a font's family names: the one fontconfig tags
// "en", else the first.
QString EnglishFamily(const FcPattern* P)
{
    // Names and language tags are parallel lists, so the same i reads a name and its tag. The
    // first missing or empty name ends the search.
    for (int i = 0;; ++i) {
        const QString Name = FcStringOf(P, FC_FAMILY, i);
        if (Name.isEmpty())
            break;
        if (FcStringOf(P, FC_FAMILYLANG, i).startsWith(QLatin1String("en")))
            return Name;
    }
    return FcStringOf(P, FC_FAMILY, 0);
}

// ByName holds positions in Families rather than pointers, so they stay right while the list
// grows; families are only ever appended. Several names, such as localised ones, can lead to the
// same family.
struct TFamilyIndex
{
    QList<TFontFamilyNames> Families;
    QHash<QString, qsizetype> ByName;  // lower-cased name to family
    QList<TInstalledFace> Faces;
};

// Fontconfig's width (50 to 200) as an OpenType width class.
int StretchOf(int Width)
{
    // The limits lie about halfway between neighbouring fontconfig widths, and the class is one
    // more than the number of limits reached. Width 100 reaches four and gives class 5, width 75
    // reaches two and gives 3, and 200 reaches all eight and gives 9.
    static const int Limits[] = {56, 68, 81, 93, 106, 118, 137, 175};
    int Class = 1;
    for (const int Limit : Limits)
        Class += Width >= Limit ? 1 : 0;
    return Class;
}

// Reads the first value only; a property that is missing or not an integer gives Default.
int IntegerOf(const FcPattern* P, const char* Object, int Default)
{
    int Value = Default;
    return FcPatternGetInteger(P, Object, 0, &Value) == FcResultMatch ? Value : Default;
}

// Family is the name under which the index lists the family, not necessarily this pattern's own
// spelling. AddFace compares it exactly, and the final sort looks it up again.
TInstalledFace FaceOf(const FcPattern* P, const QString& Family)
{
    TInstalledFace Face;
    Face.Family = Family;
    Face.File.FileName = FcStringOf(P, FC_FILE);
    Face.File.FaceIndex = IntegerOf(P, FC_INDEX, 0);
    Face.File.Family = Family;
    Face.Weight = FcWeightToOpenType(IntegerOf(P, FC_WEIGHT, FC_WEIGHT_REGULAR));
    Face.Stretch = StretchOf(IntegerOf(P, FC_WIDTH, FC_WIDTH_NORMAL));
    // Oblique faces count as italic too, since only the roman slant is excluded.
    Face.Italic = IntegerOf(P, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    return Face;
}

// Two installed releases of one family (an old and a new package) offer
// the same style twice: the newer version is kept, as fontconfig prefers it.
void AddFace(TFamilyIndex& Index, const TInstalledFace& Face, int Version, QHash<QString, int>& Versions)
{
    // An upright face of weight 400 and stretch 5 in "Foo Sans" gets the key "foo sans|400|5r".
    // The file name is left out on purpose, as two releases differ there.
    const QString Key = Face.Family.toLower() + u'|' + QString::number(Face.Weight) + u'|'
                        + QString::number(Face.Stretch) + (Face.Italic ? u'i' : u'r');
    const auto It = Versions.constFind(Key);
    if (It == Versions.constEnd()) {
        Versions.insert(Key, Version);
        Index.Faces.append(Face);
        return;
    }
    // On equal versions the face found first stays.
    if (*It >= Version)
        return;
    Versions.insert(Key, Version);
    // The newer face takes over the old one's place in the list, so there is still one entry per
    // style.
    for (TInstalledFace& Old : Index.Faces)
        if (Old.Family == Face.Family && Old.Weight == Face.Weight && Old.Stretch == Face.Stretch
            && Old.Italic == Face.Italic)
            Old = Face;
}

TFamilyIndex BuildFamilyIndex()
{
    TFamilyIndex Index;
    if (!FcInit())
        return Index;
    const TFcPattern Pattern(FcPatternCreate());
    FcPatternAddBool(Pattern.get(), FC_SCALABLE, FcTrue);
    // The listed patterns carry only the properties named here. Anything FaceOf, EnglishFamily or
    // the loop below reads must be in this set, or it would silently fall back to its default.
    const TFcObjectSet Objects(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_WEIGHT, FC_WIDTH,
                                                FC_SLANT, FC_FONTVERSION, nullptr));
    const TFcFontSet Fonts(FcFontList(nullptr, Pattern.get(), Objects.get()));
    if (!Fonts)
        return Index;
    QHash<QString, int> Versions;  // face key to the version kept
    for (int f = 0; f < Fonts->nfont; ++f) {
        const FcPattern* P = Fonts->fonts[f];
        const QString English = EnglishFamily(P);
        if (English.isEmpty() || English.startsWith(u'@'))
            continue;
        // The name may already be known as another name of an earlier family; this font then joins
        // that family instead of starting a new one.
        qsizetype At = Index.ByName.value(English.toLower(), -1);
        if (At < 0) {
            At = Index.Families.size();
            Index.Families.append({English, {English}});
            Index.ByName.insert(English.toLower(), At);
        }
        for (int i = 0;; ++i) {
            const QString Name = FcStringOf(P, FC_FAMILY, i);
            if (Name.isEmpty())
                break;
            if (!Index.Families[At].Names.contains(Name, Qt::CaseInsensitive)) {
                Index.Families[At].Names.append(Name);
                Index.ByName.insert(Name.toLower(), At);
            }
        }
        // The bits above the low 16 of a fontconfig index number the named instances of a variable
        // font; those are not listed as faces, though their family names have been recorded above.
        if (IntegerOf(P, FC_INDEX, 0) <= 0xFFFF)
            AddFace(Index, FaceOf(P, Index.Families[At].English), IntegerOf(P, FC_FONTVERSION, 0), Versions);
    }
    // Groups the faces by the position of their family and keeps the order of discovery within
    // each one.
    std::stable_sort(Index.Faces.begin(), Index.Faces.end(),
                     [&Index](const TInstalledFace& A, const TInstalledFace& B) {
                         return Index.ByName.value(A.Family.toLower()) < Index.ByName.value(B.Family.toLower());
                     });
    return Index;
}

const TFamilyIndex& FamilyIndex()
{
    // Built once, on the first call, and not changed afterwards, so callers may keep references
    // into it and threads may read it without a lock. Fonts installed later do not show up.
    static const TFamilyIndex Index = BuildFamilyIndex();
    return Index;
}

QString InstalledName(const QString& Family)
{
    const TFamilyIndex& Index = FamilyIndex();
    const qsizetype At = Index.ByName.value(Family.toLower(), -1);
    return At < 0 ? QString() : Index.Families[At].English;
}

// Lines "Family=First, Second" of the [Aliases] section; the table is ours
// and small.
QHash<QString, QStringList> LoadAliasTable()
{
    QHash<QString, QStringList> Table;
    QFile File(QStringLiteral(":/platform/text/family_aliases.ini"));
    if (!File.open(QIODevice::ReadOnly | QIODevice::Text))
        return Table;
    const QStringList Lines = QString::fromUtf8(File.readAll()).split(u'\n');
    for (const QString& Raw : Lines) {
        const QString Line = Raw.trimmed();
        // Eq <= 0 drops lines without "=" as well as lines with nothing before it. Section
        // headings are skipped without being told apart, and a repeated family replaces its
        // earlier entry.
        const qsizetype Eq = Line.indexOf(u'=');
        if (Line.startsWith(u';') || Line.startsWith(u'[') || Eq <= 0)
            continue;
        QStringList Targets;
        for (const QString& Target : Line.mid(Eq + 1).split(u',', Qt::SkipEmptyParts))
            Targets.append(Target.trimmed());
        Table.insert(Line.left(Eq).trimmed().toLower(), Targets);
    }
    return Table;
}

// Families fontconfig puts right behind the requested one with a strong
// binding: its metric-compatible aliases. Generic defaults bind weakly.
QStringList MetricAliases(const QString& Family)
{
    QStringList Aliases;
    if (!FcInit())
        return Aliases;
    const TFcPattern Pattern(FcPatternCreate());
    const QByteArray FamilyUtf8 = Family.toUtf8();
    FcPatternAddString(Pattern.get(), FC_FAMILY, FcUtf8(FamilyUtf8));
    FcConfigSubstitute(nullptr, Pattern.get(), FcMatchPattern);
    FcValue Value;
    FcValueBinding Binding = FcValueBindingWeak;
    // Starts at 1 because entry 0 is taken to be the requested family. Weak entries are passed
    // over rather than ending the loop, as a strong one may still follow.
    for (int i = 1; FcPatternGetWithBinding(Pattern.get(), FC_FAMILY, i, &Value, &Binding) == FcResultMatch; ++i) {
        if (Binding == FcValueBindingWeak || Value.type != FcTypeString)
            continue;
        Aliases.append(QString::fromUtf8(reinterpret_cast<const char*>(Value.u.s)));
    }
    return Aliases;
}

QString ResolveInstalled(const QString& Family)
{
    QString Name = InstalledName(Family);
    if (!Name.isEmpty())
        return Name;
    // Order matters, as the first installed candidate wins: metric-compatible families come before
    // those of the alias table, which may change the width of text.
    const QStringList Candidates = MetricAliases(Family) + FamilyAliases(Family);
    for (const QString& Candidate : Candidates) {
        Name = InstalledName(Candidate);
        if (!Name.isEmpty())
            return Name;
    }
    return QString();
}

}  // namespace

const QList<TFontFamilyNames>& InstalledFontFamilies()
{
    return FamilyIndex().Families;
}

const QList<TInstalledFace>& InstalledFaces()
{
    return FamilyIndex().Faces;
}

QStringList FamilyAliases(const QString& Family)
{
    static const QHash<QString, QStringList> Table = LoadAliasTable();
    // Trimmed and lower-cased the same way as the keys in LoadAliasTable; an unknown family gives
    // an empty list.
    return Table.value(Family.trimmed().toLower());
}

QString InstalledFamilyFor(const QString& Family)
{
    static std::mutex Lock;
    static QHash<QString, QString> Cache;
    const QString Key = Family.trimmed().toLower();
    if (Key.isEmpty())
        return QString();
    {
        std::lock_guard Guard(Lock);
        const auto It = Cache.constFind(Key);
        if (It != Cache.constEnd())
            return *It;
    }
    // Resolved outside the lock, so a slow lookup does not hold up other threads. Two threads may
    // resolve the same name at once and then store the same answer. An empty result is cached too,
    // which spares repeated searches for a family that has no substitute.
    const QString Name = ResolveInstalled(Family.trimmed());
    std::lock_guard Guard(Lock);
    // Documents name any family they like: the cache restarts when full.
    if (Cache.size() >= 4096)
        Cache.clear();
    Cache.insert(Key, Name);
    return Name;
}

namespace {

// Fontconfig's sorted list of installed faces for a family and style. The
// sort walks every installed face, and documents ask it for each character
// they need a fallback for, so the lists are kept (fontconfig's set of faces
// does not change while the program runs); the cache restarts when full.
std::shared_ptr<const FcFontSet> SortedFaces(const QString& Family, int Weight, bool Italic)
{
    // The lists are handed out as shared pointers, so one still in use by a caller survives when
    // another thread clears the cache.
    static std::mutex Lock;
    static QHash<QString, std::shared_ptr<const FcFontSet>> Cache;
    const QString Key = Family + u'|' + QString::number(Weight) + (Italic ? u'i' : u'r');
    {
        std::lock_guard Guard(Lock);
        if (const auto It = Cache.constFind(Key); It != Cache.constEnd())
            return *It;
    }
    const TFcPattern Pattern = FcStylePattern(Family, Weight, Italic);
    FcResult Result = FcResultNoMatch;
    // FcFalse turns trimming off: otherwise fontconfig would drop faces that add no new
    // characters, and FontsCoveringChar could not offer several faces for the same one.
    std::shared_ptr<const FcFontSet> Sorted(
        FcFontSort(nullptr, Pattern.get(), FcFalse, nullptr, &Result),
        [](const FcFontSet* Set) { FcFontSetDestroy(const_cast<FcFontSet*>(Set)); });
    std::lock_guard Guard(Lock);
    if (Cache.size() >= 256)
        Cache.clear();
    Cache.insert(Key, Sorted);
    return Sorted;
}

}  // namespace

QList<TFontFileMatch> FontsCoveringChar(char32_t Ch, const QString& Family, int Weight, bool Italic, int Limit)
{
    QList<TFontFileMatch> Matches;
    if (!FcInit() || Limit <= 0)
        return Matches;
    const std::shared_ptr<const FcFontSet> Sorted = SortedFaces(Family, Weight, Italic);
    if (!Sorted)
        return Matches;
    QSet<QString> Seen;
    // Faces come in fontconfig's order of preference, so the best matches fill the list until
    // Limit is reached.
    for (int i = 0; i < Sorted->nfont && Matches.size() < Limit; ++i) {
        const FcPattern* P = Sorted->fonts[i];
        // Points into the pattern, which keeps ownership, so it is not destroyed here.
        FcCharSet* Chars = nullptr;
        if (FcPatternGetCharSet(P, FC_CHARSET, 0, &Chars) != FcResultMatch || !FcCharSetHasChar(Chars, Ch))
            continue;
        TFontFileMatch Match;
        Match.FileName = FcStringOf(P, FC_FILE);
        int Index = 0;
        Match.FaceIndex = FcPatternGetInteger(P, FC_INDEX, 0, &Index) == FcResultMatch ? Index : 0;
        Match.Family = EnglishFamily(P);
        // File and face index together identify a face, as one collection file can hold several.
        // Repeats and patterns without a file do not count towards Limit.
        const QString Key = Match.FileName + u'#' + QString::number(Match.FaceIndex);
        if (Match.FileName.isEmpty() || Seen.contains(Key))
            continue;
        Seen.insert(Key);
        Matches.append(Match);
    }
    return Matches;
}
