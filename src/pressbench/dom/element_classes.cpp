/*
 * Holds the process-wide counters and node destroy hooks, and the registry that maps tags to node
 * classes. RegisterClass and GetElementClass both lowercase the tag, so ASCII case never matters.
 * An unregistered tag falls back to the class of "*" and then to DefaultClass.
 */
#include "pressbench/dom/element_classes.h"

#include "pressbench/dom/html_tokenizer.h"

#include <memory>

std::atomic<std::uint32_t> NodeIdGeneration{0};
std::atomic<std::uint64_t> HtTreeEdits{0};
thread_local int NodeIdSuspendCount = 0;
THtRootNodeDestroyProc RootNodeDestroyHook = nullptr;
THtNodeDestroyProc WatchedNodeDestroyHook = nullptr;

void HtNodeIdChanged()
{
    // Relaxed order suffices for a bare count; it publishes no other data.
    if (NodeIdSuspendCount <= 0)
        NodeIdGeneration.fetch_add(1, std::memory_order_relaxed);
}

namespace {

QStringView ContainerTag(const THtElementClassContainer& Container)
{
    return Container.Tag;
}

}  // namespace

TElementClasses::TElementClasses()
    : THtObjectDictionary<THtElementClassContainer>(127, nullptr, &ContainerTag, true),
      DefaultClass(THtmlNode::StaticClass())
{}

THtNodeClass TElementClasses::GetElementClass(const QString& Tag) const
{
    if (Tag.isEmpty())
        return TextClass;
    if (const THtElementClassContainer* Found = GetObject(HtAsciiLower(Tag)))
        return Found->NodeClass;
    return AnyTagClass ? AnyTagClass : DefaultClass;
}

void TElementClasses::RegisterClass(const QString& Tag, THtNodeClass NodeClass)
{
    auto Container = std::make_unique<THtElementClassContainer>(HtAsciiLower(Tag), NodeClass);
    // Still owned by the unique_ptr, so an exception here frees it.
    AddNamed(Container.get());
    Container.release();  // the dictionary owns it now
    if (Tag == u"*")
        AnyTagClass = NodeClass;
    else if (Tag.isEmpty())
        TextClass = NodeClass;
}
