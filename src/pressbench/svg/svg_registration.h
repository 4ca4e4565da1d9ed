#pragma once
// Start-up of the SVG unit: the SVG properties join the CSS property table
// and the SVG tags the element registry, and the id caches and pattern
// budget get their locks and the node-destroy hook; shut-down undoes both.

void RegisterSvgUnit();
void UnregisterSvgUnit();
