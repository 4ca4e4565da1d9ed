// The hook of watched nodes: called for each watched node as it is freed,
// whether alone, as a child or inside a freed subtree, and for no other.

#include "pressbench/dom/element_classes.h"
#include "pressbench/dom/node_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::vector<const THtNode*> Freed;

void RecordFreed(THtNode* Node)
{
    Freed.push_back(Node);
}

THtNode* Child(THtNode* Parent, const QString& Tag)
{
    THtNode* Node = Parent->AddChild(THtmlNode::StaticClass());
    Node->SetTag(Tag);
    return Node;
}

}  // namespace

TEST(HtNodeWatch, HookSeesEveryWatchedNodeOnce)
{
    Freed.clear();
    const THtNodeDestroyProc Saved = WatchedNodeDestroyHook;
    WatchedNodeDestroyHook = &RecordFreed;
    {
        auto Root = std::make_unique<THtmlNode>(QStringLiteral("html"));
        THtNode* Body = Child(Root.get(), QStringLiteral("body"));
        THtNode* Deep = Child(Child(Body, QStringLiteral("div")), QStringLiteral("p"));
        THtNode* Gone = Child(Root.get(), QStringLiteral("x"));
        Child(Body, QStringLiteral("unwatched"));
        for (THtNode* N : {static_cast<THtNode*>(Root.get()), Body, Deep, Gone})
            N->Watch();
        EXPECT_TRUE(Deep->Watched());
        Root->DeleteChild(Gone);
        EXPECT_EQ(Freed, std::vector<const THtNode*>{Gone});
        const std::vector<const THtNode*> Rest{Root.get(), Body, Deep};
        Root.reset();
        ASSERT_EQ(Freed.size(), 4u);
        EXPECT_TRUE(std::is_permutation(Freed.begin() + 1, Freed.end(), Rest.begin()));
    }
    WatchedNodeDestroyHook = Saved;
}
