#pragma once
// The token stream of an RTF document: braces, control words and symbols,
// separators and text runs decoded to UTF-16 as they are read (code pages,
// hex escapes, \u characters with their fallback). The RTF-only parts of
// encapsulated HTML (\htmlrtf regions) never leave the tokenizer. It also
// notes the few document-wide facts (sections, title-page and facing-pages
// flags) that are only known once the whole input has been read.

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class THtCodePage;

enum TRTFTokenKind : quint8
{
    rtkGroupStart = 0,
    rtkGroupEnd = 1,
    rtkText = 2,
    rtkEscapedText = 3,
    rtkControlWord = 4,
    rtkControlSymbol = 5,
    rtkSeparator = 7,
};

struct TRTFToken
{
    TRTFTokenKind Kind = rtkText;
    QString Text;
    qint64 Param = -1;
};

// A font table entry; CodePage 2 marks the symbol charset.
struct TRTFFont
{
    QString Name;
    int CodePage = 0;
};

class TRTFTokenizer
{
public:
    explicit TRTFTokenizer(const QByteArray& Bytes);
    ~TRTFTokenizer();
    TRTFTokenizer(const TRTFTokenizer&) = delete;
    TRTFTokenizer& operator=(const TRTFTokenizer&) = delete;

    // False at the end of the input (nothing read).
    bool Next();
    bool TitlePageOf(int Section) const;
    // Skips the data of the current \binN token when its count lands before
    // RTF syntax; Start and Count tell where the data lay.
    bool SkipBinaryData(qsizetype& Start, qsizetype& Count);

    TRTFToken Token;
    bool Eof = false;
    int CodePage = 0;
    const TRTFFont* Font = nullptr;  // the decoding font, not owned
    int UnicodeSkip = 1;
    int SectionCount = 0;
    bool FacingPages = false;
    int StoryDepth = 0;
    int GroupDepth = 0;
    qsizetype Position = 0;
    const QByteArray& Bytes() const { return FBytes; }
    qsizetype End() const { return FEnd; }

    // The text of Bytes in code page CodePage (0 is the default ANSI page,
    // 2 the symbol charset); pages that cannot be opened decode as 1252.
    QString Decode(int Page, const char* Data, qsizetype Size);

private:
    void ReadToken();
    void ReadControlWord();
    void ReadText();
    void FlushRawText(qsizetype From, qsizetype To);
    void DecodeHexRun();
    void SkipUnicodeFallback();
    void Bookkeeping();
    int ActiveCodePage() const;

    QByteArray FBytes;
    qsizetype FEnd = 0;
    bool FInHtmlRtf = false;
    bool FTitlePage = false;
    bool FBodyStarted = false;
    std::vector<bool> FTitlePages;
    std::map<int, std::unique_ptr<THtCodePage>> FCodePages;
};
