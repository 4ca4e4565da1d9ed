/*
 * Lets the user choose how output files are named and keeps the choice as two options, a template
 * text and a style. The constructor builds four exclusive radio buttons with their edits and a
 * help label. Prepare then extends the help text, Load splits the stored template into the edits,
 * and Save joins them again and writes template and style together. The radio buttons are the
 * state the rest depends on: focusing an edit checks its button, and UpdateColors derives the text
 * colours from them.
 */
#include "snippetry/wizard/pages/eml_template_page.h"

#include "platform/widgets/qt_colors.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/project_data.h"
#include "snippetry/wizard/pages/option_page_support.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Load cuts the stored template at this text and Save puts it back, so both must use the same
// spelling.
const QString NameMacro = QStringLiteral("[name]");
const QString HelpSeparator = QStringLiteral(" - ");

const char* const HelpLines[] = {
    "Available macro:",
    "",
    "   [subject:<chars to use>] - mail subject",
    "   [sender:<chars to use>] - mail sender",
    "   [recipient:<chars to use>] - first mail recipient",
    "   [date:<format>] - mail date",
};

// The "template" key of the project's command keys mentions "[name]".
bool TemplateKeyNamesSource()
{
    // Without a project or its command keys the answer is no, and Prepare then leaves the "[name]"
    // line out.
    if (!ProjectData || !ProjectData->CommandKeys)
        return false;
    const TCommandRecord* Key = ProjectData->CommandKeys->FindCommand(QStringLiteral("template"));
    return Key && Key->Comment.contains(NameMacro);
}

// A help line translated after its " - ".
QString TranslatedHelpLine(const QString& Line)
{
    // The blank line under the heading stays blank and is not looked up as a text to translate.
    if (Line.isEmpty())
        return Line;
    const qsizetype Separator = Line.indexOf(HelpSeparator);
    // Only the description is translated, so the macro stays as the user has to type it. In "
    // [date:<format>] - mail date" the part up to and including " - " is kept and "mail date" is
    // translated. "Available macro:" has no separator and is translated whole.
    QString Result = Separator < 0 ? TranslateText(Line)
                                   : Line.left(Separator + HelpSeparator.size())
                                         + TranslateText(Line.mid(Separator + HelpSeparator.size()));
    // Only the end is trimmed; the three leading spaces are the indent of the macro lines.
    while (Result.endsWith(u' '))
        Result.chop(1);
    return Result;
}

// Changes the colour only and leaves the control enabled. A greyed edit can therefore still take
// the focus, which is how eventFilter gets to check its radio button.
void SetTextColor(QWidget* Control, bool Active)
{
    QPalette Colors = Control->palette();
    // A line edit draws its text with the Text role, a label with WindowText.
    const QPalette::ColorRole Role = qobject_cast<QLineEdit*>(Control) ? QPalette::Text : QPalette::WindowText;
    // Both colours come from a default palette, not from the control's own, so an earlier call
    // does not influence a later one.
    Colors.setColor(Role, Active ? QPalette().color(Role) : QPalette().color(QPalette::Disabled, Role));
    Control->setPalette(Colors);
}

}  // namespace

TEMLWizardTemplateFrame::TEMLWizardTemplateFrame(QWidget* AOwner) : TMailWizardCommonFrame(AOwner)
{
    Label1->setText(QStringLiteral("Set destination file name template"));
    auto* Layout = new QVBoxLayout(Client());
    rbKeepOriginal = MakeRadioButton(QStringLiteral("&Keep original file names"), "rbKeepOriginal", Client());
    rbAdd = MakeRadioButton(QStringLiteral("&Add to original file names"), "rbAdd", Client());
    Layout->addWidget(rbKeepOriginal);
    Layout->addWidget(rbAdd);
    auto* AddRow = new QGridLayout;
    lbInsertBefore = new QLabel(QStringLiteral("Insert Before"), Client());
    edInsertBefore = new QLineEdit(Client());
    edInsertBefore->setObjectName(QStringLiteral("edInsertBefore"));
    lbOrig = new QLabel(QStringLiteral("+ original file name +"), Client());
    lbInsertAfter = new QLabel(QStringLiteral("Insert After"), Client());
    edInsertAfter = new QLineEdit(Client());
    edInsertAfter->setObjectName(QStringLiteral("edInsertAfter"));
    AddRow->addWidget(lbInsertBefore, 0, 0);
    AddRow->addWidget(lbInsertAfter, 0, 2);
    AddRow->addWidget(edInsertBefore, 1, 0);
    AddRow->addWidget(lbOrig, 1, 1);
    AddRow->addWidget(edInsertAfter, 1, 2);
    Layout->addLayout(AddRow);
    rbReplaceBates = MakeRadioButton(QStringLiteral("&Replace file names with starting and ending Bates number"),
                                     "rbReplaceBates", Client());
    rbTemplate = MakeRadioButton(QStringLiteral("Use &Template"), "rbTemplate", Client());
    edTemplate = new QLineEdit(Client());
    edTemplate->setObjectName(QStringLiteral("edTemplate"));
    lblHelp = new QLabel(Client());
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    lblHelp->setWordWrap(true);
    QStringList Help;
    for (const char* Line : HelpLines)
        Help.append(QLatin1String(Line));
    // One line of text per help entry: Prepare splits the label at the line breaks to translate
    // and extend the entries.
    lblHelp->setText(Help.join(u'\n'));
    shp1 = new QFrame(Client());
    shp1->setFrameShape(QFrame::HLine);
    QPalette Accent = shp1->palette();
    Accent.setColor(QPalette::WindowText, ToQColor(WizardColors[0]));
    shp1->setPalette(Accent);
    cbClearSubject =
        MakeCheckBox(QStringLiteral("Clear subject from prefixes (RE:, FWD: etc.)"), "cbClearSubject", Client());
    for (QWidget* Control :
         std::initializer_list<QWidget*>{rbReplaceBates, rbTemplate, edTemplate, lblHelp, shp1, cbClearSubject})
        Layout->addWidget(Control);
    Layout->addStretch();

    // The group makes the four buttons exclusive, which the if chain in Save relies on. It belongs
    // to the page and goes with it.
    auto* Group = new QButtonGroup(this);
    for (QRadioButton* Button : {rbKeepOriginal, rbAdd, rbReplaceBates, rbTemplate}) {
        Group->addButton(Button);
        // The clicked signal comes from the user, not from setChecked, so code that checks a
        // button must call UpdateColors itself.
        connect(Button, &QRadioButton::clicked, this, [this] { UpdateColors(); });
    }
    // These three edits are watched for focus; eventFilter takes a watched object other than
    // edTemplate as part of the add row.
    for (QLineEdit* Edit : {edInsertBefore, edInsertAfter, edTemplate})
        Edit->installEventFilter(this);
}

TEMLProperties* TEMLWizardTemplateFrame::EMLProperties() const
{
    // The cast also gives null for a missing option set, so that case raises the same error as a
    // wrong class.
    auto* Options = qobject_cast<TEMLProperties*>(Properties());
    if (!Options)
        throw EConvertError(QStringLiteral("Invalid class typecast"));
    return Options;
}

bool TEMLWizardTemplateFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    // Entering an edit by mouse or keyboard selects the choice it belongs to. The event is then
    // passed on to the base class, so the edit still receives its focus.
    if (Event->type() == QEvent::FocusIn) {
        (Watched == edTemplate ? rbTemplate : rbAdd)->setChecked(true);
        UpdateColors();
    }
    return TMailWizardCommonFrame::eventFilter(Watched, Event);
}

void TEMLWizardTemplateFrame::Prepare()
{
    TMailWizardCommonFrame::Prepare();
    QStringList Help = lblHelp->text().split(u'\n');
    if (TemplateKeyNamesSource()) {
        for (QString& Line : Help)
            Line = TranslatedHelpLine(Line);
        Help.append(QStringLiteral("   [name] - ") + TranslateText(QStringLiteral("source file name")));
    }
    const TMailConvertType Type = EMLProperties()->ConvertType();
    // The page number macros are offered for these two output types only.
    if (Type == mctPDF || Type == mctTIFF) {
        Help.append(QStringLiteral("   [page] - ") + TranslateText(QStringLiteral("first document page number")));
        Help.append(QStringLiteral("   [last page] - ") + TranslateText(QStringLiteral("last document page number")));
    }
    lblHelp->setText(Help.join(u'\n'));
}

void TEMLWizardTemplateFrame::Load()
{
    TMailWizardCommonFrame::Load();
    const TEMLProperties* Options = EMLProperties();
    const QString& Template = Options->FileNameTemplate();
    // Only the edits of the stored style are filled; those of the other styles keep the text they
    // have.
    switch (Options->FileNameTemplateStyle()) {
    case fntsKeepOriginal: rbKeepOriginal->setChecked(true); break;
    case fntsAddPostfix: {
        rbAdd->setChecked(true);
        // Without "[name]" the whole text is what goes before the name.
        const qsizetype Name = Template.indexOf(NameMacro);
        // "A_[name]_B" puts "A_" in the left edit and "_B" in the right one. A plain "A_" goes to
        // the left edit and clears the right one, and Save then stores it as "A_[name]".
        edInsertBefore->setText(Name < 0 ? Template : Template.left(Name));
        edInsertAfter->setText(Name < 0 ? QString() : Template.mid(Name + NameMacro.size()));
        break;
    }
    case fntsBates: rbReplaceBates->setChecked(true); break;
    case fntsTemplate:
        rbTemplate->setChecked(true);
        edTemplate->setText(Template);
        break;
    }
    cbClearSubject->setChecked(Options->cmdClearSubject());
    // Needed because setChecked above does not emit clicked.
    UpdateColors();
}

void TEMLWizardTemplateFrame::Save()
{
    TMailWizardCommonFrame::Save();
    TEMLProperties* Options = EMLProperties();
    if (rbAdd->isChecked()) {
        // Two empty edits give just "[name]", the same text as for keeping the names; the style
        // tells the two choices apart.
        Options->SetFileNameTemplate(edInsertBefore->text() + NameMacro + edInsertAfter->text());
        Options->SetFileNameTemplateStyle(fntsAddPostfix);
    } else if (rbReplaceBates->isChecked()) {
        // A fixed text for this style; Load goes by the style and does not read it back.
        Options->SetFileNameTemplate(QStringLiteral("[page]-[last page]"));
        Options->SetFileNameTemplateStyle(fntsBates);
    } else if (rbTemplate->isChecked()) {
        const QString Text = edTemplate->text();
        // A template of nothing but spaces is replaced by "[name]" so that the stored template is
        // not blank. Other text is stored as typed, with its outer spaces.
        Options->SetFileNameTemplate(Text.trimmed().isEmpty() ? NameMacro : Text);
        Options->SetFileNameTemplateStyle(fntsTemplate);
    } else {
        // Also reached when no button is checked, so keeping the original names is the fallback.
        Options->SetFileNameTemplate(NameMacro);
        Options->SetFileNameTemplateStyle(fntsKeepOriginal);
    }
    Options->SetcmdClearSubject(cbClearSubject->isChecked());
}

// Reads the radio buttons, so it has to run after they are set.
void TEMLWizardTemplateFrame::UpdateColors()
{
    for (QWidget* Control :
         std::initializer_list<QWidget*>{lbInsertBefore, edInsertBefore, lbOrig, lbInsertAfter, edInsertAfter})
        SetTextColor(Control, rbAdd->isChecked());
    SetTextColor(edTemplate, rbTemplate->isChecked());
}

void RegisterEmlTemplatePage()
{
    RegisterWizardFrame(FrameClassOf<TEMLWizardTemplateFrame>(), QStringLiteral("FileNameTemplate"));
}
