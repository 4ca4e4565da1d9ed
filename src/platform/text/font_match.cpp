/*
 * Asks fontconfig which installed file best fits a family and style, lists the scalable families,
 * and hands out font file bytes, either read or memory-mapped. Match answers and the family list
 * are each kept together with a TFcState snapshot, and a lookup under a different snapshot misses.
 * The fontconfig queries run outside the mutexes, so a miss takes its lock twice: once to look,
 * once to store. File mappings live in a separate table keyed by file name and checked against the
 * file's current identity on each call.
 */
#include "platform/text/font_match.h"

#include "platform/text/fc_handles.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <optional>

TFcPattern FcStylePattern(const QString& Family, int Weight, bool Italic)
{
    TFcPattern Pattern(FcPatternCreate());
    const QByteArray FamilyUtf8 = Family.toUtf8();
    FcPatternAddString(Pattern.get(), FC_FAMILY, FcUtf8(FamilyUtf8));
    // Fontconfig has its own weight scale, so the OpenType value is converted: 400 becomes 80 and
    // 700 becomes 200. At 0 no weight is added and the substitutions below supply one.
    if (Weight > 0)
        FcPatternAddInteger(Pattern.get(), FC_WEIGHT, FcWeightFromOpenType(Weight));
    FcPatternAddInteger(Pattern.get(), FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // FcFontMatch expects both substitutions, in this order: the configuration's rules add aliases
    // and preferences first, then the defaults fill only what is still unset.
    FcConfigSubstitute(nullptr, Pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(Pattern.get());
    return Pattern;
}

namespace {

// What fontconfig answers with: the current configuration and its
// application fonts. An answer kept under another state is not used.
struct TFcState
{
    const FcConfig* Config = nullptr;
    const FcFontSet* AppFonts = nullptr;
    // The counts catch a set that gained fonts in place, where the pointer alone would compare
    // equal.
    int AppFontCount = 0;
    const FcFontSet* SystemFonts = nullptr;
    int SystemFontCount = 0;

    bool operator==(const TFcState&) const = default;
};

TFcState CurrentFcState()
{
    TFcState State;
    FcConfig* Config = FcConfigGetCurrent();
    State.Config = Config;
    State.AppFonts = FcConfigGetFonts(Config, FcSetApplication);
    State.AppFontCount = State.AppFonts ? State.AppFonts->nfont : 0;
    State.SystemFonts = FcConfigGetFonts(Config, FcSetSystem);
    State.SystemFontCount = State.SystemFonts ? State.SystemFonts->nfont : 0;
    return State;
}

bool MatchUncached(const QString& Family, int Weight, bool Italic, TFontFileMatch& Match)
{
    TFcPattern Pattern = FcStylePattern(Family, Weight, Italic);
    FcResult Result = FcResultNoMatch;
    const TFcPattern Font(FcFontMatch(nullptr, Pattern.get(), &Result));
    if (!Font)
        return false;
    Match.FileName = FcStringOf(Font.get(), FC_FILE);
    int Index = 0;
    Match.FaceIndex = FcPatternGetInteger(Font.get(), FC_INDEX, 0, &Index) == FcResultMatch ? Index : 0;
    return !Match.FileName.isEmpty();
}

// Font objects of one family are made over and over (a size, a style): the
// answers per family, weight and slant, for the fontconfig state they came
// from. Documents name any family they like: full, it starts over.
struct TMatchCache
{
    std::mutex Lock;
    TFcState State;
    // An empty optional records a failed match, so a repeated failure is answered without asking
    // fontconfig again.
    QHash<QString, std::optional<TFontFileMatch>> Answers;
};

constexpr qsizetype MaxMatchAnswers = 4096;

}  // namespace

bool MatchFontFile(const QString& Family, int Weight, bool Italic, TFontFileMatch& Match)
{
    if (!FcInit())
        return false;
    static TMatchCache Cache;
    // The letter after the weight ends the number, so weight 40 with family "0X" ("40r0X") cannot
    // collide with weight 400 and "X" ("400rX").
    const QString Key = QString::number(Weight) + (Italic ? u'i' : u'r') + Family;
    const TFcState State = CurrentFcState();
    {
        std::lock_guard Guard(Cache.Lock);
        if (!(Cache.State == State)) {
            Cache.Answers.clear();
            Cache.State = State;
        }
        if (const auto It = Cache.Answers.constFind(Key); It != Cache.Answers.constEnd()) {
            if (!It->has_value())
                return false;
            Match.FileName = (*It)->FileName;
            Match.FaceIndex = (*It)->FaceIndex;
            return true;
        }
    }
    // The search fills a local result because MatchUncached may write to it and still fail; the
    // caller's Match changes only on success, and its Family field is left alone.
    TFontFileMatch Found;
    const bool Ok = MatchUncached(Family, Weight, Italic, Found);
    std::lock_guard Guard(Cache.Lock);
    // Another thread may have moved the cache to a newer state during the query. The answer is
    // then still returned but not stored among answers of that state.
    if (Cache.State == State) {
        if (Cache.Answers.size() >= MaxMatchAnswers)
            Cache.Answers.clear();
        Cache.Answers.insert(Key, Ok ? std::optional<TFontFileMatch>(Found) : std::nullopt);
    }
    if (Ok) {
        Match.FileName = Found.FileName;
        Match.FaceIndex = Found.FaceIndex;
    }
    return Ok;
}

namespace {

QStringList ListScalableFamilies()
{
    QStringList Families;
    const TFcPattern Pattern(FcPatternCreate());
    FcPatternAddBool(Pattern.get(), FC_SCALABLE, FcTrue);
    const TFcObjectSet Objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    const TFcFontSet Fonts(FcFontList(nullptr, Pattern.get(), Objects.get()));
    if (!Fonts)
        return Families;
    // Fonts listed separately can share a first family name, so the set drops repeats while the
    // list keeps fontconfig's order.
    QSet<QString> Seen;
    for (int i = 0; i < Fonts->nfont; ++i) {
        const QString Name = FcStringOf(Fonts->fonts[i], FC_FAMILY);
        if (!Name.isEmpty() && !Name.startsWith(u'@') && !Seen.contains(Name)) {
            Seen.insert(Name);
            Families.append(Name);
        }
    }
    return Families;
}

}  // namespace

QStringList ScalableFontFamilies()
{
    if (!FcInit())
        return QStringList();
    // Every PDF document asks; the list changes only with the fonts.
    static std::mutex Lock;
    static std::optional<std::pair<TFcState, QStringList>> Known;
    const TFcState State = CurrentFcState();
    {
        std::lock_guard Guard(Lock);
        if (Known && Known->first == State)
            return Known->second;
    }
    const QStringList Families = ListScalableFamilies();
    std::lock_guard Guard(Lock);
    // No state check is needed here: the list is stored with the snapshot taken before the query,
    // so an outdated pair simply fails the next comparison.
    Known.emplace(State, Families);
    return Families;
}

QByteArray ReadFontFile(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly) || File.size() > MaxFontFileSize)
        return QByteArray();
    // read(MaxFontFileSize) would reserve the whole limit for every face.
    return File.read(File.size());
}

QByteArray MapInstalledFontFile(const QString& FileName)
{
    struct TMapping
    {
        const char* Data = nullptr;
        qint64 Size = 0;
        dev_t Device = 0;
        ino_t Inode = 0;
        timespec Modified{};
    };
    static std::mutex Lock;
    static QHash<QString, TMapping> Mappings;
    // The file is opened even when a mapping exists, so that fstat describes the same open file
    // that mmap would map.
    const int Fd = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        return QByteArray();
    struct stat Info = {};
    if (::fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode) || Info.st_size <= 0 || Info.st_size > MaxFontFileSize) {
        ::close(Fd);
        return QByteArray();
    }
    std::lock_guard Guard(Lock);
    TMapping& M = Mappings[FileName];
    // A file replaced by renaming shows a new inode, one rewritten in place a new time or size.
    // The old mapping is not unmapped, since arrays returned earlier still point into it.
    if (!M.Data || M.Size != Info.st_size || M.Device != Info.st_dev || M.Inode != Info.st_ino
        || M.Modified.tv_sec != Info.st_mtim.tv_sec || M.Modified.tv_nsec != Info.st_mtim.tv_nsec) {
        void* Address = ::mmap(nullptr, size_t(Info.st_size), PROT_READ, MAP_PRIVATE, Fd, 0);
        if (Address == MAP_FAILED) {
            ::close(Fd);
            // Drops the table entry, which may be a fresh one without data. M refers into the
            // table and must not be used after this.
            Mappings.remove(FileName);
            return ReadFontFile(FileName);
        }
        M = TMapping{static_cast<const char*>(Address), Info.st_size, Info.st_dev, Info.st_ino, Info.st_mtim};
    }
    ::close(Fd);
    // The array borrows the mapped bytes without copying, which holds only because no mapping is
    // ever unmapped. It outlasts the descriptor closed above.
    return QByteArray::fromRawData(M.Data, qsizetype(M.Size));
}
