/*
 * Spells names, strings and numbers so that the expression and statement translators agree, and
 * supplies the range function that is put before a program using ranges.
 */
#include "jscript_support.h"

#include "pressbench/script/engine/variables.h"

#include <cmath>

QString JsName(const QString& Name)
{
    const QString Lower = Name.toLower();
    return Lower == u"new" ? QStringLiteral("xnew") : Lower;
}

QString JsName(const TExVariable& V)
{
    return JsName(V.Name());
}

QString JsString(const QString& Text)
{
    QString S = Text;
    // Backslashes must go first: later, this step would double those that the other replacements
    // add.
    S.replace(u'\\', QStringLiteral("\\\\"));
    S.replace(u'"', QStringLiteral("\\\""));
    S.replace(u'\t', QStringLiteral("\\t"));
    S.replace(QChar(8), QStringLiteral("\\b"));
    S.replace(u'\'', QStringLiteral("\\'"));
    S.replace(u'\r', QStringLiteral("\\r"));
    S.replace(u'\n', QStringLiteral("\\n"));
    return u'\'' + S + u'\'';
}

QString JsFloat(double Value, int Decimals)
{
    if (std::isnan(Value))
        return QStringLiteral("NaN");
    if (std::isinf(Value))
        return Value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    QString Text = QString::number(Value, 'f', Decimals);
    // Only zeros after a decimal point may go: 2.500000 becomes 2.5, but 100 written without
    // decimals keeps its zeros.
    if (Text.contains(u'.')) {
        while (Text.endsWith(u'0'))
            Text.chop(1);
        if (Text.endsWith(u'.'))
            Text.chop(1);
    }
    // A tiny negative value rounds to "-0.000000" and is trimmed to "-0".
    return Text == u"-0" ? QStringLiteral("0") : Text;
}

QString JsRangeHelper()
{
    return QStringLiteral("function _range(low, high){\r\n"
                          "  var r = [];\r\n"
                          "  for (var i = low; i <= high; i++) r.push(i);\r\n"
                          "  return r;\r\n"
                          "}\r\n\r\n");
}
