/*
 * Parses short pieces of PDF syntax and small built files, and checks what the object model makes
 * of them. The syntax tests go through Parse, mostly without a document, so references in them
 * stay unresolved. The tests that need resolving or stream data build a file with PdfBuilder, load
 * it into a TPDFDocument and reach the object through the catalog. Malformed input has two
 * outcomes here: it is tolerated with a null, a default or a fallback, or it raises.
 */
#include "pdf_object_test_support.h"

#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_limits.h"
#include "pressbench/pdfreader/pdf_objects.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"

#include "common/pdf_builder.h"

#include <gtest/gtest.h>

namespace {

TEST(PdfObjectModel, NumbersBecomeReferencesAndIndirectObjectsByLookAhead)
{
    auto Array = Parse("[1 2 3]");
    auto* A = dynamic_cast<TPDFArray*>(Array.get());
    ASSERT_TRUE(A);
    EXPECT_EQ(A->Count(), 3);
    // A number may start a reference, so the reader looks two tokens ahead. With R there, three
    // tokens make one element. With a number or a name there, as in [1 2 /x] below, the tokens
    // read ahead must still become elements of their own.
    auto Ref = Parse("[1 2 R]");
    auto* R = dynamic_cast<TPDFArray*>(Ref.get());
    ASSERT_EQ(R->Count(), 1);
    auto* Target = dynamic_cast<TPDFObjectRef*>(R->RawItem(0));
    ASSERT_TRUE(Target);
    EXPECT_EQ(Target->Number, 1);
    EXPECT_EQ(Target->Generation, 2);
    auto Indirect = Parse("1 2 obj (x) endobj");
    auto* I = dynamic_cast<TPDFIndirectObject*>(Indirect.get());
    ASSERT_TRUE(I);
    EXPECT_EQ(I->Number, 1);
    EXPECT_EQ(I->Generation, 2);
    ASSERT_TRUE(I->Value);
    // The value inside carries the number of the indirect object around it.
    EXPECT_EQ(I->Value->Number, 1);
    auto Two = Parse("[1 2 /x]");
    EXPECT_EQ(dynamic_cast<TPDFArray*>(Two.get())->Count(), 3);
}

TEST(PdfObjectModel, GettersFollowTheirRules)
{
    auto Object = Parse("<< /A 1 /A 2 /H 2.5 /T 3.5 /Arr [7 8] /N /Foo /F [/FlateDecode /DCTDecode] /E [] /B true >>");
    auto* D = dynamic_cast<TPDFDictionary*>(Object.get());
    ASSERT_TRUE(D);
    // Of two equal keys the first wins.
    EXPECT_EQ(D->GetInteger(QStringLiteral("A"), 0), 1);
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(D->GetInteger(QStringLiteral("H"), 0), 2);
    EXPECT_EQ(D->GetInteger(QStringLiteral("T"), 0), 4);
    // An array answers with its first element, and an empty one with the default, as a missing key
    // does. A name is no number and raises instead of giving the default.
    EXPECT_EQ(D->GetInteger(QStringLiteral("Arr"), 0), 7);
    EXPECT_EQ(D->GetInteger(QStringLiteral("Missing"), 9), 9);
    EXPECT_EQ(D->GetInteger(QStringLiteral("E"), 5), 5);
    EXPECT_THROW(D->GetInteger(QStringLiteral("N"), 0), EConvertError);
    EXPECT_EQ(D->GetString(QStringLiteral("F")), QStringLiteral("FlateDecode,DCTDecode"));
    EXPECT_EQ(D->GetString(QStringLiteral("E")), QString());
    EXPECT_TRUE(D->GetBoolean(QStringLiteral("B"), false));
    auto* Empty = dynamic_cast<TPDFArray*>(D->FindValue(QStringLiteral("E")));
    ASSERT_TRUE(Empty);
    EXPECT_EQ(Empty->GetItem(0), nullptr);
    EXPECT_EQ(Empty->GetItem(-1), nullptr);
}

TEST(PdfObjectModel, ArraysGiveMatricesOfSixNumbers)
{
    auto Six = Parse("[2 0 0 3 10 20]");
    const THtMatrixData M = dynamic_cast<TPDFArray*>(Six.get())->AsMatrix();
    EXPECT_FLOAT_EQ(M.M11(), 2);
    EXPECT_FLOAT_EQ(M.M22(), 3);
    EXPECT_FLOAT_EQ(M.Dx(), 10);
    EXPECT_FLOAT_EQ(M.Dy(), 20);
    auto Five = Parse("[2 0 0 3 10]");
    // One number short of six gives the identity, not a partly filled matrix.
    EXPECT_EQ(dynamic_cast<TPDFArray*>(Five.get())->AsMatrix().Flags, mfIdentity);
}

TEST(PdfObjectModel, StrayTokensGiveNullsAndAStreamKeywordRaises)
{
    auto Object = Parse("[1 >> endobj R /x]");
    auto* A = dynamic_cast<TPDFArray*>(Object.get());
    ASSERT_TRUE(A);
    // Each stray token takes a slot: 1, >>, endobj, R and /x make five, with null in slot 1 for
    // the >>.
    EXPECT_EQ(A->Count(), 5);
    EXPECT_EQ(A->RawItem(1), nullptr);
    try {
        Parse("stream");
        FAIL();
    } catch (const EHtOfficeFileCorrupted& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Incorrect PDF"));
    }
}

TEST(PdfObjectModel, NestingBeyondTheCapRaises)
{
    // 300 open arrays raise and 200 do not, so the cap has to stay between these depths for both
    // checks to hold.
    QByteArray Deep(300, '[');
    EXPECT_THROW(Parse(Deep), EHtOfficeFileCorrupted);
    QByteArray Shallow = QByteArray(200, '[') + QByteArray(200, ']');
    EXPECT_NO_THROW(Parse(Shallow));
}

TEST(PdfObjectModel, ReferencesResolveOneStepOnly)
{
    PdfBuilder B;
    B.Set(1, "<< /Type /Catalog /X 5 0 R >>");
    B.Set(5, "6 0 R");
    B.Set(6, "(six)");
    B.Trailer = "/Root 1 0 R";
    TPDFDocument Doc;
    Doc.LoadfromBytes(B.Build());
    ASSERT_TRUE(Doc.Catalog);
    // X leads to object 5, which is itself a reference to 6. FindValue takes the first step and
    // answers that reference, not the string in object 6.
    auto* Ref = dynamic_cast<TPDFObjectRef*>(Doc.Catalog->FindValue(QStringLiteral("X")));
    ASSERT_TRUE(Ref);
    EXPECT_EQ(Ref->Number, 6);
}

TEST(PdfObjectModel, StreamDataEndsAtEndstreamWhenLengthIsWrong)
{
    // The data has 20 bytes. Lengths 10 and 2 end inside it and 999 runs past the file, and each
    // must still give all 20. The trim drops a line end left before endstream.
    for (const QByteArray& Length : {QByteArray("10"), QByteArray("2"), QByteArray("999")}) {
        PdfBuilder B;
        B.Set(1, "<< /Type /Catalog /S 2 0 R >>");
        B.Set(2, "<< /Length " + Length + " >>\nstream\n0123456789ABCDEFGHIJ\nendstream");
        B.Trailer = "/Root 1 0 R";
        TPDFDocument Doc;
        Doc.LoadfromBytes(B.Build());
        auto* S = dynamic_cast<TPDFStreamObject*>(Doc.Catalog->FindValue(QStringLiteral("S")));
        ASSERT_TRUE(S);
        EXPECT_EQ(S->GetData().trimmed(), QByteArray("0123456789ABCDEFGHIJ")) << Length.constData();
    }
}

TEST(PdfObjectModel, ALengthLeadingBackToItsOwnObjectFallsBackToTheScan)
{
    PdfBuilder B;
    B.Set(1, "<< /Type /Catalog /S 2 0 R >>");
    // The length refers to the very stream being read, so resolving it must not start reading
    // object 2 again without end.
    B.Set(2, "<< /Length 2 0 R >>\nstream\nabc\nendstream");
    B.Trailer = "/Root 1 0 R";
    TPDFDocument Doc;
    Doc.LoadfromBytes(B.Build());
    auto* S = dynamic_cast<TPDFStreamObject*>(Doc.Catalog->FindValue(QStringLiteral("S")));
    ASSERT_TRUE(S);
    EXPECT_EQ(S->GetData().trimmed(), QByteArray("abc"));
}

TEST(PdfObjectModel, ImageDataIsNotKeptWithImagesOff)
{
    PdfBuilder B;
    B.Set(1, "<< /Type /Catalog /S 2 0 R >>");
    B.SetStream(2, "/Subtype /Image", "pixels");
    B.Trailer = "/Root 1 0 R";
    TPDFDocument Doc;
    // The switch has to be set before loading, as the stream is read with it in force. The stream
    // object still exists afterwards; only its data is empty.
    Doc.ImagesEnabled = false;
    Doc.LoadfromBytes(B.Build());
    auto* S = dynamic_cast<TPDFStreamObject*>(Doc.Catalog->FindValue(QStringLiteral("S")));
    ASSERT_TRUE(S);
    EXPECT_TRUE(S->Data.isEmpty());
}

}  // namespace
