#pragma once
// Base of the option groups that hang off an option set as object-valued
// properties (paper, PDF, TIFF, JPEG, picture, document ...). A group may
// declare
//     Q_INVOKABLE bool IsCmdKeyVisible(const QString& PropName);
// to hide command keys of its own options.

#include <QObject>
#include <QString>

class TCustomProperties;

class TCustomFormatProperties : public QObject
{
    Q_OBJECT

public:
    // AOwner is the option set the group belongs to (not owned; may be null
    // for a group used on its own).
    explicit TCustomFormatProperties(TCustomProperties* AOwner = nullptr);

    TCustomProperties* Owner() const { return FOwner; }

    // Whether the wizard shows Page (a scheme page class name) for this group.
    virtual bool ShowWizardPage(const QString& Page, TCustomProperties* Properties);
    // Copies the persisted options of AProps (a group of the same class)
    // through an in-memory store, passwords in their protected form.
    virtual void Assign(TCustomFormatProperties* AProps);

protected:
    TCustomProperties* FOwner;
};
