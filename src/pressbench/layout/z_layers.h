#pragma once
// THtZLayers: the z-index values a stacking context paints its layers at,
// ascending without duplicates. Only stacking contexts have any, so the
// list is made on first use and costs other elements one pointer.

#include "pressbench/dom/lazy_vector.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <vector>

class THtZLayers : private THtLazyVector<int>
{
public:
    using THtLazyVector<int>::empty;
    using THtLazyVector<int>::size;
    const int* begin() const { return THtLazyVector<int>::begin(); }
    const int* end() const { return THtLazyVector<int>::end(); }
    int operator[](std::size_t Index) const { return THtLazyVector<int>::operator[](Index); }
    std::reverse_iterator<const int*> rbegin() const { return std::reverse_iterator<const int*>(end()); }
    std::reverse_iterator<const int*> rend() const { return std::reverse_iterator<const int*>(begin()); }
    // The values given must be ascending without duplicates.
    THtZLayers& operator=(std::initializer_list<int> Values)
    {
        Items().assign(Values);
        return *this;
    }
    operator std::vector<int>() const { return std::vector<int>(begin(), end()); }
    friend bool operator==(const THtZLayers& A, const std::vector<int>& B)
    {
        return std::equal(A.begin(), A.end(), B.begin(), B.end());
    }
    // Inserts Value in order unless it is there already.
    void Add(int Value)
    {
        std::vector<int>& List = Items();
        const auto At = std::lower_bound(List.begin(), List.end(), Value);
        if (At == List.end() || *At != Value)
            List.insert(At, Value);
    }
};
