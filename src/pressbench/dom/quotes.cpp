/*
 * Turns CSS quote keywords and literal text into a template of pieces, then renders that template
 * with the quotation marks of a language. AddQuotePiece and AddQuoteTail cut the growing content
 * text into literals and quote references by means of the position they share with the caller.
 * Render walks the pieces in order and passes the quote references to QuoteStep, which picks a
 * mark by nesting depth and updates that depth. QuotesForLanguage supplies a pair list in the
 * layout QuoteStep indexes.
 */
#include "pressbench/dom/quotes.h"

#include "pressbench/dom/html_tokenizer.h"

#include <algorithm>
#include <atomic>
#include <iterator>

namespace {

// One row of marks: QuotesForLanguage returns the four characters in member order, so they become
// elements 0 to 3 of the pair list. Each mark is a single UTF-16 unit.
struct THtQuoteLang
{
    QStringView Tag;
    char16_t O1, C1, O2, C2;
};

// Searched in this order; the tags are lower case with "-".
constexpr THtQuoteLang QuoteLangs[] = {
    {u"am", 0x00AB, 0x00BB, 0x2039, 0x203A},      {u"ar", 0x201D, 0x201C, 0x2019, 0x2018},
    {u"az-cyrl", 0x00AB, 0x00BB, 0x2039, 0x203A}, {u"bg", 0x201E, 0x201C, 0x201E, 0x201C},
    {u"bs-cyrl", 0x201E, 0x201C, 0x201A, 0x2018}, {u"ca", 0x00AB, 0x00BB, 0x201C, 0x201D},
    {u"cs", 0x201E, 0x201C, 0x201A, 0x2018},      {u"de", 0x201E, 0x201C, 0x201A, 0x2018},
    {u"el", 0x00AB, 0x00BB, 0x201C, 0x201D},      {u"es-us", 0x00AB, 0x00BB, 0x201C, 0x201D},
    {u"et", 0x201E, 0x201C, 0x201A, 0x2018},      {u"fa", 0x00AB, 0x00BB, 0x2039, 0x203A},
    {u"fi", 0x201D, 0x201D, 0x2019, 0x2019},      {u"fr", 0x00AB, 0x00BB, 0x00AB, 0x00BB},
    {u"fr-ca", 0x00AB, 0x00BB, 0x201D, 0x201C},   {u"fr-ch", 0x00AB, 0x00BB, 0x2039, 0x203A},
    {u"he", 0x201D, 0x201D, 0x2019, 0x2019},      {u"hr", 0x201E, 0x201C, 0x201A, 0x2018},
    {u"hu", 0x201E, 0x201D, 0x00BB, 0x00AB},      {u"it", 0x00AB, 0x00BB, 0x201C, 0x201D},
    {u"ja", 0x300C, 0x300D, 0x300E, 0x300F},      {u"lt", 0x201E, 0x201C, 0x201E, 0x201C},
    {u"nb", 0x00AB, 0x00BB, 0x2018, 0x2019},      {u"nl", 0x2018, 0x2019, 0x2018, 0x2019},
    {u"nn", 0x00AB, 0x00BB, 0x2018, 0x2019},      {u"no", 0x00AB, 0x00BB, 0x2018, 0x2019},
    {u"pl", 0x201E, 0x201D, 0x00AB, 0x00BB},      {u"pt-ao", 0x00AB, 0x00BB, 0x201C, 0x201D},
    {u"pt-mz", 0x00AB, 0x00BB, 0x201C, 0x201D},   {u"pt-pt", 0x00AB, 0x00BB, 0x201C, 0x201D},
    {u"ro", 0x201E, 0x201D, 0x00AB, 0x00BB},      {u"ru", 0x00AB, 0x00BB, 0x201E, 0x201C},
    {u"sk", 0x201E, 0x201C, 0x201A, 0x2018},      {u"sl", 0x201E, 0x201C, 0x201A, 0x2018},
    {u"sr", 0x201E, 0x201D, 0x2019, 0x2019},      {u"sv", 0x201D, 0x201D, 0x2019, 0x2019},
    {u"uk", 0x00AB, 0x00BB, 0x201E, 0x201C},      {u"ur", 0x201D, 0x201C, 0x2019, 0x2018},
    {u"zh-hant", 0x300C, 0x300D, 0x300E, 0x300F},
};
// Adding or removing a row means changing this count as well, or the build stops here.
static_assert(std::size(QuoteLangs) == 39);

// Kept outside the table, so an empty language matches no row and arrives here by the normal
// fallback.
constexpr THtQuoteLang DefaultQuotes{u"", 0x201C, 0x201D, 0x2018, 0x2019};

std::atomic<int> GLiveQuoteData{0};

// The literal text of Text from the 1-based Pos, when Text reaches it.
void AddLiteral(THtQuoteTemplate& Pieces, const QString& Text, int Pos)
{
    // Pos equal to the text length plus one gives From == size and adds nothing, so two adjacent
    // quote keywords leave no empty literal between them.
    const qsizetype From = std::max(Pos, 1) - 1;
    if (From < Text.size())
        Pieces.push_back({false, qkOpen, Text.sliced(From)});
}

}  // namespace

THtQuotePairs QuotesForLanguage(QStringView Lang)
{
    // The table search is an exact comparison, so case and separator must be brought to the
    // table's form first: "pt_PT" becomes "pt-pt".
    QString Tag = HtAsciiLower(Lang.toString());
    Tag.replace(u'_', u'-');
    // Key is a view into Tag, so Tag must not change while the loop runs.
    QStringView Key = Tag;
    const THtQuoteLang* Found = nullptr;
    for (;;) {
        const auto It = std::ranges::find(QuoteLangs, Key, &THtQuoteLang::Tag);
        if (It != std::end(QuoteLangs)) {
            Found = It;
            break;
        }
        const qsizetype Dash = Key.lastIndexOf(u'-');
        if (Dash < 0)
            break;
        // Drops the last subtag and searches again: "zh-Hant-TW" finds "zh-hant" on the second
        // pass, while "pt-BR" tries "pt-br" and "pt", finds neither and takes the default marks.
        Key = Key.first(Dash);
    }
    const THtQuoteLang& Marks = Found ? *Found : DefaultQuotes;
    return {QString(QChar(Marks.O1)), QString(QChar(Marks.C1)), QString(QChar(Marks.O2)), QString(QChar(Marks.C2))};
}

bool QuoteKindFromName(QStringView Name, THtQuoteKind& Kind)
{
    // The shortest keyword, "open-quote", has 10 characters and the longest, "no-close-quote", has
    // 14; other lengths are turned away before any comparison. Kind is left untouched whenever the
    // result is false.
    if (Name.size() < 10 || Name.size() > 14)
        return false;
    static constexpr struct
    {
        const char* Name;
        THtQuoteKind Kind;
    } Names[] = {
        {"open-quote", qkOpen}, {"close-quote", qkClose}, {"no-open-quote", qkNoOpen}, {"no-close-quote", qkNoClose}};
    for (const auto& Entry : Names)
        if (HtAsciiSameText(Name, QLatin1StringView(Entry.Name))) {
            Kind = Entry.Kind;
            return true;
        }
    return false;
}

void AddQuotePiece(THtQuoteTemplate& Pieces, const QString& Text, int& Pos, THtQuoteKind Kind)
{
    AddLiteral(Pieces, Text, Pos);
    Pieces.push_back({true, Kind, QString()});
    // With Text "ab" and Pos 1 this leaves Pos at 3; if Text then grows to "abcd", the next call
    // takes only "cd".
    Pos = int(Text.size()) + 1;
}

void AddQuoteTail(THtQuoteTemplate& Pieces, const QString& Text, int Pos)
{
    AddLiteral(Pieces, Text, Pos);
}

QString QuoteStep(THtQuoteKind Kind, const THtQuotePairs& Pairs, int& Depth)
{
    // Integer division ignores an opening mark without a partner. With an empty list no text is
    // produced, but the depth still moves.
    const int Levels = int(Pairs.size() / 2);
    QString Text;
    switch (Kind) {
    case qkOpen:
        // A negative depth from a caller still opens the outermost level.
        if (Levels > 0)
            Text = Pairs[2 * std::clamp(Depth, 0, Levels - 1)];
        // The mark is chosen by the depth before the increment. Depths beyond the last pair reuse
        // it: with two pairs, depths 1 and 5 both give element 2.
        ++Depth;
        break;
    case qkClose:
        // A close without an open yields no text and leaves the depth alone, so it cannot push
        // later quotes off their level.
        if (Depth < 1)
            break;
        if (Levels > 0)
            Text = Pairs[2 * std::min(Depth - 1, Levels - 1) + 1];
        // Closing uses the level being left: from depth 2 with two pairs it takes element 3, from
        // depth 1 element 1.
        --Depth;
        break;
    case qkNoOpen: ++Depth; break;
    case qkNoClose:
        if (Depth > 0)
            --Depth;
        break;
    }
    return Text;
}

THtQuoteData::THtQuoteData()
{
    // Copying is deleted in the class, so this constructor and the destructor account for every
    // instance and the count stays balanced.
    ++GLiveQuoteData;
}

THtQuoteData::~THtQuoteData()
{
    --GLiveQuoteData;
}

QString THtQuoteData::Render(int& ADepth) const
{
    // The nesting runs through the caller's ADepth and not the Depth member; passing the same
    // variable for successive elements carries open quotes from one to the next.
    QString Result;
    for (const THtQuotePiece& Piece : Pieces)
        Result += Piece.IsQuote ? QuoteStep(Piece.Kind, Pairs, ADepth) : Piece.Text;
    return Result;
}

int THtQuoteData::Live()
{
    return GLiveQuoteData;
}
