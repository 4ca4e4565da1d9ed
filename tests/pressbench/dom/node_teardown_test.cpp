// Freeing a node tree allocates nothing: a conversion that ran out of memory
// unwinds through the destructors of its document, and an allocation made
// there would end the program.

#include "node_test_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/node_model.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <new>

namespace {

// Allocations of this thread while a TAllocationWatch is in scope.
thread_local bool Watching = false;
thread_local int WatchedAllocations = 0;

void* Allocate(std::size_t Size)
{
    if (Watching)
        ++WatchedAllocations;
    if (void* Block = std::malloc(Size ? Size : 1))
        return Block;
    throw std::bad_alloc();
}

class TAllocationWatch
{
public:
    TAllocationWatch()
    {
        WatchedAllocations = 0;
        Watching = true;
    }
    ~TAllocationWatch() { Watching = false; }
    TAllocationWatch(const TAllocationWatch&) = delete;
    TAllocationWatch& operator=(const TAllocationWatch&) = delete;
};

THtNode* AddElementWithId(THtNode* Parent, const QString& Tag)
{
    THtNode* Node = Parent->AddChild(THtmlNode::StaticClass());
    Node->SetTag(Tag);
    Node->TagType = htIdent;
    Node->SetAttribute(QStringLiteral("id"), Tag + QString::number(Parent->Count()));
    return Node;
}

}  // namespace

// Every replaceable form that the allocators of the standard library and Qt
// reach without an alignment, so that memory taken here is given back here.
void* operator new(std::size_t Size)
{
    return Allocate(Size);
}
void* operator new[](std::size_t Size)
{
    return Allocate(Size);
}
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(Size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t Size, const std::nothrow_t& Tag) noexcept
{
    return operator new(Size, Tag);
}
void operator delete(void* Block) noexcept
{
    std::free(Block);
}
void operator delete[](void* Block) noexcept
{
    std::free(Block);
}
void operator delete(void* Block, std::size_t) noexcept
{
    std::free(Block);
}
void operator delete[](void* Block, std::size_t) noexcept
{
    std::free(Block);
}
void operator delete(void* Block, const std::nothrow_t&) noexcept
{
    std::free(Block);
}
void operator delete[](void* Block, const std::nothrow_t&) noexcept
{
    std::free(Block);
}

// Deep and wide trees, parsed ones with attributes, texts and comments:
// freeing the root, emptying it and freeing a subtree take no memory.
TEST(HtNodeTeardown, FreeingATreeAllocatesNothing)
{
    const QString Page =
        QStringLiteral("<!doctype html><html><head><title>t</title><style>p{}</style></head><body>")
        + QStringLiteral("<ul id=a><li class=x>one &amp; two<!-- c --><li><b>three</b></ul>").repeated(2000)
        + QStringLiteral("<table><tr><td>1<td id=c>2</table></body></html>");
    struct TCase
    {
        const char* Name;
        std::function<std::unique_ptr<THtmlNode>()> Build;
    };
    const TCase Trees[] = {
        {"a chain of 100000 elements",
         [] {
             auto Root = std::make_unique<THtmlNode>();
             THtNode* Node = Root.get();
             for (int i = 0; i < 100000; ++i)
                 Node = AddElementWithId(Node, QStringLiteral("div"));
             return Root;
         }},
        {"100000 siblings with a child each",
         [] {
             auto Root = std::make_unique<THtmlNode>();
             for (int i = 0; i < 100000; ++i)
                 AddElementWithId(AddElementWithId(Root.get(), QStringLiteral("p")), QStringLiteral("span"));
             return Root;
         }},
        {"a parsed page", [&Page] { return Parsed(Page); }},
    };
    const std::function<void(std::unique_ptr<THtmlNode>&)> Frees[] = {
        [](std::unique_ptr<THtmlNode>& Root) { Root.reset(); },
        [](std::unique_ptr<THtmlNode>& Root) { Root->DeleteAllChildren(); },
        [](std::unique_ptr<THtmlNode>& Root) { Root->GetNodes()->Delete(0); },
    };
    for (const TCase& Tree : Trees)
        for (std::size_t Way = 0; Way < std::size(Frees); ++Way) {
            SCOPED_TRACE(testing::Message() << Tree.Name << ", way " << Way);
            std::unique_ptr<THtmlNode> Root = Tree.Build();
            ASSERT_GT(Root->Count(), 0);
            {
                const TAllocationWatch Watch;
                Frees[Way](Root);
            }
            EXPECT_EQ(WatchedAllocations, 0);
        }
}
