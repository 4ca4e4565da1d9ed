// The writing side of the PDF document: a catalog and page tree, pages with
// the content of their PDF canvases, images as XObjects, TrueType fonts as
// Type0 fonts with Identity-H encoding, ToUnicode maps and embedded
// programs, shadings and link annotations, written through the PDF writer.

#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/canvas_image.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/fonts/cmap_table.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/otf_metric_tables.h"
#include "pressbench/fonts/otf_os2_table.h"
#include "pressbench/fonts/otf_post_table.h"
#include "pressbench/pdfreader/pdf_cmaps.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_fonts.h"
#include "pressbench/pdfreader/pdf_objects.h"
#include "pressbench/pdfreader/pdf_page.h"
#include "pressbench/script/pdf/pdf_canvas.h"
#include "pressbench/script/pdf/pdf_canvas_fonts.h"
#include "pressbench/script/pdf/pdf_writer.h"

#include <QBuffer>

#include <cmath>

namespace {

// A font value at 1000 units per em.
qint64 Scaled(qint64 Value, int UnitsPerEm)
{
    // With 2048 units per em an ascender of 1854 gives 905.27, written as 905. A font that reports
    // no units per em keeps its values unscaled, which also avoids a division by zero.
    return UnitsPerEm > 0 ? qint64(std::nearbyint(double(Value) * 1000 / UnitsPerEm)) : Value;
}

// Makes a reference from a bare number. SavetoStream needs this for the CIDSystemInfo dictionary,
// which has a reserved number but no object in the document that SetRef could take.
TPDFObjectPtr RefTo(TPDFDocument* Doc, qint32 Number)
{
    auto Ref = std::make_unique<TPDFObjectRef>(Doc);
    Ref->Number = Number;
    return Ref;
}

// The BaseFont of a family and style.
QString BaseFontName(const QString& Family, quint8 Style)
{
    QString Name;
    if (Family.compare(u"Times New Roman", Qt::CaseInsensitive) == 0)
        Name = QStringLiteral("Times");
    else if (Family.compare(u"Courier New", Qt::CaseInsensitive) == 0)
        Name = QStringLiteral("Courier");
    else if (Family.compare(u"Arial", Qt::CaseInsensitive) == 0)
        Name = QStringLiteral("Helvetica");
    else
        Name = QString(Family).remove(u' ');
    // Bit 1 is bold and bit 2 italic. Both together must be tested first, or a bold italic font
    // would stop at the italic branch. Courier New with style 2 becomes "Courier,Italic", Segoe UI
    // with style 3 "SegoeUI,BoldItalic".
    if ((Style & 3) == 3)
        Name += QStringLiteral(",BoldItalic");
    else if (Style & 2)
        Name += QStringLiteral(",Italic");
    else if (Style & 1)
        Name += QStringLiteral(",Bold");
    return Name;
}

// Compares whole lines, so a list line "Arial Narrow" does not match the family "Arial". An empty
// list splits into one empty line and so matches no named family.
bool IsListed(const QString& List, const QString& Family)
{
    const QStringList Lines = List.split(QStringLiteral("\r\n"));
    return std::any_of(Lines.begin(), Lines.end(),
                       [&](const QString& Line) { return Line.compare(Family, Qt::CaseInsensitive) == 0; });
}

// Runs a writing routine against a memory buffer, so that writer output can become the data of a
// stream object before the file itself is begun.
QByteArray Written(const std::function<void(THtPDFWriter&)>& Write)
{
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    THtPDFWriter Writer(&Buffer);
    Write(Writer);
    return Buffer.data();
}

}  // namespace

// ---- fonts

std::unique_ptr<TPDFFont> TPDFFont::CreateForWriting(TPDFDocument& Document, qint32 CIDSystemInfo, const QString& AName,
                                                     TOTFFont& Program)
{
    const QString FontName = AName.compare(u"arial", Qt::CaseInsensitive) == 0 ? QStringLiteral("Arial") : AName;
    const int Upm = Program.UnitsPerEm();
    // The Type0 font, its descendant and the descriptor are separate numbered objects owned by the
    // document. The returned font only points to them, so entries set through it later still reach
    // the file as long as this happens before the objects are written.
    TPDFDictionary* Dict = Document.AddDictionary();
    TPDFDictionary* Descendant = Document.AddDictionary();
    TPDFDictionary* Descriptor = Document.AddDictionary();
    Dict->SetName(QStringLiteral("Type"), QStringLiteral("Font"));
    Dict->SetName(QStringLiteral("Subtype"), QStringLiteral("Type0"));
    Dict->SetName(QStringLiteral("BaseFont"), FontName);
    // Identity-H takes each two-byte code in the text as a CID, and the Identity CIDToGIDMap below
    // takes the CID as a glyph index. The codes in the page content are therefore glyph indices,
    // and the W array and the ToUnicode map must be keyed by glyph as well.
    Dict->SetName(QStringLiteral("Encoding"), QStringLiteral("Identity-H"));
    auto Descendants = std::make_unique<TPDFArray>(&Document);
    Descendants->AddRef(*Descendant);
    Dict->SetValue(QStringLiteral("DescendantFonts"), std::move(Descendants));

    Descendant->SetName(QStringLiteral("Type"), QStringLiteral("Font"));
    Descendant->SetName(QStringLiteral("Subtype"), QStringLiteral("CIDFontType2"));
    Descendant->SetName(QStringLiteral("BaseFont"), FontName);
    Descendant->SetName(QStringLiteral("CIDToGIDMap"), QStringLiteral("Identity"));
    Descendant->SetValue(QStringLiteral("CIDSystemInfo"), RefTo(&Document, CIDSystemInfo));
    Descendant->SetRef(QStringLiteral("FontDescriptor"), *Descriptor);

    Descriptor->SetName(QStringLiteral("Type"), QStringLiteral("FontDescriptor"));
    Descriptor->SetName(QStringLiteral("FontName"), FontName);
    Descriptor->SetInteger(QStringLiteral("Flags"), 32);
    if (const auto* Head = Program.HeadTable) {
        // Built in place: copies of the values out of a list trip GCC's
        // uninitialised-use analysis of the variant.
        std::vector<TPDFDictionary::TArrayValue> Box;
        for (const qint16 Edge : {Head->xMin, Head->yMin, Head->xMax, Head->yMax})
            Box.emplace_back(Scaled(Edge, Upm));
        Descriptor->AddArray(QStringLiteral("FontBBox"), Box);
    }
    // italicAngle is a 16.16 fixed-point number: a stored -786432 divided by 65536 is -12 degrees.
    // Like the other metrics taken from font tables, the entry is left out when its table is
    // absent.
    if (const auto* Post = Program.PostTable)
        Descriptor->SetNumber(QStringLiteral("ItalicAngle"), Post->italicAngle / 65536.0);
    if (const auto* HHea = Program.HHeaTable) {
        Descriptor->SetInteger(QStringLiteral("Ascent"), Scaled(HHea->ascender, Upm));
        Descriptor->SetInteger(QStringLiteral("Descent"), Scaled(HHea->descender, Upm));
        Descriptor->SetInteger(QStringLiteral("Leading"), Scaled(HHea->lineGap, Upm));
    }
    Descriptor->SetInteger(QStringLiteral("StemV"), 100);
    if (const auto* OS2 = Program.OS2Table) {
        Descriptor->SetInteger(QStringLiteral("CapHeight"), Scaled(OS2->sCapHeight, Upm));
        Descriptor->SetInteger(QStringLiteral("AvgWidth"), Scaled(OS2->xAvgCharWidth, Upm));
        Descriptor->SetInteger(QStringLiteral("MissingWidth"), Scaled(OS2->xAvgCharWidth, Upm));
    }
    if (const auto* HHea = Program.HHeaTable)
        Descriptor->SetInteger(QStringLiteral("MaxWidth"), Scaled(HHea->advanceWidthMax, Upm));
    auto Font = std::make_unique<TPDFFont>(&Document, pfkType0, Dict);
    Font->Descriptor = Descriptor;
    Font->WritingDescendant = Descendant;
    return Font;
}

// Writes the W array in its form of a first glyph followed by a list of consecutive widths: glyphs
// 3 to 5 give [3 [w3 w4 w5]]. Does nothing for a font not made by CreateForWriting, which has no
// WritingDescendant, or for a reversed range.
void TPDFFont::WriteWidths(quint32 First, quint32 Last, const TOTFFont& Program)
{
    if (!WritingDescendant || Last < First)
        return;
    const int Upm = Program.UnitsPerEm();
    auto W = std::make_unique<TPDFArray>(Document);
    W->AddNumber(First);
    auto List = std::make_unique<TPDFArray>(Document);
    // The 64-bit counter lets the loop end even when Last is the largest 32-bit value; a 32-bit
    // one would wrap to 0 and never pass it.
    for (quint64 G = First; G <= Last; ++G)
        List->AddNumber(double(Scaled(Program.AdvanceWidth(quint32(G)), Upm)));
    W->Add(std::move(List));
    WritingDescendant->SetValue(QStringLiteral("W"), std::move(W));
}

// Turns the font's character-to-glyph table around, so that a glyph index from the page text leads
// back to its character. First and Last are character codes, not glyph indices. Without a format 4
// table the font still gets a map, but an empty one.
void TPDFFont::BuildToUnicode(quint32 First, quint32 Last, const TOTFFont& Program)
{
    auto Map = std::make_unique<TPDFCMap>();
    const auto* Table =
        Program.CMapTable ? dynamic_cast<const TCMAPFormat4Table*>(Program.CMapTable->FindFormat(4)) : nullptr;
    if (Table) {
        const auto& Array = Table->GlyphIdArray;
        for (const TCMAPFormat4Segment& S : Table->Segments) {
            // Skips segments wholly outside the character range and reversed ones. A segment that
            // only overlaps the range is not clipped to it; GlyphIncluded decides below what is
            // recorded.
            if (S.EndCode < First || S.StartCode > Last || S.EndCode < S.StartCode)
                continue;
            // With a range offset each character looks up its own glyph, so neighbouring
            // characters need not have neighbouring glyphs and each gets a record of its own.
            // Glyph 0 stands for a missing character and is left out.
            if (S.IdRangeOffset != 0) {
                for (quint32 C = S.StartCode; C <= S.EndCode; ++C) {
                    // Only entries inside the glyph index array are read.
                    const qint64 Index = S.GlyphBase + (C - S.StartCode);
                    if (Index < 0 || Index >= qint64(Array.size()))
                        continue;
                    const quint32 Glyph = Array[std::size_t(Index)];
                    if (Glyph != 0 && Program.GlyphIncluded(Glyph))
                        Map->AddRec(Glyph, Glyph, qint32(C));
                }
            } else {
                // Without a range offset the glyph is the code plus a delta, modulo 65536. Code
                // 0x41 with delta -29 (0xFFE3) gives 0x10024, masked to 0x24, which is glyph 36.
                // Consecutive codes give consecutive glyphs, so one record can cover the segment.
                const quint32 From = (S.StartCode + quint32(quint16(S.IdDelta))) & 0xFFFF;
                const quint32 To = (S.EndCode + quint32(quint16(S.IdDelta))) & 0xFFFF;
                bool Used = false;
                // One included glyph is enough to record the whole segment; the search stops at
                // the first.
                for (quint32 G = S.StartCode; G <= S.EndCode && !Used; ++G)
                    Used = Program.GlyphIncluded((G + quint32(quint16(S.IdDelta))) & 0xFFFF);
                // To falls below From when the addition wraps past 0xFFFF inside the segment. Such
                // a segment is not one rising glyph range and is not recorded.
                if (Used && To >= From)
                    Map->AddRec(From, To, S.StartCode);
            }
        }
    }
    // The records were added in segment order, which follows the characters and not the glyphs, so
    // they are sorted before the font takes the map.
    Map->Sort();
    SetToUnicode(nullptr, std::move(Map));
}

// ---- document

void TPDFDocument::CreateForWriting()
{
    // Number 0 belongs to the head of the free list in a PDF cross-reference table, so objects
    // start at 1. The catalog becomes object 1 and the page tree object 2.
    NextObjectNumber = 1;
    Catalog = AddDictionary();
    Catalog->SetName(QStringLiteral("Type"), QStringLiteral("Catalog"));
    PageTree = AddDictionary();
    Catalog->SetRef(QStringLiteral("Pages"), *PageTree);
    PageTree->SetName(QStringLiteral("Type"), QStringLiteral("Pages"));
    PageTree->SetValue(QStringLiteral("Kids"), std::make_unique<TPDFArray>(this));
    PageTree->SetInteger(QStringLiteral("Count"), 0);
    // The canvases of all pages share these two collections, so both must exist before the first
    // AddPage. SavetoStream later takes the images and fonts to write from them.
    CanvasImages = std::make_unique<THtObjectList<THtImage>>(true);
    FontCollection = std::make_unique<THtPDFFontCollection>();
}

// Gives the object the next number, stores it and returns a pointer to the object passed in, not
// to the wrapper it may get. The document owns it from here on.
TPDFObject* TPDFDocument::AddObject(TPDFObjectPtr Object)
{
    const qint32 Number = NextObjectNumber++;
    TPDFObject* Result = Object.get();
    // The value carries the number as well as its wrapper, because callers keep the value:
    // SavetoStream passes Catalog->Number to the trailer, for instance.
    Result->Number = Number;
    // The file needs each entry of Objects in indirect form, so a plain value is put in a wrapper
    // with the same number. The value does not move in memory, so Result stays valid.
    if (!dynamic_cast<TPDFIndirectObject*>(Result)) {
        auto Indirect = std::make_unique<TPDFIndirectObject>(this);
        Indirect->Number = Number;
        Indirect->Value = std::move(Object);
        Object = std::move(Indirect);
    }
    ObjectTable.AddObject(Number, Object.get());
    Objects.push_back(std::move(Object));
    return Result;
}

TPDFDictionary* TPDFDocument::AddDictionary()
{
    // The cast holds because AddObject returns the dictionary itself even after wrapping it.
    return static_cast<TPDFDictionary*>(AddObject(std::make_unique<TPDFDictionary>(this)));
}

TPDFStreamObject* TPDFDocument::AddStream()
{
    return static_cast<TPDFStreamObject*>(
        AddObject(std::make_unique<TPDFStreamObject>(this, std::make_unique<TPDFDictionary>(this))));
}

TPDFPage* TPDFDocument::AddPage(float WidthMM, float HeightMM)
{
    TPDFDictionary* Dict = AddDictionary();
    Dict->SetName(QStringLiteral("Type"), QStringLiteral("Page"));
    Dict->SetRef(QStringLiteral("Parent"), *PageTree);
    // Page sizes come in millimetres and are written in whole points of 1/72 inch: 210 x 297 mm is
    // 595.28 x 841.89 and becomes 595 x 842.
    Dict->AddArray(QStringLiteral("MediaBox"), {qint64(0), qint64(0), qint64(std::nearbyint(WidthMM * 72 / 25.4f)),
                                                qint64(std::nearbyint(HeightMM * 72 / 25.4f))});
    auto Page = std::make_unique<TPDFPage>(this, Dict);
    Dict->Generation = 0;
    // Relies on the empty Kids array that CreateForWriting put in the page tree. The tree's Count
    // is not raised here but set in SavetoStream.
    static_cast<TPDFArray*>(PageTree->FindValue(QStringLiteral("Kids")))->AddRef(*Dict);
    // The document owns the canvas and the page only borrows it, so Canvases must keep it for as
    // long as the page is used.
    Canvases.push_back(std::make_unique<THtPDFCanvas>(FontCollection.get(), CanvasImages.get()));
    Page->Canvas = Canvases.back().get();
    Pages.push_back(std::move(Page));
    return Pages.back().get();
}

void TPDFDocument::AddImage(THtImage& Image, const QString& Name)
{
    // Created with the first image, so a document without images has no XObjects dictionary and
    // its pages get no XObject entry.
    if (!XObjects)
        XObjects = AddDictionary();
    // An 8-bit image stream of the image's size in a colour space.
    const auto ImageStream = [&](const QString& Space) {
        TPDFStreamObject* Result = AddStream();
        TPDFDictionary& D = *Result->Dictionary;
        D.SetName(QStringLiteral("Subtype"), QStringLiteral("Image"));
        D.SetInteger(QStringLiteral("Width"), Image.Width);
        D.SetInteger(QStringLiteral("Height"), Image.Height);
        D.SetName(QStringLiteral("ColorSpace"), Space);
        D.SetInteger(QStringLiteral("BitsPerComponent"), 8);
        return Result;
    };
    TPDFStreamObject* Stream = ImageStream(QStringLiteral("DeviceRGB"));
    TPDFDictionary& D = *Stream->Dictionary;
    const QByteArray Bytes = Image.AsBytes();
    // JPEG data goes into the file as it is, since DCTDecode reads it directly. PNG pixels are
    // decoded first and stored as JPEG.
    if (Image.ImageType == hitJPEG) {
        D.SetName(QStringLiteral("Filter"), QStringLiteral("DCTDecode"));
        Stream->Data = Bytes;
    } else if (Image.ImageType == hitPNG) {
        const auto Converter = THtDocumentConverter::Pictova();
        THtBitmapData Bitmap;
        if (Converter && Converter->DecodePNG(Bytes, Bitmap)) {
            QByteArray Jpeg;
            if (Converter->EncodeJPEG(Bitmap, Jpeg)) {
                Stream->Data = Jpeg;
                D.SetName(QStringLiteral("Filter"), QStringLiteral("DCTDecode"));
            }
            // JPEG has no alpha channel, so the transparency of a 32-bit bitmap goes into a
            // separate gray image used as soft mask. ConverttoMask changes the bitmap in place, so
            // the colours must be encoded before it runs.
            if (Bitmap.PixelBits() == 32) {
                Bitmap.ConverttoMask();
                TPDFStreamObject* Mask = ImageStream(QStringLiteral("DeviceGray"));
                Mask->Data = Bitmap.Data();
                D.SetRef(QStringLiteral("SMask"), *Mask);
            }
        }
    }
    Stream->Decoded = true;
    XObjects->SetRef(Name, *Stream);
}

void TPDFPage::AddLinkAnnotations()
{
    // The array is set even when the page has no links, and replaces an earlier Annots entry. Each
    // annotation is a numbered object listed by reference, while its action is stored directly
    // inside it.
    auto Annots = std::make_unique<TPDFArray>(Doc);
    for (int i = 0; i < Canvas->Annotations.Count(); ++i) {
        const THtPDFAnnotaion& Link = *Canvas->Annotations[i];
        TPDFDictionary* A = Doc->AddDictionary();
        A->SetName(QStringLiteral("Type"), QStringLiteral("Annot"));
        A->SetName(QStringLiteral("Subtype"), QStringLiteral("Link"));
        A->SetRect(QStringLiteral("Rect"), Link.R);
        // Square corners and a line one unit wide.
        A->AddArray(QStringLiteral("Border"), {qint64(0), qint64(0), qint64(1)});
        auto Action = std::make_unique<TPDFDictionary>(Doc);
        Action->SetName(QStringLiteral("Type"), QStringLiteral("Action"));
        Action->SetName(QStringLiteral("S"), QStringLiteral("URI"));
        Action->SetValue(QStringLiteral("URI"), std::make_unique<TPDFStringObject>(Doc, Link.Destination.toUtf8()));
        A->SetValue(QStringLiteral("A"), std::move(Action));
        Annots->AddRef(*A);
    }
    PageDictionary->SetValue(QStringLiteral("Annots"), std::move(Annots));
}

void TPDFPage::AddShadings()
{
    // A page without brushes gets no Shading entry. Otherwise the page must already have its
    // Resources dictionary, which SavetoStream makes sure of before the call.
    if (Canvas->Brushes.IsEmpty())
        return;
    TPDFDictionary* Shadings = Doc->AddDictionary();
    auto* Resources = dynamic_cast<TPDFDictionary*>(PageDictionary->FindValue(QStringLiteral("Resources")));
    Resources->SetRef(QStringLiteral("Shading"), *Shadings);
    for (int i = 0; i < Canvas->Brushes.Count(); ++i) {
        const THtBrush& Brush = *Canvas->Brushes[i];
        // Only the two end colours go into the shading. A brush without gradient colours uses its
        // plain colour at both ends and so gives an even fill.
        const quint32 First = Brush.GradientColors.empty() ? Brush.Color() : Brush.GradientColors.front();
        const quint32 Last = Brush.GradientColors.empty() ? Brush.Color() : Brush.GradientColors.back();
        auto Shading = std::make_unique<TPDFDictionary>(Doc);
        Shading->SetInteger(QStringLiteral("ShadingType"), 2);
        // Continues the end colours beyond both ends of the gradient line, so that areas outside
        // it are painted too.
        Shading->AddArray(QStringLiteral("Extend"), {true, true});
        // The rectangle is used as two points: Left, Top is where the gradient starts and Right,
        // Bottom where it ends.
        const TRectF Line = Brush.CalcGradientRect();
        Shading->AddArray(QStringLiteral("Coords"),
                          {double(Line.Left), double(Line.Top), double(Line.Right), double(Line.Bottom)});
        auto Function = std::make_unique<TPDFDictionary>(Doc);
        // An exponential function with exponent 1 blends evenly from C0 to C1: between 0.2 and 0.6
        // the middle of the line gets 0.4.
        Function->SetInteger(QStringLiteral("FunctionType"), 2);
        Function->SetInteger(QStringLiteral("N"), 1);
        Function->AddArray(QStringLiteral("Domain"), {qint64(0), qint64(1)});
        QString FirstText, LastText;
        const auto& Convert = Canvas->ColorConversion();
        // Both colours must convert, because one shading has a single colour space. If either
        // fails, both ends are written as RGB.
        if (Convert && Convert(First, FirstText) && Convert(Last, LastText)) {
            Shading->SetName(QStringLiteral("ColorSpace"), QStringLiteral("DeviceCMYK"));
            for (const auto& [Key, Text] :
                 {std::pair{QStringLiteral("C0"), FirstText}, {QStringLiteral("C1"), LastText}}) {
                QStringList Parts = Text.split(u' ', Qt::SkipEmptyParts);
                std::vector<TPDFDictionary::TArrayValue> Values;
                // C0 and C1 need four numbers for CMYK, so parts missing from the converted text
                // count as 0.
                for (int k = 0; k < 4; ++k)
                    Values.push_back(k < Parts.size() ? Parts[k].toDouble() : 0.0);
                Function->AddArray(Key, Values);
            }
        } else {
            Shading->SetName(QStringLiteral("ColorSpace"), QStringLiteral("DeviceRGB"));
            // Red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7; alpha is ignored.
            // 0xFF8000 gives 1, 0.502, 0.
            auto RGB = [](quint32 C) {
                return std::vector<TPDFDictionary::TArrayValue>{((C >> 16) & 0xFF) / 255.0, ((C >> 8) & 0xFF) / 255.0,
                                                                (C & 0xFF) / 255.0};
            };
            Function->AddArray(QStringLiteral("C0"), RGB(First));
            Function->AddArray(QStringLiteral("C1"), RGB(Last));
        }
        Shading->SetValue(QStringLiteral("Function"), std::move(Function));
        // Names follow the brush's place in this page's list and start again at B0 on each page,
        // which works because every page has its own Shading dictionary.
        Shadings->SetValue(QStringLiteral("B") + QString::number(i), std::move(Shading));
    }
}

// Completes the document and then writes it. Images, fonts and page contents are added as new
// objects here, so call it once, after CreateForWriting and when all pages are drawn.
void TPDFDocument::SavetoStream(QIODevice& Stream)
{
    PageTree->SetInteger(QStringLiteral("Count"), qint64(Pages.size()));
    for (int i = 0; i < CanvasImages->Count(); ++i)
        AddImage(*CanvasImages->Get(i), QStringLiteral("Im") + QString::number(i));
    // Reserves a number for the one CIDSystemInfo dictionary that all fonts refer to. It never
    // enters Objects, so it is written by hand after the header, with its own cross-reference
    // entry.
    const qint32 CIDSystemInfo = NextObjectNumber++;

    std::vector<std::unique_ptr<TPDFFont>> Fonts;
    std::vector<const TPDFFontData*> FontData;
    for (int i = 0; i < FontCollection->FontDataCount(); ++i) {
        TPDFFontData& Data = FontCollection->FontData(i);
        if (!Data.OTFFont)
            continue;
        TOTFFont& Program = *Data.OTFFont;
        // A digital signature covers the bytes of the font file it was made for and would not
        // match a program written anew.
        Program.DeleteTable(OTFTag("DSIG"));
        auto Font =
            TPDFFont::CreateForWriting(*this, CIDSystemInfo, BaseFontName(Data.Family, Data.StyleBits), Program);
        // Widths are listed by glyph index, while the ToUnicode map is built from a range of
        // characters, hence the two different pairs of limits.
        Font->WriteWidths(Data.GIDMin, Data.GIDMax, Program);
        Font->BuildToUnicode(Data.CIDMin, Data.CIDMax, Program);
        TPDFStreamObject* ToUnicode = AddStream();
        ToUnicode->Data = Written([&](THtPDFWriter& W) { WriteToUnicodeCMap(*Font->ToUnicode(), W); });
        ToUnicode->Decoded = true;
        Font->FontDict->SetRef(QStringLiteral("ToUnicode"), *ToUnicode);
        // A family on the list keeps its descriptor and widths but gets no FontFile2, so a viewer
        // has to supply the font itself.
        if (!IsListed(NonEmbeddedFonts, Data.Family)) {
            TPDFStreamObject* File = AddStream();
            Font->Descriptor->SetRef(QStringLiteral("FontFile2"), *File);
            Program.PrepareTables();
            QBuffer Buffer;
            Buffer.open(QIODevice::WriteOnly);
            Program.SaveToStream(Buffer);
            File->Data = Buffer.data();
            File->Decoded = true;
        }
        // Fonts and FontData grow together, so equal indices belong to the same font even though
        // entries without a program were skipped. The resource name takes the font's own Number
        // for the same reason: the index here may differ from it.
        Fonts.push_back(std::move(Font));
        FontData.push_back(&Data);
    }
    TPDFDictionary* FontResources = AddDictionary();
    for (std::size_t i = 0; i < Fonts.size(); ++i)
        FontResources->SetRef(QStringLiteral("F") + QString::number(FontData[i]->Number), *Fonts[i]->FontDict);

    for (auto& Page : Pages) {
        TPDFDictionary& Dict = *Page->PageDictionary;
        auto* Resources = dynamic_cast<TPDFDictionary*>(Dict.FindValue(QStringLiteral("Resources")));
        if (!Resources) {
            Dict.SetValue(QStringLiteral("Resources"), std::make_unique<TPDFDictionary>(this));
            // The dictionary was moved into the page, so it is looked up again to get a pointer to
            // work with.
            Resources = static_cast<TPDFDictionary*>(Dict.FindValue(QStringLiteral("Resources")));
        }
        // All pages refer to the same font and image dictionaries. Entries a page already has are
        // kept.
        if (!Resources->HasKey(QStringLiteral("Font")))
            Resources->SetRef(QStringLiteral("Font"), *FontResources);
        if (XObjects && !Resources->HasKey(QStringLiteral("XObject")))
            Resources->SetRef(QStringLiteral("XObject"), *XObjects);
        Page->AddShadings();
        Page->AddLinkAnnotations();
        Resources->AddArray(QStringLiteral("ProcSet"),
                            {QStringLiteral("PDF"), QStringLiteral("Text"), QStringLiteral("ImageC")});
        TPDFStreamObject* Content = AddStream();
        Content->Data = Page->Canvas->Data();
        Content->Decoded = true;
        Dict.SetRef(QStringLiteral("Contents"), *Content);
    }

    THtPDFWriter Writer(&Stream);
    Writer.WriteHeader();
    // The position is taken before the object's number is written, because the cross-reference
    // table points to the byte where each object begins. The same order is kept in the loop below.
    Writer.AddXRef(CIDSystemInfo, 0, Stream.pos());
    Writer.Int(CIDSystemInfo).Name("0 obj <</Registry (Adobe) /Ordering (Identity) /Supplement 0>> endobj\n");
    for (const TPDFObjectPtr& Object : Objects) {
        Writer.AddXRef(Object->Number, Object->Generation, Stream.pos());
        Writer.Int(Object->Number).Int(Object->Generation).Name("obj ");
        Object->WriteTo(Writer);
        Writer.Name("endobj\n");
    }
    Writer.WriteTrailer(Catalog->Number);
}
