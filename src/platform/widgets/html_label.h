#pragma once
// A label showing rich text (b, i, u, font, br, a href, ...). A click on a
// link, or Enter on a focused one, raises LinkClick; with OpenLinks on the
// link also goes to the desktop shell (a browser, a mail program).

#include <QLabel>

class THtmlLabel : public QLabel
{
    Q_OBJECT
    // The rich text shown.
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(bool OpenLinks READ OpenLinks WRITE SetOpenLinks)

public:
    explicit THtmlLabel(QWidget* Parent = nullptr);
    explicit THtmlLabel(const QString& Caption, QWidget* Parent = nullptr);

    bool OpenLinks() const { return FOpenLinks; }
    void SetOpenLinks(bool Value) { FOpenLinks = Value; }

signals:
    void LinkClick(const QString& Href);

private:
    void Activated(const QString& Href);

    bool FOpenLinks = true;
};
