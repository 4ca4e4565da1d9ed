#pragma once
// The lexer of the PDF reader: numbers, names, strings and keywords of a
// byte array into a token history read back by relative index, and the
// text searches that find the header, startxref and the trailer.

#include <QByteArray>
#include <QString>

#include <vector>

enum TPDFTokenKind : quint8
{
    pdfComment = 0,
    pdfLiteralString = 1,
    pdfHexString = 2,
    pdfArrayOpen = 3,
    pdfArrayClose = 4,
    pdfName = 5,
    pdfNumber = 6,
    pdfDictOpen = 7,
    pdfDictClose = 8,
    pdfStream = 9,
    pdfEndStream = 10,
    pdfNull = 11,
    pdfWhitespace = 12,
    pdfObj = 14,
    pdfEndObj = 15,
    pdfR = 16,
    pdfTrue = 17,
    pdfFalse = 18,
    pdfKeyword = 19,
    pdfLetter = 20
};

struct TPDFToken
{
    quint8 Kind = pdfWhitespace;
    qsizetype TextStart = 0;
    qsizetype TextEnd = -1;
    quint32 Code = 0;
    QByteArray Bytes;
    qint64 IntValue = 0;
    double RealValue = 0;
    QString Name;
    // A hexadecimal string that held blanks between its digits.
    bool HexBlanks = false;
};

// The packed code of a keyword: its first four bytes, first in the low byte.
constexpr quint32 PDFKeywordCode(const char* Text)
{
    quint32 Code = 0;
    for (int i = 0; i < 4 && Text[i]; ++i)
        Code |= quint32(quint8(Text[i])) << (8 * i);
    return Code;
}

// The value of a hexadecimal digit, -1 for any other byte.
int PDFHexDigit(quint8 C);

// Fills the character-class table once; later calls do nothing.
void InitPDFCharClasses();
// The class of a byte (a TPDFTokenKind value).
quint8 PDFCharClass(quint8 Byte);

class TPDFTokenizer
{
public:
    explicit TPDFTokenizer(const QByteArray& AData = QByteArray());

    bool SetData(const QByteArray& AData);
    bool Next();
    // 0 the newest token, -1 the one before; EHtOfficeException below the history.
    TPDFToken& TokenAt(int Offset);
    TPDFToken& Current() { return FTokens[std::size_t(TokenCount > 0 ? TokenCount - 1 : 0)]; }
    void FindHeader();
    bool FindStartXRef();
    bool FindTrailer();
    bool FindForward(const char* Text);
    bool FindBackward(const char* Text);
    void SkipWhitespace();
    void ReadNumber();
    // Empties the history but for the current token, which becomes the
    // oldest (and only) one.
    void KeepCurrentOnly();

    // The text of a keyword or comment token.
    QByteArray TokenText(const TPDFToken& Token) const;

    QByteArray Data;
    qsizetype Cur = 0;
    qsizetype DataEnd = 0;
    qsizetype Base = 0;
    qint32 XRefOffset = 0;
    int TokenCount = 0;
    qint32 CurrentObjectNumber = 0;
    bool AtEnd = false;

private:
    quint8 At(qsizetype Pos) const { return quint8(Data.constData()[Pos]); }
    void SkipLine();
    void ReadLiteralString(TPDFToken& Token);
    void ReadHexString(TPDFToken& Token);
    void ReadName(TPDFToken& Token);
    void ReadKeyword(TPDFToken& Token);
    void ReadNumberInto(TPDFToken& Token);

    std::vector<TPDFToken> FTokens;
    QByteArray FScratch;
};

// The text of a name, the characters of a keyword, else empty.
QString PDFTokenToString(const TPDFTokenizer& Tokenizer, const TPDFToken& Token);
