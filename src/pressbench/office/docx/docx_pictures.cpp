// Pictures of embedded objects: the VML preview picture of an object, as a
// metafile rendering or an img element.

#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/docx_element_classes.h"
#include "pressbench/office/docx/docx_measures.h"
#include "pressbench/office/metafile/metafile_html.h"

#include <QRectF>

#include <cmath>

namespace {

QString Escaped(const QString& Text)
{
    QString Result;
    EscapeHTMLText(Text, -1, Result);
    return Result;
}

}  // namespace

// Follows the control's relation to its part and compares the class id found there with one fixed
// id, ignoring case. A missing control, relation or part gives false, and so does an exception
// while reading, so a damaged control does not stop the conversion and its picture is still
// written.
bool TDOCXDocument::IsActiveXTextBox(const THtXMLNode* Pict)
{
    try {
        const THtXMLNode* Control = Pict->NodebyName(u"w:control");
        if (!Control)
            return false;
        const QString Part = ResolveRelationTarget(Control->GetAttribute(u"r:id"));
        if (Part.isEmpty() || !Package || Package->IndexOf(Part) < 0)
            return false;
        const std::unique_ptr<THtXMLNode> Tree = TOODocument::LoadXMLPart(Part);
        // The "ax:ocx" element may be the root or lie below it. If it is neither, the root is
        // tested instead. Ocx points into Tree, which has to stay alive until the comparison is
        // done.
        const THtXMLNode* Ocx = Tree->Tag() == u"ax:ocx" ? Tree.get() : Tree->NodebyName(u"ax:ocx");
        if (!Ocx)
            Ocx = Tree.get();
        return Ocx->GetAttribute(u"ax:classid").compare(u"{5512D11C-5CC6-11CF-8D67-00AA00BDCE1D}", Qt::CaseInsensitive)
               == 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Writes only the attributes, with a leading space, so the tag must already be open; Close is
// added after the last quote to end it. Base64 contains no quotes or markup and needs no escaping,
// while the file name does.
void TDOCXDocument::WriteImageSource(const QString& Name, const QByteArray& Bytes, QStringView Close, TFastString& Out)
{
    if (EmbedImages)
        Out.Add(QStringView(u" src=\"data:image/bitmap;base64,"))
            .Add(QString::fromLatin1(Bytes.toBase64()))
            .AddChar(u'"')
            .Add(Close);
    else
        Out.Add(QStringView(u" loading=\"lazy\" src=\"")).Add(ImagePath).Add(Escaped(Name)).AddChar(u'"').Add(Close);
}

// Returns false, with nothing written, only when the picture has no relation id.
bool TDOCXDocument::WriteVmlPicture(const THtXMLNode* Pict, const TVmlPictureOptions& Options, TFastString& Out)
{
    const THtXMLNode* Data = Pict->NodebyName(u"v:shape/v:imagedata");
    const QString RelId = Data ? Data->GetAttribute(u"r:id") : QString();
    if (RelId.isEmpty())
        return false;
    QByteArray Bytes;
    const QString Name = ReadRelationPart(RelId, Bytes);
    if ((Name.endsWith(QStringLiteral(".emf")) || Name.endsWith(QStringLiteral(".wmf")))
        && THtDocumentConverter::Pictova()) {
        // An empty rendering is not an error: control falls through to the img element, which then
        // refers to the metafile itself.
        const QString Html = MetafileToHTML(Bytes, QRectF(0, 0, 0, 0), Options.MetafileText, false);
        if (!Html.isEmpty()) {
            Out.Add(Html);
            return true;
        }
    }
    Out.Add(QStringView(u"<img alt=\"\" ")).Add(Options.ImgStyle);
    WriteImageSource(Name, Bytes, u">", Out);
    return true;
}

// The text box control recognised by IsActiveXTextBox gets no preview picture.
void TDOCXDocument::WriteVmlImage(const THtXMLNode* Pict, TFastString& Out)
{
    if (IsActiveXTextBox(Pict))
        return;
    const THtXMLNode* Shape = Pict->NodebyName(u"v:shape");
    TVmlPictureOptions Options;
    if (Shape && Shape->HasAttribute(u"style")) {
        Options.MetafileText = Shape->GetAttribute(u"style");
        QString Static = Options.MetafileText;
        // The img must stay in the text flow, so "position:absolute;width:50pt" becomes
        // "position:static;width:50pt". The metafile renderer is given the style as it was.
        Static.replace(QStringLiteral("absolute"), QStringLiteral("static"));
        // The style is the document's text: escaped, it cannot leave the attribute.
        Options.ImgStyle = QStringLiteral("style=\"") + Escaped(Static) + u'"';
    }
    WriteVmlPicture(Pict, Options, Out);
}
