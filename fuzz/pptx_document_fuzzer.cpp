// A PPTX package through the reader, to HTML and to text. An input that is
// not a ZIP archive replaces one part of a fixed deck instead (its first
// byte picks the slide, layout, master, theme or diagram drawing), so the
// XML of the parts is reached without a valid package around it.

#include "fuzz_support.h"

#include "../tests/pressbench/office/slides/pptx/pptx_builder.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/slides/pptx/pptx_document.h"
#include "pressbench/svg/image_converter.h"

#include <QBuffer>

namespace {

QByteArray DeckWith(int Part, const QByteArray& Xml)
{
    using namespace pptxtest;
    PptxBuilder B;
    B.MasterShapes = Sp(u"<p:ph type=\"title\"/>"_s, Xfrm(0, 0, 9144000, 1000000));
    B.MasterTail += u"<p:txStyles><p:titleStyle><a:lvl1pPr><a:defRPr sz=\"4400\"/></a:lvl1pPr></p:titleStyle>"
                    u"<p:bodyStyle><a:lvl1pPr marL=\"342900\" indent=\"-342900\"><a:buChar char=\"&#8226;\"/>"
                    u"</a:lvl1pPr></p:bodyStyle></p:txStyles>"_s;
    B.SetLayout(0, Sp(u"<p:ph type=\"body\" idx=\"1\"/>"_s, Xfrm(0, 1000000, 9144000, 5000000)));
    B.AddSlide(Sp(u"<p:ph type=\"title\"/>"_s, {}, Para(u"Title"_s))
                   + Sp(u"<p:ph idx=\"1\"/>"_s, {},
                        Para(u"One"_s, u"<a:pPr><a:buAutoNum type=\"arabicPeriod\"/></a:pPr>"_s)
                            + Para(u"Two"_s, u"<a:pPr><a:buAutoNum type=\"arabicPeriod\"/></a:pPr>"_s))
                   + u"<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"9\" name=\"D\"/></p:nvGraphicFramePr>"_s
                   + Xfrm(0, 0, 100000, 100000).replace(u"a:xfrm"_s, u"p:xfrm"_s)
                   + u"<a:graphic><a:graphicData><dgm:relIds r:dm=\"rIdDm\"/></a:graphicData></a:graphic>"
                     u"</p:graphicFrame>"_s,
               {}, Relationship(u"rIdDr"_s, u"diagramDrawing"_s, u"../diagrams/drawing1.xml"_s));
    B.Extra.append({u"ppt/diagrams/drawing1.xml"_s,
                    "<dsp:drawing><dsp:spTree><dsp:sp><dsp:txBody><a:p><a:r><a:t>D</a:t></a:r></a:p></dsp:txBody>"
                    "</dsp:sp></dsp:spTree></dsp:drawing>"});
    const QString Text = QString::fromUtf8(Xml);
    switch (Part) {
    case 0: B.Slides[0].Xml = Text; break;
    case 1: B.Layouts[0].Xml = Text; break;
    case 2: B.MasterXml = Text; break;
    case 3: B.Theme = Text; break;
    case 4: B.Extra[0].second = Xml; break;
    default: break;
    }
    // Stored parts: compressing the fixed deck again for every input would
    // cost a tenth of the harness's time, and real packages (inputs that
    // start with "PK") still reach the inflater.
    return B.Build(false);
}

void Convert(const QByteArray& Package)
{
    for (bool TextOnly : {false, true})
        try {
            QBuffer Stream;
            Stream.setData(Package);
            Stream.open(QIODevice::ReadOnly);
            if (TextOnly)
                TPPTXDocument::StaticClass().StreamtoText(Stream, {}, {});
            else
                TPPTXDocument::StaticClass().StreamtoHTML(Stream, {});
        } catch (const Exception&) {
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    InitHtUtilities();
    // Duotone pictures and colour changes go through the image converter.
    static const bool Registered = [] {
        THtDocumentConverter::RegisterPictova(std::make_shared<THtImageConverter>());
        return true;
    }();
    (void)Registered;
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    if (Bytes.startsWith("PK") || Bytes.isEmpty())
        Convert(Bytes);
    else
        Convert(DeckWith(uchar(Bytes[0]) % 5, Bytes.mid(1)));
    return 0;
}
