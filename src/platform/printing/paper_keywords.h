#pragma once
// The standard paper and tray ids of the device mode and the media and
// media-source keywords of the print system (PWG names) they stand for.
// Papers and trays without an id of their own get driver ids above 256.

#include <QByteArray>
#include <QSize>
#include <QString>

#include <span>

struct TStandardPaper
{
    int Id;
    const char* Name;     // as drivers spell it
    QSize Size;           // tenths of a millimetre, as the paper is fed
    const char* Keyword;  // the print system's media name
};

struct TStandardBin
{
    int Id;
    const char* Name;
    const char* Keyword;  // the print system's media-source name
};

std::span<const TStandardPaper> StandardPapers();
std::span<const TStandardBin> StandardBins();

// Null when Id is not a standard id.
const TStandardPaper* StandardPaper(int Id);
const TStandardBin* StandardBin(int Id);

// The first standard id of a media or media-source keyword; 0 when the
// keyword has none.
int PaperIdOfKeyword(const QByteArray& Keyword);
int BinIdOfKeyword(const QByteArray& Keyword);

// Hands out the driver ids (257, 258, ...) in the order they are asked for.
class TDriverIds
{
public:
    int Next() { return ++FLast; }

private:
    int FLast = 256;
};
