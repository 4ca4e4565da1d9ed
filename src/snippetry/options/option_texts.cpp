/*
 * Turns command-line and user texts into values for the option groups, and lengths back into text.
 * The functions keep no state of their own; the two length functions depend on the current
 * FormatSettings, so their results follow the user's locale.
 */
#include "snippetry/options/option_texts.h"

#include "platform/core/date_time.h"
#include "platform/core/errors.h"
#include "snippetry/options/custom_properties.h"

#include <QLocale>

#include <cmath>

namespace {

constexpr double MMPerInch = 25.4;

}  // namespace

bool ConvertsToAny(const TCustomProperties* Properties, std::initializer_list<const char*> Formats)
{
    if (!Properties)
        return false;
    for (const char* Format : Formats)
        if (Properties->IsConvertTo(QLatin1String(Format)))
            return true;
    return false;
}

QString StripCmdBrackets(const QString& Text)
{
    // Without a leading "[" the text is returned whole, even if it ends in "]". "[a,b" gives
    // "a,b".
    if (!Text.startsWith(u'['))
        return Text;
    QString Result = Text.mid(1);
    if (Result.endsWith(u']'))
        Result.chop(1);
    return Result;
}

QStringList SplitDelimitedText(const QString& Text)
{
    QStringList Items;
    const qsizetype Size = Text.size();
    qsizetype I = 0;
    const auto SkipBlanks = [&] {
        while (I < Size && Text[I].unicode() <= u' ')
            ++I;
    };
    SkipBlanks();
    // Each pass appends one item, possibly empty, and then takes at most one comma. The text a,,"b
    // ""c""" d gives four items: a, an empty one, b "c", and d.
    while (I < Size) {
        QString Item;
        if (Text[I] == u'"') {
            ++I;
            while (I < Size) {
                if (Text[I] == u'"') {
                    if (I + 1 < Size && Text[I + 1] == u'"') {
                        Item += u'"';
                        I += 2;
                        continue;
                    }
                    ++I;
                    break;
                }
                Item += Text[I++];
            }
            // Anything after the closing quote up to a separator is dropped.
            while (I < Size && Text[I] != u',' && Text[I].unicode() > u' ')
                ++I;
        } else {
            while (I < Size && Text[I] != u',' && Text[I].unicode() > u' ')
                Item += Text[I++];
        }
        Items.append(Item);
        SkipBlanks();
        if (I < Size && Text[I] == u',') {
            ++I;
            SkipBlanks();
            // A comma at the very end still opens an item, so "a," gives "a" and an empty one.
            if (I == Size)
                Items.append(QString());
        }
    }
    return Items;
}

double LocaleLengthToInches(const QString& Text)
{
    const TFormatSettings& Settings = FormatSettings();
    QString Number = Text;
    bool Millimetres = false;
    // Runs from the end so that removing a character does not shift those still to be visited. The
    // thousand separator is tested before the decimal marks: where it is a comma, "1,234.5" reads
    // as 1234.5. Where it is neither comma nor point, "25,4 mm" becomes 25.4 and then 1 inch.
    for (qsizetype I = Number.size() - 1; I >= 0; --I) {
        const QChar C = Number[I];
        if (C == u' ' || C == Settings.ThousandSeparator) {
            Number.remove(I, 1);
        } else if (C == u'm' || C == u'M') {
            Number.remove(I, 1);
            Millimetres = true;
        } else if (C == u',' || C == u'.') {
            Number[I] = u'.';
        }
    }
    bool Ok = false;
    const double Value = Number.toDouble(&Ok);
    // Two decimal marks left in the text, or none of it numeric, end here; the message quotes the
    // text as the user gave it.
    if (!Ok || !std::isfinite(Value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(Text));
    return Millimetres ? Value / MMPerInch : Value;
}

QString InchesToLocaleText(double Inches)
{
    QString Text = QString::number(Inches, 'g', QLocale::FloatingPointShortest);
    // QString::number writes a point in every locale, so it is exchanged afterwards: 0.5 becomes
    // "0,5" where the comma is the decimal mark.
    return Text.replace(u'.', FormatSettings().DecimalSeparator);
}
