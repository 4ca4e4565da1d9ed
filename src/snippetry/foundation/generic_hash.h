#pragma once
// The generic table THash<K,V>: the key rule follows from K (integers,
// enumerations and object pointers by value; QString without case; 8-bit
// QByteArray without case in the ANSI code page) and the value handling from
// V (object pointers are freed when the table owns them; counted references
// such as std::shared_ptr release themselves; other values are copied).

#include "snippetry/foundation/hash_container.h"

#include <type_traits>

namespace HashDetail {

template <class K>
struct TKeysOf
{
    using Type = TValueKeys<K>;
};
template <>
struct TKeysOf<QString>
{
    using Type = TWideTextKeys;
};
template <>
struct TKeysOf<QByteArray>
{
    using Type = TAnsiTextKeys;
};

// Pointers to mutable class objects are the values a table may own;
// untyped pointers and const class descriptions are never freed.
template <class V>
constexpr bool IsObject =
    std::is_pointer_v<V>&& std::is_class_v<std::remove_pointer_t<V>> && !std::is_const_v<std::remove_pointer_t<V>>;

template <class V>
struct TDisposerOf
{
    using Type = TKeepValues<V>;
};
template <class V>
requires IsObject<V>
struct TDisposerOf<V>
{
    using Type = TObjectOwner<std::remove_pointer_t<V>>;
};

template <class V>
typename TDisposerOf<V>::Type MakeDisposer(bool OwnObjects)
{
    if constexpr (IsObject<V>)
        return {OwnObjects};
    else
        return {};
}

}  // namespace HashDetail

template <class K, class V>
class THash : public TCustomHash<K, V, typename HashDetail::TKeysOf<K>::Type, typename HashDetail::TDisposerOf<V>::Type>
{
    using Base = TCustomHash<K, V, typename HashDetail::TKeysOf<K>::Type, typename HashDetail::TDisposerOf<V>::Type>;

public:
    // OwnObjects matters only for object values: the table then frees a value
    // when its entry is removed or replaced, or the table is cleared or destroyed.
    explicit THash(bool OwnObjects = false) : Base({}, HashDetail::MakeDisposer<V>(OwnObjects)) {}

    // Stores Value under Key, replacing a present value.
    void Put(const K& Key, V Value) { this->FItems.Store(Key, std::move(Value)); }
    // An absent key does nothing.
    void Remove(const K& Key) { this->FItems.Remove(Key, false); }
    const V& GetValue(int Index) const { return this->FItems.ValueAt(Index); }
};
