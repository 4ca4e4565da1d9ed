#pragma once
// A line edit with a button inside its right end ("..." unless captioned
// otherwise); the owner answers ButtonClick, typically with a file dialog.

#include <QLineEdit>

class QToolButton;

class TButtonEdit : public QLineEdit
{
    Q_OBJECT
    // The bound value: the edit's text.
    Q_PROPERTY(QString Text READ text WRITE setText NOTIFY TextChanged USER true)
    Q_PROPERTY(QString ButtonCaption READ ButtonCaption WRITE SetButtonCaption)

public:
    explicit TButtonEdit(QWidget* Parent = nullptr);

    QString ButtonCaption() const;
    void SetButtonCaption(const QString& Value);
    QToolButton* Button() const { return FButton; }

signals:
    void ButtonClick();
    // Every change of the text, typed or set (textChanged under the bound name).
    void TextChanged(const QString& Text);

protected:
    // Room kept free at the left of the text (a colour swatch, for one).
    void SetLeftTextMargin(int Value);
    void resizeEvent(QResizeEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void PlaceButton();

    QToolButton* FButton;
    int FLeftMargin = 0;
};
