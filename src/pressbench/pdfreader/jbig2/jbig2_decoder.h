#pragma once
// The arithmetic (MQ) decoder of JBIG2 and its integer and symbol-ID
// procedures, over the data of one segment.

#include <QByteArray>

#include <vector>

// One row of the probability estimation table (T.88 table E.1).
struct TJBIG2Qe
{
    quint16 Qe;
    quint8 NMPS;
    quint8 NLPS;
    quint8 Switch;
};
extern const TJBIG2Qe JBIG2QeTable[47];

// One probability context array of 2^n bytes: state index times 2 plus the MPS.
using TJContext = std::vector<quint8>;

class TJBig2State
{
public:
    // Steps: the image's budget of decisions, shared by its regions.
    TJBig2State(const QByteArray& AData, qsizetype AStart, qint64& ASteps);

    int DecodeBit(TJContext& Contexts, quint32 Index);
    // Takes Work from the budget ("Invalid JBIG2 image" when it runs out).
    void Charge(qint64 Work);

private:
    void ByteIn();
    quint8 ByteAt(qsizetype Pos) const { return Pos < FData.size() ? quint8(FData[Pos]) : 0xFF; }

    QByteArray FData;
    qsizetype FPos;
    quint32 FA = 0;
    quint32 FC = 0;
    int FCT = 0;
    qint64& FSteps;
};

class TJBIG2Decoder
{
public:
    enum TIntegerContext
    {
        IADH,
        IADW,
        IAEX,
        IAAI,
        IARDX,
        IARDY,
        IARDW,
        IARDH,
        IADT,
        IAFS,
        IADS,
        IAIT,
        IARI,
        IntegerContextCount
    };

    // "Invalid JBIG2 image" when the symbol count needs a code longer than
    // the reader's limit.
    TJBIG2Decoder(const QByteArray& Data, qsizetype Start, qint64 SymbolCount, qint64& Steps);

    // Annex A.2; OutOfBand tells the out-of-band value.
    qint32 DecodeInteger(TIntegerContext Context);
    // Annex A.3.
    qint32 DecodeIAID();
    int DecodeBit(TJContext& Contexts, quint32 Index) { return State.DecodeBit(Contexts, Index); }

    TJBig2State State;
    int SBSYMCODELEN = 0;
    bool OutOfBand = false;
    TJContext Generic;
    TJContext Refinement;

private:
    TJContext FIntegers[IntegerContextCount];
    TJContext FIAID;
};

[[noreturn]] void InvalidJBIG2();
