/*
 * Drives a pull parser: each Next() moves to one event, and the type, tag, attributes, text and
 * level are then read from the parser itself. Most tests feed it bytes from memory through
 * TSource, and Events flattens a whole run into strings so that one comparison covers the order
 * and content of the events. A feeding device stands in for input that grows while it is read, and
 * a generated file for input of large size. InitHtUtilities runs before a parser is created.
 */
#include "xml_test_support.h"

#include "pressbench/dom/sax_xml_parser.h"

#include "platform/core/errors.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/xml_node.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every event in one line each: "<tag a=v ...>", "</tag>", "T:text".
std::vector<std::string> Events(THtSAXXMLParser& P)
{
    std::vector<std::string> Result;
    while (P.Next()) {
        switch (P.EventType()) {
        case seTagStart: {
            QString S = "<" + P.Tag();
            for (const THtAttribute& A : P.Attributes()->List())
                S += " " + A.Name + "=" + A.Value;
            Result.push_back(Std(S + ">"));
            break;
        }
        case seTagEnd: Result.push_back(Std("</" + P.Tag() + ">")); break;
        case seText: Result.push_back(Std("T:" + P.Text())); break;
        }
    }
    return Result;
}

// A parser over bytes it keeps alive.
struct TSource
{
    explicit TSource(const QByteArray& Bytes, THtmlEncoding Encoding = heUTF8) : Data(Bytes), Buffer(&Data)
    {
        InitHtUtilities();
        Buffer.open(QIODevice::ReadOnly);
        Parser = std::make_unique<THtSAXXMLParser>(&Buffer, Encoding);
    }
    // The order of these members matters: Buffer is built on the address of Data and Parser reads
    // from Buffer. They are destroyed in reverse, so the parser goes before what it reads.
    QByteArray Data;
    QBuffer Buffer;
    std::unique_ptr<THtSAXXMLParser> Parser;
};

std::vector<std::string> EventsOf(const QByteArray& Bytes, THtmlEncoding Encoding = heUTF8)
{
    TSource S(Bytes, Encoding);
    return Events(*S.Parser);
}

// A sequential device that hands out what was fed so far, as a pipe does.
class TFeedDevice : public QIODevice
{
public:
    void Feed(const QByteArray& Bytes) { FData += Bytes; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* Data, qint64 MaxSize) override
    {
        // With everything handed out this returns 0, not -1, so a later Feed lets reading go on
        // from FPos.
        const qint64 n = std::min<qint64>(MaxSize, FData.size() - FPos);
        std::memcpy(Data, FData.constData() + FPos, std::size_t(n));
        FPos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray FData;
    qint64 FPos = 0;
};

using TEvents = std::vector<std::string>;

}  // namespace

TEST(HtSaxParser, EventsOfSmallDocuments)
{
    struct TCase
    {
        QByteArray XML;
        TEvents Expected;
    };
    // A self-closed element gives both a start and an end event, while a comment gives a start
    // event alone, without its text. An attribute without a value is dropped. Single quotes do not
    // delimit: in x='1 2' the value ends at the blank as '1, and the rest counts as a name without
    // a value. CDATA joins the text around it into one event.
    const std::vector<TCase> Cases = {
        {R"(<a x="1" y=2 z><b/></a>)", {"<a x=1 y=2>", "<b>", "</b>", "</a>"}},
        {"<r>\n  <a/>\n</r>", {"<r>", "T:\n  ", "<a>", "</a>", "T:\n", "</r>"}},
        {R"(<?xml version="1.0"?><r/>)", {"<?xml version=1.0>", "</?xml>", "<r>", "</r>"}},
        {"<a x='1 2'/>", {"<a x='1>", "</a>"}},
        {"<a x=1>t</a>", {"<a x=1>", "T:t", "</a>"}},
        {R"(<a t="&lt;&quot;&#65; >"/>)", {"<a t=<\"A >>", "</a>"}},
        {"<a>&nbsp;x&nbsp y</a>", {"<a>", "T:\u00A0x\u00A0 y", "</a>"}},
        {"<a>1&amp2</a>", {"<a>", "T:1&", "</a>"}},
        {"<a>&#65 b&#66</a>", {"<a>", "T:Ab&#66", "</a>"}},
        {"<a></a >x", {"<a>", "</a>", "T:x"}},
        {"<r><!-- hi --></r>", {"<r>", "<!-->", "</r>"}},
        {"<a>/b?</a>", {"<a>", "T:/b?", "</a>"}},
        {"<a =\"v\"/>", {"<a>", "</a>"}},
        {"<a><![CDATA[<b>&amp;\"]]></a>", {"<a>", "T:<b>&amp;\"", "</a>"}},
        {"<a>x<![CDATA[y]]]]>z</a><b/>", {"<a>", "T:xy]]z", "</a>", "<b>", "</b>"}},
        {"<a><![CDATA[open", {"<a>", "T:open"}},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(EventsOf(C.XML), C.Expected) << C.XML.constData();
}

TEST(HtSaxParser, TagsAttributesAndLevels)
{
    TSource S(R"(<w:p w:rsidR="00A1"><w:r><w:t>x</w:t></w:r></w:p>)");
    THtSAXXMLParser& P = *S.Parser;
    ASSERT_TRUE(P.Next());
    EXPECT_EQ(P.EventType(), seTagStart);
    EXPECT_EQ(Std(P.Tag()), "w:p");
    // Only the part after the colon.
    EXPECT_EQ(Std(P.TagNS()), "p");
    EXPECT_EQ(Std(P.GetAttr(u"w:rsidR")), "00A1");
    // Names are compared with case, and a missing attribute reads as an empty string.
    EXPECT_EQ(Std(P.GetAttr(u"w:rsidr")), "");
    EXPECT_EQ(P.Level, 1);
    ASSERT_TRUE(P.Next());
    EXPECT_EQ(P.Level, 2);
    ASSERT_TRUE(P.Next());
    EXPECT_EQ(P.Level, 3);
    // Attributes belong to the current start tag: the one of w:p is gone here.
    EXPECT_EQ(P.Attributes()->Count(), 0);
    ASSERT_TRUE(P.Next());
    EXPECT_EQ(Std(P.Text()), "x");
    while (P.Next()) {
    }
    EXPECT_EQ(P.Level, 0);
    // Position counts bytes of input, so at the end it equals the size of the source.
    EXPECT_EQ(P.Position(), S.Data.size());

    // A repeated name is kept twice; GetAttr answers the first.
    TSource Twice(R"(<a x="1" x="2"/>)");
    ASSERT_TRUE(Twice.Parser->Next());
    EXPECT_EQ(Twice.Parser->Attributes()->Count(), 2);
    EXPECT_EQ(Std(Twice.Parser->GetAttr(u"x")), "1");
}

TEST(HtSaxParser, CharacterReferences)
{
    // The unknown reference at the end leaves only its ampersand. U+1F600 lies beyond 16 bits and
    // takes two units in a QString.
    const TEvents Expected = {"<t>", Std("T:a & b" + QString::fromUcs4(U"\U0001F600") + "&"), "</t>"};
    EXPECT_EQ(EventsOf("<t>a &amp; b&#x1F600;&bogus;</t>"), Expected);
    // Index 1 is the text, between the start event and the end event.
    EXPECT_EQ(EventsOf("<t>&eacute;&#233;&#xe9;&gt;&quot;</t>")[1],
              Std(QString::fromUtf8("T:\xC3\xA9\xC3\xA9\xC3\xA9>\"")));
    // Malformed references stay as text.
    EXPECT_EQ(EventsOf("<t>a & b &name c</t>")[1], "T:a & b &name c");
    // No digits, a number one above the last code point 0x10FFFF, and a surrogate: each gives one
    // replacement character.
    EXPECT_EQ(EventsOf("<t>&#;&#1114112;&#xD800;</t>")[1], Std("T:" + QString(3, QChar(0xFFFD))));
    EXPECT_EQ(EventsOf("<t>x&#6")[1], "T:x&#6");
}

TEST(HtSaxParser, Encodings)
{
    struct TCase
    {
        QByteArray Bytes;
        THtmlEncoding Encoding;
        QString Text;
    };
    const QString Euro = QString::fromUtf8("\xE2\x82\xAC\xC3\xA9");
    QByteArray Utf16LE("\xFF\xFE", 2), Utf16BE("\xFE\xFF", 2);
    // Each 16-bit unit is split by hand behind the byte order mark: the euro sign 0x20AC is
    // appended as AC 20 to the little-endian bytes and as 20 AC to the big-endian ones.
    for (const QChar C : QString("<a>") + Euro + QString::fromUcs4(U"\U0001F600") + "</a>") {
        Utf16LE.append(char(C.unicode() & 0xFF)).append(char(C.unicode() >> 8));
        Utf16BE.append(char(C.unicode() >> 8)).append(char(C.unicode() & 0xFF));
    }
    // The encoding passed in is only the starting point: a declaration in the document replaces
    // it. Under heDefault the byte 0x80 reads as the euro sign, as in Windows-1252. The last row
    // cuts a four-byte sequence after three bytes and expects one replacement character for each
    // of them.
    const std::vector<TCase> Cases = {
        {"<a>\xE2\x82\xAC\xC3\xA9</a>", heUTF8, Euro},
        {"\xEF\xBB\xBF<a>\xE2\x82\xAC\xC3\xA9</a>", heANSI, Euro},
        {"<a>\x80\xE9</a>", heDefault, Euro},
        {R"(<?xml version="1.0" encoding="windows-1251"?><a>)"
         "\xC6\xE8\xE7\xED\xFC</a>",
         heUTF8, QString::fromUtf8("\xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C")},
        {R"(<?xml version="1.0" encoding="UTF-8"?><a>)"
         "\xE2\x82\xAC\xC3\xA9</a>",
         heDefault, Euro},
        // A byte order mark wins over the declaration.
        {"\xEF\xBB\xBF<?xml encoding=\"windows-1251\"?><a>\xE2\x82\xAC\xC3\xA9</a>", heDefault, Euro},
        {Utf16LE, heUTF8, Euro + QString::fromUcs4(U"\U0001F600")},
        {Utf16BE, heUTF8, Euro + QString::fromUcs4(U"\U0001F600")},
        {"<a>\xF0\x9F\x98</a>", heUTF8, QString(3, QChar(0xFFFD))},
    };
    for (const TCase& C : Cases) {
        TSource S(C.Bytes, C.Encoding);
        QString Text;
        while (S.Parser->Next())
            if (S.Parser->EventType() == seText)
                Text += S.Parser->Text();
        EXPECT_EQ(Std(Text), Std(C.Text)) << C.Bytes.toHex().constData();
    }
    TSource Marked(Utf16BE, heDefault);
    // The mark has replaced heDefault before the first call of Next().
    EXPECT_EQ(Marked.Parser->Encoding(), heUTF16);
    // Five bytes are not searched for a byte order mark.
    TSource Short("\xEF\xBB\xBF<a", heUTF8);
    ASSERT_TRUE(Short.Parser->Next());
    EXPECT_EQ(Short.Parser->EventType(), seText);
    // The three bytes of the mark come out as text, which ends in front of the "<".
    EXPECT_EQ(Short.Parser->Position(), 3);
}

TEST(HtSaxParser, SkipLevel)
{
    TSource S("<r><a x=\"1\"><b>x</b><c/></a><d>after</d></r>");
    THtSAXXMLParser& P = *S.Parser;
    ASSERT_TRUE(P.Next());
    ASSERT_TRUE(P.Next());
    ASSERT_EQ(Std(P.Tag()), "a");
    // Called on the start of "a" at level 2, it consumes the children and the end tag as well, so
    // the next event is the sibling "d".
    P.SkipLevel();
    EXPECT_EQ(P.Level, 1);
    ASSERT_TRUE(P.Next());
    EXPECT_EQ(Std(P.Tag()), "d");
    EXPECT_EQ(P.EventType(), seTagStart);

    // A self-closed element ends with its "/>"; a truncated one at the end.
    TSource Closed("<r><a/><b/></r>");
    Closed.Parser->Next();
    Closed.Parser->Next();
    // The end event of "<a/>" is still to come at this point, and skipping takes it too.
    Closed.Parser->SkipLevel();
    ASSERT_TRUE(Closed.Parser->Next());
    EXPECT_EQ(Std(Closed.Parser->Tag()), "b");
    TSource Cut("<r><a><b>text");
    Cut.Parser->Next();
    Cut.Parser->Next();
    Cut.Parser->SkipLevel();
    EXPECT_FALSE(Cut.Parser->Next());
}

TEST(HtSaxParser, ExtractText)
{
    TSource S("<html><head><title>T</title></head><body><p>One</p><p>Two</p></body></html>");
    TFastString FS;
    S.Parser->ExtractText(FS);
    // The title is left out, and the end of one paragraph followed by the start of the next gives
    // a single break.
    EXPECT_EQ(Std(FS.AsString()), "\rOne\rTwo\r");

    TSource Mixed("<?xml version=\"1.0\"?><body>\n  <div class=\"a>b\">Hello <b>big</b>\n   world</div>"
                  "<li>x</li><P>no break</P><pre>  pre</pre></body>");
    TFastString Out;
    Mixed.Parser->ExtractText(Out);
    // Runs of blanks and line ends shrink to one space, and those next to a break vanish, even
    // inside pre. The ">" within the quoted class does not end the tag.
    EXPECT_EQ(Std(Out.AsString()), "\rHello big world\rx\rno break\rpre\r");

    // The callback sees the text after each run and can stop.
    TSource Stop("<p>a</p><p>b</p><p>c</p>");
    TFastString Part;
    int Calls = 0;
    // True means go on. The second call returns false, so "c" is never reached and no closing
    // break is added. Text is the caller's own string, not a copy.
    Stop.Parser->ExtractText(Part, [&](void* Sender, TFastString& Text) {
        EXPECT_EQ(Sender, Stop.Parser.get());
        EXPECT_EQ(&Text, &Part);
        return ++Calls < 2;
    });
    EXPECT_EQ(Calls, 2);
    EXPECT_EQ(Std(Part.AsString()), "\ra\rb");
}

TEST(HtSaxParser, IncorrectXMLAtPosition)
{
    TFeedDevice Feed;
    // Unbuffered, so QIODevice keeps no read buffer of its own between the parser and readData.
    Feed.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    Feed.Feed("<a>abc");
    InitHtUtilities();
    THtSAXXMLParser P(&Feed, heUTF8);
    ASSERT_TRUE(P.Next());
    ASSERT_TRUE(P.Next());
    EXPECT_EQ(Std(P.Text()), "abc");
    EXPECT_FALSE(P.Next());
    // More text arrives after a text event that ended at the end of input.
    Feed.Feed("def</a>");
    try {
        P.Next();
        FAIL() << "no exception";
    } catch (const EHtXML& E) {
        // "<a>abc" fills the bytes 0 to 5, so the unexpected "d" stands at 6.
        EXPECT_EQ(Std(E.Message()), "Incorrect XML at position 6");
    }
}

TEST(HtSaxParser, TruncatedInputEndsQuietly)
{
    const QByteArray Document = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                                "<r a=\"v&amp;w\" b=x><!-- c --><t>caf\xC3\xA9 &#x20AC; &eacute;</t>"
                                "<e/><w:x w:y=\"1\">tail</w:x></r>";
    // Cuts after every byte, from the empty input to the whole document, so the end falls inside
    // the declaration, a value, a reference, a comment and a two-byte character in turn.
    for (qsizetype Cut = 0; Cut <= Document.size(); ++Cut) {
        TSource S(Document.left(Cut));
        EXPECT_NO_THROW(while (S.Parser->Next()){}) << Cut;
        // Asking again after the end stays false and does not throw.
        EXPECT_FALSE(S.Parser->Next());
        EXPECT_EQ(S.Parser->Position(), Cut);
    }
    TSource Value(R"(<a x="12)");
    ASSERT_TRUE(Value.Parser->Next());
    // A tag cut inside a value is still reported, with what was read of the value.
    EXPECT_EQ(Std(Value.Parser->GetAttr(u"x")), "12");
    EXPECT_FALSE(Value.Parser->Next());
    EXPECT_EQ(EventsOf("<a>te"), TEvents({"<a>", "T:te"}));
    EXPECT_EQ(EventsOf("<a>caf\xC3"), TEvents({"<a>", Std(QString::fromUtf8("T:caf\xEF\xBF\xBD"))}));
}

TEST(HtSaxParser, NamesAndTextsAcrossBufferRefills)
{
    // The name and texts are long so that reading them takes more than one buffer. The repeated
    // unit mixes a three-byte character with a reference, either of which a refill may split.
    const QByteArray LongName(300000, 'n');
    QByteArray Text;
    while (Text.size() < 600000)
        Text += "\xE2\x82\xAC&amp;x";
    TSource S("<" + LongName + " v=\"" + Text + "\">" + Text + "</" + LongName + ">");
    THtSAXXMLParser& P = *S.Parser;
    const QString Expected = QString::fromUtf8(Text).replace("&amp;", "&");
    ASSERT_TRUE(P.Next());
    EXPECT_EQ(P.Tag().size(), LongName.size());
    // Compared inside EXPECT_TRUE so that a failure does not print both long strings.
    EXPECT_TRUE(P.GetAttr(u"v") == Expected);
    ASSERT_TRUE(P.Next());
    EXPECT_TRUE(P.Text() == Expected);
    ASSERT_TRUE(P.Next());
    EXPECT_EQ(P.EventType(), seTagEnd);
    EXPECT_EQ(P.Level, 0);
    EXPECT_FALSE(P.Next());
}

TEST(HtSaxParser, CDataAcrossBufferRefills)
{
    QByteArray Text;
    // Every unit holds "]]" without a ">" after it, and the last one ends in "]" right before the
    // real "]]>". That bracket belongs to the text, so a match must not start one character too
    // early.
    while (Text.size() < 600000)
        Text += "\xE2\x82\xAC]]x]";
    TSource S("<t><![CDATA[" + Text + "]]></t><u/>");
    THtSAXXMLParser& P = *S.Parser;
    ASSERT_TRUE(P.Next());
    ASSERT_TRUE(P.Next());
    EXPECT_EQ(P.EventType(), seText);
    EXPECT_TRUE(P.Text() == QString::fromUtf8(Text));
    ASSERT_TRUE(P.Next());
    EXPECT_EQ(P.EventType(), seTagEnd);
    EXPECT_EQ(P.Level, 0);
    ASSERT_TRUE(P.Next());
    EXPECT_EQ(P.Tag(), QStringLiteral("u"));
}

TEST(HtSaxParser, LargeSheet)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString FileName = Dir.filePath("sheet1.xml");
    constexpr qint64 TargetSize = 50LL * 1024 * 1024;
    const QString Inline = QString::fromUtf8("Z\xC3\xBCrich & \xE2\x82\xAC");
    qint64 Rows = 0, Cells = 0, Sum = 0, Strings = 0;
    {
        // The scope closes the file, which flushes it, before the parser opens it.
        QFile F(FileName);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        QByteArray Chunk = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                           "\r\n<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                           "<sheetData>";
        // Counts the bytes written plus those still in Chunk, so the file ends a little above the
        // target.
        while (F.size() + Chunk.size() < TargetSize) {
            ++Rows;
            const QByteArray R = QByteArray::number(Rows);
            Chunk += "<row r=\"" + R + "\" spans=\"1:6\">";
            for (char Col = 'A'; Col <= 'F'; ++Col) {
                ++Cells;
                const QByteArray Ref = QByteArray(1, Col) + R;
                if (Col == 'F') {
                    ++Strings;
                    // The euro sign goes in as a character reference, while Inline holds the
                    // character itself, so the comparison also covers decoding.
                    Chunk += "<c r=\"" + Ref + "\" t=\"inlineStr\"><is><t>Z\xC3\xBCrich &amp; &#x20AC;" + R
                             + "</t></is></c>";
                } else {
                    // Values differ between cells: A1 gives 7 + 65 = 72, B1 73 and A2 79. A lost
                    // or altered number therefore shows in the sum.
                    const qint64 V = Rows * 7 + Col;
                    Sum += V;
                    Chunk += "<c r=\"" + Ref + "\"><v>" + QByteArray::number(V) + "</v></c>";
                }
            }
            Chunk += "</row>\n";
            // Written in pieces of about 1 MiB, so the sheet is never held in memory as a whole.
            if (Chunk.size() > 1 << 20) {
                F.write(Chunk);
                Chunk.clear();
            }
        }
        Chunk += "</sheetData></worksheet>";
        F.write(Chunk);
    }
    InitHtUtilities();
    std::unique_ptr<THtSAXXMLParser> P = THtSAXXMLParser::CreateFromFile(FileName, heUTF8);
    qint64 SeenRows = 0, SeenCells = 0, SeenSum = 0, SeenStrings = 0, BadStrings = 0, BadRefs = 0;
    // The element opened last, cleared at each end tag, so that the line end after a row is not
    // taken for a value.
    QString Element;
    while (P->Next()) {
        switch (P->EventType()) {
        case seTagStart:
            Element = P->TagNS();
            if (Element == u"row") {
                ++SeenRows;
                // Mismatches are counted rather than expected one by one, which keeps the loop
                // fast and a failure short.
                BadRefs += P->GetAttr(u"r") != QString::number(SeenRows);
            } else if (Element == u"c") {
                ++SeenCells;
            }
            break;
        case seText:
            // Each row has exactly one string cell ending in its row number, so the running count
            // of strings gives the expected suffix.
            if (Element == u"v")
                SeenSum += P->Text().toLongLong();
            else if (Element == u"t")
                BadStrings += P->Text() != Inline + QString::number(++SeenStrings);
            break;
        case seTagEnd: Element.clear(); break;
        }
    }
    EXPECT_EQ(SeenRows, Rows);
    EXPECT_EQ(SeenCells, Cells);
    EXPECT_EQ(SeenSum, Sum);
    EXPECT_EQ(SeenStrings, Strings);
    EXPECT_EQ(BadStrings, 0);
    EXPECT_EQ(BadRefs, 0);
    EXPECT_EQ(P->Level, 0);
    EXPECT_EQ(P->Position(), QFileInfo(FileName).size());
    // A missing file is reported on creation, not at the first Next().
    EXPECT_THROW(THtSAXXMLParser::CreateFromFile(Dir.filePath("missing.xml"), heUTF8), EFOpenError);
}
