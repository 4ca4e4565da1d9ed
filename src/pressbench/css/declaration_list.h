#pragma once
// TCSSDeclarationList: the declarations that won a style's cascade, highest
// priority first. Elements matched by the same rules win the same
// declarations, so equal lists made one after another share their storage;
// a change to a shared list copies it first.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

struct TCSSValue;

class TCSSDeclarationList
{
public:
    TCSSDeclarationList() = default;
    TCSSDeclarationList(std::initializer_list<TCSSValue*> Items) { Assign(Items.begin(), Items.end()); }
    TCSSDeclarationList& operator=(std::initializer_list<TCSSValue*> Items)
    {
        Assign(Items.begin(), Items.end());
        return *this;
    }

    std::size_t size() const { return FItems ? FItems->size() : 0; }
    bool empty() const { return size() == 0; }
    TCSSValue* operator[](std::size_t Index) const { return (*FItems)[Index]; }
    TCSSValue* const* begin() const { return FItems ? FItems->data() : nullptr; }
    TCSSValue* const* end() const { return begin() + size(); }

    void clear() { FItems.reset(); }
    // Takes [First, Last); a list equal to one made lately on this thread
    // shares that one's storage.
    void Assign(TCSSValue* const* First, TCSSValue* const* Last);
    // Puts [First, Last) before the items.
    void Prepend(TCSSValue* const* First, TCSSValue* const* Last);
    template <class TPred>
    void EraseIf(TPred Pred)
    {
        if (!FItems || std::none_of(begin(), end(), Pred))
            return;
        std::erase_if(Own(), Pred);
    }

    // Whether two lists share their storage (for tests).
    bool SharesWith(const TCSSDeclarationList& Other) const { return FItems && FItems == Other.FItems; }

private:
    // The items, copied first when another list shares them.
    std::vector<TCSSValue*>& Own();

    std::shared_ptr<std::vector<TCSSValue*>> FItems;
};
