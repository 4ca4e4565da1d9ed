/*
 * PDF objects are built one by one and compared with the exact bytes they write, mostly without a
 * document. WrittenBy shows an object as it appears inside another one: in full while it is
 * direct, as a reference once a TPdfXref has numbered it. Arrays and dictionaries need that same
 * TPdfXref to find the object behind a reference. Streams hold their content until it is written,
 * which uses it up, so the stream tests write a second time to see it gone.
 */
#include "pressbench/pdfexport/pdf_objects.h"
#include "pressbench/pdfexport/pdf_xref.h"

#include "pdf_test_support.h"

#include <zlib.h>

TEST(PdfExportObjects, ScalarsAndStrings)
{
    TPdfNull Null;
    TPdfBoolean Yes(true);
    TPdfNumber Number(-12);
    // Trailing zeros are dropped, so 2.50 comes out as 2.5.
    TPdfReal Real(2.50);
    TPdfText Text("a(b)\\");
    TPdfRawText Raw("<ABCD>");
    TPdfName Name("A B");
    EXPECT_EQ(WrittenBy(Null), "null");
    EXPECT_EQ(WrittenBy(Yes), "true");
    EXPECT_EQ(WrittenBy(Number), "-12");
    EXPECT_EQ(WrittenBy(Real), "2.5");
    EXPECT_EQ(WrittenBy(Text), "(a\\(b\\)\\\\)");
    EXPECT_EQ(WrittenBy(Raw), "<ABCD>");
    EXPECT_EQ(WrittenBy(Name), "/A#20B");
    // The length is passed along because the first byte is zero. That byte is written in octal,
    // the bracket is escaped, and 0xFF goes out unchanged.
    const unsigned char Bytes[] = {0, '(', 0xFF};
    TPdfClearText Clear(Bytes, 3);
    EXPECT_EQ(WrittenBy(Clear), QByteArray("(\\000\\(\xFF)"));
}

TEST(PdfExportObjects, Utf8TextWinAnsiOrUtf16)
{
    TPdfTextUTF8 Accent(QString::fromUtf8("\u00E9").toUtf8());
    EXPECT_EQ(WrittenBy(Accent), QByteArray("(\xE9)"));
    // This character has no single-byte form, so the text becomes hex UTF-16 with the byte order
    // mark FEFF in front. The accent above fits into one byte.
    TPdfTextString Han(QString::fromUtf8("\u4E2D"));
    EXPECT_EQ(WrittenBy(Han), "<FEFF4E2D>");
    EXPECT_EQ(Han.TextValue(), QString::fromUtf8("\u4E2D"));
}

TEST(PdfExportObjects, ArraySpacing)
{
    TPdfXref Xref;
    TPdfArray Numbers(&Xref, {0, 0, 595});
    EXPECT_EQ(WrittenBy(Numbers), "[0 0 595]");
    // A name begins with a slash, which already parts it from its neighbour, so no spaces are
    // needed as they are between numbers.
    EXPECT_EQ(WrittenBy(*TPdfArray::CreateNames(&Xref, {"PDF", "Text", "ImageC"})), "[/PDF/Text/ImageC]");
    TPdfArray Strings(&Xref);
    Strings.AddItem(std::make_unique<TPdfText>("a"));
    Strings.AddItem(std::make_unique<TPdfText>("b"));
    EXPECT_EQ(WrittenBy(Strings), "[(a)(b)]");

    auto* Indirect = new TPdfDictionary(&Xref);
    Xref.AddObject(Indirect);
    TPdfArray Mixed(&Xref);
    // The dictionary has a number, so the array keeps a reference to it and not the object itself.
    // It may thus stand in the array twice, and Items(0) looks it up through the Xref.
    Mixed.AddItem(Indirect);
    Mixed.AddItem(Indirect);
    Mixed.AddItem(std::make_unique<TPdfName>("N"));
    EXPECT_EQ(WrittenBy(Mixed), "[1 0 R 1 0 R/N]");
    EXPECT_EQ(Mixed.Items(0), Indirect);
    // Without an Xref the reference cannot be followed, so Items gives null.
    TPdfArray NoManager(nullptr);
    NoManager.AddItem(Indirect);
    EXPECT_EQ(NoManager.Items(0), nullptr);
}

TEST(PdfExportObjects, ArrayFindsAndRemovesNames)
{
    auto Names = TPdfArray::CreateNames(nullptr, {"A", "b"});
    EXPECT_EQ(Names->FindName("B"), nullptr);
    ASSERT_NE(Names->FindName("b"), nullptr);
    TPdfObject* First = Names->RawItem(0);
    // The return value is the index of the entry already there.
    EXPECT_EQ(Names->AddItem(First), 0);  // the same instance is not added twice
    EXPECT_TRUE(Names->RemoveName("A"));
    EXPECT_FALSE(Names->RemoveName("A"));
    EXPECT_EQ(WrittenBy(*Names), "[/b]");
}

TEST(PdfExportObjects, DictionaryReplacesKeyAtTheEnd)
{
    TPdfXref Xref;
    TPdfDictionary Dict(&Xref);
    Dict.AddItem("Type", "Page");
    Dict.AddItem("Count", 3);
    // The old entry is removed and the new one added at the end, so Type now follows Count.
    Dict.AddItem("Type", "Pages");
    EXPECT_EQ(WrittenBy(Dict), "<</Count 3/Type/Pages>>");
    EXPECT_EQ(Dict.TypeOf(), "Pages");
    // An internal entry can be looked up by its key but is left out of the written dictionary.
    Dict.AddItem("Hidden", std::make_unique<TPdfNumber>(1), true);
    EXPECT_EQ(WrittenBy(Dict), "<</Count 3/Type/Pages>>");
    EXPECT_EQ(Dict.PdfNumberByName("Hidden")->Value, 1);
    Dict.RemoveItem("Count");
    // Removing a key that is not there does nothing.
    Dict.RemoveItem("Absent");
    EXPECT_EQ(Dict.ValueByName("Count"), nullptr);
    EXPECT_THROW(Dict.AddItem("Nil", static_cast<TPdfObject*>(nullptr)), EPdfInvalidValue);
    Dict.AddItemTextString("T", "x");
    EXPECT_EQ(Dict.PdfTextStringValueByName("T"), "x");
    EXPECT_EQ(Dict.PdfTextValueByName("Missing"), QByteArray());
}

TEST(PdfExportObjects, IndirectValueAndMisuse)
{
    TPdfXref Xref;
    auto* Number = new TPdfNumber(7);
    Xref.AddObject(Number);
    EXPECT_EQ(Number->ObjectNumber(), 1);
    EXPECT_EQ(WrittenBy(*Number), "1 0 R");
    QByteArray Data;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadWrite);
    TPdfWrite W(nullptr, &Buffer);
    // This writes the full definition with its object number, where the plain write above gave
    // only the reference.
    Number->WriteValueTo(W);
    // The writer buffers its output; Data is complete only after Save.
    W.Save();
    EXPECT_EQ(Data, "1 0 obj\n7\nendobj\n");
    TPdfNull Direct;
    EXPECT_THROW(Direct.WriteValueTo(W), EPdfInvalidOperation);
    EXPECT_THROW(Xref.AddObject(Number), EPdfInvalidOperation);
    EXPECT_THROW(Xref.AddObject(nullptr), EPdfInvalidOperation);
}

TEST(PdfExportObjects, StreamFlateFromHundredBytes)
{
    // 99 bytes stay below the limit and are written plain, without a Filter entry; 100 bytes are
    // deflated.
    for (int Size : {99, 100}) {
        TPdfStream Stream(nullptr);
        Stream.SetFilter("FlateDecode");
        Stream.Writer().Add(QByteArray(Size, 'x'));
        const QByteArray Out = WrittenBy(Stream);
        if (Size == 99) {
            EXPECT_EQ(Out, "<</Length 99>>\nstream\n" + QByteArray(99, 'x') + "\nendstream");
            continue;
        }
        ASSERT_TRUE(Out.startsWith("<</Length "));
        EXPECT_TRUE(Out.contains("/Filter/FlateDecode>>"));
        const qsizetype Start = Out.indexOf("stream\n") + 7;
        const qsizetype End = Out.lastIndexOf("\nendstream");
        // The text before the number is 10 characters long, and the number ends at the slash of
        // the next key.
        const int Length = Out.mid(10, Out.indexOf('/', 10) - 10).toInt();
        EXPECT_EQ(End - Start, Length);
        // 200 is just room to spare; uncompress replaces it with the true size, which must be 100.
        uLongf Plain = 200;
        QByteArray Back(200, '\0');
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(Back.data()), &Plain,
                             reinterpret_cast<const Bytef*>(Out.constData() + Start), uLong(Length)),
                  Z_OK);
        EXPECT_EQ(Back.left(qsizetype(Plain)), QByteArray(100, 'x'));
        // The content is written once.
        EXPECT_TRUE(WrittenBy(Stream).contains("stream\n\nendstream"));
    }
}

// A sealed stream saves the bytes it would have saved unsealed, whether
// content follows the seal or not and on either side of the deflate limit.
TEST(PdfExportObjects, SealedStreamSavesTheSameBytes)
{
    // Before and After are byte counts on either side of the seal. 40 and 80 pass the limit of 100
    // only together, while 40 and 30 never reach it.
    struct TCase
    {
        const char* Filter;
        int Before;
        int After;
        bool SealTwice;
    };
    const TCase Cases[] = {
        {"FlateDecode", 400, 0, false}, {"FlateDecode", 400, 30, false}, {"FlateDecode", 40, 0, false},
        {"FlateDecode", 40, 80, false}, {"FlateDecode", 40, 30, true},   {"", 400, 20, true},
        {"FlateDecode", 0, 0, false},
    };
    for (const TCase& C : Cases) {
        // The bytes run through 23 letters, small ones before the seal and capitals after it, so
        // lost or reordered parts show.
        const auto Fill = [](TPdfStream& S, int Count, char From) {
            for (int I = 0; I < Count; ++I)
                S.Writer().Add(char(From + I % 23));
        };
        TPdfStream Plain(nullptr);
        TPdfStream Sealed(nullptr);
        for (TPdfStream* S : {&Plain, &Sealed})
            S->SetFilter(C.Filter);
        Fill(Plain, C.Before, 'a');
        Fill(Plain, C.After, 'A');
        Fill(Sealed, C.Before, 'a');
        Sealed.Seal();
        if (C.SealTwice)
            Sealed.Seal();
        Fill(Sealed, C.After, 'A');
        // With SealTwice set, a seal is also tried twice with nothing in between and once more
        // after the last content.
        if (C.SealTwice)
            Sealed.Seal();
        EXPECT_EQ(WrittenBy(Sealed), WrittenBy(Plain)) << C.Filter << ' ' << C.Before << ' ' << C.After;
        EXPECT_TRUE(WrittenBy(Sealed).contains("stream\n\nendstream"));
    }
}

TEST(PdfExportObjects, SubsetPrefix)
{
    TPdfName Name("Arial");
    // Six letters come from the six lowest hex digits, the lowest first, with 0 as A and 15 as P:
    // the A of FEDCBA is 10 and gives K, the F gives P.
    const QByteArray Result = Name.AppendPrefix(0x00FEDCBA);
    EXPECT_EQ(Result, "KLMNOP+Arial");
    EXPECT_EQ(Name.Value, Result);
    TPdfName Random("Arial");
    const QByteArray Tagged = Random.AppendPrefix();
    // Without an argument the letters are not known in advance, so only their range and the length
    // are checked: six letters, the plus sign and five of Arial.
    ASSERT_EQ(Tagged.size(), 12);
    for (int I = 0; I < 6; ++I)
        EXPECT_TRUE(Tagged[I] >= 'A' && Tagged[I] <= 'P');
    EXPECT_EQ(Tagged.mid(6), "+Arial");
}

TEST(PdfExportObjects, PdfDates)
{
    const QDateTime Leap(QDate(2024, 2, 29), QTime(12, 0, 0));
    EXPECT_EQ(FormatPdfDate(Leap), "D:20240229120000Z");
    EXPECT_EQ(ParsePdfDate("D:20240229120000"), Leap);
    // The offset is accepted but not applied, so the clock time stays at 12:00.
    EXPECT_EQ(ParsePdfDate("D:20240229120000+01'00'"), Leap);
    // In turn: one digit short, a day February does not have, hour 24, and a letter among the
    // digits. All must end in the same conversion error and never in a shifted date.
    for (const char* Bad : {"D:2024022912000", "D:20240230120000", "D:20240229240000", "D:2024022912x000"}) {
        try {
            ParsePdfDate(Bad);
            ADD_FAILURE() << Bad;
        } catch (const EConvertError& E) {
            EXPECT_EQ(E.Message(), "Invalid argument to date encode");
        }
    }
    EXPECT_EQ(IntToText(-42), "-42");
    EXPECT_FALSE(HasLeadByte("\x82\xA0"));
}
