// The stand-in PDF-printer component: prints through CUPS and keeps the
// error text of its last print, as the component's callers expect.

#include "platform/components/platenx_interface.h"
#include "platform/components/platenx_standin/cups_printing.h"
#include "platform/core/com_types.h"

#include <new>

namespace {

class TPlatenXStandIn : public TComObject<IPlatenX>
{
public:
    HRESULT Reserved1() override { return E_NOTIMPL; }

    HRESULT GetInfoText(QString* Text) override
    {
        if (!Text)
            return E_POINTER;
        *Text = StandInVersionText();
        return S_OK;
    }

    // Failures of the print itself are reported as text, not as a result.
    HRESULT Print(const QString& Source, const QString& Printer, const QString& Params) override
    {
        FErrorText = PrintPdfThroughCups(Source, Printer, Params);
        return S_OK;
    }

    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT Reserved5() override { return E_NOTIMPL; }

    HRESULT GetErrorText(QString* Text) override
    {
        if (!Text)
            return E_POINTER;
        *Text = FErrorText;
        return S_OK;
    }

    HRESULT Reserved7() override { return E_NOTIMPL; }

private:
    QString FErrorText;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT PlatenXCreateInstance(const QUuid* ClassId, const QUuid* Iid,
                                                                                void** Object)
{
    if (!ClassId || !Iid || !Object)
        return E_POINTER;
    *Object = nullptr;
    if (*ClassId != CLASS_PlatenX)
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* Created = new (std::nothrow) TPlatenXStandIn;
    if (!Created)
        return E_OUTOFMEMORY;
    // The creation reference goes once the caller holds its own (or not).
    const HRESULT Result = Created->QueryInterface(*Iid, Object);
    Created->Release();
    return Result;
}
