#pragma once
// THtLazyVector: a vector for members that nearly every object leaves
// empty; it takes one pointer until the first item is added.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <class T>
class THtLazyVector
{
public:
    std::size_t size() const { return FItems ? FItems->size() : 0; }
    bool empty() const { return size() == 0; }
    const T& operator[](std::size_t Index) const { return (*FItems)[Index]; }
    T& operator[](std::size_t Index) { return (*FItems)[Index]; }
    const T& back() const { return FItems->back(); }
    T& back() { return FItems->back(); }
    const T* begin() const { return FItems ? FItems->data() : nullptr; }
    const T* end() const { return begin() + size(); }
    T* begin() { return FItems ? FItems->data() : nullptr; }
    T* end() { return begin() + size(); }
    void reserve(std::size_t Count) { Items().reserve(Count); }
    void push_back(T Item) { Items().push_back(std::move(Item)); }
    // Hands the storage back: an object that held items once does not keep
    // their capacity for its lifetime.
    void clear() { FItems.reset(); }

protected:
    std::vector<T>& Items()
    {
        if (!FItems)
            FItems = std::make_unique<std::vector<T>>();
        return *FItems;
    }

private:
    std::unique_ptr<std::vector<T>> FItems;
};
