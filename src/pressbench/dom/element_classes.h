#pragma once
// The tag-to-node-class registry that the layout subsystem and the DOCX
// reader fill at start-up, the process-wide counter of changes to which node
// carries which "id" (the SVG id caches watch it) and the hook called when a
// root node is freed.

#include "pressbench/dom/ht_dictionary.h"
#include "pressbench/dom/node_model.h"

#include <QString>

#include <atomic>
#include <cstdint>

class THtElementClassContainer
{
public:
    THtElementClassContainer(const QString& ATag, THtNodeClass ANodeClass) : Tag(ATag), NodeClass(ANodeClass) {}

    QString Tag;  // ASCII-lowercased
    THtNodeClass NodeClass;
};

class TElementClasses : public THtObjectDictionary<THtElementClassContainer>
{
public:
    TElementClasses();

    // An empty tag gives TextClass; a registered tag (looked up
    // ASCII-lowercased) its class; any other AnyTagClass when set, else
    // DefaultClass.
    THtNodeClass GetElementClass(const QString& Tag) const;
    // Registers (or replaces) the class of a tag; "*" also sets AnyTagClass
    // and an empty tag TextClass.
    void RegisterClass(const QString& Tag, THtNodeClass NodeClass);

    THtNodeClass DefaultClass;
    THtNodeClass AnyTagClass = nullptr;
    THtNodeClass TextClass = nullptr;
};

// Counts every change that can alter which node carries which "id", unless
// the calling thread suspended counting.
extern std::atomic<std::uint32_t> NodeIdGeneration;
extern thread_local int NodeIdSuspendCount;
void HtNodeIdChanged();

// Counts every change to a tree's shape or to an attribute, and every freed
// node: what was learnt about nodes holds while the count stands still.
extern std::atomic<std::uint64_t> HtTreeEdits;
inline void HtTreeEdited()
{
    HtTreeEdits.fetch_add(1, std::memory_order_relaxed);
}

// Suspends the counting on this thread for its lifetime.
class THtNodeIdSuspend
{
public:
    THtNodeIdSuspend() { ++NodeIdSuspendCount; }
    ~THtNodeIdSuspend() { --NodeIdSuspendCount; }
    THtNodeIdSuspend(const THtNodeIdSuspend&) = delete;
    THtNodeIdSuspend& operator=(const THtNodeIdSuspend&) = delete;
};

// Called with a node without parent when it is freed, before its children.
using THtRootNodeDestroyProc = void (*)(THtNode* Node);
extern THtRootNodeDestroyProc RootNodeDestroyHook;

// Called with every node marked by THtNode::Watch as it is freed (before its
// children), so holders of outside references to it can drop them.
using THtNodeDestroyProc = void (*)(THtNode* Node);
extern THtNodeDestroyProc WatchedNodeDestroyHook;
