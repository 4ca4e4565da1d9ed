// The writer side of the object model: setters change found objects in
// place or append new ones, and WriteTo gives PDF syntax that reads back.

#include "pdf_object_test_support.h"

#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_objects.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/script/pdf/pdf_writer.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// The buffer has to be open before the writer gets it. The bytes are taken while Writer is still
// alive, so WriteTo must have put them in the buffer by the time it returns. The returned
// QByteArray keeps its own hold on the data after Out is gone.
QByteArray Written(TPDFObject& Object)
{
    QBuffer Out;
    Out.open(QIODevice::WriteOnly);
    THtPDFWriter Writer(&Out);
    Object.WriteTo(Writer);
    return Out.data();
}

TEST(PdfObjectWriter, SimpleObjectsInPdfSyntax)
{
    TPDFDocument Doc;
    TPDFObjectRef Ref(&Doc);
    Ref.Number = 12;
    // Names, booleans and numbers end in a blank that parts them from the next token. Strings and
    // hex strings close with their own delimiter and get none. Whole doubles lose their fraction:
    // 42.0 gives 42, while 2.5 stays 2.5.
    const struct
    {
        TPDFObjectPtr Object;
        const char* Expected;
    } Cases[] = {
        {std::make_unique<TPDFNameObject>(&Doc, QStringLiteral("Page")), "/Page "},
        {std::make_unique<TPDFBooleanObject>(&Doc, true), "true "},
        {std::make_unique<TPDFNumberObject>(&Doc, 42.0), "42 "},
        {std::make_unique<TPDFNumberObject>(&Doc, -3.0), "-3 "},
        {std::make_unique<TPDFNumberObject>(&Doc, 2.5), "2.5 "},
        {std::make_unique<TPDFStringObject>(&Doc, QByteArray("a(b)")), "(a\\(b\\))"},
        {std::make_unique<TPDFHexString>(&Doc, QByteArray("\x01\xAB", 2)), "<01AB>"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Written(*Case.Object), QByteArray(Case.Expected)) << Case.Expected;
    // Only Number was set, so the 0 in the middle is the default generation.
    EXPECT_EQ(Written(Ref), QByteArray("12 0 R "));
}

TEST(PdfObjectWriter, SettersChangeFoundValuesOrAppend)
{
    TPDFDocument Doc;
    // The first six keys exist and are changed where they stand. Subtype, MediaBox, Parent and
    // Mixed do not, and are appended in the order of the calls.
    auto Object = Parse("<< /Count 3 /Type /Pages /Title (old) /Kids [1 0 R] /Box [0 0 1] /Ref 4 0 R >>", &Doc);
    auto* Dict = dynamic_cast<TPDFDictionary*>(Object.get());
    ASSERT_NE(Dict, nullptr);
    Dict->SetInteger(QStringLiteral("Count"), 5);
    Dict->SetName(QStringLiteral("Type"), QStringLiteral("Catalog"));
    Dict->SetString(QStringLiteral("Title"), QStringLiteral("new"));
    Dict->SetNumber(QStringLiteral("Type"), 7);  // a name ignores a number
    Dict->SetName(QStringLiteral("Subtype"), QStringLiteral("Form"));
    // The found array has three elements and a rectangle needs four, so this also covers an array
    // that has to grow: [0 0 1] becomes [1 2 3 4 ].
    Dict->SetRect(QStringLiteral("Box"), TRectF{1, 2, 3, 4});
    Dict->SetRect(QStringLiteral("MediaBox"), TRectF{0, 0, 612, 792});
    TPDFObjectRef Target(&Doc);
    Target.Number = 9;
    Target.Generation = 1;
    Dict->SetRef(QStringLiteral("Ref"), Target);
    Dict->SetRef(QStringLiteral("Parent"), Target);
    // A QString in the list becomes a name, /N, not a string in brackets.
    Dict->AddArray(QStringLiteral("Mixed"), {qint64(1), 2.5, true, QStringLiteral("N")});
    EXPECT_EQ(Written(*Dict),
              QByteArray("<</Count 5 /Type /Catalog /Title (new)/Kids [1 0 R ]/Box [1 2 3 4 ]/Ref 9 1 R "
                         "/Subtype /Form /MediaBox [0 0 612 792 ]/Parent 9 1 R "
                         "/Mixed [1 2.5 true /N ]>>\r\n"));
}

TEST(PdfObjectWriter, ArraysGrowToTheIndexTheySet)
{
    TPDFDocument Doc;
    TPDFArray Array(&Doc);
    // Setting slot 2 of an empty array fills the slots before it with the same name, giving /X /X
    // /X.
    Array.SetNameAt(2, QStringLiteral("X"));
    Array.SetNumberAt(0, 1.5);  // slot 0 holds a name: it ignores a number
    Array.SetNameAt(1, QStringLiteral("Y"));
    // Index 3 equals the count, so exactly one element is added. The negative index below changes
    // nothing.
    Array.SetNumberAt(3, 4);
    Array.SetNumberAt(-1, 9);
    EXPECT_EQ(Written(Array), QByteArray("[/X /Y /X 4 ]"));
}

TEST(PdfObjectWriter, LongStreamsAreDeflatedAndReadBack)
{
    InitHtUtilities();  // the deflate implementation
    TPDFDocument Doc;
    // 16 bytes repeated 20 times give 320, enough to be compressed; the 5 bytes further down are
    // written as they are.
    const QByteArray Data = QByteArray("0 0 m 10 10 l S\n").repeated(20);
    TPDFStreamObject Stream(&Doc, nullptr);
    Stream.Data = Data;
    const QByteArray Text = Written(Stream);
    // The check stops at /Length because the compressed size depends on the deflate
    // implementation.
    EXPECT_TRUE(Text.startsWith("<</Filter /FlateDecode /Length ")) << Text.left(60).constData();
    EXPECT_TRUE(Text.endsWith("\rendstream\r"));
    auto Back = Parse(Text, &Doc);
    auto* Read = dynamic_cast<TPDFStreamObject*>(Back.get());
    ASSERT_NE(Read, nullptr);
    EXPECT_EQ(Read->GetData(), Data);

    TPDFStreamObject Short(&Doc, nullptr);
    Short.Data = "BT ET";
    EXPECT_EQ(Written(Short), QByteArray("<</Length 5 >>\r\nstream\r\nBT ET\rendstream\r"));
}

TEST(PdfObjectWriter, IndirectObjectsWriteOnlyTheirValue)
{
    TPDFDocument Doc;
    // The 7 0 obj header and endobj must not come out again, only the dictionary between them.
    auto Object = Parse("7 0 obj << /A [1 (s) /N] >> endobj", &Doc);
    ASSERT_NE(dynamic_cast<TPDFIndirectObject*>(Object.get()), nullptr);
    EXPECT_EQ(Written(*Object), QByteArray("<</A [1 (s)/N ]>>\r\n"));
}

}  // namespace
