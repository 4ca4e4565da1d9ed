/*
 * Puts thin classes over Qt widgets so that they can be driven by property name. A published name
 * leads either straight to a Qt accessor or to a small wrapper that converts between an
 * enumeration here and Qt's own state. Where Qt can hold the state, the getter derives it from the
 * widget; what Qt cannot represent, such as a combo box's style or a panel's bevel, stays in a
 * field that the setter translates for Qt. The list box works as a pair with its delegate, which
 * calls back through the list box's two function members.
 */
#pragma once
// The control classes documents and component descriptions name, over Qt
// widgets. Their published properties carry the class library's names
// (Q_PROPERTY) and enumerations (Q_ENUM), so that the property walker can
// set them by name; the properties every control has (bounds, visibility,
// font, colour) are handled once in control_properties.

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <functional>

// Enumerations shared by several classes.
class TVcl
{
    // Gives the class a static meta-object without making it a QObject; Q_ENUM needs it to
    // register the value names for lookup at run time.
    Q_GADGET

public:
    enum TAlignment
    {
        taLeftJustify,
        taRightJustify,
        taCenter
    };
    Q_ENUM(TAlignment)
    enum TBorderStyle
    {
        bsNone,
        bsSingle
    };
    Q_ENUM(TBorderStyle)
    enum TBevelKind
    {
        bkNone,
        bkTile,
        bkSoft,
        bkFlat
    };
    Q_ENUM(TBevelKind)

    static TAlignment AlignmentOf(Qt::Alignment Value);
    // Vertically centred, as the class library's single-line controls.
    static Qt::Alignment QtAlignment(TAlignment Value);
};

// Alignment and border have no fields of their own: they are read back from the line edit, so a
// change made through Qt's own setters shows here as well. The mask character is stored because
// Qt's echo mode does not tell which character is in use.
class TEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(int MaxLength READ maxLength WRITE setMaxLength)
    Q_PROPERTY(QString PasswordChar READ PasswordChar WRITE SetPasswordChar)
    Q_PROPERTY(QString TextHint READ placeholderText WRITE setPlaceholderText)
    Q_PROPERTY(TVcl::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(TVcl::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)

public:
    explicit TEdit(QWidget* Parent = nullptr);
    QString PasswordChar() const { return FPasswordChar; }
    // The first character masks the text; empty shows it.
    void SetPasswordChar(const QString& Value);
    TVcl::TAlignment Alignment() const;
    void SetAlignment(TVcl::TAlignment Value);
    TVcl::TBorderStyle BorderStyle() const { return hasFrame() ? TVcl::bsSingle : TVcl::bsNone; }
    void SetBorderStyle(TVcl::TBorderStyle Value) { setFrame(Value != TVcl::bsNone); }

private:
    // Empty or exactly one character, as SetPasswordChar cuts its argument down.
    QString FPasswordChar;
};

// Adds no behaviour to TEdit. What it contributes is its own class name in the meta-object, while
// qobject_cast to TEdit or QLineEdit still matches it.
class TMaskEdit : public TEdit
{
    Q_OBJECT

public:
    using TEdit::TEdit;
};

// The order of writes matters: Qt clamps a value to the range in force when it is written. With
// MaxValue 100, writing Value 500 stores 100, and raising MaxValue to 1000 afterwards does not
// bring 500 back. Set the limits, the mode and the digits before Value.
class TNumberBox : public QDoubleSpinBox
{
    Q_OBJECT
    Q_PROPERTY(TNumberBoxMode Mode READ Mode WRITE SetMode)
    Q_PROPERTY(int DecimalDigits READ DecimalDigits WRITE SetDecimalDigits)
    Q_PROPERTY(double MaxValue READ maximum WRITE setMaximum)
    Q_PROPERTY(double MinValue READ minimum WRITE setMinimum)
    Q_PROPERTY(double Value READ value WRITE setValue)
    Q_PROPERTY(TVcl::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(TVcl::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)

public:
    enum TNumberBoxMode
    {
        nbmInteger,
        nbmFloat,
        nbmCurrency
    };
    Q_ENUM(TNumberBoxMode)

    explicit TNumberBox(QWidget* Parent = nullptr);
    TNumberBoxMode Mode() const { return FMode; }
    // Integer mode shows no decimals; the others show DecimalDigits.
    void SetMode(TNumberBoxMode Value);
    int DecimalDigits() const { return FDecimalDigits; }
    void SetDecimalDigits(int Value);
    TVcl::TAlignment Alignment() const;
    void SetAlignment(TVcl::TAlignment Value);
    TVcl::TBorderStyle BorderStyle() const { return hasFrame() ? TVcl::bsSingle : TVcl::bsNone; }
    void SetBorderStyle(TVcl::TBorderStyle Value) { setFrame(Value != TVcl::bsNone); }

private:
    TNumberBoxMode FMode = nbmInteger;
    // Kept in integer mode too, where it has no effect until the mode changes to float or
    // currency.
    int FDecimalDigits = 2;
};

// Holds a full date and time but shows and edits the half that Kind selects. Writing through
// SetValueText replaces that half and leaves the other: in dtkTime a new time keeps the date.
class TDateTimePicker : public QDateTimeEdit
{
    Q_OBJECT
    Q_PROPERTY(TDateTimeKind Kind READ Kind WRITE SetKind)

public:
    enum TDateTimeKind
    {
        dtkDate,
        dtkTime
    };
    Q_ENUM(TDateTimeKind)

    explicit TDateTimePicker(QWidget* Parent = nullptr);
    TDateTimeKind Kind() const { return FKind; }
    // The display follows the locale's short date or time format.
    void SetKind(TDateTimeKind Value);
    // The date (time) in the locale's short format.
    QString ValueText() const;
    // Raises EConvertError when Value does not read in that format.
    void SetValueText(const QString& Value);

private:
    // The one source of the pattern for display, printing and parsing, so these three agree. It is
    // worked out from the default locale and FKind at each call.
    QString Format() const;

    TDateTimeKind FKind = dtkDate;
};

// Writing Text depends on the style: an editable box takes the string as its edit text, while a
// non-editable one selects the item with that text and stays unchanged when there is none. Items
// should therefore be written before Text or ItemIndex.
class TComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(TComboBoxStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(int DropDownCount READ maxVisibleItems WRITE setMaxVisibleItems)
    Q_PROPERTY(int ItemIndex READ currentIndex WRITE setCurrentIndex)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(QString Text READ currentText WRITE setCurrentText)
    Q_PROPERTY(TVcl::TBevelKind BevelKind READ BevelKind WRITE SetBevelKind)

public:
    enum TComboBoxStyle
    {
        csDropDown,
        csSimple,
        csDropDownList,
        csOwnerDrawFixed,
        csOwnerDrawVariable
    };
    Q_ENUM(TComboBoxStyle)

    explicit TComboBox(QWidget* Parent = nullptr);
    TComboBoxStyle Style() const { return FStyle; }
    // A drop-down list takes no free text.
    void SetStyle(TComboBoxStyle Value);
    QStringList Items() const;
    void SetItems(const QStringList& Value);
    // Qt's frame is either on or off, so bkSoft and bkFlat turn it on but read back as bkTile.
    TVcl::TBevelKind BevelKind() const { return hasFrame() ? TVcl::bkTile : TVcl::bkNone; }
    void SetBevelKind(TVcl::TBevelKind Value) { setFrame(Value != TVcl::bkNone); }

private:
    // Has to be stored, since Qt knows only editable or not: csDropDown and csSimple could not be
    // told apart from the widget.
    TComboBoxStyle FStyle = csDropDown;
};

// A list whose items are drawn and measured by their owner (the select
// element renders each item's HTML); without an owner they are plain text.
class TInternalListBox : public QListWidget
{
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ currentRow WRITE setCurrentRow)
    Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE SetMultiSelect)
    Q_PROPERTY(TVcl::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(TVcl::TBevelKind BevelKind READ BevelKind WRITE SetBevelKind)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(double SurfaceScale MEMBER SurfaceScale)

public:
    explicit TInternalListBox(QWidget* Parent = nullptr);
    QStringList Items() const;
    void SetItems(const QStringList& Value);
    // Only MultiSelection counts; Qt's ExtendedSelection would read as false.
    bool MultiSelect() const { return selectionMode() == QAbstractItemView::MultiSelection; }
    void SetMultiSelect(bool Value);
    TVcl::TBorderStyle BorderStyle() const { return frameShape() == QFrame::NoFrame ? TVcl::bsNone : TVcl::bsSingle; }
    void SetBorderStyle(TVcl::TBorderStyle Value);
    TVcl::TBevelKind BevelKind() const { return FBevelKind; }
    // Just remembers the value; the frame itself follows BorderStyle.
    void SetBevelKind(TVcl::TBevelKind Value) { FBevelKind = Value; }
    // The height of items the owner does not measure.
    int ItemHeight() const { return FItemHeight; }
    // Negative values become 0, and the rows are laid out again at once.
    void SetItemHeight(int Value);
    // Measured heights are asked for again.
    void RefreshItems();

    // The scene scale of the document surface when the list was made.
    double SurfaceScale = 1;
    // Called from the delegate's paint, with the row's rectangle in the coordinates of the painter
    // it receives. Empty means the standard delegate paints the row.
    std::function<void(int Index, QPainter& Painter, const QRect& R, bool Selected)> OnDrawItem;
    // Below 0: the default height.
    std::function<int(int Index, int Width)> OnMeasureItem;

private:
    TVcl::TBevelKind FBevelKind = TVcl::bkNone;
    // 0 means unset: the row then keeps the height the standard delegate proposes.
    int FItemHeight = 0;
};

// Hands the list box's items to its owner's drawing and measuring.
class TListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TListItemDelegate(TInternalListBox* ListBox);
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

private:
    // Not owned. The list box is the delegate's QObject parent and deletes it, so the pointer is
    // valid whenever Qt asks for a size or a painting.
    TInternalListBox* FListBox;
};

// Lines and Text are two views of the same document, split at line feeds: the text "a\nb" reads as
// the lines a and b. Writing either one replaces the whole content.
class TMemo : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(QString Text READ toPlainText WRITE setPlainText)
    Q_PROPERTY(TScrollStyle ScrollBars READ ScrollBars WRITE SetScrollBars)
    Q_PROPERTY(TVcl::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)

public:
    enum TScrollStyle
    {
        ssNone,
        ssHorizontal,
        ssVertical,
        ssBoth
    };
    Q_ENUM(TScrollStyle)

    explicit TMemo(QWidget* Parent = nullptr);
    QStringList Lines() const;
    void SetLines(const QStringList& Value);
    TScrollStyle ScrollBars() const;
    void SetScrollBars(TScrollStyle Value);
    TVcl::TBorderStyle BorderStyle() const { return frameShape() == QFrame::NoFrame ? TVcl::bsNone : TVcl::bsSingle; }
    void SetBorderStyle(TVcl::TBorderStyle Value);
    // Each wrap mode other than NoWrap reads as true, whatever the wrap width is based on.
    bool WordWrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }
    void SetWordWrap(bool Value);
};

class TButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(bool Default READ isDefault WRITE setDefault)

public:
    explicit TButton(QWidget* Parent = nullptr) : QPushButton(Parent) {}
};

// With AllowGrayed the box has a third, partial state, which Checked reports as true because Qt's
// isChecked is false only for the unchecked state.
class TCheckBox : public QCheckBox
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(bool Checked READ isChecked WRITE setChecked)
    Q_PROPERTY(bool AllowGrayed READ isTristate WRITE setTristate)

public:
    explicit TCheckBox(QWidget* Parent = nullptr) : QCheckBox(Parent) {}
};

class TLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(TVcl::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool WordWrap READ wordWrap WRITE setWordWrap)

public:
    explicit TLabel(QWidget* Parent = nullptr) : QLabel(Parent) {}
    TVcl::TAlignment Alignment() const;
    void SetAlignment(TVcl::TAlignment Value);
};

// A container with a caption in its middle.
class TPanel : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(TVcl::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)

public:
    enum TBevelCut
    {
        bvNone,
        bvLowered,
        bvRaised,
        bvSpace
    };
    Q_ENUM(TBevelCut)

    explicit TPanel(QWidget* Parent = nullptr);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    TVcl::TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TVcl::TBorderStyle Value);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    // Has to run after a change of bevel or border, and once in the constructor: the fields alone
    // do not reach Qt, so the default bvRaised would not show.
    void UpdateFrame();

    QString FCaption;
    TBevelCut FBevelOuter = bvRaised;
    TVcl::TBorderStyle FBorderStyle = TVcl::bsNone;
};
