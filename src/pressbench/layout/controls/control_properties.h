#pragma once
// Published properties of controls by name (compared without case): the
// VCL-named Q_PROPERTYs that the control classes themselves declare, and the
// properties every control has (Left, Top, Width, Height, Name, Visible,
// Enabled, Hint, Color, TabStop, TabOrder, ParentFont, ParentColor,
// ShowHint and the Font sub-properties). Qt's own properties are not
// reachable: text from a document or a component description can set only
// these.

#include "pressbench/layout/hosted_control.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

THtControlPropertyKind ControlPropertyKind(const QWidget* W, const QString& Name);
// The attribute rules: integer kinds read the text strictly (EConvertError);
// an enumeration name has its "-" removed and an unknown one changes
// nothing; floats read leniently (0); sets take "[a, b]" or "a, b"; other
// kinds take the text. Raises EHtControlError for a name that is no
// published property.
void SetControlPropertyText(QWidget* W, const QString& Name, const QString& Text);
// Integers in decimal, enumerations by name, floats with ".", sets as
// "[a,b]", string lists joined with line breaks, others as text.
QString ControlPropertyText(const QWidget* W, const QString& Name);

// A value read from a component description.
struct TControlValue
{
    enum TKind
    {
        cvInteger,
        cvFloat,
        cvString,
        cvIdentifier,
        cvSet,
        cvList
    };
    TKind Kind = cvInteger;
    qint64 Integer = 0;
    double Float = 0;
    QString Text;       // strings and identifiers
    QStringList Items;  // set elements and list strings
};

// Writes a component description's value; raises EHtControlError with a
// reason (no such property, a value of the wrong kind, an unknown name).
void WriteControlProperty(QWidget* W, const QString& Name, const TControlValue& Value);

// The class library's colour names (clRed, clWindow, ...) and the font
// character sets; false for other names.
bool ControlIdentToInt(const QString& Ident, qint64& Value);
