/*
 * Layout code drives a Qt widget through the THtHostedControl overrides, and Qt reports back
 * through the eventFilter override. The state declared here is a guarded widget pointer and an
 * ownership flag. Geometry, text, font and items have no fields of their own, so there is no
 * second copy to keep in step with the widget.
 */
#pragma once
// TWidgetControl: a Qt widget seen through the engine's hosted-control
// interface. Signals and focus, key and mouse events of the widget reach
// the interface's callbacks; an owning wrapper frees the widget with
// itself, a borrowing one (a control found on the form) leaves it.

#include "pressbench/layout/hosted_control.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// QObject has to stay the first base, because moc requires it when a class has several.
class TWidgetControl final : public QObject, public THtHostedControl
{
    Q_OBJECT

public:
    TWidgetControl(QWidget* Widget, bool Owned);
    ~TWidgetControl() override;

    // Null once Qt has destroyed the widget, so test the result at each use and don't keep it.
    QWidget* Widget() const { return FWidget.data(); }

    QString ClassName() const override;
    QString Name() const override;
    TRect Bounds() const override;
    void SetBounds(const TRect& Value) override;
    bool Visible() const override;
    void SetVisible(bool Value) override;
    bool HasParent() const override;
    void SetParentHost(THtHostControl* Host) override;
    bool HasFont() const override { return FWidget != nullptr; }
    int FontSize() const override;
    void SetFontSize(int Points) override;
    int FontHeight() const override;
    void SetFontHeight(int Pixels) override;
    QString FontName() const override;
    void SetFontName(const QString& Value) override;
    int FontPixelsPerInch() const override;
    void SetFontColor(quint32 Argb) override;
    quint32 Color() const override;
    void SetColor(quint32 Argb) override;
    QString Text() const override;
    void SetText(const QString& Value) override;
    bool Enabled() const override;
    void SetEnabled(bool Value) override;
    bool Focused() const override;
    void SetFocus() override;
    void SetItems(const QStringList& Items) override;
    void AddItem(const QString& Item) override;
    int ItemCount() const override;
    int ItemIndex() const override;
    void SetItemIndex(int Value) override;
    bool Selected(int Index) const override;
    void SetSelected(int Index, bool Value) override;
    void RefreshItems() override;
    THtControlPropertyKind PropertyKind(const QString& Name) const override;
    void SetPropertyText(const QString& Name, const QString& Value) override;
    QString PropertyText(const QString& Name) const override;

protected:
    // Qt calls this before the watched object handles the event; a true result stops the event
    // there.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ConnectSignals();
    void Fire(const std::function<void()>& Handler) const;

    // Qt can delete a widget through its parent while this wrapper lives on. QPointer then turns
    // null, where a raw pointer would dangle.
    QPointer<QWidget> FWidget;
    bool FOwned;
};
