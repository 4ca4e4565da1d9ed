#pragma once
// The mail style chooser: the four built-in styles as rendered previews in a
// 2 x 2 grid, a large preview of the selected one, saving it as a CSS file
// and editing it in the style sheet editor.

#include "snippetry/options/common_dialog.h"

#include <QPicture>
#include <QString>

#include <vector>

class QLabel;
class QPushButton;
class TMailProperties;

// The grid of style previews; one cell per style, column = index mod 2.
class TMailStyleGrid : public QWidget
{
    Q_OBJECT

public:
    struct TCell
    {
        QString Caption;
        const QPicture* Preview = nullptr;
    };

    explicit TMailStyleGrid(QWidget* Parent = nullptr);
    void SetCells(std::vector<TCell> Cells);
    int Selected() const { return FSelected; }
    void Select(int Index);
    // The cell rectangle of Index.
    QRect CellRect(int Index) const;

    static constexpr int CellWidth = 170;
    static constexpr int CellHeight = 270;

signals:
    // A cell was chosen by the user.
    void Clicked(int Index);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    std::vector<TCell> FCells;
    int FSelected = -1;
};

class TMailStyleDialog : public TCommonStandardDialog
{
    Q_OBJECT

public:
    // The record of a built-in style.
    struct TMailStyleRec
    {
        QString Name;
        QString Caption;
        QString CSS;
        QPicture Preview;
    };

    // Reads and renders the four built-in styles; errors raise.
    explicit TMailStyleDialog(QWidget* Parent = nullptr);

    // Runs the dialog on Properties; true when closed with OK (the selected
    // style stored) or after a style was edited and saved (6).
    static bool Open(TMailProperties& Properties, QWidget* Parent = nullptr);

    // Selects the style named as CSSStyleName, else the top-left one; OK
    // waits for the user's choice.
    void Prepare(TMailProperties& Properties);
    // The result code 6: the selected style was edited and saved.
    static constexpr int mrEdited = 6;

    const std::vector<TMailStyleRec>& Styles() const { return FStyles; }
    void SelectStyle(int Index);
    void btnSaveAsClick();
    void btnTuneClick();

    TMailStyleGrid* View;
    QLabel* imgPreview;
    QPushButton* btnSaveAs;
    QPushButton* btnTune;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ShowPreview();

    TMailProperties* FProperties = nullptr;
    std::vector<TMailStyleRec> FStyles;
};

// A picture drawn into a pixmap of Box's size, proportions kept (shrunk
// only), centred, over white.
QPixmap PicturePixmap(const QPicture& Picture, const QSize& Box);
