/*
 * Provides building blocks that converter pages share: a column layout, a template edit, a
 * numbering choice and a help dialog for macros. The numbering choice is a small struct of widget
 * pointers: Make creates and wires the widgets, then Load and Save translate between them and one
 * integer in which 0 or less means counting the files in the folder. MacroHelpRow produces list
 * rows in HTML, the format the dialog displays.
 */
#include "snippetry/wizard/pages/file_template_controls.h"

#include "platform/widgets/button_edit.h"
#include "platform/widgets/spin_edit.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/wizard/pages/option_page_support.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Upper limit of the number the user can enter as a start.
constexpr int MaxCounter = 1000000;

}  // namespace

QVBoxLayout* StackControls(QWidget* Page, std::initializer_list<QWidget*> Controls)
{
    // Constructing the layout with Page installs it there, so Page must not have a layout yet.
    auto* Layout = new QVBoxLayout(Page);
    for (QWidget* Control : Controls)
        Layout->addWidget(Control);
    Layout->addStretch();
    return Layout;
}

TButtonEdit* MakeTemplateEdit(QWidget* Parent)
{
    auto* Edit = new TButtonEdit(Parent);
    Edit->setObjectName(QStringLiteral("edTemplate"));
    Edit->SetButtonCaption(QStringLiteral("?"));
    Edit->setText(QStringLiteral("[Name].Page#.txt"));
    return Edit;
}

TTemplateCounter TTemplateCounter::Make(QGridLayout* Grid, int Row, QWidget* Parent)
{
    TTemplateCounter Result{
        MakeRadioButton(QStringLiteral("Base on destination folder files count"), "rbFileCount", Parent),
        MakeRadioButton(QStringLiteral("Start numeration from:"), "rbCounter", Parent), new TSpinEdit(Parent)};
    Result.edCounter->setObjectName(QStringLiteral("edCounter"));
    Result.edCounter->SetMinValue(0);
    Result.edCounter->SetMaxValue(MaxCounter);
    Result.edCounter->SetValue(1);
    Grid->addWidget(Result.rbFileCount, Row, 0, 1, 2);
    Grid->addWidget(Result.rbCounter, Row + 1, 0);
    Grid->addWidget(Result.edCounter, Row + 1, 1);
    // The lambda outlives this function, so it holds its own copy of the struct. That copies three
    // pointers, not the widgets, which belong to Parent. Parent is also the context object, so the
    // connection ends with it.
    const TTemplateCounter Copy = Result;
    for (QRadioButton* Button : {Result.rbFileCount, Result.rbCounter})
        QObject::connect(Button, &QRadioButton::toggled, Parent, [Copy] { Copy.Update(); });
    return Result;
}

void TTemplateCounter::Load(int Counter) const
{
    // The edit keeps its number when the folder's files are counted. Load(5) is saved as 5, while
    // Load(0) is saved as -1.
    if (Counter <= 0) {
        rbFileCount->setChecked(true);
    } else {
        rbCounter->setChecked(true);
        edCounter->SetValue(Counter);
    }
    // Called directly because toggled is not emitted when the button was already checked.
    Update();
}

int TTemplateCounter::Save() const
{
    return rbFileCount->isChecked() ? -1 : edCounter->Value();
}

void TTemplateCounter::Update() const
{
    edCounter->setEnabled(rbCounter->isChecked());
}

TTemplateHelpDialog::TTemplateHelpDialog(const QString& Html, QWidget* Parent) : TCommonDialog(Parent)
{
    setWindowTitle(QStringLiteral("File name template"));
    View = new QTextBrowser(this);
    View->setObjectName(QStringLiteral("View"));
    View->setLineWrapMode(QTextEdit::WidgetWidth);
    View->setHtml(Html);
    bnOk = new QPushButton(QStringLiteral("&Close"), this);
    bnOk->setObjectName(QStringLiteral("bnOk"));
    bnOk->setDefault(true);
    connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
    auto* Bottom = new QHBoxLayout;
    Bottom->addStretch();
    Bottom->addWidget(bnOk);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(View);
    Layout->addLayout(Bottom);
    resize(Scaled(420), Scaled(360));
}

QString MacroHelpRow(const QString& Macro, const char* Description)
{
    // The description is translated before it is escaped, so the lookup uses the plain text.
    // Escaping keeps angle brackets in a macro visible instead of being read as HTML. Both values
    // go in with one arg call, so a "%2" inside the macro is not replaced.
    return QStringLiteral("<li><b>%1</b> - %2</li>")
        .arg(Macro.toHtmlEscaped(), TranslateText(QString::fromLatin1(Description)).toHtmlEscaped());
}
