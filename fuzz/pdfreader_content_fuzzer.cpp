// The input as the content stream of a fixed page whose resources hold
// images (raw, masked, inline-decodable), a form, a tiling and a shading
// pattern, colour spaces, graphics states and a shading.

#include "fuzz_support.h"
#include "pdfreader_walk.h"

#include "pressbench/pdfreader/pdf_page.h"

#include <QByteArray>

#include <vector>

namespace {

// Objects 1 .. n in order, with their offsets for the cross-reference table.
struct TFile
{
    // The header line is 9 bytes long, so object 1 starts at offset 9.
    QByteArray Text = "%PDF-1.7\n";
    std::vector<qsizetype> Offsets;

    // The offset is taken before the text grows, and the list's new size is the object number: the
    // first call records 9 and writes "1 0 obj".
    void Add(const QByteArray& Body)
    {
        Offsets.push_back(Text.size());
        Text += QByteArray::number(qsizetype(Offsets.size())) + " 0 obj\n" + Body + "\nendobj\n";
    }
    // Call it once, after the last Add, since it appends to Text. Entry 0 is the free head, so
    // twelve objects give a table and a /Size of 13. Each entry must be exactly 20 bytes, as in
    // ten offset digits, " 00000 n" and CR LF.
    QByteArray Finish()
    {
        const qsizetype XRef = Text.size();
        Text += "xref\n0 " + QByteArray::number(qsizetype(Offsets.size()) + 1) + "\n0000000000 65535 f\r\n";
        for (const qsizetype Offset : Offsets)
            Text += QByteArray::number(Offset).rightJustified(10, '0') + " 00000 n\r\n";
        Text += "trailer\n<< /Root 1 0 R /Size " + QByteArray::number(qsizetype(Offsets.size()) + 1)
                + " >>\nstartxref\n" + QByteArray::number(XRef) + "\n%%EOF\n";
        return Text;
    }
};

// /Length counts the data alone; the line break before endstream is not part of it.
QByteArray Stream(const QByteArray& Dict, const QByteArray& Data)
{
    return "<< " + Dict + " /Length " + QByteArray::number(Data.size()) + " >>\nstream\n" + Data + "\nendstream";
}

// The page with its content as object 12.
QByteArray PageFile(const QByteArray& Content)
{
    // Object numbers follow from the order of the Add calls, while the references in the bodies
    // are literal. Inserting or moving a call means renumbering them.
    TFile F;
    F.Add("<< /Type /Catalog /Pages 2 0 R >>");
    F.Add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    // The Indexed palette holds two RGB entries, FF0000 and 00FF00, hence its highest index of 1.
    F.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 12 0 R /Resources << "
          "/XObject << /Im 4 0 R /Mk 5 0 R /Fm 6 0 R >> "
          "/Pattern << /Ti 7 0 R /Sh << /PatternType 2 /Shading 8 0 R >> >> "
          "/Shading << /S 8 0 R >> "
          "/ExtGState << /G << /ca 0.5 /BM /Multiply /SMask /None >> >> "
          "/ColorSpace << /Ix [/Indexed /DeviceRGB 1 <FF000000FF00>] /Sp [/Separation /A /DeviceRGB 9 0 R] "
          "/Dn [/DeviceN [/Cyan /Black] /DeviceCMYK] /Cg [/CalGray << /WhitePoint [1 1 1] >>] >> >> "
          "/Annots [10 0 R 11 0 R] >>");
    // Two by two pixels of three bytes make the 12 bytes of data.
    F.Add(Stream("/Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 5 0 R",
                 QByteArray(12, '\x7f')));
    // The length is passed explicitly because the first sample is a NUL byte, which would
    // otherwise end the string at once.
    F.Add(Stream("/Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
                 QByteArray("\x00\x40\x80\xff", 4)));
    // The form lists itself as /Fm and draws itself, so the reader has to stop the recursion.
    F.Add(Stream("/Subtype /Form /Matrix [1 0 0 1 5 5] /Resources << /XObject << /Fm 6 0 R /Im 4 0 R >> >>",
                 "0 0 10 10 re f /Im Do /Fm Do"));
    F.Add(Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 4 4] /XStep 4 /YStep 4", "0 0 2 2 re f"));
    // The axial blend runs from red at x = 0 to blue at x = 100; with /N 1 it is linear, giving
    // 0.5 0 0.5 at x = 50.
    F.Add("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function << /FunctionType 2 "
          "/Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>");
    F.Add(Stream("/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1]", "{ dup 0.5 mul exch 1 exch sub }"));
    F.Add("<< /Subtype /Widget /FT /Tx /Rect [0 0 50 10] /DA (/Helv 9 Tf 0 0 1 rg) /V (v) >>");
    F.Add("<< /Subtype /FreeText /Rect [0 0 50 10] /RC (<body><p>x</p></body>) >>");
    // This must stay the twelfth call, as the page's /Contents names 12 0 R.
    F.Add(Stream("", Content));
    return F.Finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // The limits are in force until the function returns, so they cover loading and both readings.
    const TPDFReaderLimitsScope Scope(SmallPDFReaderLimits());
    try {
        TPDFDocument Doc;
        Doc.LoadfromBytes(PageFile(fuzz::Bytes(Data, Size)));
        QString Html;
        Doc.GetFullHTML(Html);
        // The same document is switched to text only after the HTML pass, so the page is read in
        // both modes.
        Doc.SetTextOnly(true);
        if (Doc.PartCount() > 0) {
            QString Text;
            Doc.GetPage(0)->GetText(Text, nullptr);
        }
    } catch (const Exception&) {
        // the reader's failures of damaged content
    }
    return 0;
}
