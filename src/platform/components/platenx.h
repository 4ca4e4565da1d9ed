#pragma once
// Callers' binding of the PDF-printer component: the creator class and a
// wrapper that raises on a failing result, as safecall methods do.

#include "platform/components/platenx_interface.h"
#include "platform/core/com_types.h"

#include <QString>

class TPlatenX
{
public:
    explicit TPlatenX(TComPtr<IPlatenX> Intf);

    QString InfoText();
    void Print(const QString& Source, const QString& Printer, const QString& Params);
    QString ErrorText();

private:
    TComPtr<IPlatenX> FIntf;
};

class CoPlatenX
{
public:
    // Creates the component; raises EOleSysError when it cannot be created.
    static TPlatenX Create();
};

// Registers the component's library beside the program (start-up).
void RegisterPlatenX();
