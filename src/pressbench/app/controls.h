#pragma once
// The two special controls of the test dialog: a file-name edit with a
// browse button and a label that reports clicks.

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

class QToolButton;

class TFileNameEdit : public QWidget
{
    Q_OBJECT

public:
    explicit TFileNameEdit(QWidget* Parent = nullptr);

    QString text() const { return FEdit->text(); }
    void setText(const QString& Text) { FEdit->setText(Text); }
    QLineEdit* Edit() const { return FEdit; }
    QToolButton* BrowseButton() const { return FBrowse; }

private:
    void Browse();

    QLineEdit* FEdit;
    QToolButton* FBrowse;
};

class TClickLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TClickLabel(const QString& Text, QWidget* Parent = nullptr) : QLabel(Text, Parent) {}

signals:
    void Clicked();
    void DoubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
};
