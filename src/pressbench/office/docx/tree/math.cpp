// Office Math written as MathML, one element per structural OMML element.

#include "pressbench/dom/ht_entities.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/tree/docx_nodes.h"

namespace {

// Children runs between the two tags, so nested math elements are closed in the right order.
// Element goes out unescaped and must be a plain tag name, as the literals passed below are.
void Wrap(TDOCXNode* Node, TFastString& AOut, QStringView Element, void (*Children)(TDOCXNode*, TFastString&))
{
    AOut.AddChar(u'<').Add(Element).AddChar(u'>');
    Children(Node, AOut);
    AOut.Add(QStringView(u"</")).Add(Element).AddChar(u'>');
}

// The qualified call bypasses virtual dispatch. A plain Node->AsHTML(AOut) would re-enter the
// override that called Wrap and recurse without end.
void RenderChildren(TDOCXNode* Node, TFastString& AOut)
{
    Node->TDOCXNode::AsHTML(AOut);
}

}  // namespace

void TDOCXMathNode::AsHTML(TFastString& AOut)
{
    Wrap(this, AOut, u"math", RenderChildren);
}

void TDOCXMSsubNode::AsHTML(TFastString& AOut)
{
    Wrap(this, AOut, u"msub", RenderChildren);
}

void TDOCXMSsupNode::AsHTML(TFastString& AOut)
{
    Wrap(this, AOut, u"msup", RenderChildren);
}

void TDOCXMFNode::AsHTML(TFastString& AOut)
{
    Wrap(this, AOut, u"mfrac", RenderChildren);
}

void TDOCXMENode::AsHTML(TFastString& AOut)
{
    Wrap(this, AOut, u"mrow", RenderChildren);
}

void TDOCXMSubNode::AsHTML(TFastString& AOut)
{
    Wrap(this, AOut, u"mrow", RenderChildren);
}

void TDOCXMRowNode::AsHTML(TFastString& AOut)
{
    Wrap(this, AOut, u"mrow", RenderChildren);
}

// A math run becomes one mi element, with the run's properties, if they yield any CSS, as its
// style attribute. The start tag stays open until the attribute is written.
void TDOCXMRNode::AsHTML(TFastString& AOut)
{
    AOut.Add(QStringView(u"<mi"));
    if (const THtXMLNode* RPr = NodebyName(u"w:rPr")) {
        TCSSStyleSet Set;
        ParseStyle(RPr, Set, false, Document());
        // The family may carry CSS quotes or not, so both spellings are compared.
        if (Set.GetValue(u"font-family") == u"'Cambria Math'" || Set.GetValue(u"font-family") == u"Cambria Math")
            Set.SetValue(QStringLiteral("font-family"), QStringLiteral("Cambria"));
        const QString Css = Set.AsString();
        if (!Css.isEmpty())
            DocxAttr(AOut, u"style", Css);
    }
    AOut.AddChar(u'>');
    ChildrenHTML(AOut);
    AOut.Add(QStringView(u"</mi>"));
}

// A leaf: its own text is written with entities escaped, and no children are visited.
void TDOCXMTNode::AsHTML(TFastString& AOut)
{
    QString Text;
    EscapeHTMLEntities(Value(), -1, Text);
    AOut.Add(Text);
}
