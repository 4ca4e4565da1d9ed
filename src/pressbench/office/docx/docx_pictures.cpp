// Pictures of embedded objects: the VML preview picture of an object, as a
// metafile rendering or an img element.

#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/office_hooks.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/docx_measures.h"
#include "pressbench/office/docx/docx_tree_hooks.h"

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
        const THtXMLNode* Ocx = Tree->Tag() == u"ax:ocx" ? Tree.get() : Tree->NodebyName(u"ax:ocx");
        if (!Ocx)
            Ocx = Tree.get();
        return Ocx->GetAttribute(u"ax:classid").compare(u"{5512D11C-5CC6-11CF-8D67-00AA00BDCE1D}", Qt::CaseInsensitive)
               == 0;
    } catch (const std::exception&) {
        return false;
    }
}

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

bool TDOCXDocument::WriteVmlPicture(const THtXMLNode* Pict, const TVmlPictureOptions& Options, TFastString& Out)
{
    const THtXMLNode* Data = Pict->NodebyName(u"v:shape/v:imagedata");
    const QString RelId = Data ? Data->GetAttribute(u"r:id") : QString();
    if (RelId.isEmpty())
        return false;
    QByteArray Bytes;
    const QString Name = ReadRelationPart(RelId, Bytes);
    if ((Name.endsWith(QStringLiteral(".emf")) || Name.endsWith(QStringLiteral(".wmf")))
        && THtDocumentConverter::Pictova() && OfficeHooks().MetafileToHTML) {
        const QString Html =
            OfficeHooks().MetafileToHTML(Bytes, QRectF(0, 0, 0, 0), Options.MetafileText, Options.MetafileNoImages);
        if (!Html.isEmpty()) {
            Out.Add(Html);
            return true;
        }
    }
    Out.Add(QStringView(u"<img alt=\"\" ")).Add(Options.ImgStyle);
    WriteImageSource(Name, Bytes, u">", Out);
    return true;
}

void TDOCXDocument::WriteVmlImage(const THtXMLNode* Pict, TFastString& Out)
{
    if (IsActiveXTextBox(Pict))
        return;
    const THtXMLNode* Shape = Pict->NodebyName(u"v:shape");
    TVmlPictureOptions Options;
    if (Shape && Shape->HasAttribute(u"style")) {
        Options.MetafileText = Shape->GetAttribute(u"style");
        QString Static = Options.MetafileText;
        Static.replace(QStringLiteral("absolute"), QStringLiteral("static"));
        // The style is the document's text: escaped, it cannot leave the attribute.
        Options.ImgStyle = QStringLiteral("style=\"") + Escaped(Static) + u'"';
    }
    WriteVmlPicture(Pict, Options, Out);
}

void TDOCXDocument::WriteVmlShape(THtXMLNode* Pict, TFastString& Out)
{
    auto RenderChildren = [Pict, &Out]() {
        if (DOCXTreeHooks().RenderHTML)
            for (int i = 0, n = Pict->Count(); i < n; ++i)
                DOCXTreeHooks().RenderHTML(Pict->Nodes(i), Out);
    };
    if (Pict->NodebyName(u"v:group")) {
        RenderChildren();
        return;
    }
    const THtXMLNode* Shape = Pict->NodebyName(u"v:shape");
    QString Style = Shape ? Shape->GetAttribute(u"style") : QString();
    if (const THtXMLNode* Wrap = Pict->NodebyName(u"v:shape/w10:wrap");
        Wrap && Wrap->GetAttribute(u"type") == u"square")
        Style = QStringLiteral("float:left;") + Style.replace(QStringLiteral("absolute"), QStringLiteral("static"));
    Out.Add(QStringView(u"<div class=\"docxshape\" "));
    if (!Style.isEmpty())
        Out.Add(QStringView(u"style=\"")).Add(Escaped(Style)).AddChar(u'"');
    Out.AddChar(u'>');
    TVmlPictureOptions Options;
    Options.MetafileNoImages = !ImagesEnabled;
    Options.ImgStyle = QStringLiteral("style=\"width:100%;height:100%;\"");
    WriteVmlPicture(Pict, Options, Out);
    RenderChildren();
    Out.Add(QStringView(u"</div>"));
    if (Style.contains(QStringLiteral("float:")))
        Out.AddChar(u' ');
}

void TDOCXDocument::WriteDrawingImage(const THtXMLNode* Drawing, TFastString& Out)
{
    const THtXMLNode* Blip = static_cast<const THtXMLNode*>(Drawing->FindNode(u"a:blip"));
    const QString RelId = Blip ? Blip->GetAttribute(u"r:embed") : QString();
    if (RelId.isEmpty())
        return;
    int Width = 0;
    int Height = 0;
    if (const THtXMLNode* Extent = static_cast<const THtXMLNode*>(Drawing->FindNode(u"wp:extent"))) {
        auto Px = [Extent](QStringView Name) {
            const double Points = FastStrToFloat(TwipsToCssMeasure(Extent->GetAttribute(Name), 12700, true));
            return int(std::nearbyint(Points * 96 / 72));
        };
        Width = Px(u"cx");
        Height = Px(u"cy");
    }
    QByteArray Bytes;
    const QString Name = ReadRelationPart(RelId, Bytes);
    if (Name.endsWith(QStringLiteral(".emf"), Qt::CaseInsensitive)
        || Name.endsWith(QStringLiteral(".wmf"), Qt::CaseInsensitive)) {
        if (OfficeHooks().MetafileToHTML)
            Out.Add(OfficeHooks().MetafileToHTML(Bytes, QRectF(0, 0, Width, Height), QString(), !ImagesEnabled));
        return;
    }
    Out.Add(QStringView(u"<img alt=\"\" "));
    if (Width != 0 && Height != 0)
        Out.Add(QStringView(u"style=\"width:"))
            .Add(Width)
            .Add(QStringView(u"px;height: "))
            .Add(Height)
            .Add(QStringView(u"px\""));
    WriteImageSource(Name, Bytes, u"/>", Out);
}
