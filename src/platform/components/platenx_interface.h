#pragma once
// The interface of the PDF-printer component and the names under which its
// library is found. Shared by the component library and its callers.
//
// The component is a dual interface in its original form; only early binding
// is used, so the dispatch slots are left out. The seven own methods keep
// their positions; the 1st, 4th, 5th and 7th are never called.

#include "platform/core/com_types.h"

#include <QString>
#include <QUuid>

class IPlatenX : public IUnknown
{
public:
    static constexpr QUuid IID{0x770FA252, 0xB83C, 0x4CD1, 0xA4, 0x30, 0xA7, 0x69, 0xB7, 0x44, 0xA7, 0x55};

    virtual HRESULT Reserved1() = 0;
    // A text about the component (its version).
    virtual HRESULT GetInfoText(QString* Text) = 0;
    virtual HRESULT Print(const QString& Source, const QString& Printer, const QString& Params) = 0;
    virtual HRESULT Reserved4() = 0;
    virtual HRESULT Reserved5() = 0;
    // The error text of the last Print; empty when it succeeded.
    virtual HRESULT GetErrorText(QString* Text) = 0;
    virtual HRESULT Reserved7() = 0;

protected:
    ~IPlatenX() = default;
};

constexpr QUuid CLASS_PlatenX{0x6FF718F2, 0x79DA, 0x4B77, 0x84, 0x0B, 0xD4, 0x63, 0xC0, 0x0F, 0x30, 0x45};

// The library beside the program and its entry point (a TComponentEntryPoint).
inline constexpr char PlatenXLibraryFile[] = "PlatenX.so";
inline constexpr char PlatenXEntryPoint[] = "PlatenXCreateInstance";
