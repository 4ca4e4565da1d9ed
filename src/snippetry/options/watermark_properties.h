#pragma once
// A text or a picture stamped on every page of an output, with its own
// painting: recorded canvases (QPicture) get plain rotated text and the
// picture unchanged, raster canvases get filled text outlines and the picture
// blended by the transparency.

#include "platform/core/graphics_types.h"
#include "snippetry/options/custom_format_properties.h"
#include "snippetry/options/platform_font.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>

class QPainter;

class TWatermarkTypes
{
    Q_GADGET

public:
    enum TWatermarkHorizontalPosition
    {
        whpLeft,
        whpCenter,
        whpRight
    };
    Q_ENUM(TWatermarkHorizontalPosition)
    enum TWatermarkVerticalPosition
    {
        wvpTop,
        wvpCenter,
        wvpBottom
    };
    Q_ENUM(TWatermarkVerticalPosition)
    // The index of a margin.
    enum TWatermarkMargin
    {
        wmLeft,
        wmTop,
        wmRight,
        wmBottom
    };
    Q_ENUM(TWatermarkMargin)
};

using TWatermarkHorizontalPosition = TWatermarkTypes::TWatermarkHorizontalPosition;
using TWatermarkVerticalPosition = TWatermarkTypes::TWatermarkVerticalPosition;
using TWatermarkMargin = TWatermarkTypes::TWatermarkMargin;
using enum TWatermarkTypes::TWatermarkHorizontalPosition;
using enum TWatermarkTypes::TWatermarkVerticalPosition;
using enum TWatermarkTypes::TWatermarkMargin;

class TWatermarkProperties : public TCustomFormatProperties
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString Range READ Range WRITE SetRange)
    Q_PROPERTY(int Rotate READ Rotate WRITE SetRotate)
    Q_PROPERTY(QString ImageFile READ ImageFile WRITE SetImageFile)
    Q_PROPERTY(int Transparency READ Transparency WRITE SetTransparency)
    Q_PROPERTY(QObject* Font READ Font)
    Q_PROPERTY(TWatermarkTypes::TWatermarkHorizontalPosition HorizPos READ HorizPos WRITE SetHorizPos)
    Q_PROPERTY(TWatermarkTypes::TWatermarkVerticalPosition VertPos READ VertPos WRITE SetVertPos)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(QString TopMarginStr READ TopMarginStr WRITE SetTopMarginStr)
    Q_PROPERTY(QString BottomMarginStr READ BottomMarginStr WRITE SetBottomMarginStr)
    Q_PROPERTY(QString LeftMarginStr READ LeftMarginStr WRITE SetLeftMarginStr)
    Q_PROPERTY(QString RightMarginStr READ RightMarginStr WRITE SetRightMarginStr)
    Q_PROPERTY(QString FontCmd READ FontCmd WRITE SetFontCmd STORED false)
    Q_PROPERTY(QString MarginsCmd READ MarginsCmd WRITE SetMarginsCmd STORED false)
    Q_CLASSINFO("default:Visible", "True")

public:
    explicit TWatermarkProperties(TCustomProperties* AOwner = nullptr);
    ~TWatermarkProperties() override;

    // --- published options
    // Text with the macros [file name], [file caption], [date] and
    // [current date] (optionally [date:<format>]).
    const QString& Text() const { return FText; }
    void SetText(const QString& Value) { FText = Value; }
    const QString& Range() const { return FRange; }
    void SetRange(const QString& Value) { FRange = Value; }
    // Degrees 0..359.
    int Rotate() const { return FRotate; }
    void SetRotate(int Value) { FRotate = Value; }
    const QString& ImageFile() const { return FImageFile; }
    void SetImageFile(const QString& Value) { FImageFile = Value; }
    // Percent 0..100.
    int Transparency() const { return FTransparency; }
    void SetTransparency(int Value) { FTransparency = Value; }
    TPlatformFont* Font() const { return FFont.get(); }
    TWatermarkHorizontalPosition HorizPos() const { return FHorizPos; }
    void SetHorizPos(TWatermarkHorizontalPosition Value) { FHorizPos = Value; }
    TWatermarkVerticalPosition VertPos() const { return FVertPos; }
    void SetVertPos(TWatermarkVerticalPosition Value) { FVertPos = Value; }
    // True only when set and IsWatermarked.
    bool Visible() const;
    void SetVisible(bool Value) { FVisible = Value; }
    // One margin as a decimal integer; a text that is no integer keeps it.
    QString TopMarginStr() const { return MarginStr(wmTop); }
    void SetTopMarginStr(const QString& Value) { SetMarginStr(wmTop, Value); }
    QString BottomMarginStr() const { return MarginStr(wmBottom); }
    void SetBottomMarginStr(const QString& Value) { SetMarginStr(wmBottom, Value); }
    QString LeftMarginStr() const { return MarginStr(wmLeft); }
    void SetLeftMarginStr(const QString& Value) { SetMarginStr(wmLeft, Value); }
    QString RightMarginStr() const { return MarginStr(wmRight); }
    void SetRightMarginStr(const QString& Value) { SetMarginStr(wmRight, Value); }
    // "[name,size,colour name]". Writing: brackets optional; the name is
    // taken even when empty, a size that is no integer keeps the size, an
    // empty colour gives black.
    QString FontCmd() const;
    void SetFontCmd(const QString& Value);
    // "[left,top,right,bottom]". Writing: brackets optional; an item that is
    // missing or no integer keeps its margin.
    QString MarginsCmd() const;
    void SetMarginsCmd(const QString& Value);

    // --- operations
    int GetMarginIdx(TWatermarkMargin Index) const { return FMargins[Index]; }
    void SetMarginIdx(TWatermarkMargin Index, int Value) { FMargins[Index] = Value; }
    // The trimmed text is not empty, or the image file is named and exists.
    bool IsWatermarked() const;
    // Text with its macros expanded for FileName.
    QString Caption(const QString& FileName) const;
    // Paints the watermark into Bounds of Canvas; nothing unless Visible.
    void PaintTo(QPainter& Canvas, const TRect& Bounds, const QString& FileName);
    // Targets PDF, TIFF, TIF, JPG and JPEG.
    bool ShowWizardPage(const QString& Page, TCustomProperties* Properties) override;

private:
    QString MarginStr(TWatermarkMargin Index) const;
    void SetMarginStr(TWatermarkMargin Index, const QString& Value);
    // The margins taken from Bounds (right and bottom rounded).
    TRect TextArea(const TRect& Bounds) const;
    void PaintImage(QPainter& Canvas, const TRect& Bounds) const;
    void PaintPlainText(QPainter& Canvas, const TRect& Bounds, const QString& Text) const;
    void PaintOutlinedText(QPainter& Canvas, const TRect& Bounds, const QString& Text);

    QString FText;
    QString FRange;
    int FRotate = 0;
    QString FImageFile;
    int FTransparency = 0;
    std::unique_ptr<TPlatformFont> FFont;
    TWatermarkHorizontalPosition FHorizPos = whpLeft;
    TWatermarkVerticalPosition FVertPos = wvpTop;
    bool FVisible = true;
    std::array<int, 4> FMargins{10, 10, 10, 10};
    // The outline font is made again only when its size changes.
    int FOutlineFontSize = 0;
    std::unique_ptr<QFont> FOutlineFont;
};
