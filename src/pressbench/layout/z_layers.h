#pragma once
// THtZLayers: the z-index values a stacking context paints its layers at,
// ascending without duplicates. Only stacking contexts have any, so the
// list is made on first use and costs other elements one pointer.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

class THtZLayers
{
public:
    bool empty() const { return !FItems || FItems->empty(); }
    std::size_t size() const { return FItems ? FItems->size() : 0; }
    int operator[](std::size_t Index) const { return (*FItems)[Index]; }
    const int* begin() const { return FItems ? FItems->data() : nullptr; }
    const int* end() const { return FItems ? FItems->data() + FItems->size() : nullptr; }
    std::reverse_iterator<const int*> rbegin() const { return std::reverse_iterator<const int*>(end()); }
    std::reverse_iterator<const int*> rend() const { return std::reverse_iterator<const int*>(begin()); }
    // The values given must be ascending without duplicates.
    THtZLayers& operator=(std::initializer_list<int> Values)
    {
        FItems = std::make_unique<std::vector<int>>(Values);
        return *this;
    }
    operator std::vector<int>() const { return FItems ? *FItems : std::vector<int>(); }
    friend bool operator==(const THtZLayers& A, const std::vector<int>& B)
    {
        return A.size() == B.size() && std::equal(B.begin(), B.end(), A.begin());
    }
    // Inserts Value in order unless it is there already.
    void Add(int Value)
    {
        if (!FItems)
            FItems = std::make_unique<std::vector<int>>();
        const auto At = std::lower_bound(FItems->begin(), FItems->end(), Value);
        if (At == FItems->end() || *At != Value)
            FItems->insert(At, Value);
    }

private:
    std::unique_ptr<std::vector<int>> FItems;
};
