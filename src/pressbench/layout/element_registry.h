#pragma once
// The process-wide registry from tags to layout element classes. It is
// written during start-up only (default classes, then each subsystem's own
// tags) and read by every document.

#include "pressbench/dom/element_classes.h"

#include <QString>

// The registry, with its default classes registered on first use.
TElementClasses& LayoutElementClasses();
// Registers (or replaces) the class of a tag; "P" registers "p", the empty
// tag sets the text class and "*" the fallback class.
void RegisterElementClass(const QString& Tag, THtNodeClass ElementClass);
// Empties the registry; the next use registers the defaults again.
void ClearElementClasses();
// The layout unit's start-up: the sheet caches, the default element
// classes, the global service and its "_resource" image source, and the
// line pass of element layout.
void InitLayoutUnit();
