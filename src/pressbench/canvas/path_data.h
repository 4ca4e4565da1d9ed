#pragma once
// Reader of SVG path data ('M10 20L30 40z') into any path class: it calls
// the path's own virtual operations (MoveTo, LineTo, AddArc, AddBeziers,
// AddQBeziers, CloseFigure), so one reader builds every back-end's paths.
// It never raises: an unknown command, a number before the first command or
// a number right after a close ends the reading with everything read so far
// kept; stray characters are skipped and missing numbers read as 0. Arcs
// become exact cubic Beziers, or one AddArc where an unrotated
// centre-parameter arc represents them closely enough.
// THtPath::Parse runs one reader; the arc helpers of THtPath are defined with
// it (path_data.cpp), the writer THtCustomPath::AsString in
// path_data_writer.cpp.

#include "pressbench/canvas/path.h"
#include "pressbench/dom/ht_string_parser.h"

// The state of one reading.
class THtPathDataReader
{
public:
    THtPathDataReader(THtPath& APath, QStringView AText);
    THtPathDataReader(const THtPathDataReader&) = delete;
    THtPathDataReader& operator=(const THtPathDataReader&) = delete;

    // Appends the geometry of the whole text to the path.
    void Run();

private:
    // Hands the pending curve points to the path by the family of the
    // letter (cubic for C and S, quadratic for Q and T).
    void FlushBatch(char16_t AFamily, bool UpdateCurrent);
    // Starts a command at a letter: flushes, seeds the S/T reflection,
    // ends the after-close state.
    void StartCommand(char16_t ALetter);
    // Executes the current letter with its first number X; false ends the
    // reading.
    bool Execute(double X);
    void ExecuteArc(double Rx);
    // Coordinates of a lower-case letter are relative to the current point.
    void ToAbsolute(double& X, double& Y) const;
    void AddBatchPoint(double X, double Y);
    // P mirrored about the current point.
    TPointF Reflected(const TPointF& P) const;
    bool ReadFlag();
    double Num() { return FReader.ReadNumEx(); }
    bool Relative() const { return FLetter >= u'a'; }

    THtPath& FPath;
    TStringParser FReader;
    double FCurX = 0;  // the current point
    double FCurY = 0;
    TPointF FStart;             // start of the current figure
    char16_t FLetter = 0;       // the letter as written
    char16_t FCommand = 0;      // its lower-case form
    char16_t FPrevCommand = 0;  // lower-case form of the command executed before
    TPointFArray FBatch;        // pending curve points of the C, S, Q, T families
    TPointF FLastControl;       // last control point of the previous batch
    bool FFigureOpen = false;
    bool FAfterClose = false;
};
