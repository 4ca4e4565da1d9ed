#pragma once
// TSparseVector: a vector for the records most styles and nodes never hold.
// It costs one pointer while empty, and clear() hands the storage back, so a
// style that needed records once does not keep their capacity for its
// lifetime.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <typename T>
class TSparseVector
{
public:
    bool empty() const { return !FItems || FItems->empty(); }
    std::size_t size() const { return FItems ? FItems->size() : 0; }

    T* begin() { return FItems ? FItems->data() : nullptr; }
    T* end() { return begin() + size(); }
    const T* begin() const { return FItems ? FItems->data() : nullptr; }
    const T* end() const { return begin() + size(); }
    T& back() { return FItems->back(); }
    const T& back() const { return FItems->back(); }
    T& operator[](std::size_t Index) { return (*FItems)[Index]; }
    const T& operator[](std::size_t Index) const { return (*FItems)[Index]; }

    void reserve(std::size_t Count) { Items().reserve(Count); }
    void push_back(T Item) { Items().push_back(std::move(Item)); }
    void clear() { FItems.reset(); }

private:
    std::vector<T>& Items()
    {
        if (!FItems)
            FItems = std::make_unique<std::vector<T>>();
        return *FItems;
    }

    std::unique_ptr<std::vector<T>> FItems;
};
