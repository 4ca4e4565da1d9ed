/*
 * Works out the size, rotation and coordinate matrix of a page, then runs its content through a
 * TPDFProcessor to get SVG, HTML or plain text. The constructor fixes the geometry once, and the
 * output methods rely on it. For HTML, WriteHTML builds the page container and calls WriteSVG,
 * which collects the drawing in a TPDFOutput. GetText takes the same route with an identity matrix
 * and reads the plain text instead. The content bytes are loaded just before the processor runs
 * and dropped right after it.
 */
#include "pressbench/pdfreader/pdf_page.h"

#include "pressbench/dom/ht_text.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_output.h"
#include "pressbench/pdfreader/pdf_processor.h"

#include <cmath>

namespace {

constexpr float PxPerPt = 1.333333f;

float Extent(double Value)
{
    // The absolute value lets a box with swapped corners still give a positive size; non-finite
    // input gives 0.
    return std::isfinite(Value) ? float(std::clamp(std::abs(Value), 0.0, 1e6)) : 0;
}

// Frees the content bytes (and, for plain text, the decoded streams)
// whatever happens.
struct TContentsScope
{
    TPDFPage& Page;
    bool Release;
    TContentsScope(TPDFPage& APage, bool ARelease) : Page(APage), Release(ARelease) { Page.LoadContents(); }
    ~TContentsScope()
    {
        Page.ContentBytes.clear();
        if (Release)
            Page.ReleaseContents();
    }
};

}  // namespace

TPDFPage::TPDFPage(TPDFDocument* ADocument, TPDFDictionary* APageDictionary)
    : Doc(ADocument), PageDictionary(APageDictionary)
{
    PageDictionary->Generation = -1;
    Contents = PageDictionary->FindValue(QStringLiteral("Contents"));
    // Size kept when neither the page nor its direct parent has a MediaBox array.
    Width = 793.7f;
    Height = 1122.5f;
    TPDFObject* Box = PageDictionary->FindValue(QStringLiteral("MediaBox"));
    if (!Box)
        if (auto* Parent = dynamic_cast<TPDFDictionary*>(PageDictionary->FindValue(QStringLiteral("Parent"))))
            Box = Parent->FindValue(QStringLiteral("MediaBox"));
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    if (auto* Array = dynamic_cast<TPDFArray*>(Box)) {
        MediaBox = Array;
        double* Values[4] = {&X1, &Y1, &X2, &Y2};
        // Missing items stay 0, non-finite ones become 0, and the rest are limited to a million
        // either way.
        for (int i = 0; i < 4; ++i)
            if (TPDFObject* Item = Array->GetItem(i))
                *Values[i] = std::isfinite(Item->AsNumber()) ? std::clamp(Item->AsNumber(), -1e6, 1e6) : 0;
        // Points to pixels at 96 per inch: a box of 612 by 792 gives 816 by 1056.
        Width = Extent((X2 - X1) * 96 / 72);
        Height = Extent((Y1 - Y2) * 96 / 72);
    }
    const double Rotate = PageDictionary->GetNumber(QStringLiteral("Rotate"), 0);
    // fmod keeps the sign, so 450 becomes 90 and -90 stays -90 until 360 is added below, giving
    // 270. The result is always within one turn, so one addition is enough.
    Rotation = std::isfinite(Rotate) ? int(std::fmod(std::nearbyint(Rotate), 360.0)) : 0;
    PageMatrix.Init(PxPerPt, 0, 0, -PxPerPt, 0, Height);
    if (MediaBox) {
        PageMatrix.Dx() = float(-X1 * PxPerPt);
        // PDF measures y upwards and the output downwards, so the top edge of the box must land on
        // 0. With y from 100 to 892 the offset is about 133.3 + 1056, which takes 892 to 0. If Y1
        // is already the top edge, its own scaled value is enough.
        PageMatrix.Dy() = Y1 < Y2 ? float(Y1 * PxPerPt + Height) : float(Y1 * PxPerPt);
    }
    // The offsets were written straight into the matrix, so its flags have to be brought up to
    // date before further transforms.
    PageMatrix.UpdateFlags();
    if (Rotation < 0)
        Rotation += 360;
    if (Rotation != 0) {
        // Turns the page about its centre: the centre goes to the origin, and after the rotation
        // to the middle of the new size. At 90 degrees an 816 by 1056 page becomes 1056 by 816,
        // centred on 528, 408.
        PageMatrix.Translate(-Width / 2, -Height / 2);
        if (Rotation == 90 || Rotation == 270)
            std::swap(Width, Height);
        PageMatrix.Rotate(float(Rotation));
        PageMatrix.Translate(Width / 2, Height / 2);
    }
}

TPDFDictionary* TPDFPage::GetResources()
{
    if (auto* Res = dynamic_cast<TPDFDictionary*>(PageDictionary->FindValue(QStringLiteral("Resources"))))
        return Res;
    // Only the direct parent is asked, and the result is null when neither has a Resources
    // dictionary.
    if (auto* Parent = dynamic_cast<TPDFDictionary*>(PageDictionary->FindValue(QStringLiteral("Parent"))))
        return dynamic_cast<TPDFDictionary*>(Parent->FindValue(QStringLiteral("Resources")));
    return nullptr;
}

void TPDFPage::LoadContents()
{
    ContentBytes.clear();
    if (auto* Stream = dynamic_cast<TPDFStreamObject*>(Contents)) {
        ContentBytes = Stream->GetData();
    } else if (auto* Array = dynamic_cast<TPDFArray*>(Contents)) {
        for (int i = 0; i < Array->Count(); ++i)
            if (auto* Part = dynamic_cast<TPDFStreamObject*>(Array->GetItem(i))) {
                const QByteArray Data = Part->GetData();
                if (!Data.isEmpty()) {
                    // The blank keeps tokens of neighbouring parts apart: "1 0" followed by "0 RG"
                    // would otherwise read as "1 00 RG".
                    ContentBytes += ' ';
                    ContentBytes += Data;
                }
            }
    }
}

void TPDFPage::ReleaseContents()
{
    auto Release = [](TPDFObject* Object) {
        if (auto* Stream = dynamic_cast<TPDFStreamObject*>(Object))
            if (Stream->Decoded)
                Stream->Data = QByteArray();
    };
    if (auto* Array = dynamic_cast<TPDFArray*>(Contents)) {
        for (int i = 0; i < Array->Count(); ++i)
            Release(Array->GetItem(i));
    } else
        Release(Contents);
}

void TPDFPage::WriteSVG(TFastString& Builder)
{
    Doc->CurrentPageMatrix = PageMatrix;
    TPDFOutput Output(Doc, this);
    Output.CountsTowardLimit = true;
    {
        // Declared before the processor, so the processor is destroyed first and does not outlive
        // the bytes it reads.
        const TContentsScope Scope(*this, false);
        TPDFProcessor Processor(ContentBytes, &Output, GetResources(), this, Doc);
        Processor.Run(PageMatrix);
    }
    Output.WritePage();
    Builder.Add(u"<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                u"width=\"100%\" height=\"100%\">");
    Builder.Add(u"<style>image {position:absolute;left:0px;top:0px;width:1px;height:1px;transform-origin:0 0}</style>");
    // SVG paints in document order, so text written after the graphics lies on top of them. The
    // clip and gradient definitions are already at the front of the graphics.
    Builder.Add(Output.GraphicsMarkup.AsString());
    Builder.Add(Output.TextMarkup.AsString());
    Builder.Add(u"</svg>");
}

void TPDFPage::WriteHTML(TFastString& Builder)
{
    // A square page counts as portrait. Width and Height are already swapped for a quarter turn,
    // so this is the orientation as shown.
    const bool Landscape = Width > Height;
    Doc->CurrentPageMatrix = PageMatrix;
    Builder.Add(u"<doc-section margins=\"0 0 0 0\" size=\"")
        .Add(FloatToStrDec(2, Width))
        .Add(u"px ")
        .Add(FloatToStrDec(2, Height))
        .Add(u"px")
        .Add(Landscape ? u" landscape\"></doc-section>" : u" portrait\"></doc-section>");
    const QString Index = QString::number(PageIndex);
    Builder.Add(u"<div class=\"part pdfpage\" ")
        .Add(Landscape ? u"data-orientation=\"landscape\"" : u"data-orientation=\"portrait\"")
        .Add(u" data-toc-id=\"pdfpage")
        .Add(Index)
        .Add(u"\" data-index=\"")
        .Add(Index)
        .Add(u"\" id=\"pdfpage")
        .Add(Index)
        .Add(u"\" style=\"width:")
        .Add(int(std::lround(Width)))
        .Add(u"px;height:")
        .Add(int(std::lround(Height)))
        .Add(u"px;\">\r\n");
    WriteSVG(Builder);
    Builder.Add(u"\r\n</div>");
    PageImageText.clear();
    if (PageIndex > Doc->LastBatchPage)
        Doc->BuildStyles();
}

void TPDFPage::GetHTML(QString& HTML)
{
    TFastString Builder(65535);
    WriteHTML(Builder);
    HTML = Builder.AsString();
}

void TPDFPage::GetText(QString& Text, const THtTextCallback&)
{
    TPDFOutput Output(Doc, this);
    {
        // Passing true also frees the decoded stream data once the text has been taken.
        const TContentsScope Scope(*this, true);
        TPDFProcessor Processor(ContentBytes, &Output, GetResources(), this, Doc);
        Processor.Run(THtMatrixData());
    }
    // Annotation text is added after the page's own text. The identity matrix leaves positions in
    // PDF units, and CountsTowardLimit stays false on this path.
    if (TPDFArray* Annots = Output.PageAnnotations())
        Output.WriteAnnotations(*Annots, THtMatrixData());
    Text = Output.PlainText;
}

THtOfficeDocument* TPDFPage::Document()
{
    return Doc;
}
