/*
 * Answers where a word may be broken, from a per-language dictionary, with a syllable rule for
 * Russian when the word has no entry. Languages come from one process-wide table under a mutex;
 * inside a language a shared lock lets lookups run side by side and holds them off while an entry
 * is added. Storing and looking up both pass the word through UpperSameLength, so keys match
 * whatever the case and the positions still fit the word as the caller wrote it.
 */
#include "pressbench/canvas/hyphenation.h"

#include "pressbench/dom/ht_string_parser.h"

#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <mutex>

namespace {

constexpr int HyphenWordCapacity = 32001;
constexpr int LanguageCapacity = 16;

QStringView ItemWord(const THtHyphenItem& Item)
{
    return Item.Word;
}

QStringView LanguageName(const THtLanguage& Language)
{
    return Language.Name();
}

// Layout may ask for languages from several threads at once.
struct TLanguages
{
    std::mutex Lock;
    THtObjectDictionary<THtLanguage> Dictionary{LanguageCapacity, nullptr, &LanguageName, true};
};

TLanguages& Languages()
{
    static TLanguages Instance;
    return Instance;
}

// The break positions of "hy-phen-at-ed": each hyphen's one-based index less
// the hyphens before it.
TCardinalArray PositionsOfHyphens(QStringView Hyphenated)
{
    TCardinalArray Positions;
    quint32 Hyphens = 0;
    for (qsizetype I = 0; I < Hyphenated.size(); ++I)
        if (Hyphenated[I] == u'-') {
            Positions.push_back(quint32(I + 1) - Hyphens);
            ++Hyphens;
        }
    return Positions;
}

// Upper case letter by letter: positions count the characters of the word
// as asked, so no letter may turn into two ("ß" stays).
QString UpperSameLength(const QString& S)
{
    QString U = S;
    for (qsizetype I = 0; I < U.size(); ++I) {
        const QChar C = U[I];
        if (C.isHighSurrogate() && I + 1 < U.size() && U[I + 1].isLowSurrogate()) {
            const char32_t Upper = QChar::toUpper(QChar::surrogateToUcs4(C, U[I + 1]));
            // A mapping that leaves the surrogate range is dropped: it would change the number of
            // code units and shift the positions.
            if (QChar::requiresSurrogates(Upper)) {
                U[I] = QChar(QChar::highSurrogate(Upper));
                U[I + 1] = QChar(QChar::lowSurrogate(Upper));
            }
            ++I;
        } else if (const char32_t Upper = QChar::toUpper(char32_t(C.unicode())); !QChar::requiresSurrogates(Upper)) {
            U[I] = QChar(char16_t(Upper));
        }
    }
    return U;
}

bool IsRussianVowel(QChar C)
{
    return QStringView(u"ЁАЕИЙОУЫЭЮЯ").contains(C);
}

}  // namespace

THtLanguage::THtLanguage(const QString& AName) : FName(AName)
{}

THtLanguage::~THtLanguage() = default;

THtLanguage* THtLanguage::GetLanguage(const QString& LangCode)
{
    TLanguages& L = Languages();
    const std::lock_guard Guard(L.Lock);
    if (THtLanguage* Found = L.Dictionary.GetObject(LangCode))
        return Found;
    auto Language = std::make_unique<THtLanguage>(LangCode);
    L.Dictionary.AddNamed(Language.get());
    // Released after AddNamed has returned, so an exception there still frees the object.
    return Language.release();
}

void THtLanguage::AddHyphenation(const QString& Word, const TCardinalArray& APositions)
{
    auto Item = std::make_unique<THtHyphenItem>(THtHyphenItem{UpperSameLength(Word), APositions});
    const std::unique_lock Guard(FLock);
    if (!FHyphen)
        FHyphen = std::make_unique<THtObjectDictionary<THtHyphenItem>>(HyphenWordCapacity, nullptr, &ItemWord, true);
    FHyphen->AddNamed(Item.get());
    Item.release();
}

void THtLanguage::LoadHyphenationfromStream(QIODevice* ST)
{
    const QByteArray Bytes = ST->readAll();
    QStringDecoder Decoder(QStringConverter::encodingForData(Bytes).value_or(QStringConverter::Utf8));
    const QString Text = Decoder.decode(Bytes);
    TStringParser Lines(Text);
    QString Line;
    while (!Lines.Empty()) {
        Lines.ReadLn(Line);
        const qsizetype Space = Line.indexOf(u' ');
        const QString Word = Space < 0 ? QString() : Line.left(Space);
        // Each line takes the lock by itself, so lookups on other threads may see a partly loaded
        // list. Without a space, Space is -1 and sliced(0) takes the whole line.
        AddHyphenation(Word, PositionsOfHyphens(QStringView(Line).sliced(Space + 1)));
    }
}

TCardinalArray THtLanguage::GetHyphenationPositions(const QString& Word) const
{
    if (Word.size() <= 3)
        return {};
    const QString W = UpperSameLength(Word);
    {
        const std::shared_lock Guard(FLock);
        // An entry without positions returns here too, so a word loaded without hyphens is kept
        // whole even in Russian.
        if (FHyphen)
            if (const THtHyphenItem* Item = FHyphen->GetObject(W))
                return Item->Positions;
    }
    return FName == u"ru" ? RussianPositions(W) : TCardinalArray();
}

// Each round steps over one run of vowels or consonants and one more letter. МОЛОКО: c is 5, p
// goes from 1 to 3 and then to 5, giving МО-ЛО-КО.
TCardinalArray THtLanguage::RussianPositions(const QString& W)
{
    const auto L = qsizetype(W.size());
    // One-based, as the rule counts.
    const auto V = [&](qsizetype I) { return IsRussianVowel(W[I - 1]); };
    if (std::count_if(W.begin(), W.end(), IsRussianVowel) <= 1)
        return {};
    qsizetype c = L;
    while (c > 1 && !V(c))
        --c;
    // No position lies past c, so the part after a break keeps a vowel and at least two
    // characters.
    c = std::min(c, L - 1);
    TCardinalArray Positions;
    qsizetype p = 1;
    while (c > p) {
        const bool f = V(p);
        while (p <= c && V(p) == f)
            ++p;
        ++p;
        // A round that began on a vowel takes the next vowels along, so no consonant is cut from
        // its vowel: АКАЦИЯ breaks at 4 (АКА-ЦИЯ), not at 3.
        if (f && p <= c && V(p))
            while (p <= c && V(p))
                ++p;
        // Й stays with the vowel before it.
        if (p <= c && W[p - 1] == u'Й' && V(p - 1))
            ++p;
        if (p <= c)
            Positions.push_back(quint32(p));
    }
    return Positions;
}
