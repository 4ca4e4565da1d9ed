#include "pressbench/pdfreader/pdf_tokenizer.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/pdf_limits.h"

#include <cstring>
#include <mutex>
#include <string_view>

namespace {

quint8 CharClasses[256];
std::once_flag CharClassesOnce;

constexpr qsizetype MaxLiteralString = 65535;
constexpr qint64 MaxIntegerPart = (qint64(1) << 48) - 1;

// The bytes that end a name: white space and the delimiters of the syntax.
constexpr std::string_view NameDelimiters("\0\t\n\f\r %()/<>[]{}", 16);

bool IsNameDelimiter(quint8 C)
{
    return NameDelimiters.find(char(C)) != std::string_view::npos;
}

bool IsKeywordDelimiter(quint8 C)
{
    return C != 0 && IsNameDelimiter(C);
}

bool IsLineEnd(quint8 C)
{
    return C == 10 || C == 13;
}

}  // namespace

int PDFHexDigit(quint8 C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    return -1;
}

void InitPDFCharClasses()
{
    std::call_once(CharClassesOnce, [] {
        std::memset(CharClasses, pdfWhitespace, sizeof CharClasses);
        CharClasses[quint8('%')] = pdfComment;
        CharClasses[quint8('(')] = pdfLiteralString;
        CharClasses[quint8('[')] = pdfArrayOpen;
        CharClasses[quint8(']')] = pdfArrayClose;
        CharClasses[quint8('/')] = pdfName;
        for (const char C : {'+', '-', '.', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'})
            CharClasses[quint8(C)] = pdfNumber;
        CharClasses[quint8('<')] = pdfDictOpen;
        CharClasses[quint8('>')] = pdfDictClose;
        CharClasses[quint8('\'')] = pdfKeyword;
        CharClasses[quint8('"')] = pdfKeyword;
        for (int C = 'A'; C <= 'Z'; ++C)
            CharClasses[C] = pdfLetter;
        for (int C = 'a'; C <= 'z'; ++C)
            CharClasses[C] = pdfLetter;
    });
}

quint8 PDFCharClass(quint8 Byte)
{
    InitPDFCharClasses();
    return CharClasses[Byte];
}

TPDFTokenizer::TPDFTokenizer(const QByteArray& AData)
{
    InitPDFCharClasses();
    SetData(AData);
}

bool TPDFTokenizer::SetData(const QByteArray& AData)
{
    Data = AData;
    Cur = 0;
    DataEnd = Data.size();
    AtEnd = DataEnd == 0;
    return AtEnd;
}

TPDFToken& TPDFTokenizer::TokenAt(int Offset)
{
    const qint64 Index = qint64(TokenCount) - 1 + Offset;
    if (Index < 0 || Index >= qint64(TokenCount))
        throw EHtOfficeException(QStringLiteral("PDF token index is outside token history"));
    return FTokens[std::size_t(Index)];
}

QByteArray TPDFTokenizer::TokenText(const TPDFToken& Token) const
{
    if (Token.TextEnd < Token.TextStart || Token.TextStart < 0 || Token.TextEnd >= Data.size())
        return QByteArray();
    return Data.mid(Token.TextStart, Token.TextEnd - Token.TextStart + 1);
}

void TPDFTokenizer::SkipLine()
{
    while (Cur < DataEnd && !IsLineEnd(At(Cur)))
        ++Cur;
    if (Cur < DataEnd)
        ++Cur;
    if (Cur < DataEnd && At(Cur) == 10)
        ++Cur;
}

bool TPDFTokenizer::Next()
{
    while (Cur < DataEnd && CharClasses[At(Cur)] == pdfWhitespace)
        ++Cur;
    if (Cur < DataEnd && At(Cur) == '%') {
        SkipLine();
        while (Cur < DataEnd && CharClasses[At(Cur)] == pdfWhitespace)
            ++Cur;
    }
    if (Cur >= DataEnd) {
        AtEnd = true;
        return false;
    }
    if (TokenCount >= PDFReaderLimits().MaxTokenHistory)
        throw EHtOfficeFileCorrupted(QStringLiteral("Incorrect PDF"));
    ++TokenCount;
    if (FTokens.size() < std::size_t(TokenCount))
        FTokens.resize(std::max<std::size_t>(std::size_t(TokenCount), FTokens.size() * 2));
    TPDFToken& Token = FTokens[std::size_t(TokenCount - 1)];
    const quint8 C = At(Cur);
    Token.Kind = CharClasses[C];
    Token.Code = 0;
    Token.Bytes.clear();
    switch (Token.Kind) {
    case pdfComment:
        ++Cur;
        Token.TextStart = Cur;
        while (Cur < DataEnd && !IsLineEnd(At(Cur)))
            ++Cur;
        Token.TextEnd = Cur - 1;
        if (Cur < DataEnd)
            ++Cur;
        if (Cur < DataEnd && At(Cur) == 10)
            ++Cur;
        break;
    case pdfLiteralString: ReadLiteralString(Token); break;
    case pdfName: ReadName(Token); break;
    case pdfNumber: ReadNumberInto(Token); break;
    case pdfDictOpen:
        if (Cur + 1 < DataEnd && At(Cur + 1) == '<')
            Cur += 2;
        else
            ReadHexString(Token);
        break;
    case pdfDictClose:
        if (Cur + 1 < DataEnd && At(Cur + 1) == '>') {
            Cur += 2;
        } else {
            ++Cur;
            Token.Kind = pdfLiteralString;
        }
        break;
    case pdfLetter: {
        ReadKeyword(Token);
        static constexpr quint32 Stream = PDFKeywordCode("stream"), EndStream = PDFKeywordCode("endstream"),
                                 EndObj = PDFKeywordCode("endobj"), True = PDFKeywordCode("true"),
                                 False = PDFKeywordCode("false"), Null = PDFKeywordCode("null");
        if (Token.Code == 'R')
            Token.Kind = pdfR;
        else if (Token.Code == PDFKeywordCode("obj"))
            Token.Kind = pdfObj;
        else if (Token.Code == Stream)
            Token.Kind = pdfStream;
        else if (Token.Code == EndStream)
            Token.Kind = pdfEndStream;
        else if (Token.Code == EndObj)
            Token.Kind = pdfEndObj;
        else if (Token.Code == True)
            Token.Kind = pdfTrue;
        else if (Token.Code == False)
            Token.Kind = pdfFalse;
        else if (Token.Code == Null)
            Token.Kind = pdfNull;
        break;
    }
    default:
        Token.Code = C;
        Token.TextStart = Cur;
        Token.TextEnd = Cur;
        ++Cur;
        break;
    }
    return true;
}

void TPDFTokenizer::ReadLiteralString(TPDFToken& Token)
{
    ++Cur;
    const qsizetype Limit = std::min(DataEnd, Cur - 1 + MaxLiteralString);
    FScratch.clear();
    qsizetype RunStart = Cur;
    int Depth = 0;
    while (Cur < Limit) {
        const quint8 C = At(Cur);
        if (C == '(') {
            ++Depth;
        } else if (C == ')') {
            if (Depth == 0 || (Cur + 1 < DataEnd && At(Cur + 1) == 10))
                break;
            --Depth;
        } else if (C == '\\') {
            FScratch.append(Data.constData() + RunStart, Cur - RunStart);
            ++Cur;
            if (Cur >= Limit) {
                RunStart = Cur;
                break;
            }
            const quint8 E = At(Cur);
            switch (E) {
            case 'n':
                FScratch.append(char(10));
                ++Cur;
                break;
            case 'r':
                FScratch.append(char(13));
                ++Cur;
                break;
            case 't':
                FScratch.append(char(9));
                ++Cur;
                break;
            case 'b':
                FScratch.append(char(8));
                ++Cur;
                break;
            case 'f':
                FScratch.append(char(12));
                ++Cur;
                break;
            case '(':
            case ')':
            case '\\':
                FScratch.append(char(E));
                ++Cur;
                break;
            case 13:
                ++Cur;
                if (Cur < Limit && At(Cur) == 10)
                    ++Cur;
                break;
            default:
                if (E >= '0' && E <= '9') {
                    int Value = 0;
                    for (int i = 0; i < 3 && Cur < Limit && At(Cur) >= '0' && At(Cur) <= '9'; ++i, ++Cur)
                        Value = Value * 8 + (At(Cur) - '0');
                    FScratch.append(char(Value & 0xFF));
                }
                // any other byte starts the next run, the backslash dropped
                break;
            }
            RunStart = Cur;
            continue;
        }
        ++Cur;
    }
    FScratch.append(Data.constData() + RunStart, Cur - RunStart);
    Token.Bytes = FScratch;
    if (Cur < DataEnd)
        ++Cur;
}

void TPDFTokenizer::ReadHexString(TPDFToken& Token)
{
    ++Cur;
    qsizetype Close = Cur;
    while (Close < DataEnd && At(Close) != '>')
        ++Close;
    Token.Bytes.reserve((Close - Cur + 1) / 2);
    Token.HexBlanks = false;
    while (Cur < DataEnd) {
        const quint8 C = At(Cur);
        if (C == '>')
            break;
        const int High = PDFHexDigit(C);
        if (High < 0) {
            Token.HexBlanks = Token.HexBlanks || (C < 33 && !Token.Bytes.isEmpty());
            ++Cur;
            continue;
        }
        ++Cur;
        while (Cur < DataEnd && At(Cur) < 33) {
            Token.HexBlanks = true;
            ++Cur;
        }
        const int Low = Cur < DataEnd ? PDFHexDigit(At(Cur)) : -1;
        if (Low < 0) {
            Token.Bytes.append(char(High * 16));
            break;
        }
        Token.Bytes.append(char(High * 16 + Low));
        ++Cur;
    }
    Token.Kind = pdfHexString;
    if (Cur < DataEnd)
        ++Cur;
}

void TPDFTokenizer::ReadName(TPDFToken& Token)
{
    ++Cur;
    Token.Name.clear();
    while (Cur < DataEnd && !IsNameDelimiter(At(Cur))) {
        quint8 C = At(Cur);
        if (C == '#') {
            const int High = Cur + 1 < DataEnd ? PDFHexDigit(At(Cur + 1)) : -1;
            const int Low = Cur + 2 < DataEnd ? PDFHexDigit(At(Cur + 2)) : -1;
            if (High < 0 || Low < 0)
                throw EHtOfficeFileCorrupted(QStringLiteral("Incorrect Hex string"));
            C = quint8(High * 16 + Low);
            Cur += 2;
        }
        Token.Name.append(QChar(C));
        ++Cur;
    }
}

void TPDFTokenizer::ReadKeyword(TPDFToken& Token)
{
    Token.TextStart = Cur;
    quint32 Code = 0;
    int Count = 0;
    while (Cur < DataEnd && !IsKeywordDelimiter(At(Cur))) {
        if (Count < 4)
            Code |= quint32(At(Cur)) << (8 * Count);
        ++Count;
        ++Cur;
    }
    Token.TextEnd = Cur - 1;
    Token.Code = Code;
    Token.Kind = pdfKeyword;
}

void TPDFTokenizer::ReadNumber()
{
    if (TokenCount == 0) {
        ++TokenCount;
        if (FTokens.empty())
            FTokens.resize(16);
    }
    ReadNumberInto(Current());
}

void TPDFTokenizer::KeepCurrentOnly()
{
    if (TokenCount <= 1)
        return;
    std::swap(FTokens[0], FTokens[std::size_t(TokenCount - 1)]);
    TokenCount = 1;
}

void TPDFTokenizer::ReadNumberInto(TPDFToken& Token)
{
    Token.Kind = pdfNumber;
    int Sign = 1;
    if (Cur < DataEnd && (At(Cur) == '+' || At(Cur) == '-')) {
        if (At(Cur) == '-')
            Sign = -1;
        ++Cur;
    }
    qint64 Value = 0;
    while (Cur < DataEnd && Value < MaxIntegerPart && At(Cur) >= '0' && At(Cur) <= '9') {
        Value = Value * 10 + (At(Cur) - '0');
        ++Cur;
    }
    Token.IntValue = Value * Sign;
    Token.RealValue = double(Token.IntValue);
    if (Cur < DataEnd && At(Cur) == '.' && Value < MaxIntegerPart) {
        ++Cur;
        qint64 Fraction = 0;
        qint64 Scale = 1;
        while (Cur < DataEnd && At(Cur) >= '0' && At(Cur) <= '9') {
            if (Scale < 1000000) {
                Fraction = Fraction * 10 + (At(Cur) - '0');
                Scale *= 10;
            }
            ++Cur;
        }
        Token.RealValue = (double(Value) + double(Fraction) / double(Scale)) * Sign;
    }
}

void TPDFTokenizer::FindHeader()
{
    const qsizetype Start = Cur;
    if (FindForward("%PDF-")) {
        Base = Cur;
        ++Cur;
        Next();
    } else {
        Base = Start;
    }
}

bool TPDFTokenizer::FindForward(const char* Text)
{
    const qsizetype Length = qsizetype(std::strlen(Text));
    const qsizetype Found = Data.indexOf(QByteArrayView(Text, Length), Cur);
    if (Found < 0 || Found + Length > DataEnd)
        return false;
    Cur = Found;
    return true;
}

bool TPDFTokenizer::FindBackward(const char* Text)
{
    const qsizetype Length = qsizetype(std::strlen(Text));
    if (Length > DataEnd)
        return false;
    qsizetype From = Cur;
    if (DataEnd - Cur < Length)
        From = DataEnd - Length;
    if (From < 0)
        return false;
    const qsizetype Found = Data.lastIndexOf(QByteArrayView(Text, Length), From);
    if (Found < 0)
        return false;
    Cur = Found;
    return true;
}

void TPDFTokenizer::SkipWhitespace()
{
    while (Cur < DataEnd && (At(Cur) == 13 || At(Cur) == 10 || At(Cur) == 32))
        ++Cur;
}

bool TPDFTokenizer::FindStartXRef()
{
    Cur = DataEnd;
    if (!FindBackward("%%EOF") || !FindBackward("startxref"))
        return false;
    Cur += 9;
    AtEnd = false;
    if (Next() && Current().Kind == pdfNumber) {
        XRefOffset = qint32(quint32(quint64(Current().IntValue)));
        if (XRefOffset >= 0 && qint64(XRefOffset) < DataEnd - Base) {
            Cur = Base + XRefOffset;
            return true;
        }
    }
    Cur = DataEnd;
    if (!FindBackward("startxref") || !FindBackward("xref"))
        return false;
    XRefOffset = qint32(Cur - Base);
    return true;
}

bool TPDFTokenizer::FindTrailer()
{
    Cur = std::max<qsizetype>(0, DataEnd - 10);
    return FindBackward("trailer");
}

QString PDFTokenToString(const TPDFTokenizer& Tokenizer, const TPDFToken& Token)
{
    if (Token.Kind == pdfName)
        return Token.Name;
    if (Token.Kind == pdfKeyword || (Token.Kind >= pdfStream && Token.Kind <= pdfFalse && Token.Kind != pdfWhitespace))
        return QString::fromLatin1(Tokenizer.TokenText(Token));
    return QString();
}
