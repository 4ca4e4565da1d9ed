/*
 * Checks how a mail's lines are read into TMailStringList and how that differs from the general
 * TStringList. The mail list stores lines as bytes, splits at LF or CR LF, and appends what it
 * loads; UTF-16 input is converted to UTF-8 on the way in. The reader fills a buffer of fixed
 * size, so several tests place line ends or the end of data right at its edge. Helpers load a byte
 * array and return the raw stored lines, so that no decoding hides a difference.
 */
#include "snippetry/mail/mail_string_list.h"

#include "common/test_files.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

namespace {

QStringList Lines(const TStrings& List)
{
    return List.ToStringList();
}

QList<QByteArray> RawLines(const TMailStringList& List)
{
    QList<QByteArray> Result;
    for (int i = 0; i < List.Count(); ++i)
        Result += List.GetRaw(i);
    return Result;
}

// A MaxLines of -1 or 0 sets no limit. The list is new on each call, so the result holds just the
// lines of Data.
QList<QByteArray> Load(const QByteArray& Data, int MaxLines = -1)
{
    QBuffer Buffer;
    Buffer.setData(Data);
    Buffer.open(QIODevice::ReadOnly);
    TMailStringList List;
    List.LoadFromStream(Buffer, MaxLines);
    return RawLines(List);
}

// Announces Announced bytes but has only Data to give.
class TShortDataStream : public QIODevice
{
public:
    TShortDataStream(const QByteArray& Data, qint64 Announced) : FData(Data), FAnnounced(Announced)
    {
        // Unbuffered, so that QIODevice's own buffer does not change the sizes of the reads that
        // reach readData.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return FAnnounced; }

protected:
    qint64 readData(char* Data, qint64 MaxSize) override
    {
        // Limits the read to what is left after the current position; at the end it returns 0,
        // although size() still promises more.
        const qint64 N = std::min(MaxSize, std::max<qint64>(0, FData.size() - pos()));
        std::memcpy(Data, FData.constData() + pos(), size_t(N));
        return N;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray FData;
    qint64 FAnnounced;
};

QByteArray Utf16LeBytes(const QString& S)
{
    // Copies the code units as they lie in memory, which is little-endian on a little-endian
    // machine. A character beyond U+FFFF takes two units and so four bytes.
    return QByteArray(reinterpret_cast<const char*>(S.utf16()), S.size() * 2);
}

}  // namespace

TEST(MailStringList, LineEnds)
{
    struct TCase
    {
        QByteArray Data;
        QList<QByteArray> Lines;
    };
    // Empty data still gives one empty line, but a line end at the very end adds none. A CR
    // without LF is part of the line: "a\rb" stays whole.
    const TCase Cases[] = {
        {"", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb", {"a\rb"}},
        {"a\r", {"a\r"}},
        {"a\r\n", {"a"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"\xE9t\xE9\n", {"\xE9t\xE9"}},  // bytes stay as they are
        {"\xFF\xFE", {"\xFF\xFE"}},      // two bytes only: byte text
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Load(C.Data), C.Lines) << C.Data.toStdString();
}

TEST(MailStringList, LongLinesAndTheBufferBoundary)
{
    // One byte short of the buffer, so the CR is the last byte of the first fill and the LF the
    // first byte of the second.
    const QByteArray Long(TAnsiTextReader::BufferSize - 1, 'x');
    // The CR LF pair is split between two fills of the buffer.
    EXPECT_EQ(Load(Long + "\r\ny"), (QList<QByteArray>{Long, "y"}));
    // Data that ends on the buffer's edge gives no extra empty line.
    const QByteArray Exact = QByteArray(TAnsiTextReader::BufferSize - 2, 'z') + "\r\n";
    EXPECT_EQ(Load(Exact), QList<QByteArray>{Exact.left(Exact.size() - 2)});
    // The line spans three full buffers and 17 bytes of a fourth, so it has to be put together
    // from several fills.
    const QByteArray Huge(3 * TAnsiTextReader::BufferSize + 17, 'h');
    EXPECT_EQ(Load(Huge + "\nend"), (QList<QByteArray>{Huge, "end"}));
}

TEST(MailStringList, MaxLinesCountsLinesAlreadyThere)
{
    QByteArray Data;
    for (int i = 0; i < 20; ++i)
        Data += "line " + QByteArray::number(i) + "\r\n";
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadOnly);
    TMailStringList List;
    for (int i = 0; i < 4; ++i)
        List.Add("old");
    List.LoadFromStream(Buffer, 10);
    ASSERT_EQ(List.Count(), 10);
    EXPECT_EQ(List.Get(4), "line 0");
    EXPECT_EQ(List.Get(9), "line 5");
    EXPECT_EQ(Load(Data, 0).size(), 20);
}

TEST(MailStringList, StreamThatStopsEarly)
{
    QByteArray Data;
    // Each line has 16 bytes, so the data ends in step with the buffer and the expected count is
    // BufferSize / 16.
    while (Data.size() < TAnsiTextReader::BufferSize)
        Data += "0123456789abcde\n";
    TShortDataStream Short(Data, 10000);
    TMailStringList List;
    try {
        List.LoadFromStream(Short);
        FAIL() << "no error";
    } catch (const EFileReadError& E) {
        EXPECT_EQ(E.Message(), "Can not read stream");
    }
    // Lines read before the error stay in the list.
    EXPECT_EQ(List.Count(), TAnsiTextReader::BufferSize / 16);

    // A first read below a full buffer ends quietly.
    TShortDataStream Quiet("a\nb", 10000);
    TMailStringList Quietly;
    Quietly.LoadFromStream(Quiet);
    EXPECT_EQ(Lines(Quietly), (QStringList{"a", "b"}));
}

TEST(MailStringList, Utf16IsNarrowedToUtf8)
{
    // The lone CR before "x" must survive here too. The characters need two, three and four bytes
    // in UTF-8, the last one being a surrogate pair in UTF-16.
    const QString Text = QStringLiteral("h\u00e9llo \u4e2d\U0001F600\r\nw\u00f6rld\rx\nlast");
    const QStringList Expected{QStringLiteral("h\u00e9llo \u4e2d\U0001F600"), QStringLiteral("w\u00f6rld\rx"), "last"};
    // With a little-endian mark, without one, and big-endian.
    const QByteArray Le = Utf16LeBytes(Text);
    QByteArray Be = Le;
    // Swapping the two bytes of every unit turns the little-endian data into big-endian.
    for (qsizetype i = 0; i + 1 < Be.size(); i += 2)
        std::swap(Be[i], Be[i + 1]);
    // The middle case has no byte order mark, so the encoding must be recognised from the bytes
    // themselves.
    for (const QByteArray& Data : {QByteArray("\xFF\xFE") + Le, Le, QByteArray("\xFE\xFF") + Be}) {
        QBuffer Buffer;
        Buffer.setData(Data);
        Buffer.open(QIODevice::ReadOnly);
        TMailStringList List;
        List.LoadFromStream(Buffer);
        EXPECT_EQ(Lines(List), Expected);
        EXPECT_EQ(List.GetRaw(0), Expected[0].toUtf8());
    }
}

TEST(MailStringList, ListOperationsAndFiles)
{
    TMailStringList List;
    List.Add(QStringLiteral("\u00e9t\u00e9"));
    EXPECT_EQ(List.GetRaw(0), "\xC3\xA9t\xC3\xA9");
    List.AddRaw("raw");
    List.Insert(0, "first");
    // The insert moved the accented line to index 1, so that is the one replaced.
    List.Put(1, "second");
    EXPECT_EQ(Lines(List), (QStringList{"first", "second", "raw"}));
    List.Delete(0);
    EXPECT_EQ(List.Text(), "second\r\nraw\r\n");
    // An index past the end gives an empty string, whereas TStringList raises EListError for it.
    EXPECT_EQ(List.Get(7), QString());

    QTemporaryDir Dir;
    const QString Name = Dir.filePath("message.eml");
    WriteTestFile(Name, "Subject: x\r\n\r\nbody\r\n");
    // Loading adds to the two lines already there instead of replacing them.
    List.LoadFromFile(Name, -1);
    EXPECT_EQ(Lines(List), (QStringList{"second", "raw", "Subject: x", "", "body"}));
    List.Clear();
    EXPECT_EQ(List.Count(), 0);
    EXPECT_THROW(List.LoadFromFile(Dir.filePath("missing.eml"), -1), EFOpenError);
}

TEST(MailStringList, PlatformListReadsByteOrderMarks)
{
    struct TCase
    {
        QByteArray Data;
        TStringsEncoding Encoding;
    };
    const QString Text = QStringLiteral("\u00c4pfel\r\nBirnen\n");
    // Without a mark the list reports Ansi, yet the UTF-8 text is still decoded correctly.
    const TCase Cases[] = {
        {Text.toUtf8(), TStringsEncoding::Ansi},
        {"\xEF\xBB\xBF" + Text.toUtf8(), TStringsEncoding::UTF8},
        {"\xFF\xFE" + Utf16LeBytes(Text), TStringsEncoding::UTF16LE},
    };
    for (const TCase& C : Cases) {
        QBuffer Buffer;
        Buffer.setData(C.Data);
        Buffer.open(QIODevice::ReadOnly);
        // The old line must vanish: this list replaces its content on loading.
        TStringList List({"replaced"});
        List.LoadFromStream(Buffer);
        EXPECT_EQ(Lines(List), (QStringList{QStringLiteral("\u00c4pfel"), "Birnen"}));
        EXPECT_EQ(List.Encoding(), C.Encoding);
    }
}

TEST(MailStringList, PlatformListTextAndDelimitedText)
{
    TStringList List;
    // Here a lone CR does end a line, unlike in the mail list.
    List.SetText("a\r\nb\rc\n\nd");
    EXPECT_EQ(Lines(List), (QStringList{"a", "b", "c", "", "d"}));
    EXPECT_EQ(List.IndexOf("C"), 2);
    EXPECT_THROW(List.Get(5), EListError);
    // Items with a space, a comma or a quote are put in quotes and inner quotes are doubled. The
    // empty last item shows as just the trailing comma.
    EXPECT_EQ(DelimitedText({"plain", "two words", "a,b", "say \"hi\"", ""}),
              "plain,\"two words\",\"a,b\",\"say \"\"hi\"\"\",");
}
