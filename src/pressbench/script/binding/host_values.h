#pragma once
// Conversions between script values and host values (QVariant) for the
// binding: by data type code (registered routines) and by the registry's
// host types (reflected members), plus the set and array forms.

#include "pressbench/script/engine/variant.h"

#include <QVariant>

struct THostType;
class THtScriptParser;

// The data type code of a host type (0 for none).
int DataTypeOfHost(const THostType* Type);

// Empty and Null give the empty text, anything else its text.
QString TextOrEmpty(const Variant& V);
// A text gives the code of its first character (0 when empty), anything
// else its integer conversion.
int FirstCharCode(const Variant& V);

// A set's bit mask from an array of ordinals (bit = element mod 32);
// "\"Set of\" value expected" for anything else.
quint32 SetFromArray(const Variant& Value);

// The host value of V for a parameter of Type. Class parameters take
// only live handles (or nil) and check the object's class: "Cannot cast %s
// to %s when calling %s" (MethodName names the call).
QVariant VariantToHost(const Variant& V, const THostType& Type, const QString& MethodName);
// The script value of a host value of Type; records become wrappers that
// Owner keeps.
Variant HostToVariant(const QVariant& H, const THostType* Type, THtScriptParser& Owner);
// Any host value by its own meta type (lists become arrays of Variant).
Variant HostValueToVariant(const QVariant& H);

// Script array to host list for an element type; "Array type %s not
// supported" for element types without a conversion.
QVariantList ArrayToTypedHostArray(const THostType& ElementType, const Variant& V);
Variant HostArrayToVariantArray(const QVariantList& R);
