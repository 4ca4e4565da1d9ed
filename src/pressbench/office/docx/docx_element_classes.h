#pragma once
// The process-wide tag table that gives each WordprocessingML element its
// node class; the element tree fills it at start-up.

#include "pressbench/dom/element_classes.h"

// Filled once at start-up, read afterwards without a lock.
TElementClasses& DOCXElementClasses();
