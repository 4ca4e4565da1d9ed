#include "snippetry/wizard/pages/option_page_support.h"

#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

constexpr double MaxMargin = 1000;

template <class T>
T* Named(T* Control, const char* Name)
{
    Control->setObjectName(QString::fromLatin1(Name));
    return Control;
}

TFloatSpinEdit* AddMarginEdit(QGridLayout* Grid, const QString& Caption, const char* Name, int Row, int Column,
                              QWidget* Parent)
{
    auto* Edit = Named(new TFloatSpinEdit(Parent), Name);
    Edit->SetDecimals(1);
    Edit->SetMinValue(0);
    Edit->SetMaxValue(MaxMargin);
    Grid->addWidget(new QLabel(Caption, Parent), Row, Column);
    Grid->addWidget(Edit, Row, Column + 1);
    return Edit;
}

}  // namespace

TRadioGroup* MakeRadioGroup(const QString& Caption, const char* Name, const QStringList& Items, QWidget* Parent)
{
    auto* Group = Named(new TRadioGroup(Caption, Parent), Name);
    Group->SetItems(Items);
    return Group;
}

QRadioButton* MakeRadioButton(const QString& Caption, const char* Name, QWidget* Parent)
{
    return Named(new QRadioButton(Caption, Parent), Name);
}

QCheckBox* MakeCheckBox(const QString& Caption, const char* Name, QWidget* Parent)
{
    return Named(new QCheckBox(Caption, Parent), Name);
}

QLineEdit* AddLabeledEdit(QGridLayout* Grid, const QString& Caption, const char* Name, QWidget* Parent)
{
    auto* Edit = Named(new QLineEdit(Parent), Name);
    const int Row = Grid->rowCount();
    Grid->addWidget(new QLabel(Caption, Parent), Row, 0);
    Grid->addWidget(Edit, Row, 1);
    return Edit;
}

TMarginEdits MakeMarginEdits(QGridLayout* Grid, QWidget* Parent)
{
    TMarginEdits Edits{};
    Edits.edLeft = AddMarginEdit(Grid, QStringLiteral("Left"), "edLeft", 0, 0, Parent);
    Edits.edRight = AddMarginEdit(Grid, QStringLiteral("Right"), "edRight", 0, 2, Parent);
    Edits.edTop = AddMarginEdit(Grid, QStringLiteral("Top"), "edTop", 1, 0, Parent);
    Edits.edBottom = AddMarginEdit(Grid, QStringLiteral("Bottom"), "edBottom", 1, 2, Parent);
    return Edits;
}
