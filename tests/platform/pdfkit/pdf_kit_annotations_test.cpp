// Only qpdf's own smart pointers are used; its transition aid stays off.
#define POINTERHOLDER_TRANSITION 4

#include "platform/pdfkit/pdf_kit_document.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using V = std::vector<double>;

// Builds one-page documents with qpdf, hands them to the kit, and reads what
// the kit saves back with qpdf.
class PdfKitAnnotations : public ::testing::Test
{
protected:
    // A document whose page has "/Annots" set to AnnotsValue (PDF syntax;
    // empty: no "/Annots" at all).
    void Load(const std::string& AnnotsValue)
    {
        QPDF Pdf;
        Pdf.emptyPDF();
        QPDFObjectHandle Page = Pdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] /Resources << >> >>"));
        if (!AnnotsValue.empty())
            Page.replaceKey("/Annots", QPDFObjectHandle::parse(AnnotsValue));
        Pdf.addPage(Page, false);
        QPDFWriter Writer(Pdf);
        Writer.setOutputMemory();
        Writer.write();
        // The bytes belong to this shared buffer, which ends with Load. QByteArray copies them on
        // construction, so Doc gets bytes that don't depend on the writer.
        const auto Buffer = Writer.getBufferSharedPointer();
        ASSERT_TRUE(Doc.LoadFromMemory(
            QByteArray(reinterpret_cast<const char*>(Buffer->getBuffer()), qsizetype(Buffer->getSize()))));
    }

    // The annotations of the page as the kit saved them.
    QPDFObjectHandle SavedAnnots()
    {
        Saved = Doc.SaveToMemory();
        // qpdf reads objects from this memory on demand and doesn't copy it. The bytes therefore
        // sit in the member Saved, declared before Reread so that it is destroyed after it, and
        // the returned handle stays readable for the rest of the test.
        Reread.processMemoryFile("saved", Saved.constData(), size_t(Saved.size()));
        QPDFObjectHandle Page = Reread.getAllPages().at(0);
        return Page.getKey("/Annots");
    }

    static V ValuesOf(QPDFObjectHandle Array)
    {
        V Values;
        for (int I = 0; I < Array.getArrayNItems(); ++I) {
            QPDFObjectHandle Item = Array.getArrayItem(I);
            // An entry that isn't a number becomes -999 instead of being dropped, so the numbers
            // after it keep their index in the comparison.
            Values.push_back(Item.isNumber() ? Item.getNumericValue() : -999);
        }
        return Values;
    }

    TPdfKitDocument Doc;
    QByteArray Saved;
    QPDF Reread;
};

TEST_F(PdfKitAnnotations, ShiftMovesEveryCoordinateArray)
{
    // Nine entries: four with coordinate arrays to move, then an all-zero box, a box of three
    // numbers, a missing box, a box with a name in it, and finally a number where a dictionary
    // belongs.
    Load("[ << /Type /Annot /Subtype /Highlight /Rect [10 20 30 40] /QuadPoints [10 40 30 40 10 20 30 20] >>"
         "  << /Subtype /Ink /Rect [0 0 100 100] /InkList [[1 2 3 4] [5 6] /Odd] >>"
         "  << /Subtype /Line /Rect [1 1 9 9] /L [1 1 9 9] /CL [2 2] >>"
         "  << /Subtype /Polygon /Rect [0 0 5 5] /Vertices [0 0 5 /x 5 5] >>"
         "  << /Subtype /Square /Rect [0 0 0 0] /Vertices [1 1] >>"
         "  << /Subtype /Square /Rect [1 2 3] /L [1 1] >>"
         "  << /Subtype /Square /L [1 1] >>"
         "  << /Subtype /Text /Rect [0 0 0 /Foo] >>"
         "  7 ]");

    // The shift is divided by the scale: 10 / 2 = 5 to the right and -6 / 2 = -3 upwards. The
    // first box [10 20 30 40] thus becomes [15 17 35 37].
    EXPECT_FALSE(Doc.ShiftPageAnnotations(1, 10, -6, 2)) << "no widget moved";

    QPDFObjectHandle Annots = SavedAnnots();
    ASSERT_EQ(Annots.getArrayNItems(), 9);
    const auto Item = [&](int I, const char* Key) { return ValuesOf(Annots.getArrayItem(I).getKey(Key)); };
    EXPECT_EQ(Item(0, "/Rect"), (V{15, 17, 35, 37}));
    EXPECT_EQ(Item(0, "/QuadPoints"), (V{15, 37, 35, 37, 15, 17, 35, 17}));
    EXPECT_EQ(ValuesOf(Annots.getArrayItem(1).getKey("/InkList").getArrayItem(0)), (V{6, -1, 8, 1}));
    EXPECT_EQ(ValuesOf(Annots.getArrayItem(1).getKey("/InkList").getArrayItem(1)), (V{10, 3}));
    EXPECT_EQ(Item(2, "/L"), (V{6, -2, 14, 6}));
    EXPECT_EQ(Item(2, "/CL"), (V{7, -1}));
    // The name /x keeps its slot and the slots alternate between x and y by index. The 5 after /x
    // is still an x and becomes 10, the last 5 a y and becomes 2.
    EXPECT_EQ(Item(3, "/Vertices"), (V{5, -3, 10, -999, 10, 2}));
    EXPECT_EQ(Item(4, "/Rect"), (V{0, 0, 0, 0})) << "an all-zero box stays";
    EXPECT_EQ(Item(4, "/Vertices"), (V{1, 1}));
    EXPECT_EQ(Item(5, "/L"), (V{1, 1})) << "a malformed box stays";
    EXPECT_EQ(Item(6, "/L"), (V{1, 1}));
    // Four entries with a name among them still count as a box, unlike the three numbers of item
    // 5, and the numbers in it move.
    EXPECT_EQ(Item(7, "/Rect"), (V{5, -3, 5, -999}));
}

TEST_F(PdfKitAnnotations, ShiftOfWidgetsAsksForAFormReload)
{
    Load("[ << /Subtype /Widget /Rect [0 0 0 0] >> ]");
    EXPECT_FALSE(Doc.ShiftPageAnnotations(1, 1, 1)) << "an unmoved widget needs no reload";
    // One moved widget is enough for a true result, even beside one that stays.
    Load("[ << /Subtype /Widget /Rect [0 0 0 0] >> << /Subtype /Widget /Rect [0 0 10 10] >> ]");
    EXPECT_TRUE(Doc.ShiftPageAnnotations(1, 1, 1));
    // Without a scale argument the shift applies as given: 10 + 1 = 11.
    EXPECT_EQ(ValuesOf(SavedAnnots().getArrayItem(1).getKey("/Rect")), (V{1, 1, 11, 11}));
}

TEST_F(PdfKitAnnotations, ShiftNeedsAnnotationsAScaleAndAPage)
{
    // Two pages without a usable list: the first has no "/Annots" at all, the second has a number
    // there instead of an array.
    Load("");
    EXPECT_FALSE(Doc.ShiftPageAnnotations(1, 5, 5));
    Load("3");
    EXPECT_FALSE(Doc.ShiftPageAnnotations(1, 5, 5));
    Load("[ << /Subtype /Square /Rect [1 1 2 2] >> ]");
    EXPECT_FALSE(Doc.ShiftPageAnnotations(1, 5, 5, 0));
    EXPECT_FALSE(Doc.ShiftPageAnnotations(1, 5, 5, -1));
    // 1e308 / 1e-10 would be 1e318, above the largest double of about 1.8e308, so the shift is
    // refused before it can write infinity into a box.
    EXPECT_FALSE(Doc.ShiftPageAnnotations(1, 1e308, 5, 1e-10)) << "a shift beyond doubles";
    // A page that doesn't exist raises, while the unusable arguments above only return false.
    EXPECT_THROW(Doc.ShiftPageAnnotations(2, 5, 5), EPdfKitError);
    // The refused calls left the box as it was loaded.
    EXPECT_EQ(ValuesOf(SavedAnnots().getArrayItem(0).getKey("/Rect")), (V{1, 1, 2, 2}));
}

}  // namespace
