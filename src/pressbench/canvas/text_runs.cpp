/*
 * Turns a list of fallback faces that holds slots into one without, folding primary-font
 * neighbours of known width together.
 */
#include "pressbench/canvas/text_runs.h"

#include "pressbench/css/measure.h"

#include <algorithm>

namespace {

bool CanJoinFaces(const THtRunFace& A, const THtRunFace& B)
{
    return A.W >= 0 && B.W >= 0 && A.Family.isEmpty() && B.Family.isEmpty() && SameFloat(A.Scale, B.Scale)
           && A.Color == B.Color;
}

}  // namespace

THtRunFaces MergeRunFaces(const THtRunFaces& Faces)
{
    if (std::none_of(Faces.begin(), Faces.end(), [](const THtRunFace& Face) { return Face.Slot; }))
        return Faces;
    THtRunFaces Result;
    Result.reserve(Faces.size());
    for (const THtRunFace& Face : Faces) {
        if (!Result.empty() && CanJoinFaces(Result.back(), Face)) {
            // Offs and X stay those of the first face, so widths 3 and 4 become one face of 7 at
            // the old position.
            Result.back().Count += Face.Count;
            Result.back().W += Face.W;
            continue;
        }
        Result.push_back(Face);
        Result.back().Slot = false;
    }
    return Result;
}
