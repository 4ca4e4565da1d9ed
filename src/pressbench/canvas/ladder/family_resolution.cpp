#include "pressbench/canvas/ladder/family_resolution.h"

#include "platform/text/font_match.h"
#include "pressbench/canvas/ladder/ladder_text.h"

#include <QHash>

#include <algorithm>
#include <mutex>
#include <optional>

namespace {

struct TSubstituteRow
{
    const char16_t* Keyword;
    const char16_t* Family;
    bool WholeWord;
};

constexpr TSubstituteRow KeywordSubstitutes[] = {
    {u"courier", u"Courier New", false},
    {u"mono", u"Courier New", true},
    {u"typewriter", u"Courier New", false},
    {u"consol", u"Courier New", false},
    {u"helvetica", u"Arial", false},
    {u"arial", u"Arial", false},
    {u"univers", u"Arial", false},
    {u"frutiger", u"Arial", false},
    {u"book antiqua", u"Palatino Linotype", false},
    {u"palatino", u"Palatino Linotype", false},
    {u"times", u"Times New Roman", false},
    {u"garamond", u"Times New Roman", false},
    {u"script", u"Segoe Script", false},
    {u"corsiva", u"Segoe Script", false},
    {u"chancery", u"Segoe Script", false},
    {u"calligraph", u"Segoe Script", false},
};

constexpr TSubstituteRow PlatformFamilies[] = {
    {u"apple-system", u"Segoe UI", true},
    {u"blinkmacsystemfont", u"Segoe UI", true},
    {u"ui-sans-serif", u"Segoe UI", true},
    {u"sfns", u"Segoe UI", false},
    {u"sf pro", u"Segoe UI", false},
    {u"san francisco", u"Segoe UI", false},
    {u"segoe", u"Segoe UI", false},
    {u"baskerville", u"Times New Roman", false},
    {u"caslon", u"Times New Roman", false},
    {u"bodoni", u"Times New Roman", false},
    {u"didot", u"Times New Roman", false},
    {u"bookman", u"Times New Roman", false},
    {u"century schoolbook", u"Times New Roman", false},
    {u"merriweather", u"Times New Roman", false},
    {u"playfair", u"Times New Roman", false},
    {u"code", u"Courier New", true},
    {u"menlo", u"Courier New", true},
    {u"monaco", u"Courier New", true},
    {u"inconsolata", u"Courier New", true},
    {u"aptos", u"Calibri", false},
    {u"din", u"Bahnschrift", true},
    {u"brush", u"Segoe Script", true},
    {u"hand", u"Segoe Script", true},
    {u"handwrit", u"Segoe Script", false},
};

constexpr const char16_t* StyleSuffixes[] = {u" bold italic", u" bolditalic", u"-bolditalic", u" bold",
                                             u"-bold",        u" italic",     u"-italic",     u" oblique",
                                             u" regular",     u"-regular",    u" psmt",       u" mt"};

constexpr const char16_t* SymbolWords[] = {u"ding", u"symbol", u"icon", u"awesome", u"emoji"};

constexpr const char16_t* CondensedWords[] = {u"narrow",         u"condensed",  u"semicondensed",
                                              u"extracondensed", u"compressed", u"cond"};

constexpr qint32 LatinCharsets[] = {-1, 0, 1, 77, 161, 162, 163, 186, 204, 238, 255};

const QString CondensedFamily = QStringLiteral("Bahnschrift SemiCondensed");
const QString SentinelFamily = QStringLiteral("__qm_no_such_family__");

// The face fontconfig lands on for a family: the family itself or its
// alias when installed, else the face of its best match.
QString FontconfigFace(const QString& Name)
{
    const QString Installed = InstalledFamilyFor(Name);
    if (!Installed.isEmpty())
        return Installed;
    TFontFileMatch Match;
    if (!MatchFontFile(Name, 0, false, Match))
        return QString();
    for (const TInstalledFace& Face : InstalledFaces())
        if (Face.File.FileName == Match.FileName && Face.File.FaceIndex == Match.FaceIndex)
            return Face.Family;
    return QString();
}

struct TResolutionState
{
    std::mutex CacheLock;
    QHash<QString, QString> Replacements;
    QHash<QString, QString> Localized;
    std::optional<QString> Sentinel;
    TFamilyResolutionSystem System;
};

bool FontconfigInstalled(const QString& Name)
{
    return FamilyInstalled(Name);
}

TResolutionState& State()
{
    static TResolutionState Value;
    return Value;
}

bool HasCharAbove(const QString& Name, char16_t Limit)
{
    return std::any_of(Name.begin(), Name.end(), [&](QChar c) { return c.unicode() > Limit; });
}

bool ContainsSymbolWord(const QString& Lower)
{
    return std::any_of(std::begin(SymbolWords), std::end(SymbolWords),
                       [&](const char16_t* W) { return Lower.contains(QStringView(W)); });
}

QString FirstMatchingRow(const QString& Lower, const TSubstituteRow* First, const TSubstituteRow* Last)
{
    for (const TSubstituteRow* Row = First; Row != Last; ++Row)
        if (MatchWord(Lower, QString::fromUtf16(Row->Keyword), Row->WholeWord))
            return QString::fromUtf16(Row->Family);
    return QString();
}

// The working name without a subset tag: "ABCDEF+Garamond" is "Garamond".
QString WithoutSubsetTag(const QString& Name)
{
    const qsizetype Plus = Name.indexOf(u'+');
    if (Plus >= 4 && Plus <= 7 && AsciiUpper(Name.left(Plus)) == Name.left(Plus))
        return Name.mid(Plus + 1);
    return Name;
}

QString HintedFamily(qint32 GenericKind, qint32 Pitch, const quint8* Panose)
{
    const int Kind = Panose ? Panose[0] : -1;
    if (Pitch == 1 || (Kind == 2 && Panose[3] == 9))
        return QStringLiteral("Courier New");
    if (GenericKind == 4 || Kind == 3)
        return Kind == 3 && Panose[6] >= 2 && Panose[6] <= 4 ? QStringLiteral("Comic Sans MS")
                                                             : QStringLiteral("Segoe Script");
    if (GenericKind == 5 || Kind == 4)
        return QStringLiteral("Gabriola");
    switch (GenericKind) {
    case 1: return QStringLiteral("Times New Roman");
    case 2: return QStringLiteral("Arial");
    case 3: return QStringLiteral("Courier New");
    default: break;
    }
    if (Kind == 2 && Panose[1] >= 11 && Panose[1] <= 13)
        return QStringLiteral("Arial");
    if (Kind == 2 && Panose[1] >= 2)
        return QStringLiteral("Times New Roman");
    return QString();
}

QString CandidateFor(const QString& Name, const QString& Working, qint32 GenericKind, qint32 Pitch,
                     const quint8* Panose)
{
    if (Working != Name && IsFamilyInstalled(Working))
        return Working;
    QString Stripped = Working;
    for (int i = 0; i < 3; ++i) {
        Stripped = StripStyleSuffix(Stripped);
        if (Stripped.isEmpty())
            break;
        if (IsFamilyInstalled(Stripped))
            return Stripped;
    }
    const QString Keyword =
        FirstMatchingRow(AsciiLower(Working), std::begin(KeywordSubstitutes), std::end(KeywordSubstitutes));
    if (!Keyword.isEmpty())
        return Keyword;
    return HintedFamily(GenericKind, Pitch, Panose);
}

template <class TCompute>
void CachedAnswer(QHash<QString, QString>& Cache, const QString& Key, QString& Result, TCompute Compute)
{
    TResolutionState& S = State();
    {
        std::lock_guard Guard(S.CacheLock);
        const auto It = Cache.constFind(Key);
        if (It != Cache.constEnd()) {
            Result = *It;
            return;
        }
    }
    Result = Compute();
    std::lock_guard Guard(S.CacheLock);
    Cache.insert(Key, Result);
}

}  // namespace

void SetFamilyResolutionSystem(const TFamilyResolutionSystem& System)
{
    TResolutionState& S = State();
    {
        std::lock_guard Guard(S.CacheLock);
        S.System = System;
    }
    ResetFamilyResolution();
}

void ResetFamilyResolution()
{
    TResolutionState& S = State();
    std::lock_guard Guard(S.CacheLock);
    S.Replacements.clear();
    S.Localized.clear();
    S.Sentinel.reset();
}

bool IsFamilyInstalled(const QString& Name)
{
    if (Name.isEmpty())
        return false;
    const TFamilyResolutionSystem& System = State().System;
    return System.Installed ? System.Installed(Name) : FontconfigInstalled(Name);
}

QString SystemFaceFor(const QString& Name)
{
    const TFamilyResolutionSystem& System = State().System;
    return System.SystemFace ? System.SystemFace(Name) : FontconfigFace(Name);
}

QString StripStyleSuffix(const QString& Name)
{
    const QString Lower = AsciiLower(Name);
    for (const char16_t* Suffix : StyleSuffixes) {
        const QStringView S(Suffix);
        if (Lower.size() > S.size() && Lower.endsWith(S)) {
            QString Result = Name.left(Name.size() - S.size());
            while (!Result.isEmpty() && Result.back().isSpace())
                Result.chop(1);
            return Result;
        }
    }
    return QString();
}

bool MatchWord(const QString& Text, const QString& Keyword, bool WholeWord)
{
    const auto IsLetter = [](QChar c) { return c >= u'a' && c <= u'z'; };
    for (qsizetype p = Text.indexOf(Keyword); p >= 0 && !Keyword.isEmpty(); p = Text.indexOf(Keyword, p + 1)) {
        const qsizetype End = p + Keyword.size();
        if ((p == 0 || !IsLetter(Text[p - 1])) && (!WholeWord || End == Text.size() || !IsLetter(Text[End])))
            return true;
    }
    return false;
}

bool IsLatinCharset(qint32 Charset)
{
    return std::find(std::begin(LatinCharsets), std::end(LatinCharsets), Charset) != std::end(LatinCharsets);
}

void SubstituteFamily(const QString& Name, qint32 GenericKind, qint32 Pitch, QString& Result, qint32 Charset,
                      const quint8* Panose)
{
    Result.clear();
    if (!IsLatinCharset(Charset) || HasCharAbove(Name, 0x024F) || (Panose && Panose[0] == 5))
        return;
    const QString Working = WithoutSubsetTag(Name);
    if (ContainsSymbolWord(AsciiLower(Working)))
        return;
    const QString Candidate = CandidateFor(Name, Working, GenericKind, Pitch, Panose);
    if (!Candidate.isEmpty() && Candidate.compare(Name, Qt::CaseInsensitive) != 0 && IsFamilyInstalled(Candidate))
        Result = Candidate;
}

QString CondensedFallbackFamily()
{
    return IsFamilyInstalled(CondensedFamily) ? CondensedFamily : QString();
}

bool IsPlainLatinFamilyName(const QString& Name, const QString& LowerTrimmed)
{
    return !Name.isEmpty() && !HasCharAbove(Name, 0x024F) && !ContainsSymbolWord(LowerTrimmed);
}

bool IsCondensedFamilyName(const QString& LowerName)
{
    return std::any_of(std::begin(CondensedWords), std::end(CondensedWords),
                       [&](const char16_t* W) { return MatchWord(LowerName, QString::fromUtf16(W), true); });
}

void GenericFamilyFor(const QString& Name, QString& Result)
{
    Result.clear();
    const QString t = TrimControls(Name);
    const QString l = AsciiLower(t);
    if (!IsPlainLatinFamilyName(Name, l))
        return;
    if (IsCondensedFamilyName(l) && !CondensedFallbackFamily().isEmpty()) {
        Result = CondensedFamily;
        return;
    }
    SubstituteFamily(t, 0, 0, Result, -1, nullptr);
    if (!Result.isEmpty())
        return;
    QString Candidate;
    if (MatchWord(l, QStringLiteral("serif"), true) && !MatchWord(l, QStringLiteral("sans"), false))
        Candidate = QStringLiteral("Times New Roman");
    else
        Candidate = FirstMatchingRow(l, std::begin(PlatformFamilies), std::end(PlatformFamilies));
    if (!Candidate.isEmpty() && Candidate.compare(t, Qt::CaseInsensitive) != 0 && IsFamilyInstalled(Candidate))
        Result = Candidate;
}

void ResolveLocalizedFamily(const QString& Name, QString& Result)
{
    Result.clear();
    if (!HasCharAbove(Name, 0x007F))
        return;
    TResolutionState& S = State();
    CachedAnswer(S.Localized, AsciiLower(Name), Result, [&]() {
        QString Sentinel;
        {
            std::lock_guard Guard(S.CacheLock);
            if (!S.Sentinel)
                S.Sentinel = SystemFaceFor(SentinelFamily);
            Sentinel = *S.Sentinel;
        }
        const QString Face = SystemFaceFor(Name);
        if (!Face.isEmpty() && Face.compare(Name, Qt::CaseInsensitive) != 0
            && Face.compare(Sentinel, Qt::CaseInsensitive) != 0 && IsFamilyInstalled(Face))
            return Face;
        return QString();
    });
}

void ResolveFontFamily(const QStringList& Families, qint32 Mode, QString& Result)
{
    Result.clear();
    if (Families.isEmpty())
        return;
    QString Key = QString::number(Mode);
    for (const QString& Family : Families)
        Key += QChar(u'\x01') + AsciiLower(Family);
    CachedAnswer(State().Replacements, Key, Result, [&]() {
        QString Answer;
        switch (Mode) {
        case 0:
            for (const QString& Family : Families) {
                GenericFamilyFor(Family, Answer);
                if (!Answer.isEmpty())
                    break;
            }
            break;
        case 1: {
            const QString t = TrimControls(Families.front());
            QString b = StripStyleSuffix(t);
            if (b.isEmpty())
                b = t;
            if (!IsFamilyInstalled(b) && !CondensedFallbackFamily().isEmpty())
                Answer = CondensedFamily + t.mid(b.size());
            break;
        }
        case 2: {
            const QString t = TrimControls(Families.back());
            if (IsFamilyInstalled(t))
                break;
            ResolveLocalizedFamily(t, Answer);
            if (Answer.isEmpty() && IsFamilyInstalled(QStringLiteral("Arial")))
                Answer = QStringLiteral("Arial");
            break;
        }
        default: break;
        }
        return Answer;
    });
}
