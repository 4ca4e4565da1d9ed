/*
 * Turns a byte buffer into tokens on demand: NextToken starts from a blank FToken, looks at the
 * next byte and hands over to the reader for that sort of token. The readers share FData, FPos and
 * FToken, and leave FPos just behind what they used, so the next call continues there. A call that
 * returns true has consumed at least one byte, so a loop over NextToken ends. Cut-off input raises
 * nothing: the readers stop at the end of the data and keep what they have.
 */
#include "pressbench/fonts/ps_tokenizer.h"

#include <cmath>

namespace {

// Integer parts stop growing once past this value.
constexpr double IntegerStop = 214748364;
constexpr int FractionDigits = 7;
constexpr int MaxExponent = 38;

// The null byte is no delimiter, and Peek returns it at the end of the data. Loops that run up to
// a delimiter must test AtEnd too, or they would not stop there.
bool IsDelimiter(char C)
{
    switch (C) {
    case '\t':
    case '\n':
    case '\f':
    case '\r':
    case ' ':
    case '%':
    case '(':
    case ')':
    case '/':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}': return true;
    default: return false;
    }
}

bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

bool IsLetter(char C)
{
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}

int HexValue(char C)
{
    if (IsDigit(C))
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    return -1;
}

struct TKeyword
{
    const char* Word;
    quint8 Kind;
};

constexpr TKeyword Keywords[] = {
    {"R", ptkR},     {"endstream", ptkEndStream}, {"endobj", ptkEndObj}, {"false", ptkFalse}, {"null", ptkNull},
    {"obj", ptkObj}, {"stream", ptkStream},       {"true", ptkTrue},
};

QString Latin1(const QByteArray& Bytes, qsizetype From, qsizetype To)
{
    return QString::fromLatin1(Bytes.constData() + From, To - From);
}

}  // namespace

TPSTokenizer::TPSTokenizer(const QByteArray& AData) : FData(AData)
{}

void TPSTokenizer::SetPosition(qsizetype APos)
{
    FPos = qBound(qsizetype(0), APos, FData.size());
    FEof = false;
}

// Lets callers look ahead without a bounds check. A real null byte in the data looks the same as
// the end, so AtEnd has to decide where the difference matters.
char TPSTokenizer::Peek(qsizetype Offset) const
{
    const qsizetype P = FPos + Offset;
    return P < FData.size() ? FData[P] : '\0';
}

// Tabs are not skipped as blanks but come back as ptkTab, and line ends come back as ptkLineEnd
// unless SkipLineEnds is set.
bool TPSTokenizer::NextToken(bool SkipLineEnds)
{
    while (!AtEnd() && (Peek() == ' ' || (SkipLineEnds && (Peek() == '\n' || Peek() == '\r'))))
        ++FPos;
    FToken = TPSToken();
    if (AtEnd()) {
        FEof = true;
        return false;
    }
    const char C = Peek();
    const auto Single = [this, C](quint8 Kind) {
        FToken.Kind = Kind;
        FToken.Text = QString(QLatin1Char(C));
        ++FPos;
    };
    switch (C) {
    // A comment takes its line end with it, CR LF as one, and yields a ptkNone token with a true
    // result, so callers must expect tokens without content.
    case '%':
        while (!AtEnd() && Peek() != '\n' && Peek() != '\r')
            ++FPos;
        if (Peek() == '\r')
            ++FPos;
        if (Peek() == '\n')
            ++FPos;
        break;
    case '(': ReadString(); break;
    case '<':
        if (Peek(1) == '<') {
            FToken.Kind = ptkDictOpen;
            FPos += 2;
        } else
            ReadHexString();
        break;
    case '>':
        FToken.Kind = Peek(1) == '>' ? ptkDictClose : ptkString;
        FPos += FToken.Kind == ptkDictClose ? 2 : 1;
        break;
    case '/': ReadLiteralName(); break;
    case '[': Single(ptkArrayOpen); break;
    case ']': Single(ptkArrayClose); break;
    case '{': Single(ptkProcOpen); break;
    case '}': Single(ptkProcClose); break;
    case '"':
    case '\'':
    case '|': Single(ptkExecName); break;
    case '\t':
        FToken.Kind = ptkTab;
        ++FPos;
        break;
    case '\n':
    case '\r':
        FToken.Kind = ptkLineEnd;
        ++FPos;
        if (C == '\r' && Peek() == '\n')
            ++FPos;
        break;
    default:
        // Must come before the number test, which would take the minus sign of this name for the
        // start of a number.
        if (C == '-' && Peek(1) == '|') {
            FToken.Kind = ptkExecName;
            FToken.Text = QStringLiteral("-|");
            FPos += 2;
        } else if (C == '-' || C == '.' || IsDigit(C))
            ReadNumber();
        else if (IsLetter(C))
            ReadWord();
        else
            ++FPos;
    }
    return true;
}

void TPSTokenizer::ReadString()
{
    FToken.Kind = ptkString;
    ++FPos;
    // Counts the parentheses open inside the string. They need no escape when balanced and stay in
    // the data: (a(b)c) gives a(b)c, and only a closing one at depth 0 ends the string.
    int Depth = 0;
    QByteArray& Out = FToken.Data;
    while (!AtEnd()) {
        const char C = FData[FPos++];
        if (C == '(') {
            ++Depth;
            Out += C;
        } else if (C == ')') {
            if (Depth == 0)
                return;
            --Depth;
            Out += C;
        } else if (C != '\\')
            Out += C;
        else if (!AtEnd()) {
            const char E = FData[FPos++];
            switch (E) {
            case '\r':
                if (Peek() == '\n')
                    ++FPos;
                break;
            case 'b': Out += '\b'; break;
            case 'f': Out += '\f'; break;
            case 'n': Out += '\n'; break;
            case 'r': Out += '\r'; break;
            case 't': Out += '\t'; break;
            default:
                if (IsDigit(E)) {
                    int Value = E - '0';
                    // Up to three digits form one octal code: \101 gives 1 * 64 + 0 * 8 + 1 = 65,
                    // the letter A.
                    for (int i = 1; i < 3 && IsDigit(Peek()); ++i)
                        Value = Value * 8 + (FData[FPos++] - '0');
                    Out += char(Value);
                } else
                    Out += E;
            }
        }
    }
}

void TPSTokenizer::ReadHexString()
{
    FToken.Kind = ptkHexString;
    ++FPos;
    while (!AtEnd()) {
        const char C = FData[FPos++];
        if (C == '>')
            return;
        const int High = HexValue(C);
        if (High < 0)
            continue;
        // Blanks may separate the two digits of one byte.
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r' || Peek() == '\f'))
            ++FPos;
        // An odd last digit counts as the high half of a byte with a low half of 0: <4A5> gives
        // the bytes 4A and 50.
        if (AtEnd() || Peek() == '>') {
            FToken.Data += char(High << 4);
            continue;
        }
        const int Low = HexValue(FData[FPos++]);
        FToken.Data += char(High << 4 | (Low < 0 ? 0 : Low));
    }
}

void TPSTokenizer::ReadLiteralName()
{
    FToken.Kind = ptkLiteralName;
    ++FPos;
    QByteArray Name;
    while (!AtEnd() && !IsDelimiter(Peek())) {
        const char C = FData[FPos++];
        // A # followed by two hex digits stands for one byte, so /A#20B gives the name "A B"
        // without the slash. With fewer digits the # is kept as an ordinary character.
        const int High = C == '#' ? HexValue(Peek()) : -1;
        const int Low = High >= 0 ? HexValue(Peek(1)) : -1;
        if (Low >= 0) {
            Name += char(High << 4 | Low);
            FPos += 2;
        } else
            Name += C;
    }
    FToken.Text = QString::fromLatin1(Name);
}

void TPSTokenizer::ReadWord()
{
    const qsizetype Start = FPos;
    while (!AtEnd() && !IsDelimiter(Peek()))
        ++FPos;
    FToken.Text = Latin1(FData, Start, FPos);
    FToken.Kind = ptkExecName;
    // Whole words are compared, case included: stream gets its own kind, while streams and Stream
    // stay executable names.
    for (const TKeyword& K : Keywords)
        if (FToken.Text == QLatin1String(K.Word))
            FToken.Kind = K.Kind;
}

// Adds digits to Value, which the caller must set to 0 first, and returns how many it took. The
// limit is tested before each digit, so a value of exactly 214748364 still accepts one more.
qsizetype TPSTokenizer::ReadDecimal(double& Value)
{
    const qsizetype Start = FPos;
    while (!AtEnd() && IsDigit(Peek()) && Value <= IntegerStop)
        Value = Value * 10 + (FData[FPos++] - '0');
    return FPos - Start;
}

void TPSTokenizer::ReadNumber()
{
    // Needed because ReadNumber is public and can run without NextToken, which otherwise clears
    // the token.
    FToken = TPSToken();
    FToken.Kind = ptkNumber;
    const qsizetype Start = FPos;
    if (AtEnd())
        return;
    if (Peek() == '+')
        ++FPos;
    const bool Negative = Peek() == '-' && !AtEnd();
    if (Negative)
        ++FPos;
    double Value = 0;
    ReadDecimal(Value);
    if (!AtEnd() && Peek() == '.') {
        ++FPos;
        double Scale = 1;
        // Digits past the seventh are stepped over without effect, so they do not turn into a
        // token of their own: 0.123456789 reads as 0.1234567.
        for (int n = 0; !AtEnd() && IsDigit(Peek()); ++n, ++FPos)
            if (n < FractionDigits) {
                Scale /= 10;
                Value += (FData[FPos] - '0') * Scale;
            }
    }
    const char E = Peek();
    const char Sign = Peek(1);
    // An e counts as an exponent only before a sign or digit. In 3em the number ends at 3 and em
    // becomes the next word.
    if (!AtEnd() && (E == 'e' || E == 'E') && FPos + 1 < FData.size()
        && (Sign == '+' || Sign == '-' || IsDigit(Sign))) {
        // Without a sign only the e is skipped, since the digit belongs to the exponent. For
        // -1.5e2, Value is 1.5, the exponent 2, and the result -150.
        FPos += IsDigit(Sign) ? 1 : 2;
        double Exponent = 0;
        ReadDecimal(Exponent);
        if (Sign == '-')
            Exponent = -Exponent;
        if (Exponent < MaxExponent)
            Value *= std::pow(10.0, Exponent);
    }
    FToken.Number = Negative ? -Value : Value;
    FToken.Text = Latin1(FData, Start, FPos);
}
