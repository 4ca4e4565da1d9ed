#include "platform/widgets/html_label.h"

#include "platform/core/shell_service.h"

#include <QUrl>

THtmlLabel::THtmlLabel(QWidget* Parent) : THtmlLabel(QString(), Parent)
{}

THtmlLabel::THtmlLabel(const QString& Caption, QWidget* Parent) : QLabel(Parent)
{
    setTextFormat(Qt::RichText);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setText(Caption);
    connect(this, &QLabel::linkActivated, this, &THtmlLabel::Activated);
}

void THtmlLabel::Activated(const QString& Href)
{
    emit LinkClick(Href);
    if (FOpenLinks && !Href.trimmed().isEmpty())
        ShellLauncher().OpenUrl(QUrl::fromUserInput(Href.trimmed()));
}
