#include "snippetry/wizard/translate_widgets.h"

#include "snippetry/options/command_keys.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QGroupBox>
#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace {

// Translates one text of Widget. The original is kept in a dynamic property;
// a text that code has set since the last translation becomes the new
// original.
template <class Get, class Set>
void TranslateProperty(QWidget* Widget, const char* Key, Get&& Getter, Set&& Setter)
{
    const QByteArray Original = QByteArray("msgid.") + Key;
    const QByteArray Shown = QByteArray("msgstr.") + Key;
    const QString Current = Getter();
    QString MsgId = Widget->property(Original.constData()).toString();
    if (MsgId.isEmpty() || Current != Widget->property(Shown.constData()).toString())
        MsgId = Current;
    if (MsgId.isEmpty())
        return;
    const QString Text = TranslateText(MsgId);
    Widget->setProperty(Original.constData(), MsgId);
    Widget->setProperty(Shown.constData(), Text);
    if (Text != Current)
        Setter(Text);
}

void TranslateOne(QWidget* Widget, bool bTitle)
{
    if (bTitle)
        TranslateProperty(
            Widget, "title", [Widget] { return Widget->windowTitle(); },
            [Widget](const QString& S) { Widget->setWindowTitle(S); });
    if (!Widget->toolTip().isEmpty())
        TranslateProperty(
            Widget, "tip", [Widget] { return Widget->toolTip(); },
            [Widget](const QString& S) { Widget->setToolTip(S); });
    if (auto* Label = qobject_cast<QLabel*>(Widget); Label && Label->textFormat() != Qt::RichText)
        TranslateProperty(
            Widget, "text", [Label] { return Label->text(); }, [Label](const QString& S) { Label->setText(S); });
    else if (auto* Button = qobject_cast<QAbstractButton*>(Widget))
        TranslateProperty(
            Widget, "text", [Button] { return Button->text(); }, [Button](const QString& S) { Button->setText(S); });
    else if (auto* Group = qobject_cast<QGroupBox*>(Widget))
        TranslateProperty(
            Widget, "text", [Group] { return Group->title(); }, [Group](const QString& S) { Group->setTitle(S); });
}

}  // namespace

void TranslateWidgets(QWidget* Root)
{
    if (!Root)
        return;
    TranslateOne(Root, Root->isWindow());
    for (QWidget* Child : Root->findChildren<QWidget*>())
        TranslateOne(Child, false);
}
