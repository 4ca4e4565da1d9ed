#pragma once
// Word 6 and Word 95 store 8-bit text whose code page depends on the run:
// its character set, font, character style, paragraph style or language.
// The model reads those tables raw from the main stream and decodes byte
// ranges with the code page that applies at each byte.

#include <QByteArray>
#include <QString>

#include <vector>

class QIODevice;

struct TW95CpStyle
{
    bool Exists = false;
    int Sgc = 0;  // 1 paragraph, 2 character
    int IstdBase = 0;
    bool HasFont = false;
    int FontCodePage = 0;
    int Lid = -1;
    int State = 0;  // 0 new, 1 being resolved, 2 resolved
    int ResolvedCodePage = 0;
    int ResolvedLid = -1;
};

struct TW95CpRun
{
    qint64 FcStart = 0;
    qint64 FcEnd = 0;  // exclusive
    int ChseCodePage = 0;
    int FontCodePage = 0;
    int CharStyle = -1;
    int Lid = -1;
    int ParaStyle = 0;
};

class TW95CodePages
{
public:
    static constexpr int MaxRuns = 0xFFFFF;
    static constexpr int MaxEncodings = 16;

    bool Active = false;
    int DefaultCodePage = 0;
    int Lid = 0;
    int Chse = 0;
    int DefaultFont = 0;
    std::vector<int> FontCodePages;
    std::vector<TW95CpStyle> Styles;
    std::vector<TW95CpRun> CharCpRuns;
    std::vector<TW95CpRun> ParaCpRuns;
    std::vector<qint64> CharCpRunEnds;
    std::vector<qint64> ParaCpRunEnds;

    // Never raises: a model that cannot be built stays inactive.
    void Build(QIODevice& Main, unsigned DocumentCodePage);
    // N bytes at the stream's position, decoded to N characters where the
    // run code pages allow it, else in the document code page.
    QString DecodeStretch(QIODevice& Stream, int N, unsigned DocumentCodePage);
    int CodePageAt(const TW95CpRun& Run, int ParaStyle);

private:
    void BuildModel(QIODevice& Main);
    void ReadFonts(QIODevice& Main, const QByteArray& Fib);
    void ReadStyles(QIODevice& Main, const QByteArray& Fib);
    bool ReadRuns(QIODevice& Main, const QByteArray& Fib, bool Para);
    void ResolveStyle(int Index, int Depth, int& CodePage, int& ResolvedLid);
    int CodePageOfFont(int Index) const;
    int CodePageOfByte(qint64 Fc);

    bool FHaveKey = false;
    const TW95CpRun* FKeyRun = nullptr;
    int FKeyStyle = 0;
    int FKeyCodePage = 0;
};

// Windows code page of a character set (-2 for the symbol set, 0 unknown).
int CodePageOfCharset(int Charset);
// The language table of runs: the document table with the East Asian ids.
int CodePageOfRunLid(int Lid);
