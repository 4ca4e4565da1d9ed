#pragma once
// THtLazyVector: a vector for members that nearly every object leaves
// empty; it takes one pointer until the first item is added.

#include <cstddef>
#include <memory>
#include <vector>

template <class T>
class THtLazyVector
{
public:
    std::size_t size() const { return FItems ? FItems->size() : 0; }
    bool empty() const { return size() == 0; }
    const T& operator[](std::size_t Index) const { return (*FItems)[Index]; }
    T& operator[](std::size_t Index) { return (*FItems)[Index]; }
    const T* begin() const { return FItems ? FItems->data() : nullptr; }
    const T* end() const { return FItems ? FItems->data() + FItems->size() : nullptr; }
    void push_back(T Item)
    {
        if (!FItems)
            FItems = std::make_unique<std::vector<T>>();
        FItems->push_back(std::move(Item));
    }
    void clear() { FItems.reset(); }

private:
    std::unique_ptr<std::vector<T>> FItems;
};
