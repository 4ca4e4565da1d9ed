#pragma once
// Plain-text output: code page, justification, word wrap and the font used
// when text is laid out on pages. The font counts only once it was chosen.

#include "snippetry/options/common_dialog.h"
#include "snippetry/options/custom_format_properties.h"

#include <QObject>
#include <QString>

#include <memory>

class TTextFont : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(int CharSpacing READ CharSpacing WRITE SetCharSpacing)
    Q_PROPERTY(QString StyleStr READ StyleStr WRITE SetStyleStr)
    // Last, so that loading the other options does not override it.
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_CLASSINFO("default:Size", "10")

public:
    using QObject::QObject;

    // Name, Size, CharSpacing and the style set Enabled.
    const QString& Name() const { return FName; }
    void SetName(const QString& Value);
    int Size() const { return FSize; }
    void SetSize(int Value);
    int CharSpacing() const { return FCharSpacing; }
    void SetCharSpacing(int Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    // "B", "I", "U", "S" in that order; writing takes those letters anywhere.
    QString StyleStr() const { return FontStyleToText(FStyle); }
    void SetStyleStr(const QString& Value) { SetStyle(TextToFontStyle(Value)); }

private:
    QString FName = QStringLiteral("Courier New");
    int FSize = 10;
    int FCharSpacing = 0;
    bool FEnabled = false;
    TFontStyles FStyle;
};

class TTXTFileProperties : public TCustomFormatProperties
{
    Q_OBJECT
    Q_PROPERTY(TTextCodepage CodePage READ CodePage WRITE SetCodePage)
    Q_PROPERTY(bool Justify READ Justify WRITE SetJustify)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(QObject* Font READ Font)
    Q_CLASSINFO("default:CodePage", "tcpUTF8")
    Q_CLASSINFO("default:Justify", "True")
    Q_CLASSINFO("default:WordWrap", "True")

public:
    enum TTextCodepage
    {
        tcpANSI,
        tcpUnicode,
        tcpUTF8
    };
    Q_ENUM(TTextCodepage)

    explicit TTXTFileProperties(TCustomProperties* AOwner = nullptr);
    ~TTXTFileProperties() override;

    TTextCodepage CodePage() const { return FCodePage; }
    void SetCodePage(TTextCodepage Value) { FCodePage = Value; }
    bool Justify() const { return FJustify; }
    void SetJustify(bool Value) { FJustify = Value; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value) { FWordWrap = Value; }
    TTextFont* Font() const { return FFont.get(); }

private:
    TTextCodepage FCodePage = tcpUTF8;
    bool FJustify = true;
    bool FWordWrap = true;
    std::unique_ptr<TTextFont> FFont;
};

using TTextCodepage = TTXTFileProperties::TTextCodepage;
using enum TTXTFileProperties::TTextCodepage;
