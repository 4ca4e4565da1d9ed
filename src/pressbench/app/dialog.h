#pragma once
// The test dialog of the PDF-printer component: a source PDF, an installed
// printer and a parameter string go to the component's print method, and
// the dialog reports the component's error text or "Complete!".

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TClickLabel;
class TFileNameEdit;

class TForm1 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm1(QWidget* Parent = nullptr);

    // Fills cbDest with the installed printers and selects the first one.
    void FormCreate();
    // "Test Print": prints through the component and shows its answer.
    void bnTestClick();
    // Creates the component and asks its text; shows nothing when that works.
    void Label4DblClick();
    // "here": opens the page with the full list of command-line parameters.
    void ElURLLabel1Click();

    QLabel* Label2;
    TFileNameEdit* edSrc;
    QLabel* Label3;
    QComboBox* cbDest;
    QLabel* Label10;
    TClickLabel* ElURLLabel1;
    QLabel* Label12;
    QLabel* Label11;
    QLabel* Label1;
    QLineEdit* edParams;
    TClickLabel* Label4;
    QPushButton* bnTest;
};
