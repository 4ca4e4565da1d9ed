#pragma once
// Cuts PostScript text (Type 1 font programs, calculator functions of PDF
// files) into tokens. The vocabulary also knows the PDF keywords and the
// dictionary brackets, which the processor ignores.

#include <QByteArray>
#include <QString>

enum TPSTokenKind : quint8
{
    ptkNone = 0,  // a comment or a character that starts no token
    ptkString = 1,
    ptkHexString = 2,
    ptkArrayOpen = 3,
    ptkArrayClose = 4,
    ptkLiteralName = 5,
    ptkNumber = 6,
    ptkDictOpen = 7,
    ptkDictClose = 8,
    ptkStream = 9,
    ptkEndStream = 10,
    ptkNull = 11,
    ptkTab = 12,
    ptkLineEnd = 13,
    ptkObj = 14,
    ptkEndObj = 15,
    ptkR = 16,
    ptkTrue = 17,
    ptkFalse = 18,
    ptkExecName = 19,
    ptkProcOpen = 20,
    ptkProcClose = 21
};

struct TPSToken
{
    quint8 Kind = ptkNone;
    QString Text;
    QByteArray Data;
    double Number = 0;
};

class TPSTokenizer
{
public:
    explicit TPSTokenizer(const QByteArray& AData);

    // Skips blanks (and line ends when asked); false at the end of the data,
    // which also sets Eof. Otherwise reads one fresh token into Token.
    bool NextToken(bool SkipLineEnds);
    // Reads a number at the current position into Token (kind 6).
    void ReadNumber();

    const TPSToken& Token() const { return FToken; }
    bool Eof() const { return FEof; }
    const QByteArray& Data() const { return FData; }
    qsizetype Position() const { return FPos; }
    // Clamped to the data; clears the end flag.
    void SetPosition(qsizetype APos);

private:
    qsizetype ReadDecimal(double& Value);
    void ReadString();
    void ReadHexString();
    void ReadLiteralName();
    void ReadWord();
    bool AtEnd() const { return FPos >= FData.size(); }
    char Peek(qsizetype Offset = 0) const;

    QByteArray FData;
    qsizetype FPos = 0;
    TPSToken FToken;
    bool FEof = false;
};
