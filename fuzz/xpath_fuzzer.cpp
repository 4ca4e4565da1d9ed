// Path expressions from outside (scheme and template files carry them):
// the first line is the expression, the rest an XML document to run it on;
// without a document a small fixed one is used.

#include "fuzz_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/dom/xml_node.h"
#include "pressbench/dom/xpath.h"

#include <memory>

namespace {

// Gives expressions something to match: p elements at several depths, numeric and non-numeric n
// values, an empty element, and text mixed with elements and a comment.
const char* const FixedDocument =
    "<r id='r'>"
    "<div id='d1'><p id='p1'>one</p><span id='s1'><p id='p2'>two</p></span><p id='p3'/></div>"
    "<p id='p4'>four</p>"
    "<table id='t1'><caption id='c1'/><tr id='tr1'/><tr id='tr2'/></table>"
    "<items id='is' want='3'>"
    "<item id='i1' n='1' type='x'><name>alpha</name></item>"
    "<item id='i2' n='3' type='y' hidden='1'>hi</item>"
    "<item id='i3' n='abc' type='z'><name>beta</name></item>"
    "</items>"
    "<mixed id='m'>lead<b id='b1'/>tail<b id='b2' x='1'/><!--note--></mixed>"
    "</r>";

}  // namespace

// One expression goes through the list, value, callback and write calls on an XML tree, then
// through a list query on an HTML tree. The separate try blocks let the HTML half run even when
// the XML half throws.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    InitHtUtilities();
    QString Expression, Document;
    fuzz::SplitFirstLine(fuzz::Text(Data, Size), Expression, Document);
    if (Document.isEmpty())
        Document = QString::fromUtf8(FixedDocument);
    try {
        auto Doc = THtXMLNode::Create(Document);
        // Relative to the first child, or to the document node itself when it has no children.
        THtNode* Current = Doc->GetNode(0) ? Doc->GetNode(0) : Doc.get();
        if (IHtNodeListPtr All = Doc->XPath(Expression, false, Current))
            All->GetCount();
        Doc->XPath(Expression, true);
        Doc->XPathValue(Expression, Current);
        int Visits = 0;
        // Visits 1 to 9999 ask to continue; the 10000th clears the flag.
        Doc->XPath(Expression, [&Visits](THtNode*, bool& ContinueFlag) { ContinueFlag = ++Visits < 10000; });
        // The write follows the reads, so they see the tree as parsed, and Code() then serializes
        // the tree after it.
        Doc->XPathSet(Expression, QStringLiteral("v"));
        Doc->Code();
    } catch (const Exception&) {
    }
    try {
        auto Html = std::make_unique<THtmlNode>();
        // Parsed from the text again, so the write above has no effect here.
        Html->Parse(Document);
        if (IHtNodeListPtr All = HtXPath(Html.get(), Expression, false))
            All->GetCount();
    } catch (const Exception&) {
    }
    return 0;
}
