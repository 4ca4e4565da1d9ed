#pragma once
// The line list through which a mail source reaches the MIME parser. Lines
// are kept as 8-bit strings in the compact string list, about one byte per
// character; the stream is read through an 8 KiB buffer, never whole.
//
// The 8-bit form is the ANSI code page, which is UTF-8 in this program:
// byte sources keep their bytes unchanged, UTF-16 sources are narrowed to
// UTF-8 so that nothing is lost. Get decodes a line as UTF-8; the parser
// reads the unchanged bytes through GetRaw.

#include "platform/core/errors.h"
#include "platform/strings/string_list.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;
namespace kol {
class TStrList;
}

// A stream that delivers less than it announced.
DECLARE_EXCEPTION(EFileReadError, Exception)

// Reads the lines of byte text; LF, CR LF end a line, a lone CR belongs to it.
class TAnsiTextReader
{
public:
    static constexpr int BufferSize = 8192;

    // Notes the stream's size; nothing is read yet. Stream is not owned.
    explicit TAnsiTextReader(QIODevice& Stream);

    // The last refill delivered less than a full buffer and it is used up.
    // A used-up full buffer is refilled first, so data that ends on the
    // buffer's edge gives no extra empty line.
    bool Eof();
    // The next line without its line end. Raises EFileReadError "Can not read
    // stream" when the stream stops before its size noted at creation.
    QByteArray ReadLn();
    // The same into Line, whose storage is reused.
    void ReadLn(QByteArray& Line);

private:
    void Refill();

    QIODevice& FStream;
    std::vector<char> FStreamBuffer;
    int FStreamIndex = 0;
    int FStreamSize = 0;
    qint64 FSrcStreamSize = 0;
    bool FLastReadFlag = false;
};

class TMailStringList : public TStrings
{
public:
    TMailStringList();
    ~TMailStringList() override;

    QString Get(int Index) const override;  // empty out of range
    int GetCount() const override;
    void Clear() override;
    void Delete(int Index) override;
    void Insert(int Index, const QString& S) override;
    // Appends the stream's lines (those already here stay): UTF-16 text
    // (byte-order mark, or a 0 second byte, with more than 2 bytes left) is
    // narrowed to UTF-8, byte text is kept as it is. Raises EFileReadError.
    void LoadFromStream(QIODevice& Stream) override;
    // The same, stopping once the list holds MaxLines lines (MaxLines >= 1;
    // lines already here count); MaxLines < 1 reads everything.
    void LoadFromStream(QIODevice& Stream, int MaxLines);
    // Appends the file's lines; raises EFOpenError when it cannot be opened.
    void LoadFromFile(const QString& FileName, int MaxLines);

    // The line's 8-bit bytes, unchanged; empty out of range.
    QByteArray GetRaw(int Index) const;
    void AddRaw(const QByteArray& S);

private:
    std::unique_ptr<kol::TStrList> FList;
};
