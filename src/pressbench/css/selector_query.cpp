// Selector queries (GetJQueryList, JQuery) of the styled node.

#include "pressbench/css/selector_query.h"

#include "pressbench/css/css_parser.h"
#include "pressbench/css/css_section.h"
#include "pressbench/css/selector_matching.h"
#include "pressbench/css/styled_node.h"

TJQueryProcessor::TJQueryProcessor(const QString& Query)
{
    // The empty block turns the bare selector list into a rule the parser can read. If that fails,
    // Section stays null and Walk finds nothing.
    TCSSParser Parser(Query + QStringLiteral("{}"), true);
    if (Parser.ReadRule() && Parser.Section && !Parser.Section->Selectors.IsEmpty())
        Section = std::move(Parser.Section);
}

TJQueryProcessor::~TJQueryProcessor() = default;

void TJQueryProcessor::Walk(TStyledHTMLNode& Root, bool SkipUnstyled,
                            const std::function<bool(TStyledHTMLNode&)>& Found) const
{
    if (!Section)
        return;
    bool Going = true;
    HtWalkSubtree<char>(
        &Root,
        [&](THtNode* N, char*, char&) {
            // After Found has answered false, each further callback returns at once, whatever
            // nodes the walk still offers.
            if (!Going)
                return false;
            auto* S = dynamic_cast<TStyledHTMLNode*>(N);
            if (S && S != &Root && (!SkipUnstyled || S->BaseStyle())) {
                for (const TCSSSelector* Sel : Section->Selectors)
                    if (TestElement(*S, *Sel)) {
                        Going = Found(*S);
                        // A node is reported once, even if it matches several selectors of a list
                        // such as "p, .a".
                        break;
                    }
            }
            return Going;
        },
        [](THtNode*, char&) {});
}

THtNodeListPtr TStyledHTMLNode::GetJQueryList(const QString& Query, bool FirstOnly)
{
    THtNodeListPtr List = THtNodeList::NewQuery();
    TJQueryProcessor(Query).Walk(*this, true, [&](TStyledHTMLNode& N) {
        List->Add(&N);
        // With FirstOnly the first match answers false, so the list holds at most one node.
        return !FirstOnly;
    });
    return List;
}

IHtNodeListPtr TStyledHTMLNode::JQuery(const QString& Query, bool FirstOnly)
{
    return GetJQueryList(Query, FirstOnly).QueryInterface<IHtNodeList>();
}

void TStyledHTMLNode::JQuery(const QString& Query, const THtNodeProcRef& Proc)
{
    // Nodes without a computed style are visited here, unlike in GetJQueryList. Proc ends the walk
    // by clearing ContinueFlag.
    TJQueryProcessor(Query).Walk(*this, false, [&](TStyledHTMLNode& N) {
        bool ContinueFlag = true;
        Proc(&N, ContinueFlag);
        return ContinueFlag;
    });
}
