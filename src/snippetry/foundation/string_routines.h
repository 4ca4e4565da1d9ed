#pragma once
// Word-oriented text routines (words over a set of delimiter characters,
// padding, replace-all, whole-word search, ASCII case-insensitive compares)
// and a tokenizer interface that range-for can walk.

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

// A set of 8-bit characters (code points 0 to 255). A character above U+00FF
// is never a member, whatever was put in.
class TSysCharSet
{
public:
    constexpr TSysCharSet() = default;
    constexpr TSysCharSet(std::initializer_list<char> Chars)
    {
        for (char Ch : Chars)
            Include(static_cast<unsigned char>(Ch));
    }
    // Every character of Chars (Latin-1 bytes) is a member.
    explicit TSysCharSet(const char* Chars);
    // Every character of Chars up to U+00FF is a member; others are ignored.
    explicit TSysCharSet(QStringView Chars);

    constexpr void Include(unsigned char Ch) { FBits[Ch >> 6] |= std::uint64_t(1) << (Ch & 63); }
    constexpr void Exclude(unsigned char Ch) { FBits[Ch >> 6] &= ~(std::uint64_t(1) << (Ch & 63)); }
    constexpr bool Contains(unsigned char Ch) const { return (FBits[Ch >> 6] >> (Ch & 63)) & 1; }
    constexpr bool Contains(QChar Ch) const
    {
        return Ch.unicode() <= 0xFF && Contains(static_cast<unsigned char>(Ch.unicode()));
    }

    TSysCharSet operator+(const TSysCharSet& Other) const;
    friend bool operator==(const TSysCharSet&, const TSysCharSet&) = default;

private:
    std::array<std::uint64_t, 4> FBits{};
};

// Words: maximal runs of characters that are not delimiters, numbered from 1.
// WordPosition: 1-based position of word N (N <= 1: the first); 0 when S has fewer words.
int WordPosition(const QString& S, int N, const TSysCharSet& Delims);
// Word N, or empty when absent.
QString ExtractWord(const QString& S, int N, const TSysCharSet& Delims);
int WordCount(const QString& S, const TSysCharSet& Delims);
// Removes delimiters from both ends of S.
void TrimDelimiters(QString& S, const TSysCharSet& Delims);
// 1-based position of the first occurrence of Word that begins and ends a
// word of Text; -1 when none and for an empty Word. Case-sensitive.
int WholeWordPos(const QString& Text, const QString& Word, const TSysCharSet& Delims);
// WholeWordPos with ASCII letters of both texts upper-cased.
int WholeWordPosText(const QString& Text, const QString& Word, const TSysCharSet& Delims);

// Fills S with Ch up to Len characters: Mode 0 appends, 1 prepends, 2 centres
// (the left side gets the odd one); other modes do nothing.
void PadString(QString& S, QChar Ch, int Len, int Mode);
// Every occurrence of Old replaced, left to right, replaced text not rescanned;
// an empty Old changes nothing.
QString StrReplaceAll(const QString& S, const QString& Old, const QString& New);
// Equal once ASCII letters are lower-cased; other characters compare exactly.
bool TextEquals(const QString& A, const QString& B);
bool TextInArray(const QString& S, const QStringList& Values);
// The last character, or U+0000 for an empty text.
QChar LastCharOf(const QString& S);
// The last N characters (all of S when it is shorter; empty for N <= 0).
QString RightChars(const QString& S, int N);
// S without leading and trailing characters of Set.
QString TrimCharSet(const QString& S, const TSysCharSet& Set);
// Count copies of Ch; empty when Count <= 0.
QString RepeatChar(QChar Ch, int Count);
// Value as "0.##": rounded to two decimals, no trailing zeros, no "-0".
QString FormatHundredths(double Value, QChar DecimalSeparator = u'.');

class TStringParserEnumerator;
class TStringParserIterator;

// Tokenizer over a text: runs of delimiters separate tokens as one, so no
// token is empty. Created positioned on the first token.
class IStringParser
{
public:
    static constexpr const char* IID = "{359B2712-CA45-493B-8553-5F7184ACC645}";

    virtual ~IStringParser() = default;
    // The text up to the next delimiter; moves past it and the delimiters
    // after it. Empty at the end.
    virtual QString Next() = 0;
    // True when the current position is at the end of the text.
    virtual bool Eof() const = 0;
    virtual TStringParserEnumerator GetEnumerator() = 0;
    // The rest of the text from the current position.
    virtual QString Current() const = 0;

    // Range-for support: for (const QString& Token : *Parser) ...
    TStringParserIterator begin();
    TStringParserIterator end();
};

// Shared handle of a parser that range-for can walk directly:
//   for (const QString& Token : CreateStringParser(Text, u';')) ...
// Dereferencing a temporary handle does not compile: in a range-for the
// handle, and with it the parser, would die before the loop begins.
class IStringParserPtr : public std::shared_ptr<IStringParser>
{
public:
    IStringParserPtr() noexcept = default;
    template <class T>
    IStringParserPtr(std::shared_ptr<T> Parser) noexcept : std::shared_ptr<IStringParser>(std::move(Parser))
    {}

    IStringParser& operator*() const& noexcept { return *get(); }
    IStringParser& operator*() const&& = delete;

    TStringParserIterator begin() const;
    TStringParserIterator end() const;
};

class TStringParserEnumerator
{
public:
    explicit TStringParserEnumerator(IStringParserPtr Owner);
    // Takes the next token; false when the parser was already at its end.
    bool MoveNext();
    const QString& GetCurrent() const { return FCurrent; }

private:
    IStringParserPtr FOwner;
    QString FCurrent;
};

// Input iterator over a parser's tokens, built on its enumerator.
class TStringParserIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = QString;
    using difference_type = std::ptrdiff_t;
    using pointer = const QString*;
    using reference = const QString&;

    TStringParserIterator() = default;  // the end
    explicit TStringParserIterator(TStringParserEnumerator Enumerator);

    reference operator*() const { return FEnumerator->GetCurrent(); }
    pointer operator->() const { return &FEnumerator->GetCurrent(); }
    TStringParserIterator& operator++();
    friend bool operator==(const TStringParserIterator& A, const TStringParserIterator& B)
    {
        return A.FEnumerator.has_value() == B.FEnumerator.has_value();
    }

private:
    std::optional<TStringParserEnumerator> FEnumerator;  // empty at the end
};

// axPressbench has a class of this name with rules of its own; ours lives
// in a namespace so that the two never meet at link time.
namespace snippetry {

// Made through CreateStringParser: GetEnumerator shares the parser's ownership.
class TStringParser : public IStringParser, public std::enable_shared_from_this<TStringParser>
{
public:
    TStringParser(const QString& S, const TSysCharSet& Delimiters);

    QString Next() override;
    bool Eof() const override;
    TStringParserEnumerator GetEnumerator() override;
    QString Current() const override;

private:
    void SkipDelimiters();

    QString FText;
    TSysCharSet FDelimiters;
    qsizetype FCurrent = 0;
};

}  // namespace snippetry

using snippetry::TStringParser;

IStringParserPtr CreateStringParser(const QString& S, const TSysCharSet& Delimiters);
// Every character of DelimiterChars (up to U+00FF) is a delimiter.
IStringParserPtr CreateStringParser(const QString& S, const QString& DelimiterChars);
IStringParserPtr CreateStringParser(const QString& S, QChar Delimiter);
