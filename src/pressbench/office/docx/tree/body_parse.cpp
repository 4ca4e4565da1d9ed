// The body's own parse step: it stops at the document's element and page
// limits, so a preview of a large document never parses the rest.

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/html_parser.h"
#include "pressbench/dom/html_tokenizer.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/tree/docx_nodes.h"

void RaiseTagOrderError(const QString& Expected, const QString& Found)
{
    throw EHtXML(QStringLiteral("Tag order error: /%1 expected, /%2 found at position %3").arg(Expected, Found).arg(0));
}

void TDOCXRootNode::ParseElement(THtmlParser* P)
{
    // At the root a misnesting ends the usable input quietly, whichever way
    // the part is loaded; the nodes built so far stay.
    if (!Parent()) {
        try {
            ParseBody(P);
        } catch (const EHtXMLTooDeep&) {
            throw;
        } catch (const EHtXML&) {
        }
        return;
    }
    ParseBody(P);
}

void TDOCXRootNode::ParseBody(THtmlParser* P)
{
    const TDOCXDocument* Doc = Document();
    const int Limit = Doc ? Doc->MaxElements : INT_MAX;
    const int PageLimit = Doc ? Doc->MaxPages : INT_MAX;
    SetTag(P->Tag);
    TagType = P->TagType;
    if (P->Attributes)
        ReplaceAttributes(std::move(P->Attributes));
    if (P->TagClosed)
        return;
    while (P->NextItem()) {
        if (P->IsCloseTag) {
            if (P->Tag == Tag())
                return;
            RaiseTagOrderError(Tag(), P->Tag);
        }
        const QString& Text = P->Value;
        if (P->Tag.isEmpty() && (P->TagType == htIdent || P->TagType == htSpace || P->TagType == htString)) {
            if (P->TagType == htSpace || IsBlankStr(Text)) {
                FContent += Text;
                continue;
            }
            if (Count() == 0 && FContent.isEmpty()) {
                FContent = Text;
                continue;
            }
        }
        const THtNodeClass Class = GetElementClass(P->Tag);
        std::unique_ptr<THtNode> Node = Class->Create();
        auto* Child = dynamic_cast<THtXMLNode*>(Node.get());
        if (!Child)
            throw EHtXML(QStringLiteral("The node class for \"%1\" is not an XML node class").arg(P->Tag));
        Node.release();
        GetNodes()->Add(Child);
        Child->SetParent(this);
        Child->SetTag(P->Tag);
        Child->TagType = P->TagType;
        if (P->TagType == htDirective && StrStartsWith(Text, u"xml ") && Text.toLower().contains(u"utf-8"))
            P->ChangeEncoding(heUTF8, 0);
        if (Child->Tag().isEmpty()) {
            Child->SetContent(Text);
        } else {
            ParseChildElement(Child, P);
        }
        if (Count() >= Limit || (Tag() == u"w:document" && Child->Count() >= Limit)) {
            ReportConversionCut(QStringLiteral("truncated at %1 elements: preview cap").arg(CutCount(Limit)));
            break;
        }
        // The first section's end may be the body's: not reported.
        if (PageLimit < 2 && Doc && Doc->SectionCount > 0)
            break;
    }
}
