#pragma once
// The page "axGenerateScript" ("Generate"): the chosen language template
// filled with the product and the chosen options, in a highlighting editor,
// and the file to save it to.

#include "snippetry/wizard/code_wizard_form.h"

#include <memory>

class QLabel;
class QsciLexer;
class QsciScintilla;
class TButtonEdit;
struct THighlighterClass;

class TCodeWizardGenerateFrame : public TCommonCodeWizardFrame
{
    Q_OBJECT

public:
    explicit TCodeWizardGenerateFrame(QWidget* AOwner = nullptr);
    ~TCodeWizardGenerateFrame() override;

    // Chooses the highlighter of the template's extension and generates the
    // code into the editor; edits made before are discarded.
    void Load() override;
    // A file name that is not blank.
    bool CanStart() const;
    // The "..." button: a save dialog for the code file.
    void edFileNameSubEditButton0Click();
    // Writes the editor's text to the file name with the template's
    // extension forced and shows the file in the file manager. A failure is
    // shown in a message box and answers false: the code stays in the editor.
    bool SaveProject();

    // The highlighter class in use; null when the template's extension has
    // none.
    const THighlighterClass* HighlighterClass() const { return FSynClass; }
    QsciLexer* Highlighter() const { return FSyn.get(); }
    QsciScintilla* Editor() const { return FEdit; }
    // The file name as SaveProject writes it.
    QString TargetFileName() const;

    QLabel* lbFileName;
    TButtonEdit* edFileName;
    QWidget* pnEdit;

private:
    QsciScintilla* FEdit;
    const THighlighterClass* FSynClass = nullptr;
    std::unique_ptr<QsciLexer> FSyn;
};
