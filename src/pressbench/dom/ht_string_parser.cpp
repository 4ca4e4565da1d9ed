#include "pressbench/dom/ht_string_parser.h"

#include "pressbench/dom/ht_text.h"

#include "platform/core/errors.h"

#include <cmath>
#include <limits>

namespace {

bool IsDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

int DigitValue(QChar c)
{
    return c.unicode() - u'0';
}

bool IsCJK(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0x3000 && u <= 0x30FF);
}

// Marks that never start a line-breaking unit after a CJK character.
bool IsClosingMark(QChar c)
{
    static constexpr QStringView Marks = u"!),.:;?]}\uFF0C\u3001\u3002\u2014\u02C7\u0401\u3003\u3005\uFF5E"
                                         u"\u2026\u2019\u201D\u3015\u3009\u300B\u300D\u300F\u3017\u3011";
    return Marks.contains(c);
}

bool IsWordBreakStop(QChar c)
{
    return c == u' ' || c == u'-' || c == u'/' || IsCJK(c);
}

double ScaleByPowerOfTen(double Value, int Exp)
{
    return Exp < 0 ? Value / std::pow(10.0, -double(Exp)) : Value * std::pow(10.0, Exp);
}

constexpr double FractionScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};

}  // namespace

TStringParser::TStringParser(const QString& A)
{
    Init(A);
}

void TStringParser::Init(const QString& A)
{
    s = A;
    p = s.isEmpty() ? &fNull : s.constData();
    pend = p + s.size();
}

QChar TStringParser::Next()
{
    if (p < pend)
        ++p;
    return *p;
}

qsizetype TStringParser::Pos() const
{
    return s.isEmpty() ? 1 : p - s.constData() + 1;
}

int TStringParser::Line() const
{
    if (s.isEmpty())
        return 0;
    return int(QStringView(s.constData(), p).count(u'\n'));
}

qsizetype TStringParser::CharPos(QChar c) const
{
    for (const QChar* q = p; q < pend; ++q)
        if (*q == c)
            return q - p + 1;
    return 0;
}

bool TStringParser::StartsWith(QStringView Lower) const
{
    if (Lower.isEmpty() || pend - p < Lower.size())
        return false;
    for (qsizetype i = 0; i < Lower.size(); ++i) {
        char16_t c = p[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (c != Lower[i].unicode())
            return false;
    }
    return true;
}

void TStringParser::Skip(qsizetype n)
{
    if (n > 0)
        p += std::min(n, qsizetype(pend - p));
}

void TStringParser::Skipto(QChar c)
{
    while (p < pend && *p != c)
        ++p;
}

void TStringParser::SkipBlanks()
{
    while (p < pend && p->unicode() <= 0x20)
        ++p;
}

void TStringParser::SkipBlanksAndComma()
{
    SkipBlanks();
    if (p < pend && *p == u',') {
        ++p;
        SkipBlanks();
    }
}

void TStringParser::SkipEndBlanks()
{
    if (p >= pend)
        return;
    const qsizetype Offset = p - s.constData();
    qsizetype Length = s.size();
    while (Length > Offset) {
        const char16_t c = s[Length - 1].unicode();
        if (c != u'\n' && c != u'\r' && c != u' ')
            break;
        --Length;
    }
    if (Length == s.size())
        return;
    // Truncation may copy shared text: the cursor moves with it.
    s.truncate(Length);
    p = s.constData() + Offset;
    pend = s.constData() + Length;
}

void TStringParser::ReadWord(QString& Word, bool DoSkipBlanks)
{
    if (DoSkipBlanks)
        SkipBlanks();
    const QChar* Start = p;
    if (p < pend)
        ++p;
    while (p < pend) {
        const char16_t c = p->unicode();
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == u' ' || c == u'(' || c == u')' || c == u',')
            break;
        ++p;
    }
    Word = QString(Start, p - Start);
}

bool TStringParser::ReadParam(QString& Param)
{
    SkipBlanks();
    if (p >= pend)
        return false;
    if (*p == u',' || *p == u'(')
        ++p;
    if (p < pend && *p == u')') {
        ++p;
        return false;
    }
    const QChar* Start = p;
    while (p < pend && *p != u'(' && *p != u')' && *p != u',')
        ++p;
    Param = QString(Start, p - Start);
    return true;
}

void TStringParser::ReadtoChar(QChar c, QString& Piece, bool DoSkipBlanks)
{
    if (DoSkipBlanks)
        SkipBlanks();
    const QChar* Start = p;
    while (p < pend && *p == c)
        ++p;
    Skipto(c);
    const QChar* End = p;
    if (DoSkipBlanks) {
        while (End > Start && End[-1].unicode() <= 0x20)
            --End;
        if (p < pend)
            ++p;
    }
    Piece = QString(Start, End - Start);
}

void TStringParser::ReadtoChars(const TSysCharSet& sc, QString& Piece)
{
    SkipBlanks();
    const QChar* Start = p;
    while (p < pend && !sc.Contains(*p))
        ++p;
    Piece = QString(Start, p - Start);
}

void TStringParser::ReadtoWordBreak(QString& Unit)
{
    const QChar* Start = p;
    if (p < pend && (*p == u'-' || *p == u'/' || IsCJK(*p))) {
        ++p;
        while (p < pend && *p == u' ')
            ++p;
    }
    for (;;) {
        while (p < pend && !IsWordBreakStop(*p))
            ++p;
        // Closing punctuation after a CJK character stays with it.
        if (p + 1 < pend && IsCJK(*p) && IsClosingMark(p[1]))
            p += 2;
        else
            break;
    }
    Unit = QString(Start, p - Start);
}

void TStringParser::ReadLn(QString& Line)
{
    const QChar* Start = p;
    while (p < pend && *p != u'\r' && *p != u'\n')
        ++p;
    Line = QString(Start, p - Start);
    if (p < pend && *p == u'\r')
        ++p;
    if (p < pend && *p == u'\n')
        ++p;
}

void TStringParser::ReadOperand(QString& Operand, bool& Quoted, bool& IsAttr)
{
    Quoted = false;
    IsAttr = false;
    SkipBlanks();
    const QChar* Start = p;
    QChar Quote;
    int Brackets = 0;
    for (; p < pend; ++p) {
        const QChar c = *p;
        if (!Quote.isNull()) {
            if (c == Quote)
                Quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            Quote = c;
        } else if (c == u'[') {
            ++Brackets;
        } else if (c == u']') {
            if (Brackets > 0)
                --Brackets;
        } else if (Brackets == 0 && (c == u' ' || c == u'!' || c == u'<' || c == u'=' || c == u'>')) {
            break;
        }
    }
    Operand = QString(Start, p - Start).trimmed();
    if (!Operand.isEmpty() && (Operand[0] == u'\'' || Operand[0] == u'"')) {
        Quoted = true;
        Operand = Operand.size() >= 2 ? Operand.mid(1, Operand.size() - 2) : QString();
    } else if (Operand.startsWith(u'@')) {
        IsAttr = true;
        Operand.remove(0, 1);
    }
}

// Numbers

void TStringParser::IncorrectNumber() const
{
    throw EConvertError(QStringLiteral("Incorrect number"));
}

bool TStringParser::ReadSign()
{
    if (p < pend && (*p == u'-' || *p == u'+'))
        return *p++ == u'-';
    return false;
}

void TStringParser::CheckNumberStart() const
{
    if (p >= pend || !IsDigit(*p) || (*p == u'0' && p + 1 < pend && IsDigit(p[1])))
        IncorrectNumber();
}

double TStringParser::ReadFraction()
{
    std::int64_t Digits = 0;
    int Count = 0;
    for (; p < pend && IsDigit(*p); ++p)
        if (Count < 7) {
            Digits = Digits * 10 + DigitValue(*p);
            ++Count;
        }
    return double(Digits) / FractionScale[Count];
}

bool TStringParser::ReadExponent(int& Exp)
{
    if (p + 1 >= pend || (*p != u'e' && *p != u'E'))
        return false;
    const QChar c = p[1];
    if (c != u'+' && c != u'-' && !IsDigit(c))
        return false;
    ++p;
    Exp = ReadInt();
    return true;
}

int TStringParser::ReadInt()
{
    SkipBlanksAndComma();
    if (p >= pend)
        return 0;
    const bool Negative = ReadSign();
    if (RaiseException && (p >= pend || !IsDigit(*p)))
        IncorrectNumber();
    int Value = 0;
    while (p < pend && IsDigit(*p) && Value <= 214748363)
        Value = Value * 10 + DigitValue(*p++);
    return Negative ? -Value : Value;
}

int TStringParser::ReadInt1()
{
    SkipBlanksAndComma();
    const bool Negative = ReadSign();
    if (p >= pend || !IsDigit(*p)) {
        if (RaiseException)
            IncorrectNumber();
        return 0;
    }
    const int Value = DigitValue(*p++);
    return Negative ? -Value : Value;
}

std::int64_t TStringParser::ReadHex()
{
    SkipBlanksAndComma();
    if (p >= pend)
        return 0;
    const bool Negative = ReadSign();
    std::uint64_t Value = 0;
    for (int d; p < pend && (d = HexDigitValue(*p)) >= 0; ++p)
        Value = (Value << 4) | unsigned(d);
    return std::int64_t(Negative ? 0 - Value : Value);
}

std::int64_t TStringParser::ReadBin()
{
    SkipBlanks();
    if (p >= pend)
        return 0;
    const bool Negative = ReadSign();
    std::uint64_t Value = 0;
    for (; p < pend && (*p == u'0' || *p == u'1'); ++p)
        Value = (Value << 1) | unsigned(DigitValue(*p));
    return std::int64_t(Negative ? 0 - Value : Value);
}

double TStringParser::ReadNum()
{
    SkipBlanksAndComma();
    if (p >= pend)
        return 0;
    const bool Negative = ReadSign();
    std::int64_t Whole = 0;
    while (p < pend && IsDigit(*p) && Whole <= 214748364)
        Whole = Whole * 10 + DigitValue(*p++);
    double Value = double(Whole);
    if (p < pend && *p == u'.') {
        ++p;
        Value += ReadFraction();
    }
    return Negative ? -Value : Value;
}

double TStringParser::ReadNumEx()
{
    SkipBlanksAndComma();
    if (p >= pend) {
        if (RaiseException)
            IncorrectNumber();
        return 0;
    }
    // "+-5" is -5: a plus may stand before the minus here.
    if (*p == u'+')
        ++p;
    const bool Negative = ReadSign();
    if (RaiseException)
        CheckNumberStart();
    // Exact to 2^53; longer integers go on in floating point.
    double Value = 0;
    while (p < pend && IsDigit(*p))
        Value = Value * 10 + DigitValue(*p++);
    if (p < pend && *p == u'.') {
        ++p;
        if (RaiseException && (p >= pend || !IsDigit(*p)))
            IncorrectNumber();
        Value += ReadFraction();
    }
    int Exp = 0;
    if (ReadExponent(Exp) && (Exp < 38 || RaiseException))
        Value = ScaleByPowerOfTen(Value, Exp);
    return Negative ? -Value : Value;
}

bool TStringParser::ReadIntOrFloat(std::int64_t& IntValue, double& ExtValue)
{
    SkipBlanks();
    if (p >= pend) {
        if (RaiseException)
            IncorrectNumber();
        return false;
    }
    const bool Negative = ReadSign();
    if (RaiseException)
        CheckNumberStart();
    bool IsInteger = true;
    std::int64_t Whole = 0;
    double Value = 0;
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    for (; p < pend && IsDigit(*p); ++p) {
        const int d = DigitValue(*p);
        if (IsInteger && Whole <= (Max - d) / 10) {
            Whole = Whole * 10 + d;
        } else {
            if (IsInteger)
                Value = double(Whole);
            IsInteger = false;
            Value = Value * 10 + d;
        }
    }
    auto ToFloat = [&] {
        if (IsInteger)
            Value = double(Whole);
        IsInteger = false;
    };
    // "1..5" is a range: the number ends before the dots.
    if (p < pend && *p == u'.' && !(p + 1 < pend && p[1] == u'.')) {
        ++p;
        if (RaiseException && (p >= pend || !IsDigit(*p)))
            IncorrectNumber();
        ToFloat();
        Value += ReadFraction();
    }
    int Exp = 0;
    if (ReadExponent(Exp)) {
        ToFloat();
        if (Exp < 300 || RaiseException)
            Value = ScaleByPowerOfTen(Value, Exp);
    }
    if (IsInteger)
        IntValue = Negative ? -Whole : Whole;
    else
        ExtValue = Negative ? -Value : Value;
    return IsInteger;
}

std::shared_ptr<IStringParser> NewStringParser(const QString& A)
{
    return std::make_shared<TStringParser>(A);
}
