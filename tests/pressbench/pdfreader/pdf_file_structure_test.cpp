/*
 * Builds small PDF files, often byte by byte, and checks how TPDFDocument finds their objects
 * through cross-reference tables, cross-reference streams, object streams and, where these are
 * lost, the object headers. TRawFile gathers the bytes and the offset of each added object, Entry
 * and XRefEntry turn such offsets into records, and End closes the file; so the objects go in
 * first, the cross-reference section next and End last. Open loads the result and TextOf reads
 * objects back. The tests of damaged object streams share the list Reports: they clear it, set the
 * hook that fills it, and take the hook off again.
 */
#include "pressbench/pdfreader/pdf_diagnostics.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"

#include "common/pdf_builder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Objects written one after the other; Offsets[i] is where object text i starts.
struct TRawFile
{
    // The header is 9 bytes long, so the first object added starts at offset 9, never at 0, which
    // the reader takes as no object.
    QByteArray Bytes = "%PDF-1.5\n";
    std::vector<qint64> Offsets;

    // The offset is the size before the text is appended. Text written straight into Bytes gets no
    // entry in Offsets, so it does not shift the numbering.
    qint64 Add(const QByteArray& Text)
    {
        Offsets.push_back(Bytes.size());
        Bytes += Text + "\n";
        return Offsets.back();
    }
    // XRef is the size of Bytes noted before the cross-reference section was appended. It is not
    // checked, so a test can pass a wrong one.
    void End(qint64 XRef) { Bytes += "startxref\n" + QByteArray::number(XRef) + "\n%%EOF\n"; }
};

// One table row of exactly 20 bytes: ten digits of offset, five of generation, the type and a
// two-byte ending. Offset 9 in use gives "0000000009 00000 n" with a blank and a line feed.
QByteArray Entry(qint64 Offset, char Type)
{
    return QByteArray::number(Offset).rightJustified(10, '0') + (Type == 'f' ? " 65535 f \n" : " 00000 n \n");
}

// One cross-reference stream entry of the widths [1 2 1].
QByteArray XRefEntry(int Type, quint32 Field, int Third = 0)
{
    // Four bytes, the middle field with its high byte first: type 1 at offset 300 gives 01 01 2C
    // 00. Two bytes reach up to 65535, so files built with these entries must stay shorter than
    // that.
    return QByteArray(1, char(Type)) + char((Field >> 8) & 0xFF) + char(Field & 0xFF) + char(Third);
}

// The same marker stands for a missing object, for one that is not an indirect object and for one
// without a value, so none of them can be mistaken for an empty string.
QString TextOf(TPDFDocument& Doc, int Number)
{
    auto* I = dynamic_cast<TPDFIndirectObject*>(Doc.GetObject(Number));
    return I && I->Value ? I->Value->AsString() : QStringLiteral("<none>");
}

// The caller owns the document. In a chain such as Open(...)->GetObject(1) it lives just to the
// end of the full expression, so no pointer taken from it may be kept.
std::unique_ptr<TPDFDocument> Open(const QByteArray& Bytes)
{
    auto Doc = std::make_unique<TPDFDocument>();
    Doc->LoadfromBytes(Bytes);
    return Doc;
}

TEST(PdfFileStructure, AnUpdateRedefinesOneObjectAndFreesAnother)
{
    PdfBuilder Base;
    Base.Set(1, "<< /Type /Catalog >>");
    Base.Set(5, "(old five)");
    Base.Set(7, "(seven)");
    Base.Trailer = "/Root 1 0 R";
    PdfBuilder Update;
    Update.Set(5, "(new five)");
    Update.Free(7);
    Update.Trailer = "/Root 1 0 R";
    // The update is built on the finished bytes of the base file, which still hold both old
    // bodies. The newer section must win: object 5 has its new text, and 7 is gone although its
    // body can still be found.
    auto Doc = Open(Update.Update(Base.Build()));
    EXPECT_EQ(TextOf(*Doc, 5), QStringLiteral("new five"));
    EXPECT_EQ(Doc->GetObject(7), nullptr);
    ASSERT_TRUE(Doc->Catalog);
}

TEST(PdfFileStructure, AShiftedSubsectionIsRenumberedFromZero)
{
    TRawFile F;
    const QByteArray Bodies[] = {"<< /Type /Catalog >>", "(one)", "(two)", "(three)", "(four)", "(five)"};
    for (int i = 0; i < 6; ++i)
        F.Add(QByteArray::number(i) + " 0 obj " + Bodies[i] + " endobj");
    const qint64 XRef = F.Bytes.size();
    // The header claims objects 1 to 6, but the first row is the free entry that belongs to object
    // 0. Taken literally, object 2 would get the offset of "(one)"; counted from zero, each row
    // fits its object again.
    F.Bytes += "xref\n1 6\n" + Entry(0, 'f');
    for (int i = 1; i < 6; ++i)
        F.Bytes += Entry(F.Offsets[std::size_t(i)], 'n');
    F.Bytes += "trailer\n<< /Size 6 >>\n";
    F.End(XRef);
    auto Doc = Open(F.Bytes);
    EXPECT_EQ(TextOf(*Doc, 1), QStringLiteral("one"));
    EXPECT_EQ(TextOf(*Doc, 5), QStringLiteral("five"));
}

TEST(PdfFileStructure, EntriesEndedByOneToThreeLineBytesAreAllRead)
{
    // Without its ending a row has 18 bytes, so these endings make rows of 19, 20, 20 and 21
    // bytes. A reader stepping by a fixed 20 would drift, and the last object would show it first.
    for (const QByteArray LineEnd : {"\n", " \n", "\r\n", " \r\n"}) {
        TRawFile F;
        for (int i = 1; i <= 3; ++i)
            F.Add(QByteArray::number(i) + " 0 obj (n" + QByteArray::number(i) + ") endobj");
        const qint64 XRef = F.Bytes.size();
        F.Bytes += "xref\n0 4\n0000000000 65535 f" + LineEnd;
        for (const qint64 Offset : F.Offsets)
            F.Bytes += QByteArray::number(Offset).rightJustified(10, '0') + " 00000 n" + LineEnd;
        F.Bytes += "trailer\n<< /Size 4 >>\n";
        F.End(XRef);
        auto Doc = Open(F.Bytes);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(TextOf(*Doc, i), QStringLiteral("n%1").arg(i)) << LineEnd.toStdString();
    }
}

// Appends object 20, the cross-reference stream, to F and points startxref at it. F itself is
// changed, so a caller that needs the file again passes a copy. An empty Index leaves the key out,
// and the entries then count from object 0. The offsets in Entries must have been taken before
// this call.
QByteArray XRefStreamFile(const QByteArray& W, const QByteArray& Index, const QByteArray& Entries, TRawFile& F)
{
    const qint64 XRef = F.Bytes.size();
    F.Bytes += "20 0 obj << /Type /XRef /W " + W + (Index.isEmpty() ? QByteArray() : " /Index " + Index) + " /Length "
               + QByteArray::number(Entries.size()) + " >>\nstream\n" + Entries + "\nendstream endobj\n";
    F.End(XRef);
    return F.Bytes;
}

TEST(PdfFileStructure, CrossReferenceStreamsFollowWAndIndex)
{
    TRawFile F;
    for (const int N : {1, 2, 10, 11})
        F.Add(QByteArray::number(N) + " 0 obj (obj" + QByteArray::number(N) + ") endobj");
    QByteArray Entries = XRefEntry(0, 0);
    for (int i = 0; i < 4; ++i)
        Entries += XRefEntry(1, quint32(F.Offsets[std::size_t(i)]));
    // The copy is made before the next line appends a cross-reference stream to F; the damaged
    // variants below start from it.
    TRawFile G = F;
    // The five entries are split by /Index into three from object 0 and two from object 10, so the
    // fourth entry describes object 10 and not 3.
    auto Doc = Open(XRefStreamFile("[1 2 1]", "[0 3 10 2]", Entries, F));
    EXPECT_EQ(TextOf(*Doc, 1), QStringLiteral("obj1"));
    EXPECT_EQ(TextOf(*Doc, 2), QStringLiteral("obj2"));
    EXPECT_EQ(TextOf(*Doc, 10), QStringLiteral("obj10"));
    EXPECT_EQ(TextOf(*Doc, 11), QStringLiteral("obj11"));
    // The entries that worked above are read again, once with a zero width for the type and once
    // with a negative width. Neither may produce an object.
    for (const QByteArray& W : {QByteArray("[0 2 1]"), QByteArray("[1 -2 1]")}) {
        TRawFile H = G;
        auto None = Open(XRefStreamFile(W, "[0 3 10 2]", Entries, H));
        EXPECT_EQ(None->GetObject(1), nullptr) << W.constData();
    }
    TRawFile Short = G;
    // /Index is made of pairs; a start without a count describes no entries.
    EXPECT_EQ(Open(XRefStreamFile("[1 2 1]", "[0]", Entries, Short))->GetObject(1), nullptr);
}

TEST(PdfFileStructure, AnOffsetAtAnotherObjectRegistersThatObject)
{
    TRawFile F;
    F.Add("12 0 obj (twelve) endobj");
    const qint64 XRef = F.Bytes.size();
    // The table has one row, for object 13, but its offset leads to the header "12 0 obj".
    F.Bytes += "xref\n13 1\n" + Entry(F.Offsets[0], 'n') + "trailer\n<< /Size 14 >>\n";
    F.End(XRef);
    auto Doc = Open(F.Bytes);
    TPDFObject* Got = Doc->GetObject(13);
    ASSERT_TRUE(Got);
    EXPECT_EQ(Got->Number, 12);
    // Object 12 has no row of its own. It is known because the object read for 13 was registered
    // under the number in its header, and both numbers answer the same pointer.
    EXPECT_EQ(Doc->GetObject(12), Got);
}

TEST(PdfFileStructure, ADamagedEntryIsParsedOnce)
{
    // Entry 13 holds object 12, entry 14 a bare number: content that asks
    // for them on every glyph must not parse and keep them every time.
    TRawFile F;
    F.Add("12 0 obj (twelve) endobj");
    F.Add("99 (loose) endobj");
    const qint64 XRef = F.Bytes.size();
    F.Bytes += "xref\n13 2\n" + Entry(F.Offsets[0], 'n') + Entry(F.Offsets[1], 'n') + "trailer\n<< /Size 15 >>\n";
    F.End(XRef);
    auto Doc = Open(F.Bytes);
    TPDFObject* Other = Doc->GetObject(13);
    TPDFObject* Loose = Doc->GetObject(14);
    ASSERT_TRUE(Other && Loose);
    // Counted after the first request for each entry; the repeated requests below must neither add
    // objects nor answer other pointers.
    const size_t Kept = Doc->Objects.size();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Doc->GetObject(13), Other);
        EXPECT_EQ(Doc->GetObject(14), Loose);
    }
    EXPECT_EQ(Doc->Objects.size(), Kept);
}

TEST(PdfFileStructure, TrailerIDsAreConcatenatedAndAnEntryOfOffsetZeroIsIgnored)
{
    PdfBuilder B;
    B.Set(1, "<< /Type /Catalog >>");
    B.Trailer = "/Root 1 0 R /ID [<AA01> (B)]";
    auto Doc = Open(B.Build());
    // Both ID strings are joined: AA 01 from the hex string and B from the literal one. The C++
    // literal is split because B is a hex digit and would otherwise be read into the escape before
    // it.
    EXPECT_EQ(Doc->FileID, QByteArray("\xAA\x01"
                                      "B"));
    TRawFile F;
    const qint64 XRef = F.Bytes.size();
    // Row 1 is marked as in use but has offset 0, where the file header stands, so no object may
    // come of it.
    F.Bytes += "xref\n0 2\n" + Entry(0, 'f') + Entry(0, 'n') + "trailer\n<< /Size 2 >>\n";
    F.End(XRef);
    EXPECT_EQ(Open(F.Bytes)->GetObject(1), nullptr);
}

TEST(PdfFileStructure, ATrailerOnlyFileOpensWithoutCatalog)
{
    // There is neither a table nor a startxref. The trailer alone is still read and gives the file
    // ID, while its /Root names an object that does not exist, so the catalog stays null.
    auto Doc = Open("%PDF-1.4\ntrailer\n<< /Root 1 0 R /ID [<01>] >>\n          ");
    EXPECT_EQ(Doc->Catalog, nullptr);
    ASSERT_TRUE(Doc->FallbackTrailer);
    EXPECT_EQ(Doc->FileID, QByteArray("\x01"));
    EXPECT_NO_THROW(Open(QByteArray()));
    EXPECT_NO_THROW(Open("garbage without any structure"));
}

TEST(PdfFileStructure, LostCrossReferencesAreFoundByTheObjectHeaders)
{
    // No table, a start offset past the end, CR line ends in part, and an
    // object defined twice: the later definition is the object.
    TRawFile F;
    F.Add("1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj");
    F.Add("2 0 obj << /Type /Pages /Count 1 /Kids [3 0 R] >> endobj");
    // Written past Add, because Add ends its text with a line feed and this definition needs bare
    // carriage returns.
    F.Bytes += "3 0 obj\r(old)\rendobj\r";
    F.Add("3 0 obj\n(three)\nendobj");
    F.Bytes += "trailer\n<< /Size 4 /Root 1 0 R >>\n";
    // The start offset lies far behind the end of the file, which forces the search through the
    // headers.
    F.End(99999);
    auto Doc = Open(F.Bytes);
    ASSERT_NE(Doc->Catalog, nullptr);
    EXPECT_TRUE(TextOf(*Doc, 2).contains(QStringLiteral("Pages"))) << TextOf(*Doc, 2).toStdString();
    EXPECT_EQ(TextOf(*Doc, 3), QStringLiteral("three"));
}

TEST(PdfFileStructure, ObjectStreamsLoadOnceAndCycleGuardsHold)
{
    PdfBuilder B;
    B.Set(1, "<< /Type /Catalog /Pages 2 0 R >>");
    B.Set(2, "<< /Type /Pages /Count 0 /Kids [] >>");
    B.Set(3, "(packed)");
    // Objects 2 and 3 move into an object stream. The checks below reach one through the catalog's
    // reference and the other by its number.
    B.Packed = {2, 3};
    B.Trailer = "/Root 1 0 R";
    auto Doc = Open(B.Build());
    ASSERT_TRUE(Doc->Catalog);
    auto* Pages = dynamic_cast<TPDFDictionary*>(Doc->Catalog->FindValue(QStringLiteral("Pages")));
    ASSERT_TRUE(Pages);
    EXPECT_EQ(Pages->GetString(QStringLiteral("Type")), QStringLiteral("Pages"));
    EXPECT_EQ(TextOf(*Doc, 3), QStringLiteral("packed"));

    // a Prev that points back at its own section, and two object streams naming each other
    TRawFile F;
    // 1 lives in stream 2, 2 in stream 1
    const QByteArray Entries = XRefEntry(0, 0) + XRefEntry(2, 2) + XRefEntry(2, 1);
    const qint64 XRef = F.Bytes.size();
    // /Prev is the offset of this very section. Unless visited sections are remembered, loading
    // would never end.
    F.Bytes += "20 0 obj << /Type /XRef /W [1 2 1] /Prev " + QByteArray::number(XRef) + " /Length "
               + QByteArray::number(Entries.size()) + " >>\nstream\n" + Entries + "\nendstream endobj\n";
    F.End(XRef);
    auto Cyclic = Open(F.Bytes);
    EXPECT_EQ(Cyclic->GetObject(1), nullptr);
    EXPECT_EQ(Cyclic->GetObject(2), nullptr);
}

TEST(PdfFileStructure, ASubsectionCountPastTheDataEndsTheTable)
{
    TRawFile F;
    F.Add("1 0 obj (one) endobj");
    const qint64 XRef = F.Bytes.size();
    // The count announces two thousand million rows where one row of 20 bytes follows. Nothing may
    // be reserved or looped over by that count, and object 1 must still be found.
    F.Bytes += "xref\n1 2000000000\n" + Entry(F.Offsets[0], 'n');
    F.End(XRef);
    auto Doc = Open(F.Bytes);
    EXPECT_EQ(TextOf(*Doc, 1), QStringLiteral("one"));
}

// The hook is handed a plain function that gets nothing but the text, so the messages are gathered
// in a list outside the tests. It keeps its content from test to test until cleared.
QStringList Reports;
void Collect(const QString& Text)
{
    Reports << Text;
}

TEST(PdfFileStructure, ObjectStreamDamageIsReported)
{
    Reports.clear();
    SetPDFDocumentDiagnosticHook(&Collect);
    TRawFile F;
    // The header "4 0 5 1000 " is 11 bytes, hence /First 11, and holds two pairs although /N says
    // 3. Object 4 sits at offset 0 behind it; object 5 claims offset 1000 in data of 17 bytes.
    const QByteArray Body = "4 0 5 1000 (four)";
    F.Add("3 0 obj << /Type /ObjStm /N 3 /First 11 /Length " + QByteArray::number(Body.size()) + " >>\nstream\n" + Body
          + "\nendstream endobj");
    // By position: 0 is free, 1 and 2 have offset zero and count as missing, 3 is the object
    // stream, and 4 and 5 are its entries 0 and 1.
    const QByteArray Entries = XRefEntry(0, 0) + XRefEntry(1, 0) + XRefEntry(1, 0) + XRefEntry(1, quint32(F.Offsets[0]))
                               + XRefEntry(2, 3, 0) + XRefEntry(2, 3, 1);
    auto Doc = Open(XRefStreamFile("[1 2 1]", "", Entries, F));
    EXPECT_EQ(TextOf(*Doc, 4), QStringLiteral("four"));
    EXPECT_EQ(Doc->GetObject(5), nullptr);
    // Taken off before the checks, so that documents of later tests do not write into the list.
    SetPDFDocumentDiagnosticHook(nullptr);
    EXPECT_TRUE(Reports.contains(
        QStringLiteral("object stream 3: its header holds 2 of the 3 entries /N announces (/First 11)")))
        << Reports.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Reports.contains(QStringLiteral(
        "object stream 3: entry 1 (object 5) is skipped: its offset 1000 lies outside the 17 bytes of the data")))
        << Reports.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

namespace {

TEST(PdfFileStructure, OnErrorDecidesWhetherAnUnreadableObjectStopsTheReader)
{
    TRawFile F;
    // This text has no object header and no row in the table; it merely takes Offsets[0], so the
    // broken object is Offsets[1].
    F.Add("<< /Type /Catalog /Bad 2 0 R >>");
    // The stream keyword without a dictionary before it cannot be read as an object.
    F.Add("2 0 obj stream endobj");
    const qint64 XRef = F.Bytes.size();
    F.Bytes += "xref\n2 1\n" + Entry(F.Offsets[1], 'n') + "trailer\n<< /Size 3 >>\n";
    F.End(XRef);
    auto Doc = Open(F.Bytes);
    // With no handler set, the error reaches the caller.
    EXPECT_THROW(Doc->GetObject(2), EHtOfficeFileCorrupted);
    int Asked = 0;
    Doc->OnError = [&](THtOfficeDocument*, const std::exception&) {
        ++Asked;
        return true;
    };
    // The handler answers true, so the error is swallowed and the object is null. It was asked
    // once, which also shows that the failed first request did not leave an answer behind that
    // would hide the damage.
    EXPECT_EQ(Doc->GetObject(2), nullptr);
    EXPECT_EQ(Asked, 1);
}

}  // namespace

namespace {

// Dict holds the keys of the object stream except /Type and /Length, which the test adds. Body is
// its raw data, and Report is the expected message without the leading stream number.
struct TObjStmCase
{
    const char* Dict;
    const char* Body;
    const char* Report;
};

class PdfObjectStreamReports : public ::testing::TestWithParam<TObjStmCase>
{};

TEST_P(PdfObjectStreamReports, DamageIsReportedWithTheStreamNumber)
{
    const TObjStmCase& Case = GetParam();
    Reports.clear();
    SetPDFDocumentDiagnosticHook(&Collect);
    TRawFile F;
    const QByteArray Body(Case.Body);
    F.Add("3 0 obj << /Type /ObjStm " + QByteArray(Case.Dict) + " /Length " + QByteArray::number(Body.size())
          + " >>\nstream\n" + Body + "\nendstream endobj");
    // The last entry puts object 4 at index 0 of stream 3, the third field being zero by default.
    const QByteArray Entries =
        XRefEntry(0, 0) + XRefEntry(1, 0) + XRefEntry(1, 0) + XRefEntry(1, quint32(F.Offsets[0])) + XRefEntry(2, 3);
    auto Doc = Open(XRefStreamFile("[1 2 1]", "", Entries, F));
    // The result does not matter here; the request makes the reader open stream 3 and report on
    // it.
    Doc->GetObject(4);
    SetPDFDocumentDiagnosticHook(nullptr);
    EXPECT_TRUE(Reports.contains(QStringLiteral("object stream 3: ") + QLatin1String(Case.Report)))
        << Reports.join(QLatin1Char('\n')).toStdString();
}

// With /First 4, an offset counts from byte 4 of the body. In "4 1" with three blanks it leads to
// byte 5, where only a blank is left; in "4 0 ]" it leads to the bracket, which starts no object.
INSTANTIATE_TEST_SUITE_P(
    Messages, PdfObjectStreamReports,
    ::testing::Values(
        TObjStmCase{"/N 0 /First 4", "4 0 (x)", "its /N is 0: none of its objects is read (7 bytes of data)"},
        TObjStmCase{"/N 1 /First 4", "a b (x)", "entry 0 of the header is no pair of numbers: skipped"},
        TObjStmCase{"/N 1 /First 4 /Filter /FlateDecode", "junk",
                    "its data cannot be decoded: its objects (/N 1) are lost"},
        TObjStmCase{"/N 1 /First 4", "4 1   ", "entry 0 (object 4) is skipped: nothing but blanks at its offset"},
        TObjStmCase{"/N 1 /First 4", "4 0 ] ",
                    "entry 0 (object 4) is skipped: the text at its offset is no PDF object"}));

}  // namespace
