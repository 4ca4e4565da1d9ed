#include "pressbench/css/declaration_list.h"

#include <algorithm>
#include <array>

namespace {

// The lists this thread made last: a table's cells alternate with its rows,
// so a few are kept. They only ever compare addresses, so a declaration
// freed since cannot be read through them.
struct TRecentLists
{
    static constexpr std::size_t Count = 8;
    std::array<std::shared_ptr<std::vector<TCSSValue*>>, Count> Lists;
    std::size_t Next = 0;
};

thread_local TRecentLists Recent;

}  // namespace

void TCSSDeclarationList::Assign(TCSSValue* const* First, TCSSValue* const* Last)
{
    if (First == Last) {
        FItems.reset();
        return;
    }
    const auto Length = std::size_t(Last - First);
    for (const auto& L : Recent.Lists)
        if (L && L->size() == Length && std::equal(First, Last, L->begin())) {
            FItems = L;
            return;
        }
    FItems = std::make_shared<std::vector<TCSSValue*>>(First, Last);
    Recent.Lists[Recent.Next] = FItems;
    Recent.Next = (Recent.Next + 1) % TRecentLists::Count;
}

void TCSSDeclarationList::Prepend(TCSSValue* const* First, TCSSValue* const* Last)
{
    if (First == Last)
        return;
    std::vector<TCSSValue*>& Items = Own();
    Items.insert(Items.begin(), First, Last);
}

std::vector<TCSSValue*>& TCSSDeclarationList::Own()
{
    if (!FItems)
        FItems = std::make_shared<std::vector<TCSSValue*>>();
    else if (FItems.use_count() > 1)
        FItems = std::make_shared<std::vector<TCSSValue*>>(*FItems);
    return *FItems;
}
