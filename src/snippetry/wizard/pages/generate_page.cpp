#include "snippetry/wizard/pages/generate_page.h"

#include "platform/core/message_service.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/highlighters.h"
#include "platform/widgets/button_edit.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/code_generator.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/snippetry_properties.h"
#include "snippetry/wizard/wizard_manager.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QLabel>
#include <QVBoxLayout>

TCodeWizardGenerateFrame::TCodeWizardGenerateFrame(QWidget* AOwner) : TCommonCodeWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Save the code sample"));
    lbFileName = new QLabel(QStringLiteral("Save generated code to:"), Client());
    lbFileName->setObjectName(QStringLiteral("lbFileName"));
    edFileName = new TButtonEdit(Client());
    edFileName->setObjectName(QStringLiteral("edFileName"));
    lbFileName->setBuddy(edFileName);
    pnEdit = new QWidget(Client());
    pnEdit->setObjectName(QStringLiteral("pnEdit"));

    auto* Layout = new QVBoxLayout(Client());
    Layout->addWidget(lbFileName);
    Layout->addWidget(edFileName);
    Layout->addWidget(pnEdit, 1);

    FEdit = new QsciScintilla(pnEdit);
    FEdit->setObjectName(QStringLiteral("FEdit"));
    FEdit->setUtf8(true);
    FEdit->setEolMode(QsciScintilla::EolWindows);
    FEdit->setWrapMode(QsciScintilla::WrapWord);
    auto* EditLayout = new QVBoxLayout(pnEdit);
    EditLayout->setContentsMargins(0, 0, 0, 0);
    EditLayout->addWidget(FEdit);

    connect(edFileName, &QLineEdit::textChanged, this, [this] { SetButtons(); });
    connect(edFileName, &TButtonEdit::ButtonClick, this,
            [this] { RunGuarded([this] { edFileNameSubEditButton0Click(); }); });
}

TCodeWizardGenerateFrame::~TCodeWizardGenerateFrame()
{
    // The editor must not keep a highlighter that goes before it.
    FEdit->setLexer(nullptr);
}

void TCodeWizardGenerateFrame::Load()
{
    TCommonCodeWizardFrame::Load();
    const TLanguageOptions* Options = Properties() ? Properties()->Options() : nullptr;

    FEdit->setLexer(nullptr);
    FSyn.reset();
    FSynClass = Options ? HighlighterRegistry().FindByExtension(Options->Ext()) : nullptr;
    if (FSynClass) {
        FSyn = FSynClass->Create();
        FEdit->setLexer(FSyn.get());
    }

    const TCodeGenerator Generator(MainProperties(), Options);
    // Text set while wrapping is on is wrapped at once, all of it: a large
    // template would hold up the window for seconds. Switched on afterwards,
    // wrapping follows in the editor's idle time.
    FEdit->setWrapMode(QsciScintilla::WrapNone);
    FEdit->setText(Generator.Text());
    FEdit->setWrapMode(QsciScintilla::WrapWord);
}

bool TCodeWizardGenerateFrame::CanStart() const
{
    return !edFileName->text().trimmed().isEmpty();
}

QString TCodeWizardGenerateFrame::TargetFileName() const
{
    const QString Name = edFileName->text().trimmed();
    const TLanguageOptions* Options = Properties() ? Properties()->Options() : nullptr;
    return Options ? Options->ForceExt(Name) : Name;
}

void TCodeWizardGenerateFrame::edFileNameSubEditButton0Click()
{
    const TLanguageOptions* Options = Properties() ? Properties()->Options() : nullptr;
    TFileDialogData Data;
    Data.Title = TranslateText(QStringLiteral("Save ")) + (Options ? Options->Caption() : QString())
                 + TranslateText(QStringLiteral(" file"));
    Data.Filter = (FSynClass ? FSynClass->DefaultFilter + u'|' : QString()) + QStringLiteral("Any files (*.*)|*.*");
    Data.FileName = edFileName->text();
    if (!DialogService().SaveFile(Data))
        return;
    edFileName->setText(Options ? Options->ForceExt(Data.FileName) : Data.FileName);
}

bool TCodeWizardGenerateFrame::SaveProject()
{
    const QString Name = TargetFileName();
    try {
        WriteCodeFile(Name, FEdit->text());
    } catch (const Exception& E) {
        MessageService().ShowMessage(TranslateText(QStringLiteral("The code was not saved.")) + u'\r' + E.Message());
        return false;
    }
    SelectInExplorer(Name);
    return true;
}

void RegisterGeneratePage()
{
    RegisterWizardFrame(FrameClassOf<TCodeWizardGenerateFrame>(), QStringLiteral("axGenerateScript"));
}
