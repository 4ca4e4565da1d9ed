#pragma once
// Scope owners of device-layer handles for the GDI back-end: whatever a
// drawing operation creates or selects is given back when the scope ends,
// also when a call raises.

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"

// A device context made by one of the Create calls.
class TOwnedDC
{
public:
    explicit TOwnedDC(HDC ADC) : FDC(ADC) {}
    ~TOwnedDC()
    {
        if (FDC)
            DeleteDC(FDC);
    }
    TOwnedDC(const TOwnedDC&) = delete;
    TOwnedDC& operator=(const TOwnedDC&) = delete;
    operator HDC() const { return FDC; }

private:
    HDC FDC;
};

// A pen, brush, region or bitmap.
template <class THandle>
class TOwnedObject
{
public:
    explicit TOwnedObject(THandle AHandle) : FHandle(AHandle) {}
    ~TOwnedObject()
    {
        if (FHandle)
            DeleteObject(FHandle);
    }
    TOwnedObject(const TOwnedObject&) = delete;
    TOwnedObject& operator=(const TOwnedObject&) = delete;
    operator THandle() const { return FHandle; }
    operator HGDIOBJ() const { return FHandle; }
    explicit operator bool() const { return bool(FHandle); }

private:
    THandle FHandle;
};

// An object selected into a DC; the previous one is selected back.
class TSelectScope
{
public:
    TSelectScope(HDC ADC, HGDIOBJ Object) : FDC(ADC), FOld(SelectObject(ADC, Object)) {}
    ~TSelectScope()
    {
        if (FOld)
            SelectObject(FDC, FOld);
    }
    TSelectScope(const TSelectScope&) = delete;
    TSelectScope& operator=(const TSelectScope&) = delete;

private:
    HDC FDC;
    HGDIOBJ FOld;
};
