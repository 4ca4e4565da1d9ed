#include "snippetry/foundation/string_routines.h"

#include <cmath>

namespace {

QChar AsciiUpper(QChar Ch)
{
    const char16_t C = Ch.unicode();
    return (C >= u'a' && C <= u'z') ? QChar(C - (u'a' - u'A')) : Ch;
}

QChar AsciiLower(QChar Ch)
{
    const char16_t C = Ch.unicode();
    return (C >= u'A' && C <= u'Z') ? QChar(C + (u'a' - u'A')) : Ch;
}

QString AsciiUpperCase(const QString& S)
{
    QString Result = S;
    for (QChar& Ch : Result)
        Ch = AsciiUpper(Ch);
    return Result;
}

qsizetype SkipDelims(const QString& S, qsizetype I, const TSysCharSet& Delims)
{
    while (I < S.size() && Delims.Contains(S[I]))
        ++I;
    return I;
}

qsizetype SkipWord(const QString& S, qsizetype I, const TSysCharSet& Delims)
{
    while (I < S.size() && !Delims.Contains(S[I]))
        ++I;
    return I;
}

}  // namespace

TSysCharSet::TSysCharSet(const char* Chars)
{
    for (; Chars && *Chars; ++Chars)
        Include(static_cast<unsigned char>(*Chars));
}

TSysCharSet::TSysCharSet(QStringView Chars)
{
    for (QChar Ch : Chars)
        if (Ch.unicode() <= 0xFF)
            Include(static_cast<unsigned char>(Ch.unicode()));
}

TSysCharSet TSysCharSet::operator+(const TSysCharSet& Other) const
{
    TSysCharSet Result = *this;
    for (std::size_t I = 0; I < FBits.size(); ++I)
        Result.FBits[I] |= Other.FBits[I];
    return Result;
}

int WordPosition(const QString& S, int N, const TSysCharSet& Delims)
{
    qsizetype I = SkipDelims(S, 0, Delims);
    for (int Count = 1; Count < N && I < S.size(); ++Count)
        I = SkipDelims(S, SkipWord(S, I, Delims), Delims);
    return I < S.size() ? int(I + 1) : 0;
}

QString ExtractWord(const QString& S, int N, const TSysCharSet& Delims)
{
    const int Pos = WordPosition(S, N, Delims);
    if (Pos == 0)
        return {};
    const qsizetype Start = Pos - 1;
    return S.mid(Start, SkipWord(S, Start, Delims) - Start);
}

int WordCount(const QString& S, const TSysCharSet& Delims)
{
    int Count = 0;
    qsizetype I = SkipDelims(S, 0, Delims);
    while (I < S.size()) {
        ++Count;
        I = SkipDelims(S, SkipWord(S, I, Delims), Delims);
    }
    return Count;
}

void TrimDelimiters(QString& S, const TSysCharSet& Delims)
{
    S = TrimCharSet(S, Delims);
}

int WholeWordPos(const QString& Text, const QString& Word, const TSysCharSet& Delims)
{
    if (Word.isEmpty())
        return -1;
    for (qsizetype Pos = Text.indexOf(Word); Pos >= 0; Pos = Text.indexOf(Word, Pos + 1)) {
        const qsizetype After = Pos + Word.size();
        const bool Begins = Pos == 0 || Delims.Contains(Text[Pos - 1]);
        const bool Ends = After >= Text.size() || Delims.Contains(Text[After]);
        if (Begins && Ends)
            return int(Pos + 1);
    }
    return -1;
}

int WholeWordPosText(const QString& Text, const QString& Word, const TSysCharSet& Delims)
{
    return WholeWordPos(AsciiUpperCase(Text), AsciiUpperCase(Word), Delims);
}

void PadString(QString& S, QChar Ch, int Len, int Mode)
{
    if (S.size() >= Len)
        return;
    const qsizetype Missing = Len - S.size();
    switch (Mode) {
    case 0: S.append(QString(Missing, Ch)); break;
    case 1: S.prepend(QString(Missing, Ch)); break;
    case 2:
        S.append(QString(Missing / 2, Ch));
        S.prepend(QString(Missing - Missing / 2, Ch));
        break;
    default: break;
    }
}

QString StrReplaceAll(const QString& S, const QString& Old, const QString& New)
{
    if (Old.isEmpty())
        return S;
    QString Result = S;
    return Result.replace(Old, New, Qt::CaseSensitive);
}

bool TextEquals(const QString& A, const QString& B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype I = 0; I < A.size(); ++I)
        if (AsciiLower(A[I]) != AsciiLower(B[I]))
            return false;
    return true;
}

bool TextInArray(const QString& S, const QStringList& Values)
{
    for (const QString& Value : Values)
        if (TextEquals(S, Value))
            return true;
    return false;
}

QChar LastCharOf(const QString& S)
{
    return S.isEmpty() ? QChar() : S.back();
}

QString RightChars(const QString& S, int N)
{
    return N <= 0 ? QString() : S.right(N);
}

QString TrimCharSet(const QString& S, const TSysCharSet& Set)
{
    qsizetype First = 0;
    qsizetype Last = S.size();
    while (First < Last && Set.Contains(S[First]))
        ++First;
    while (Last > First && Set.Contains(S[Last - 1]))
        --Last;
    return S.mid(First, Last - First);
}

QString RepeatChar(QChar Ch, int Count)
{
    return Count <= 0 ? QString() : QString(Count, Ch);
}

QString FormatHundredths(double Value, QChar DecimalSeparator)
{
    QString Text = QString::number(std::round(Value * 100) / 100, 'f', 2);
    while (Text.endsWith(u'0'))
        Text.chop(1);
    if (Text.endsWith(u'.'))
        Text.chop(1);
    if (Text == u"-0")
        Text = QStringLiteral("0");
    return Text.replace(u'.', DecimalSeparator);
}

// --- string parser ---------------------------------------------------------

TStringParserIterator IStringParser::begin()
{
    return TStringParserIterator(GetEnumerator());
}

TStringParserIterator IStringParser::end()
{
    return {};
}

TStringParserIterator IStringParserPtr::begin() const
{
    return (**this).begin();
}

TStringParserIterator IStringParserPtr::end() const
{
    return {};
}

TStringParserEnumerator::TStringParserEnumerator(IStringParserPtr Owner) : FOwner(std::move(Owner))
{}

bool TStringParserEnumerator::MoveNext()
{
    const bool WasAtEnd = FOwner->Eof();
    FCurrent = FOwner->Next();
    return !WasAtEnd;
}

TStringParserIterator::TStringParserIterator(TStringParserEnumerator Enumerator) : FEnumerator(std::move(Enumerator))
{
    ++*this;
}

TStringParserIterator& TStringParserIterator::operator++()
{
    if (FEnumerator && !FEnumerator->MoveNext())
        FEnumerator.reset();
    return *this;
}

TStringParser::TStringParser(const QString& S, const TSysCharSet& Delimiters) : FText(S), FDelimiters(Delimiters)
{
    SkipDelimiters();
}

void TStringParser::SkipDelimiters()
{
    FCurrent = SkipDelims(FText, FCurrent, FDelimiters);
}

QString TStringParser::Next()
{
    const qsizetype Start = FCurrent;
    FCurrent = SkipWord(FText, FCurrent, FDelimiters);
    QString Token = FText.mid(Start, FCurrent - Start);
    SkipDelimiters();
    return Token;
}

bool TStringParser::Eof() const
{
    return FCurrent >= FText.size();
}

TStringParserEnumerator TStringParser::GetEnumerator()
{
    return TStringParserEnumerator(shared_from_this());
}

QString TStringParser::Current() const
{
    return FText.mid(FCurrent);
}

IStringParserPtr CreateStringParser(const QString& S, const TSysCharSet& Delimiters)
{
    return std::make_shared<TStringParser>(S, Delimiters);
}

IStringParserPtr CreateStringParser(const QString& S, const QString& DelimiterChars)
{
    return CreateStringParser(S, TSysCharSet(QStringView(DelimiterChars)));
}

IStringParserPtr CreateStringParser(const QString& S, QChar Delimiter)
{
    return CreateStringParser(S, TSysCharSet(QStringView(&Delimiter, 1)));
}
