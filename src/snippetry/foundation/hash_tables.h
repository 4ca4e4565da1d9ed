#pragma once
// Typed hash tables: each class fixes its key rule, its value type (and
// whether it owns the values) and its set of operations over the shared
// container. Object tables are templates over the stored object class.

#include "platform/core/code_page.h"
#include "snippetry/foundation/hash_container.h"

#include <QStringList>

#include <cstdint>
#include <span>

class TIntegerWideStringHash : public TCustomHash<std::int32_t, QString, TValueKeys<std::int32_t>>
{
public:
    TIntegerWideStringHash() = default;

    void Delete(std::int32_t Key) { FItems.Remove(Key, false); }
    // Replaces the value of a present key, else adds.
    void SetValue(std::int32_t Key, const QString& Value) { FItems.Store(Key, Value); }
};

// Objects under UTF-16 keys, with the case rule chosen at creation.
template <class T>
class TWideStringObjectHash : public TCustomHash<QString, T*, TWideTextKeys, TObjectOwner<T>>
{
    using Base = TCustomHash<QString, T*, TWideTextKeys, TObjectOwner<T>>;

public:
    TWideStringObjectHash(bool AOwnObjects, bool ACaseSensitive)
        : Base(TWideTextKeys{ACaseSensitive}, TObjectOwner<T>{AOwnObjects})
    {}

    // Frees an owned value; slots 0..Count-1 keep the remaining order.
    void Delete(const QString& Key) { this->FItems.Remove(Key, true); }
    T* GetObject(int Index) const { return this->FItems.ValueAt(Index); }
    bool IsDeleted(int Index) const { return this->FItems.IsDeleted(Index); }
    // Frees every stored object, owned or not, then clears.
    void DestroyObjects() { FreeAllObjects(this->FItems); }
};

// Numbers under UTF-16 keys without regard to case.
class TWideStringIntegerHash : public TCustomHash<QString, std::intptr_t, TWideTextKeys>
{
public:
    TWideStringIntegerHash() = default;

    std::intptr_t GetNumber(int Index) const { return FItems.ValueAt(Index); }
    void Delete(const QString& Key) { FItems.Remove(Key, true); }
    bool IsDeleted(int Index) const { return FItems.IsDeleted(Index); }
    void Update(const QString& Key, std::intptr_t Value) { FItems.Store(Key, Value); }
    // An absent key becomes 1.
    void Inc(const QString& Key) { FItems.Store(Key, Get(Key) + 1); }
};

// 8-bit texts under 8-bit keys, with the case rule chosen at creation.
class TStringStringHash : public TCustomHash<QByteArray, QByteArray, TAnsiTextKeys>
{
public:
    explicit TStringStringHash(bool CaseInsensitive) : TCustomHash(TAnsiTextKeys{!CaseInsensitive}) {}

    const QByteArray& GetValue(int Index) const { return FItems.ValueAt(Index); }
    void SetValue(const QByteArray& Key, const QByteArray& Value) { FItems.Store(Key, Value); }
};

// A set of UTF-16 texts without regard to case.
class TWideStringHash : private TCustomHash<QString, TNoValue, TWideTextKeys>
{
public:
    TWideStringHash() = default;

    using TCustomHash::Clear;
    using TCustomHash::Count;
    using TCustomHash::Exists;
    using TCustomHash::GetKey;

    // The stored key, or null when Key was already present.
    const QString* Add(const QString& Key);
    // The stored spelling of Key, or null.
    const QString* KeyPointer(const QString& Key) const;
    const QString& GetString(int Index) const { return GetKey(Index); }
    void Remove(const QString& Key) { FItems.Remove(Key, true); }

    void LoadArray(std::span<const QString> Items);
    // Every line, empty ones included.
    void LoadStrings(const QStringList& Lines);
    // "pdf;.Doc" adds ".pdf" and ".Doc"; only ";" separates, empty pieces are skipped.
    void LoadFileMask(const QString& FileMask);
};

// Objects under 8-bit keys without regard to case; the UTF-16 overloads
// convert the key to the ANSI code page first.
template <class T>
class TStringObjectHash : public TCustomHash<QByteArray, T*, TAnsiTextKeys, TObjectOwner<T>>
{
    using Base = TCustomHash<QByteArray, T*, TAnsiTextKeys, TObjectOwner<T>>;

public:
    explicit TStringObjectHash(bool AOwnObjects) : Base(TAnsiTextKeys{false}, TObjectOwner<T>{AOwnObjects}) {}

    using Base::Add;
    using Base::Exists;
    using Base::Get;
    bool Add(const QString& Key, T* Value) { return Base::Add(UnicodeToAnsi(Key), Value); }
    bool Exists(const QString& Key) const { return Base::Exists(UnicodeToAnsi(Key)); }
    T* Get(const QString& Key) const { return Base::Get(UnicodeToAnsi(Key)); }

    // Frees an owned value; slots 0..Count-1 keep the remaining order.
    void Delete(const QByteArray& Key) { this->FItems.Remove(Key, true); }
    // Deletes the key of slot Index (copied: the stored key goes with its entry).
    void Delete(int Index) { Delete(QByteArray(this->FItems.KeyAt(Index))); }
    T* GetObject(int Index) const { return this->FItems.ValueAt(Index); }
    void DestroyObjects() { FreeAllObjects(this->FItems); }
    // Replaces the value of a present key (freeing an owned one), else adds.
    void Update(const QByteArray& Key, T* Value) { this->FItems.Store(Key, Value); }
};

class TIntegerIntegerHash : public TCustomHash<std::int32_t, std::int32_t, TValueKeys<std::int32_t>>
{
public:
    TIntegerIntegerHash() = default;

    std::int32_t GetValue(int Index) const { return FItems.ValueAt(Index); }
    void Put(std::int32_t Key, std::int32_t Value) { FItems.Store(Key, Value); }
    void Delete(std::int32_t Key) { FItems.Remove(Key, false); }
};

// Untyped pointers under integer keys; the pointers are never freed.
class TIntegerPointerHash : public TCustomHash<std::int32_t, void*, TValueKeys<std::int32_t>>
{
public:
    TIntegerPointerHash() = default;

    void* GetValue(int Index) const { return FItems.ValueAt(Index); }
    void Delete(std::int32_t Key) { FItems.Remove(Key, false); }
};
