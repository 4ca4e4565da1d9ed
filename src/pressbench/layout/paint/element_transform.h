#pragma once
// The element's own transform matrix, built from its computed transform
// functions about the transform origin.

#include "pressbench/canvas/matrix.h"

struct TTransform;

// Composes the functions of T into M (M is reset first), last function
// first, about the origin (OX, OY); translation percentages are taken
// against T's WidthBase and HeightBase. False when a scale factor is 0 or
// the result is singular or not finite: nothing may then be painted.
bool ComposeTransformMatrix(TTransform& T, float OX, float OY, THtMatrixData& M);
