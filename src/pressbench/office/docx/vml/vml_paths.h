/*
 * Carries a shape path from text to SVG data in steps. ParseVmlPath turns the text into flat
 * command and point arrays, SplitSubpaths cuts them into index ranges, MapPathCoord turns each
 * point into box pixels, and SubpathToSvg or DashedSubpathToSvg writes the path data. The ranges
 * also fit the mapped arrays, because mapping must keep the order and number of points.
 */
#pragma once
// The VML path language ("m", "l", "r", "c", "v", "x", "e" over plain
// numbers) parsed into subpaths for the SVG of path shapes. Paths are
// bounded: VmlPathMaxChars characters, VmlPathMaxPoints points and
// VmlNumberMaxChars characters a number.

#include <QString>

#include <cstdint>
#include <vector>

class TFastString;

constexpr qsizetype VmlPathMaxChars = 4000000;
constexpr int VmlPathMaxPoints = 400000;
constexpr int VmlNumberMaxChars = 40;
// A dashed stroke estimated above this is drawn solid.
constexpr int VmlMaxDashPieces = 4000;
constexpr int VmlMaxDashSwitches = 8000;

// The vectors are sized ahead, so CmdCount and PointCount, not size(), give the valid length. The
// bounds include curve control points and start inverted, so the first point sets them.
struct TDocxVmlPath
{
    std::vector<std::uint8_t> Cmds;  // 0 move, 1 line, 2 cubic, 3 close
    std::vector<double> Xs;
    std::vector<double> Ys;
    int CmdCount = 0;
    int PointCount = 0;
    double MinX = 1e30;
    double MaxX = -1e30;
    double MinY = 1e30;
    double MaxY = -1e30;
    bool HasCurves = false;
};

struct TDocxVmlSub
{
    int FirstCmd = 0;
    int EndCmd = 0;
    int FirstPoint = 0;
    int PointCount = 0;
    bool Closed = false;
    // Closed by "x" or returning to its first point. This decides about the fill, while Closed
    // decides about the stroke's closing edge.
    bool ClosedLoop = false;
    bool HasCurve = false;
};

bool ParseStraightPath(const QString& Path, double& X1, double& Y1, double& X2, double& Y2);
bool ParseVmlPath(const QString& Text, TDocxVmlPath& Path);
int SplitSubpaths(const TDocxVmlPath& Path, std::vector<TDocxVmlSub>& Subs);
bool ParsePathNumbers(QStringView Argument, std::vector<double>& Numbers, int& Count);
bool SplitCoordPair(const QString& Text, QString& First, QString& Second);
bool ParseCoord(QStringView Text, double& Value, double Default);
double MapCoord(double Extent, double Size, double Origin, double V);
bool MapPathCoord(double& Result, double Extent, double Size, double Origin, double V);
bool IsOutOfRange(double V);
void SubpathToSvg(TFastString& Out, const TDocxVmlPath& Path, const std::vector<double>& X,
                  const std::vector<double>& Y, bool Close, const TDocxVmlSub& Sub);
void DashedSubpathToSvg(TFastString& Out, const std::vector<double>& X, const std::vector<double>& Y, double W,
                        const std::vector<float>& P, const TDocxVmlSub& Sub);
double SubpathLength(const std::vector<double>& X, const std::vector<double>& Y, const TDocxVmlSub& Sub);
int OpacityDigits(const QString& Text);
QString SvgNumber(double V);
