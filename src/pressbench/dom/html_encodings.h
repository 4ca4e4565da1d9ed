#pragma once
// Encodings of HTML input: charset names to code pages, sniffing of byte
// buffers and files, the UTF-8 test, and the re-decoding of text that was
// decoded in the ANSI code page although its bytes were in another encoding.
// Code pages other than UTF-8 are converted through glibc iconv.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>

enum THtmlEncoding
{
    heDefault,
    heUTF8,
    heUTF16,
    heANSI
};

// The single-byte code page that stands for the ANSI code page of HTML input.
constexpr int HtAnsiCodePage = 1252;

// Case-sensitive substring tests on a lower-case charset text; 0 when none
// matches ("iso-8859-15" finds "iso-8859-1" first and gives 1252).
int HtCharsetToCodepage(QStringView Charset);

// Whether the bytes hold at least one valid UTF-8 sequence of two or three
// bytes before anything invalid; pure ASCII answers False, 0xC0 and 0xC1 and a
// broken two-byte sequence answer False. Never reads beyond Len.
bool IsValidUTF8(const char* Buffer, qsizetype Len);
// The code page named by a "meta" charset in the first bytes of a document, 0
// when there is none.
int DetectMetaCharset(const char* Buffer, qsizetype Len);
// Sniffs the first 4096 bytes of a file; CodePage gets a charset declared in
// them. Raises EFOpenError when the file cannot be read.
THtmlEncoding HtFileEncoding(const QString& FileName, int& CodePage);

// Conversion between text and the bytes of one code page. Characters the code
// page lacks become "?"; bytes it cannot decode become U+FFFD (the undefined
// bytes of 1252 keep their C1 code, as Windows does). A code page that iconv
// does not know leaves Valid False.
class THtCodePage
{
public:
    explicit THtCodePage(int CodePage);
    ~THtCodePage();
    THtCodePage(const THtCodePage&) = delete;
    THtCodePage& operator=(const THtCodePage&) = delete;

    bool Valid() const;
    int CodePage() const { return FCodePage; }
    QByteArray Encode(QStringView S) const;
    QString Decode(QByteArrayView Bytes) const;

private:
    struct TConverters;
    int FCodePage;
    std::unique_ptr<TConverters> FConverters;
};

// Text decoded in the ANSI code page, turned back into its bytes.
QByteArray HtAnsiBytes(QStringView S);
// Whether every character of S is one the ANSI code page can decode to, so
// that S may be ANSI-decoded text.
bool HtFitsAnsiCodePage(QStringView S);

// Re-decodes texts after an encoding switch: heUTF8 reads their ANSI bytes as
// UTF-8, heANSI in CodePage (when not 0); other encodings change nothing, and
// so do texts that cannot be ANSI-decoded text (they would lose characters).
class THtRedecoder
{
public:
    THtRedecoder(THtmlEncoding NewEncoding, int CodePage);
    ~THtRedecoder();
    THtRedecoder(const THtRedecoder&) = delete;
    THtRedecoder& operator=(const THtRedecoder&) = delete;

    bool Active() const { return FActive; }
    // S itself when nothing changes (pure ASCII text among others).
    QString Apply(const QString& S) const;

private:
    THtmlEncoding FEncoding;
    bool FActive = false;
    std::unique_ptr<THtCodePage> FTarget;  // heANSI only
};
