#pragma once
// The streaming XML parser: reads XML from a stream in one forward pass
// through a fixed 256 KiB buffer without building a tree. The caller pulls
// events with Next (a start tag with its attributes, an end tag, a text) and
// skips unwanted elements with SkipLevel; ExtractText turns the rest of an
// (X)HTML document into plain text. Input is UTF-8 or a single-byte code
// page; a UTF-16 document (byte order mark FE FF or FF FE) is transcoded to
// UTF-8 as it is read.
//
// It checks no well-formedness: end tags are not matched with start tags,
// and comments and declarations are read as tags whose names start with "!".
// CDATA sections are text, taken as written and joined with the text around
// them. Truncated input ends quietly with what was read.

#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/html_encodings.h"
#include "pressbench/dom/node_attributes.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QFile;
class QIODevice;

enum THtSAXEventType
{
    seTagStart,
    seTagEnd,
    seText
};

class THtSAXXMLParser
{
public:
    // Reads from the stream's position; the stream is not owned. A byte
    // order mark at the start decides the encoding and is skipped.
    THtSAXXMLParser(QIODevice* ASourceStream, THtmlEncoding AEncoding);
    // Raises EFOpenError when the file cannot be opened.
    static std::unique_ptr<THtSAXXMLParser> CreateFromFile(const QString& AFileName, THtmlEncoding AEncoding);
    ~THtSAXXMLParser();
    THtSAXXMLParser(const THtSAXXMLParser&) = delete;
    THtSAXXMLParser& operator=(const THtSAXXMLParser&) = delete;

    // Reads the next event; False when no byte is left. Raises EHtXML
    // "Incorrect XML at position <n>" when a second text event would follow
    // a text event.
    bool Next() { return NextEvent(true); }
    // The value of an attribute of the current start tag; '' when absent.
    QString GetAttr(QStringView AttrName) const;
    // After a start tag: reads up to and including that element's end tag
    // (or to the end of the input).
    void SkipLevel();
    // Appends the text of the rest of the input to FS: a carriage return at
    // p, td, div and li tags, nothing inside head. AOnText, when set, is
    // called after each text run; False stops.
    void ExtractText(TFastString& FS, const THtTextCallback& AOnText = nullptr);
    // Bytes consumed since the parser was created (a skipped byte order
    // mark counts; for UTF-16 input, bytes of the UTF-8 it was turned into).
    qint64 Position() const { return FBufPosition + FBufStart; }

    const QString& Tag() const { return FTag; }
    // The tag without everything up to and including its first ":".
    const QString& TagNS() const { return FTagNS; }
    // The attributes of the current start tag (a repeated name is kept
    // twice).
    THtAttributes* Attributes() const;
    const QString& Text() const { return FText; }
    THtSAXEventType EventType() const { return FLastEvent; }
    THtmlEncoding Encoding() const { return FEncoding; }

    int Level = 0;  // +1 at each start tag, -1 at each end tag

private:
    struct TNameEntry;
    class TNameTable;
    class TUtf16Source;
    struct TAttr
    {
        QString Name;
        QString Value;
    };

    THtSAXXMLParser(std::unique_ptr<QFile> AFile, THtmlEncoding AEncoding);
    void DetectByteOrderMark();
    // Decode False reads the event without turning texts and attribute
    // values into strings (SkipLevel).
    bool NextEvent(bool Decode);
    // The next text: the byte run up to "<" or the end, CDATA sections
    // included.
    void ReadText(QString& Out, bool Decode);
    bool AtCData();
    // At "<![CDATA[": appends the section's bytes up to "]]>" (or the end),
    // references unresolved.
    void ReadCData(QString& Out, bool Decode);

    // Makes Count bytes available when the input has them; answers the
    // number of unread bytes.
    qsizetype Ensure(qsizetype Count);
    qsizetype Refill();
    qsizetype ReadSource(char* Dest, qsizetype MaxSize);
    bool AtEnd() { return Ensure(1) == 0; }
    uchar Cur() const { return uchar(FBuf[FBufStart]); }

    // Scanners. ReadName reads a tag or attribute name up to a byte of
    // StopClass; the result is interned.
    const TNameEntry& ReadName(unsigned StopClass);
    void SkipWhite();
    // Reads bytes up to (not including) a byte of StopClass into Out,
    // resolving character references; Decode False only skips them.
    void ReadRun(unsigned StopClass, QString& Out, bool Decode);
    void AppendDecoded(QString& Out, const char* Bytes, qsizetype Len);
    // At the byte after "&": appends the reference's character and consumes
    // it, or appends "&" and leaves the bytes.
    void ReadReference(QString& Out);
    // From "<" and "</": read the tag and set Level; answer the name's
    // bytes. ExtractRules passes attributes over by the rules of ExtractText.
    QByteArray ReadStartTag(bool StoreAttributes, bool ExtractRules);
    QByteArray ReadEndTag();
    void ReadAttribute(bool Store, bool ExtractRules);
    QString& NewAttributeValue(const QString& Name);
    void ApplyDeclaration();
    // Text of ExtractText: blanks are reduced, nothing is kept inside head.
    void AddExtractedText(TFastString& FS, bool Collect);

    QIODevice* FStream;
    std::unique_ptr<QFile> FOwnStream;
    std::unique_ptr<TUtf16Source> FUtf16;
    THtmlEncoding FEncoding;
    int FCodePage = 0;
    std::unique_ptr<THtCodePage> FDecoder;  // single-byte input
    bool FDeclarationRead = false;
    bool FMarkFound = false;  // a byte order mark decided the encoding

    QString FTag;
    QString FTagNS;
    std::vector<TAttr> FAttrs;
    int FAttrCount = 0;
    mutable std::unique_ptr<THtAttributes> FAttributes;
    mutable bool FAttributesBuilt = false;
    QString FText;
    QString FScratch;     // values passed over, texts of ExtractText
    QByteArray FPending;  // bytes of a run that crossed a refill

    std::unique_ptr<char[]> FBuf;
    qsizetype FBufStart = 0;
    qsizetype FBufEnd = 0;
    qint64 FBufPosition = 0;
    THtSAXEventType FLastEvent = seTagEnd;
    std::unique_ptr<TNameTable> FNames;
};
