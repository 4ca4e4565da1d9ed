/*
 * Forwards calls to the component's interface and raises when a result reports failure;
 * RegisterPlatenX has to run before CoPlatenX::Create unless a factory is installed for the class.
 */
#include "platform/components/platenx.h"

#include "platform/components/com_errors.h"
#include "platform/components/component_registry.h"

#include <utility>

TPlatenX::TPlatenX(TComPtr<IPlatenX> Intf) : FIntf(std::move(Intf))
{}

QString TPlatenX::InfoText()
{
    QString Text;
    SafeCallCheck(FIntf->GetInfoText(&Text), FIntf.Get());
    return Text;
}

void TPlatenX::Print(const QString& Source, const QString& Printer, const QString& Params)
{
    SafeCallCheck(FIntf->Print(Source, Printer, Params), FIntf.Get());
}

QString TPlatenX::ErrorText()
{
    QString Text;
    SafeCallCheck(FIntf->GetErrorText(&Text), FIntf.Get());
    return Text;
}

TPlatenX CoPlatenX::Create()
{
    return TPlatenX(CreateComObject<IPlatenX>(CLASS_PlatenX));
}

void RegisterPlatenX()
{
    RegisterComponentLibrary(CLASS_PlatenX, QString::fromLatin1(PlatenXLibraryFile), PlatenXEntryPoint);
}
