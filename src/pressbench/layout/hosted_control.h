#pragma once
// What the layout engine sees of a real control placed over an element of a
// document shown in a host window: bounds, visibility, font, value, focus,
// published properties by name and the control's events. The engine names
// no widget type; the Qt side lives in the control library
// (layout/controls/), which installs the factory at start-up.

#include "platform/core/errors.h"
#include "platform/core/graphics_types.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class THtHostControl;

// A class name that is not registered, a property that cannot take a value,
// a component description that does not give a control.
DECLARE_EXCEPTION(EHtControlError, Exception)

// The kind of a published property, which decides how attribute text is
// converted into it.
enum THtControlPropertyKind
{
    cpkNone,  // no such published property
    cpkInteger,
    cpkEnumeration,  // also booleans (False, True)
    cpkFloat,
    cpkInt64,
    cpkOther  // strings and everything else: the text itself
};

class THtHostedControl
{
public:
    virtual ~THtHostedControl() = default;

    virtual QString ClassName() const = 0;
    virtual QString Name() const = 0;

    // Position and size in host-window pixels.
    virtual TRect Bounds() const = 0;
    virtual void SetBounds(const TRect& Value) = 0;
    int Left() const { return Bounds().Left; }
    int Top() const { return Bounds().Top; }
    int Width() const { return Bounds().Right - Bounds().Left; }
    int Height() const { return Bounds().Bottom - Bounds().Top; }
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool Value) = 0;
    // The control has a parent window.
    virtual bool HasParent() const = 0;
    virtual void SetParentHost(THtHostControl* Host) = 0;

    // The font: size in points, height in pixels (absolute), family.
    virtual bool HasFont() const = 0;
    virtual int FontSize() const = 0;
    virtual void SetFontSize(int Points) = 0;
    virtual int FontHeight() const = 0;
    virtual void SetFontHeight(int Pixels) = 0;
    virtual QString FontName() const = 0;
    virtual void SetFontName(const QString& Value) = 0;
    virtual int FontPixelsPerInch() const = 0;
    virtual void SetFontColor(quint32 Argb) = 0;
    // Background colour (ARGB).
    virtual quint32 Color() const = 0;
    virtual void SetColor(quint32 Argb) = 0;

    // The value the user edits: an edit's or memo's text, a picker's date or
    // time in the locale's format (SetText raises EConvertError for a text
    // that does not convert), a list's current item text.
    virtual QString Text() const = 0;
    virtual void SetText(const QString& Value) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool Value) = 0;
    virtual bool Focused() const = 0;
    virtual void SetFocus() = 0;

    // Items of drop-down lists and list boxes; nothing for other controls.
    virtual void SetItems(const QStringList& Items) = 0;
    virtual void AddItem(const QString& Item) = 0;
    virtual int ItemCount() const = 0;
    virtual int ItemIndex() const = 0;
    virtual void SetItemIndex(int Value) = 0;
    virtual bool Selected(int Index) const = 0;
    virtual void SetSelected(int Index, bool Value) = 0;
    // Lays the items out again (owner-drawn heights changed).
    virtual void RefreshItems() = 0;

    // Published properties, names compared without case.
    virtual THtControlPropertyKind PropertyKind(const QString& Name) const = 0;
    // Converts Value by the property's kind: integers strictly (EConvertError),
    // enumeration names with "-" removed (unknown names change nothing),
    // floats leniently (0).
    virtual void SetPropertyText(const QString& Name, const QString& Value) = 0;
    // The current value: integers in decimal, enumerations by name, floats
    // with ".", others as text.
    virtual QString PropertyText(const QString& Name) const = 0;

    // Events of the control.
    std::function<void()> OnChange;
    std::function<void()> OnClick;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    std::function<void(int Key, int Shift)> OnKeyDown;
    // Control-relative pixels.
    std::function<void(int X, int Y, int Shift)> OnMouseMove;
    // Owner-drawn list items: Target is the host's drawing target (the
    // canvas's painter target), R the item rectangle on it.
    std::function<void(int Index, void* Target, const TRect& R, bool Selected)> OnDrawItem;
    // The height of an item Width pixels wide; below 0 keeps the height.
    std::function<int(int Index, int Width)> OnMeasureItem;
};

// Makes controls on a host window. Installed once by the program.
class THtControlFactory
{
public:
    virtual ~THtControlFactory() = default;
    // The kinds the form elements ask for by their own class names:
    // "TMaskEdit", "TNumberBox", "TDateTimePicker", "TComboBox",
    // "TInternalListBox", "TMemo"; any registered class for "control".
    virtual bool IsRegistered(const QString& ClassName) const = 0;
    // A new hidden control of a registered class on Host's form, owned by
    // the result; nil for a class that is not registered or without a
    // window behind Host.
    virtual std::unique_ptr<THtHostedControl> Create(THtHostControl* Host, const QString& ClassName) = 0;
    // The control whose name equals Name without case on Host's form,
    // depth first; the form keeps it (freeing the result leaves it alone).
    virtual std::unique_ptr<THtHostedControl> FindByName(THtHostControl* Host, const QString& Name) = 0;
    // Reads a textual component description ("object ... end") into
    // Control, or into a new control of the class it names when Control is
    // nil. Raises EHtControlError with the line number on malformed text.
    virtual void ReadFromText(THtHostControl* Host, std::unique_ptr<THtHostedControl>& Control,
                              const QString& Text) = 0;
};

// The installed factory (not owned); nil while none is installed.
THtControlFactory* HtControlFactory();
void SetHtControlFactory(THtControlFactory* Value);
