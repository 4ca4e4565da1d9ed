#pragma once
// The device-creation exports of our own Direct2D, DirectWrite and Direct3D 11
// layer, as the loader looks them up by library and name. The layer is a part
// of this program, so it is always present: the loader registers it before
// its first look-up. The math exports are not provided: the canvas computes
// its matrices itself.

// Registers the layer's exports with RegisterD2DExport.
void RegisterOwnDirect2DLayer();
