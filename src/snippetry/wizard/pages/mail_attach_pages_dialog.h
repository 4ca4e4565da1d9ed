#pragma once
// "Mail attachments advanced": which attached document types are
// converted, and what happens to unsupported and to problem attachments.

#include "snippetry/options/common_dialog.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class TButtonEdit;
class TMailAttachProperties;
class TMailProperties;

// A tab of the dialog over the mail options.
class TCommonMailAttachAdvancedFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TCommonMailAttachAdvancedFrame(QWidget* Parent = nullptr);

    virtual void Open(TMailProperties* Properties) { FProperties = Properties; }
    virtual void Save() = 0;

    QLabel* lbCaption;

protected:
    TMailProperties* FProperties = nullptr;
};

// "Documents to convert": a check tree of the attachment converter groups
// and their extensions.
class TMailAttachAdvancedSelectDocsFrame : public TCommonMailAttachAdvancedFrame
{
    Q_OBJECT

public:
    explicit TMailAttachAdvancedSelectDocsFrame(QWidget* Parent = nullptr);

    // An extension is unchecked when ExcludeAttachDocuments lists it.
    void Open(TMailProperties* Properties) override;
    // The unchecked extensions in tree order, each followed by ";".
    void Save() override;
    // Every row checked or unchecked.
    void CheckAll(bool Checked);

    QTreeWidget* tvDocs;
    QCheckBox* cbManualSelect;
};

// Save, attach or ignore for one kind of attachment.
class TCommonMailAttachAdvancedOptionsFrame : public TCommonMailAttachAdvancedFrame
{
    Q_OBJECT

public:
    explicit TCommonMailAttachAdvancedOptionsFrame(QWidget* Parent = nullptr);

    void Open(TMailProperties* Properties) override;
    void Save() override;

    QRadioButton* rbSeparate;
    QRadioButton* rbAttach;
    QRadioButton* rbIgnore;
    QLabel* lbAttachTemplate;
    TButtonEdit* edAttachTemplate;

protected:
    // The attachment options the tab edits.
    virtual TMailAttachProperties* Bound() const = 0;

private:
    void UpdateTemplate();
};

class TMailAttachAdvancedOptionsUnsupportedFrame : public TCommonMailAttachAdvancedOptionsFrame
{
    Q_OBJECT

public:
    explicit TMailAttachAdvancedOptionsUnsupportedFrame(QWidget* Parent = nullptr);

protected:
    TMailAttachProperties* Bound() const override;
};

class TMailAttachAdvancedOptionsProblemFrame : public TCommonMailAttachAdvancedOptionsFrame
{
    Q_OBJECT

public:
    explicit TMailAttachAdvancedOptionsProblemFrame(QWidget* Parent = nullptr);

protected:
    TMailAttachProperties* Bound() const override;
};

class TMailAttachAdvancedDialog : public TCommonStandardDialog
{
    Q_OBJECT

public:
    explicit TMailAttachAdvancedDialog(QWidget* Parent = nullptr);

    // Shows the dialog on Properties; OK saves the tabs and answers true.
    static bool Execute(TMailProperties* Properties);

    // Opens the tabs on Properties, first tab shown.
    void Open(TMailProperties* Properties);
    // Saves the tabs in order: documents, unsupported, problem.
    void SaveTabs();

    QTabWidget* Tabs;
    TMailAttachAdvancedSelectDocsFrame* DocsFrame;
    TMailAttachAdvancedOptionsUnsupportedFrame* UnsupportedFrame;
    TMailAttachAdvancedOptionsProblemFrame* ProblemFrame;
};
