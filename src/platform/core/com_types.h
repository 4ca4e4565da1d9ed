#pragma once
// The small part of COM that components and their callers share: result
// codes, the reference-counted base interface, a smart pointer and a helper
// that implements the base for a component class. Header-only, so that a
// component library needs nothing else from the program.

#include <QString>
#include <QUuid>

#include <atomic>
#include <cstdint>
#include <utility>

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;

constexpr HRESULT MakeHResult(std::uint32_t Code)
{
    return static_cast<HRESULT>(Code);
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001);
constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005);
constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000E);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHResult(0x80040111);

constexpr bool SUCCEEDED(HRESULT Result)
{
    return Result >= 0;
}

constexpr bool FAILED(HRESULT Result)
{
    return Result < 0;
}

class IUnknown
{
public:
    static constexpr QUuid IID{0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

    virtual HRESULT QueryInterface(const QUuid& Iid, void** Object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

// What a component offers when a call fails: the description of the last
// failure, which the caller's result check turns into the exception text.
class IErrorInfo : public IUnknown
{
public:
    static constexpr QUuid IID{0x1CF2B120, 0x547D, 0x101B, 0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19};

    virtual HRESULT GetDescription(QString* Description) = 0;

protected:
    ~IErrorInfo() = default;
};

// Holds one reference of an interface and releases it when it goes.
template <class T>
class TComPtr
{
public:
    TComPtr() = default;
    // Takes over the reference the caller holds.
    explicit TComPtr(T* Adopted) noexcept : FPtr(Adopted) {}
    TComPtr(const TComPtr& Other) noexcept : FPtr(Other.FPtr)
    {
        if (FPtr)
            FPtr->AddRef();
    }
    TComPtr(TComPtr&& Other) noexcept : FPtr(std::exchange(Other.FPtr, nullptr)) {}
    TComPtr& operator=(TComPtr Other) noexcept
    {
        std::swap(FPtr, Other.FPtr);
        return *this;
    }
    ~TComPtr() { Reset(); }

    void Reset() noexcept
    {
        if (T* Old = std::exchange(FPtr, nullptr))
            Old->Release();
    }
    T* Get() const noexcept { return FPtr; }
    T* operator->() const noexcept { return FPtr; }
    explicit operator bool() const noexcept { return FPtr != nullptr; }

    // Asks the object for interface U; empty when it does not answer it.
    template <class U>
    TComPtr<U> QueryInterface() const
    {
        void* Object = nullptr;
        if (!FPtr || FAILED(FPtr->QueryInterface(U::IID, &Object)))
            return TComPtr<U>();
        return TComPtr<U>(static_cast<U*>(Object));
    }

private:
    T* FPtr = nullptr;
};

// Reference counting and QueryInterface for a component class that
// implements the interfaces First and Rest (each with a static IID). The
// object starts with one reference, which the creator hands on.
template <class First, class... Rest>
class TComObject : public First, public Rest...
{
public:
    TComObject() = default;
    TComObject(const TComObject&) = delete;
    TComObject& operator=(const TComObject&) = delete;
    virtual ~TComObject() = default;

    HRESULT QueryInterface(const QUuid& Iid, void** Object) override
    {
        if (!Object)
            return E_POINTER;
        *Object = nullptr;
        if (Iid == IUnknown::IID)
            *Object = static_cast<First*>(this);
        else
            *Object = Find<First, Rest...>(Iid);
        if (!*Object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++FRefCount; }
    ULONG Release() override
    {
        const ULONG Count = --FRefCount;
        if (Count == 0)
            delete this;
        return Count;
    }

private:
    template <class I, class... More>
    void* Find(const QUuid& Iid)
    {
        if (Iid == I::IID)
            return static_cast<I*>(this);
        if constexpr (sizeof...(More) > 0)
            return Find<More...>(Iid);
        else
            return nullptr;
    }

    std::atomic<ULONG> FRefCount{1};
};
