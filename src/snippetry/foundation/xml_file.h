#pragma once
// The program's XML file format. The writer puts one element a line, two
// spaces of indent a level, CR LF after every line, in the ANSI code page.
// The reader is a tolerant byte scanner: any number of top-level elements,
// declarations skipped (their encoding only recorded), unbalanced end tags
// closed up to the nearest open element of that name; it never raises on
// content, only when a file exists but cannot be opened.

#include "snippetry/foundation/xml_tree.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>

class QIODevice;

// The options every save of the program uses.
constexpr TWriteXMLOptions StdXMLFileOptions =
    TWriteXMLOptions(wxoUseDefComment) | wxoWriteXMLHeader | wxoCloseInvalidTags;

// The text of the default comment; a node holding it is never written, so a
// file read and saved again keeps a single one.
inline constexpr char XMLDefaultComment[] = "created by Quillmark XML package";

// Growable byte buffer reused by the reader for every piece of text.
class TBufferedString
{
public:
    explicit TBufferedString(int ABuffer = 16384) : FBuffer(ABuffer) {}
    void WriteChar(char C)
    {
        if (FPosition >= FString.size())
            Grow(1);
        FString.data()[FPosition++] = C;
    }
    void WriteString(const char* S, qsizetype Len);
    void WriteString(const QByteArray& S) { WriteString(S.constData(), S.size()); }
    void CopyBuf(const TBufferedString& Source) { WriteString(Source.FString.constData(), Source.FPosition); }
    bool IsChar(char C) const { return FPosition == 1 && FString.at(0) == C; }
    bool IsString(const char* S, qsizetype Len) const;
    bool IsString(const QByteArray& S) const { return IsString(S.constData(), S.size()); }
    TBufferedString& Clear()
    {
        FPosition = 0;
        return *this;
    }
    QByteArray Data() const { return QByteArray(FString.constData(), FPosition); }
    // The bytes without a copy; valid until the next write.
    const char* RawData() const { return FString.constData(); }
    qsizetype Size() const { return FPosition; }
    bool IsEmpty() const { return FPosition == 0; }

private:
    void Grow(qsizetype Needed);

    QByteArray FString;
    qsizetype FPosition = 0;
    qsizetype FBuffer;
};

enum TxmlTokenType
{
    xtTag = 0,
    xtEndTag = 1,
    xtComment = 2,
    xtText = 3,
    xtNone = 4
};

struct TxmlToken
{
    TxmlTokenType TokenType = xtNone;
    QByteArray Value;
    std::unique_ptr<TStrAttrHash> Attr;  // attributes of a tag, when it has any
};

class TxmlParser
{
public:
    // Reads into ARoot (the caller's node); without one the parser makes its
    // own top node named "Root", kept until ReleaseRoot.
    explicit TxmlParser(TxmlNode* ARoot = nullptr);
    ~TxmlParser();
    TxmlParser(const TxmlParser&) = delete;
    TxmlParser& operator=(const TxmlParser&) = delete;

    TxmlNode* Root() const { return FRoot; }
    // Hands the parser's own top node to the caller (null when reading into a
    // caller's node).
    std::unique_ptr<TxmlNode> ReleaseRoot();
    const QByteArray& Encoding() const { return FEncoding; }

    // A missing file does nothing; one that exists but cannot be opened
    // raises EFOpenError.
    void LoadFromFile(const QString& FileName);
    // Reads from the stream's current position to its end.
    void LoadFromStream(QIODevice* Stream);
    void LoadFromBytes(const QByteArray& Data);
    void SaveToFile(const QString& FileName);

private:
    enum TBufferIndex
    {
        sbWord,
        sbQuoted,
        sbAttrWord,
        sbAttrName,
        sbTagName,
        sbCount
    };

    bool ReadChar();
    TBufferedString& ReadWord();
    TBufferedString& ReadName();
    void ReadAttributes(TStrAttrHash* Hash);
    void ReadQuoted(TBufferedString& Value);
    TBufferedString& ReadComment();
    void SkipEndTag();
    void NextToken(TxmlToken& Token);
    void Parse();
    void TakePrevWord(TBufferedString& Buffer);
    QByteArray InternName(const TBufferedString& Name);

    QByteArray FEncoding;
    std::array<TBufferedString, sbCount> FStrings;
    TxmlNode* FRoot;
    std::unique_ptr<TxmlNode> FOwnRoot;
    const char* FPos = nullptr;  // the in-memory copy being read
    const char* FEnd = nullptr;
    char FLastChar = 0;
    bool FEOF = true;
    QByteArray FPrevWord;
    std::unique_ptr<TStrAttrHash> FCurAttrHash;
    std::array<QByteArray, 256> FNames;  // element and attribute names, shared
};

// A new tree read from the file (a missing file gives an empty "Root").
std::unique_ptr<TxmlNode> LoadXmlFile(const QString& FileName);
std::unique_ptr<TxmlNode> LoadXmlStream(QIODevice* Stream);

// &amp; &lt; &gt; &quot; &nbsp; and &#N; / &#xN; up to 127 are decoded; any
// other reference stays as written.
QByteArray DecodeXMLEntities(const QByteArray& S);
// The double quote, "&", "<" and ">" as entities; everything else unchanged.
QString EscapeXMLText(const QString& S);
