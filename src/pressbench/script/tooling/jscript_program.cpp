// The whole program in JavaScript: its routines, then the main statements.

#include "jscript_support.h"

#include "pressbench/script/engine/engine.h"
#include "pressbench/script/engine/statements.h"

QString THtScriptParser::AsJScript() const
{
    QString Text;
    for (const TScriptFunc* F : FLocalProcList)
        if (!F->IsExternal && FindFunction(F->Name()) == F)
            Text += F->AsJScript(false) + QStringLiteral("\r\n\r\n");
    if (Tree)
        Text += Tree->AsJScript(QString(), QString());
    // Ranges call a helper of their own, defined once.
    if (Text.contains(u"..._range("))
        Text.prepend(JsRangeHelper());
    return Text;
}
