#pragma once
// The process-wide registry from tags to layout element classes.

#include "pressbench/dom/element_classes.h"

#include <QString>

// The registry, with its default classes registered on first use.
TElementClasses& LayoutElementClasses();
// Registers (or replaces) the class of a tag; "P" registers "p".
void RegisterElementClass(const QString& Tag, THtNodeClass ElementClass);
// The layout unit's start-up: the default element classes.
void InitLayoutUnit();
