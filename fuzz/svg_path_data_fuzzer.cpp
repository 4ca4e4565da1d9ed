// SVG path data: the text is read into a recorded path, which is measured,
// flattened and written back as path data; the written text is read again.

#include "fuzz_support.h"

#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/matrix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    THtCustomPath Path;
    Path.Parse(fuzz::Text(Data, Size));
    TRectF Bounds;
    Path.GetBounds(Bounds, nullptr);
    THtCustomPath Flat;
    Path.Flatten(0.5f, Flat);
    Path.ContainsPoint(Bounds.Left + 1, Bounds.Top + 1);
    THtCustomPath Again;
    Again.Parse(Path.AsString());
    THtMatrixData M;
    M.Init(0.5f, 0.25f, -0.25f, 2, 3, 4);
    Again.Transform(M);
    Again.AsString();
    return 0;
}
