#pragma once
// The style sheet editor: the selectors of a mail style sheet in a tree,
// and for the focused one its font, colours and alignment, with an example
// text; saves the sheet as a CSS file.

#include "snippetry/options/common_dialog.h"
#include "snippetry/tasks/css_item_list.h"

#include <QHash>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TColorEdit;

class TCSSTuneDialog : public TCommonDialog
{
    Q_OBJECT

public:
    explicit TCSSTuneDialog(QWidget* Parent = nullptr);

    // Shows the editor for a file or "res://" + a built-in style; true when
    // it was closed by saving, and CSSFileName is then the saved file. A
    // file or resource that cannot be read raises.
    static bool Open(QString& CSSFileName, QWidget* Parent = nullptr);

    // Loads the sheet named as for Open and fills the tree; a declaration
    // without a colon is shown as a message and what came before it stays.
    void LoadSheet(const QString& CSSFileName);
    const QString& FileName() const { return FFileName; }
    TCSSList& CSS() { return FCSS; }
    // The item of the focused tree node, or null.
    TCSSItem* FocusedItem() const;

    void btnSaveClick();
    void btnSaveAsClick();
    void btnCopyClick();

    QTreeWidget* Tree;
    QComboBox* edFontFamily;
    QSpinBox* edFontHeight;
    TColorEdit* edFontColor;
    QToolButton* bnFontBold;
    QToolButton* bnFontItalic;
    QToolButton* bnFontUnderline;
    QToolButton* bnAlignLeft;
    QToolButton* bnAlignCenter;
    QToolButton* bnAlignRight;
    TColorEdit* edBackground;
    TColorEdit* edBorderColor;
    QPushButton* btnCopy;
    QFrame* pnExample;
    QLabel* lblExample;
    QPushButton* bnOK;
    QPushButton* btnSaveAs;
    QPushButton* bnCancel;

private:
    void FillTree();
    QTreeWidgetItem* NodeOf(const QString& Style, QHash<QString, QTreeWidgetItem*>& Nodes);
    void LoadItem();
    void ControlChanged();
    void UpdatePreview();
    // The family, colour, background and border of Item or its nearest
    // ancestor that sets them.
    template <class T>
    T Inherited(QTreeWidgetItem* Node, T TCSSItem::*Field, T None) const;

    TCSSList FCSS;
    QString FFileName;
    bool FLoading = false;
};
