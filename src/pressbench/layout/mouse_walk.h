#pragma once
// The cursor values of the mouse-move walk. The walk itself is
// TElement::MouseMove (mouse_walk.cpp): the document clears its event
// target, calls MouseMove on itself with a cleared draw record, and then
// reads Event.Target, Cursor and SizingElement. The host turns a TCursor
// into the cursor shape of its toolkit.

enum TCursor : int
{
    crDefault = 0,
    crCross = -3,
    crIBeam = -4,
    crSizeNESW = -6,
    crSizeNS = -7,
    crSizeNWSE = -8,
    crSizeWE = -9,
    crHSplit = -14,
    crVSplit = -15,
    crHelp = -20,
    crHandPoint = -21
};
