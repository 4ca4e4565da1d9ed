#pragma once
// Start-up of the SVG unit: the SVG properties join the CSS property table
// and the SVG tags the element registry; shut-down takes the tags out again.

void RegisterSvgUnit();
void UnregisterSvgUnit();
