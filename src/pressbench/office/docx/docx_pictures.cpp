// Pictures of embedded objects: the VML preview picture of an object, as a
// metafile rendering or an img element.

#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/office/base/office_hooks.h"
#include "pressbench/office/docx/docx_document.h"

#include <QRectF>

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

void TDOCXDocument::WriteVmlImage(const THtXMLNode* Pict, TFastString& Out)
{
    if (IsActiveXTextBox(Pict))
        return;
    const THtXMLNode* Data = Pict->NodebyName(u"v:shape/v:imagedata");
    const QString RelId = Data ? Data->GetAttribute(u"r:id") : QString();
    if (RelId.isEmpty())
        return;
    QByteArray Bytes;
    const QString Name = ReadRelationPart(RelId, Bytes);
    const THtXMLNode* Shape = Pict->NodebyName(u"v:shape");
    const bool HasStyle = Shape && Shape->HasAttribute(u"style");
    const QString Style = HasStyle ? Shape->GetAttribute(u"style") : QString();
    if ((Name.endsWith(QStringLiteral(".emf")) || Name.endsWith(QStringLiteral(".wmf")))
        && THtDocumentConverter::Pictova() && OfficeHooks().MetafileToHTML) {
        const QString Html = OfficeHooks().MetafileToHTML(Bytes, QRectF(0, 0, 0, 0), Style, false);
        if (!Html.isEmpty()) {
            Out.Add(Html);
            return;
        }
    }
    Out.Add(QStringView(u"<img alt=\"\" "));
    if (HasStyle) {
        QString Static = Style;
        Static.replace(QStringLiteral("absolute"), QStringLiteral("static"));
        // The style is the document's text: escaped, it cannot leave the attribute.
        Out.Add(QStringView(u"style=\"")).Add(Escaped(Static)).AddChar(u'"');
    }
    if (EmbedImages)
        Out.Add(QStringView(u" src=\"data:image/bitmap;base64,"))
            .Add(QString::fromLatin1(Bytes.toBase64()))
            .Add(QStringView(u"\">"));
    else
        Out.Add(QStringView(u" loading=\"lazy\" src=\"")).Add(ImagePath).Add(Escaped(Name)).Add(QStringView(u"\">"));
}
