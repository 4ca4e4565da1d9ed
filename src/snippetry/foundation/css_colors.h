#pragma once
// Colours as a style sheet writes them: a colour name, "#rgb" or "#rrggbb",
// or "rgb(r, g, b)" with numbers or percentages.

#include "platform/core/graphics_types.h"

#include <QString>

// The colour value of Text. Kind tells the form found: 0 none (the result is
// Default), 1 a name, 2 hexadecimal, 3 "rgb()" with plain numbers, 4
// "rgb()" with a "%" in the text. The CSS2 system colour names give the
// system colour value (top byte FF, the index in the lowest byte), or with
// ResolveSystemColors the current colour of the desktop palette for it.
// "transparent" gives the no-colour value 1FFFFFFF, "inherit" the default
// colour 20000000.
TColor ParseColorText(const QString& Text, quint8& Kind, TColor Default, bool ResolveSystemColors);
