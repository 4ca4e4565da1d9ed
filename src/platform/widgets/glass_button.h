#pragma once
// A push button painted as a rounded glass pill: a coloured body with a shine
// over its upper half, an inner and an outer border, and the caption over a
// soft glow. Owners recolour it on hover through MouseEnter and MouseLeave.

#include <QColor>
#include <QPushButton>

class TGlassButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TGlassButton(QWidget* Parent = nullptr);

    int CornerRadius() const { return FCornerRadius; }
    void SetCornerRadius(int Value);

    // The body as painted now; the back colour is its resting colour.
    QColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(const QColor& Value);
    QColor BackColor() const { return FBackColor; }
    void SetBackColor(const QColor& Value);
    QColor InnerBorderColor() const { return FInnerBorderColor; }
    void SetInnerBorderColor(const QColor& Value);
    QColor OuterBorderColor() const { return FOuterBorderColor; }
    void SetOuterBorderColor(const QColor& Value);
    QColor ShineColor() const { return FShineColor; }
    void SetShineColor(const QColor& Value);
    // The glow under the caption; the caption itself takes the palette's
    // button-text colour.
    QColor TextColor() const { return FTextColor; }
    void SetTextColor(const QColor& Value);

signals:
    void MouseEnter();
    void MouseLeave();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    void SetColor(QColor& Field, const QColor& Value);

    int FCornerRadius = 0;
    QColor FBackgroundColor;
    QColor FBackColor;
    QColor FInnerBorderColor;
    QColor FOuterBorderColor;
    QColor FShineColor;
    QColor FTextColor;
};
