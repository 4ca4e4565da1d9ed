#pragma once
// The class library's textual component form ("object Name: TClass ...
// end"), read directly into controls: nested objects, integer, float,
// string (quoted parts and #nnn characters), identifier, set and string
// list values. Event entries ("OnClick = Method") are skipped. Outside text
// is hostile: the text is capped at 1 MiB and objects at 32 levels, only
// registered classes are created and only published properties are set;
// anything else raises EComponentTextError naming the line.

#include "pressbench/layout/controls/control_properties.h"

#include <QString>

#include <vector>

class QWidget;

DECLARE_EXCEPTION(EComponentTextError, EHtControlError)

struct TComponentProperty
{
    QString Name;
    TControlValue Value;
    int Line = 0;
};

struct TComponentObject
{
    QString Name;
    QString ClassName;
    int Line = 0;
    std::vector<TComponentProperty> Properties;
    std::vector<TComponentObject> Children;
};

constexpr int MaxComponentDepth = 32;
constexpr qsizetype MaxComponentTextBytes = 1 << 20;

// The object tree of Text; raises EComponentTextError on malformed text.
TComponentObject ParseComponentText(const QString& Text);
// Fills Control from Text, or, when Control is nil, creates the control of
// the class the text names as a child of Parent (the caller owns it). The
// text's class must be Control's. Nested objects become child controls.
QWidget* ReadControlFromText(const QString& Text, QWidget* Control, QWidget* Parent);
