#pragma once
// A font as an option group: name, size in points, style and colour. Option
// groups that paint text (watermark, table of contents) own one and persist
// it as a nested key.

#include "platform/core/graphics_types.h"
#include "snippetry/options/common_dialog.h"

#include <QFont>
#include <QObject>
#include <QString>

class TPlatformFont : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(FontStyles::TFontStyles Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Color READ Color WRITE SetColor)

public:
    // The platform's default font: "Tahoma", 8 points, black.
    explicit TPlatformFont(QObject* Parent = nullptr);
    TPlatformFont(const QString& Name, int Size, TFontStyles Style, TColor Color, QObject* Parent = nullptr);

    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    // Points within 1..MaxSize: larger sizes would make painting the text
    // take unbounded time and memory.
    static constexpr int MaxSize = 1638;
    int Size() const { return FSize; }
    void SetSize(int Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value) { FStyle = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }

    void Assign(const TPlatformFont& Source);
    // "[name,size,colour name]" (colour through ColorToColorName).
    QString CmdText() const;
    // Brackets optional: the first word is the name (also when empty), a
    // second that is no integer keeps the size, the trimmed third is a
    // colour ("#RRGGBB", "RRGGBB" or a name; empty gives black).
    void SetCmdText(const QString& Value);
    // The font for painting (the colour stays with Color()).
    QFont ToQFont() const;

private:
    QString FName;
    int FSize;
    TFontStyles FStyle;
    TColor FColor;
};
