#pragma once
// The engine's cursor over one UTF-16 string: skipping blanks, reading words,
// delimited pieces, lines and numbers. Callers may read and advance p
// directly between pend's bounds; *pend is always U+0000. "Blanks" are the
// characters up to U+0020.

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

// A set of characters up to U+00FF.
class TSysCharSet
{
public:
    constexpr TSysCharSet() = default;
    constexpr explicit TSysCharSet(std::string_view Chars)
    {
        for (const char c : Chars)
            Include(static_cast<unsigned char>(c));
    }
    constexpr void Include(unsigned c) { FBits[c >> 6] |= std::uint64_t(1) << (c & 63); }
    constexpr bool Contains(QChar c) const
    {
        const char16_t u = c.unicode();
        return u < 256 && (FBits[u >> 6] >> (u & 63)) & 1;
    }

private:
    std::array<std::uint64_t, 4> FBits{};
};

// The cursor as a reference-counted interface (std::shared_ptr).
class IStringParser
{
public:
    virtual ~IStringParser() = default;
    virtual QChar GetCurrent() const = 0;
    virtual void Init(const QString& A) = 0;
    virtual void ReadWord(QString& Word, bool DoSkipBlanks) = 0;
    virtual bool ReadParam(QString& Param) = 0;
    virtual void ReadtoChar(QChar c, QString& Piece, bool DoSkipBlanks) = 0;
    virtual void ReadtoWordBreak(QString& Unit) = 0;
    virtual void ReadtoChars(const TSysCharSet& sc, QString& Piece) = 0;
    virtual bool Empty() const = 0;
    virtual void Skip(qsizetype n) = 0;
    virtual void Skipto(QChar c) = 0;
    virtual void ReadLn(QString& Line) = 0;
    virtual int ReadInt() = 0;
    virtual int ReadInt1() = 0;
    virtual std::int64_t ReadHex() = 0;
    virtual double ReadNum() = 0;
    virtual double ReadNumEx() = 0;
    virtual qsizetype Pos() const = 0;
    virtual void SkipBlanks() = 0;
    virtual void SkipEndBlanks() = 0;
    virtual QString Tail() const = 0;
    virtual const QChar* PTail() const = 0;
    virtual qsizetype CharPos(QChar c) const = 0;
    virtual QChar Next() = 0;
};

class TStringParser : public IStringParser
{
public:
    explicit TStringParser(const QString& A = QString());
    TStringParser(const TStringParser&) = delete;
    TStringParser& operator=(const TStringParser&) = delete;

    // Targets A with the cursor on its first character.
    void Init(const QString& A) final;
    const QString& Text() const { return s; }
    QChar Current() const { return *p; }
    QChar GetCurrent() const final { return *p; }

    bool Empty() const final { return p >= pend; }  // cursor at the end
    bool First() const { return p == s.constData() || s.isEmpty(); }
    QChar Next() final;                      // advance, answer the new current
    qsizetype Pos() const final;             // 1-based, 1 for an empty text
    int Line() const;                        // line feeds before the cursor
    qsizetype CharPos(QChar c) const final;  // 1-based distance to the next c, 0 when none
    const QChar* PTail() const final { return p; }
    QString Tail() const final { return QString(p, pend - p); }
    // s is given in lower case; the text is ASCII-lowercased for the test.
    bool StartsWith(QStringView Lower) const;

    void Skip(qsizetype n) final;
    void Skipto(QChar c) final;
    void SkipBlanks() final;
    // Drops trailing line feeds, carriage returns and spaces of the text
    // (never those before the cursor).
    void SkipEndBlanks() final;

    // The first character, then up to tab, LF, CR, space, "(", ")" or ",".
    void ReadWord(QString& Word, bool DoSkipBlanks) final;
    // One argument of a function call; False at the end or at ")".
    bool ReadParam(QString& Param) final;
    // Up to the next c; with DoSkipBlanks leading and trailing blanks go
    // and the c is consumed.
    void ReadtoChar(QChar c, QString& Piece, bool DoSkipBlanks) final;
    void ReadtoChars(const TSysCharSet& sc, QString& Piece) final;
    // One unit for line breaking: a word, or one CJK character, where
    // closing punctuation after a CJK character stays with it.
    void ReadtoWordBreak(QString& Unit) final;
    // Up to CR or LF; the cursor passes the line break (CR LF as one).
    void ReadLn(QString& Line) final;
    // The operand of an XPath condition.
    void ReadOperand(QString& Operand, bool& Quoted, bool& IsAttr);

    // Number readers. Without RaiseException they never raise: they answer
    // 0 or stop at the first unexpected character. With it, malformed
    // numbers raise EConvertError "Incorrect number".
    int ReadInt() final;
    int ReadInt1() final;
    std::int64_t ReadHex() final;
    std::int64_t ReadBin();
    double ReadNum() final;
    double ReadNumEx() final;
    // True with IntValue for an integer; False with ExtValue otherwise.
    bool ReadIntOrFloat(std::int64_t& IntValue, double& ExtValue);

    QString s;          // the text
    QChar fNull;        // what p points at in an empty text
    const QChar* p;     // the cursor
    const QChar* pend;  // end of the text
    bool RaiseException = false;

private:
    void SkipBlanksAndComma();
    // Passes an optional "+" or "-"; answers whether it was "-".
    bool ReadSign();
    [[noreturn]] void IncorrectNumber() const;
    // Start checks of the strict readers: a digit must follow, and a "0"
    // may not be followed by another digit.
    void CheckNumberStart() const;
    // Fraction after ".": the first seven digits count, the rest pass.
    double ReadFraction();
    // An exponent after "e"/"E" when a sign or digit follows; Exp is set.
    bool ReadExponent(int& Exp);
};

std::shared_ptr<IStringParser> NewStringParser(const QString& A);
