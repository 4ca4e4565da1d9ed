/*
 * Checks how the cross-reference data of a document is written, both as the classic table and as a
 * PDF 1.5 stream. Some tests write a table or trailer straight to a buffer; the others save a
 * whole document to a temporary folder and search its bytes. They pin down the field widths in /W,
 * the order of the two streams and what encryption changes.
 */
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_xref.h"

#include "pdf_test_support.h"

#include <QFile>

namespace {

// The trailer of a PDF 1.5 document written as if its cross-reference stream
// started at Address.
QByteArray StreamTrailerAt(qint64 Address)
{
    TPdfDocument Doc;
    Doc.SetGeneratePDF15File(true);
    Doc.AddPage();
    Doc.Trailer()->ToCrossReference(&Doc);
    // The address is set by hand before the trailer is written, so large offsets can be tested
    // without a large file.
    Doc.Trailer()->SetXrefAddress(Address);
    QByteArray Data;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadWrite);
    TPdfWrite W(&Doc, &Buffer);
    Doc.Trailer()->WriteTrailerTo(W);
    W.Save();
    return Data;
}

}  // namespace

TEST(PdfExportXref, NewTableHasTheFreeHead)
{
    TPdfXref Xref;
    EXPECT_EQ(Xref.ItemCount(), 1);
    EXPECT_EQ(Xref.GetObject(0), nullptr);
    EXPECT_EQ(Xref.GetObject(-1), nullptr);
    EXPECT_EQ(Xref.GetObject(5), nullptr);
    QByteArray Data;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadWrite);
    TPdfWrite W(nullptr, &Buffer);
    Xref.WriteTableTo(W);
    W.Save();
    // The single entry is object 0, the head of the free list, with generation 65535.
    EXPECT_EQ(Data, "xref\n0 1\n0000000000 65535 f \n");
}

TEST(PdfExportXref, OffsetFieldWidths)
{
    struct TCase
    {
        // The offset field grows before it is full: two bytes could hold 65535, but three are used
        // from 60000, and four from 13421772 although three reach 16777215.
        qint64 Address;
        const char* W;
    } Cases[] = {{59999, "/W[1 2 1]"}, {60000, "/W[1 3 1]"}, {13421771, "/W[1 3 1]"}, {13421772, "/W[1 4 1]"}};
    for (const TCase& C : Cases) {
        const QByteArray Trailer = StreamTrailerAt(C.Address);
        EXPECT_TRUE(Trailer.contains(C.W)) << C.Address << Trailer.left(300).constData();
        EXPECT_TRUE(Trailer.contains("startxref\n" + QByteArray::number(C.Address) + "\n%%EOF\n"));
    }
}

TEST(PdfExportXref, ObjectStreamWith255Objects)
{
    QTemporaryDir Dir;
    TPdfDocument Doc;
    Doc.SetGeneratePDF15File(true);
    Doc.AddPage();
    // Catalog, information, page tree and page are dictionaries too.
    for (int I = 0; I < 251; ++I) {
        // 251 dictionaries and the 4 standard objects make 255.
        auto* Dict = new TPdfDictionary(Doc.Xref());
        Doc.Xref()->AddObject(Dict);
        Dict->AddItem("N", I);
    }
    const QString Path = SaveAndCheck(Doc, Dir, "many.pdf");
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Data = File.readAll();
    EXPECT_TRUE(Data.contains("/W[1 2 2]")) << "255 objects need a 2-byte index";
    EXPECT_TRUE(Data.contains("/N 255/First")) << "the object stream";
    // The object stream is written before the cross-reference stream.
    const qsizetype Objects = Data.indexOf("/Type/ObjStm");
    // indexOf gives -1 for a missing text, which would pass the order check below, so presence is
    // tested first.
    EXPECT_GT(Objects, 0);
    EXPECT_LT(Objects, Data.indexOf("/Type/XRef"));
}

TEST(PdfExportXref, EncryptionDisablesObjectStreams)
{
    QTemporaryDir Dir;
    TPdfDocument Doc(false, 0, false, TPdfEncryption::New(elRC4_128, "", "owner", 0));
    Doc.SetGeneratePDF15File(true);
    Doc.AddPage();
    const QString Path = SaveAndCheck(Doc, Dir, "encrypted15.pdf");
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Data = File.readAll();
    EXPECT_FALSE(Data.contains("/ObjStm"));
    EXPECT_TRUE(Data.contains("/Type/XRef"));
    EXPECT_TRUE(Data.contains("/Type/Catalog")) << "every object has its own offset";
}
