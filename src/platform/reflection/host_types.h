#pragma once
// Descriptions of host types as the script binding sees them: the kind of a
// parameter, result, property or field, and for classes, records and arrays
// what they hold. Values of these types travel as QVariant: objects as
// QObject*, records as their gadget value, sets as a bit mask, arrays as
// QVariantList and events as the std::function of their shape.

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>

enum class THostTypeKind
{
    Unknown,
    Integer,
    Char,  // 8-bit character
    Enumeration,
    Boolean,
    Float,
    ShortString,
    Set,
    Class,
    Method,  // event
    WChar,
    AnsiString,
    WideString,
    UString,
    Variant,
    Record,
    Int64,
    DynArray,
    Pointer
};

enum class THostFloatType
{
    Single,
    Double,
    Extended,
    Comp,
    Currency
};

struct THostType
{
    THostTypeKind Kind = THostTypeKind::Unknown;
    QString Name;
    THostFloatType FloatType = THostFloatType::Double;
    bool IsDateTime = false;
    int SetSize = 4;                        // bytes of a set
    const QMetaObject* MetaType = nullptr;  // class or record (gadget)
    const THostType* Element = nullptr;     // element of an array
};

// Event shapes that host classes publish and scripts may serve.
using TNotifyEvent = std::function<void(QObject* Sender)>;
using TCloseQueryEvent = std::function<void(QObject* Sender, bool& CanClose)>;
using TMouseEvent = std::function<void(QObject* Sender, int Button, int Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, int Shift, int X, int Y)>;

// A date-time as a day count, told apart from a plain double.
struct THostDateTime
{
    double Days = 0;
};

// An untyped object reference (a pointer parameter): never a number.
struct THostPointer
{
    QObject* Object = nullptr;
};

// A set of ordinals below 32 (the bit of each member set).
struct THostSet
{
    quint32 Mask = 0;
};
