#include "engine.h"
#include "name_resolution.h"
#include "script_func.h"

#include <QPoint>

namespace {

Variant OfByte(int V)
{
    return Variant::OfInteger(varByte, V);
}

Variant OfWord(int V)
{
    return Variant::OfInteger(varWord, V);
}

}  // namespace

void TScriptFunc::AsNotifyEvent(QObject* Sender)
{
    if (Owner)
        Owner->RunFunction(*this, {ObjectToVariant(Sender)});
}

void TScriptFunc::AsCloseQueryEvent(QObject* Sender, bool& CanClose)
{
    if (!Owner)
        return;
    TVariantArray Args{ObjectToVariant(Sender), Variant(CanClose)};
    Owner->RunVarFunction(*this, Args);
    CanClose = Args[1].ToBool();
}

void TScriptFunc::AsMouseDown(QObject* Sender, int Button, int Shift, int X, int Y)
{
    if (Owner)
        Owner->RunFunction(*this, {ObjectToVariant(Sender), OfByte(Button), OfWord(Shift), Variant(X), Variant(Y)});
}

void TScriptFunc::AsMouseMove(QObject* Sender, int Shift, int X, int Y)
{
    if (Owner)
        Owner->RunFunction(*this, {ObjectToVariant(Sender), OfWord(Shift), Variant(X), Variant(Y)});
}

void TScriptFunc::AsMouseWheel(QObject* Sender, int Shift, int WheelDelta, const QPoint& MousePos, bool& Handled)
{
    if (!Owner)
        return;
    TVariantArray Args{ObjectToVariant(Sender), OfWord(Shift),         Variant(WheelDelta),
                       Variant(MousePos.x()),   Variant(MousePos.y()), Variant(Handled)};
    Owner->RunVarFunction(*this, Args);
    Handled = Args[5].ToBool();
}
