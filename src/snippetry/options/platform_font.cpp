#include "snippetry/options/platform_font.h"

#include "snippetry/options/color_names.h"
#include "snippetry/options/option_texts.h"

#include <QStringList>

#include <algorithm>

TPlatformFont::TPlatformFont(QObject* Parent)
    : TPlatformFont(QStringLiteral("Tahoma"), 8, {}, RGBToColor(0, 0, 0), Parent)
{}

TPlatformFont::TPlatformFont(const QString& Name, int Size, TFontStyles Style, TColor Color, QObject* Parent)
    : QObject(Parent), FName(Name), FSize(std::clamp(Size, 1, MaxSize)), FStyle(Style), FColor(Color)
{}

void TPlatformFont::SetSize(int Value)
{
    FSize = std::clamp(Value, 1, MaxSize);
}

void TPlatformFont::Assign(const TPlatformFont& Source)
{
    FName = Source.FName;
    FSize = Source.FSize;
    FStyle = Source.FStyle;
    FColor = Source.FColor;
}

QFont TPlatformFont::ToQFont() const
{
    QFont Font(FName);
    Font.setPointSize(FSize);
    Font.setBold(FStyle.testFlag(fsBold));
    Font.setItalic(FStyle.testFlag(fsItalic));
    Font.setUnderline(FStyle.testFlag(fsUnderline));
    Font.setStrikeOut(FStyle.testFlag(fsStrikeOut));
    return Font;
}

QString TPlatformFont::CmdText() const
{
    return u'[' + FName + u',' + QString::number(FSize) + u',' + ColorToColorName(FColor) + u']';
}

void TPlatformFont::SetCmdText(const QString& Value)
{
    const QStringList Words = StripCmdBrackets(Value).split(u',');
    FName = Words.value(0);
    bool Ok = false;
    const int Size = Words.value(1).trimmed().toInt(&Ok);
    if (Ok)
        SetSize(Size);
    const QString Color = Words.value(2).trimmed();
    FColor = Color.isEmpty() ? RGBToColor(0, 0, 0) : ColorNameToColor(Color);
}
