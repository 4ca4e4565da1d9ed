#pragma once
// The wizard form that is a program's main window: it makes the product's
// option set, restores it from the per-user settings, runs the wizard of
// the project's scheme inside its own creation and remembers the options
// when it goes. Closing it by any means ends the program.

#include "snippetry/wizard/custom_wizard.h"

#include <memory>

class TCustomProperties;
class TxmlNode;

class TMainWizardForm : public TCustomWizard
{
    Q_OBJECT

public:
    // Makes a form of class T and runs its creation handler: the wizard runs
    // modally before this returns. The owner frees the form after the
    // application's loop has ended.
    template <class T>
    static std::unique_ptr<T> Create(QWidget* Owner = nullptr)
    {
        auto Form = std::make_unique<T>(Owner);
        Form->FormCreate();
        return Form;
    }

    explicit TMainWizardForm(QWidget* Owner = nullptr);
    // Saves the options under "Desktop\Properties" of the settings store.
    ~TMainWizardForm() override;

    // The creation handler: the user data folder, the option set of
    // PropertiesClass restored from the settings, then the wizard.
    void FormCreate();

    // Saves the current page; START stays disabled unless the options can
    // start, else the last page is shown.
    void bnFinishClick() override;
    // Closing by any means (Cancel, the window's close button, START) ends
    // the program.
    void done(int Result) override;

    // The project's scheme (not owned); null without one.
    TxmlNode* Root() const { return FRoot; }
    // The option set being edited: of PropertiesClass, of the base class
    // when none is set; null before FormCreate.
    TCustomProperties* Prop() const { return FProp.get(); }

protected:
    // Fixes the window's size: it cannot be resized.
    void showEvent(QShowEvent* Event) override;

private:
    void SaveOptions();

    TxmlNode* FRoot = nullptr;
    std::unique_ptr<TCustomProperties> FProp;
};
