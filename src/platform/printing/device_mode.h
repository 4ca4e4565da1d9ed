#pragma once
// The device mode of a printer: the print settings a job is started with
// (paper, orientation, tray, duplex, colour, quality), with the classic field
// flags and codes. Callers change fields and add their flags to dmFields;
// the backend reads a field only when its flag is set or the field has a
// meaning of its own (paper size and orientation always count).

#include <QtGlobal>

// dmFields flags.
constexpr quint32 DM_ORIENTATION = 0x00000001;
constexpr quint32 DM_PAPERSIZE = 0x00000002;
constexpr quint32 DM_PAPERLENGTH = 0x00000004;
constexpr quint32 DM_PAPERWIDTH = 0x00000008;
constexpr quint32 DM_COPIES = 0x00000100;
constexpr quint32 DM_DEFAULTSOURCE = 0x00000200;
constexpr quint32 DM_PRINTQUALITY = 0x00000400;
constexpr quint32 DM_COLOR = 0x00000800;
constexpr quint32 DM_DUPLEX = 0x00001000;
constexpr quint32 DM_YRESOLUTION = 0x00002000;

constexpr int DMORIENT_PORTRAIT = 1;
constexpr int DMORIENT_LANDSCAPE = 2;

// Paper ids up to this one are the standard papers; DMPAPER_USER itself is
// the custom size of dmPaperWidth x dmPaperLength; ids above it are the
// driver's own papers.
constexpr int DMPAPER_USER = 256;
constexpr int DMPAPER_A4 = 9;

// Bin ids above DMBIN_USER are the driver's own trays.
constexpr int DMBIN_USER = 256;

// Negative print qualities are the classic steps; positive ones are dots per inch.
constexpr int DMRES_DRAFT = -1;
constexpr int DMRES_LOW = -2;
constexpr int DMRES_MEDIUM = -3;
constexpr int DMRES_HIGH = -4;

constexpr int DMCOLOR_MONOCHROME = 1;
constexpr int DMCOLOR_COLOR = 2;

constexpr int DMDUP_SIMPLEX = 1;
constexpr int DMDUP_VERTICAL = 2;
constexpr int DMDUP_HORIZONTAL = 3;

struct TDeviceMode
{
    quint32 dmFields = 0;
    int dmOrientation = DMORIENT_PORTRAIT;
    int dmPaperSize = DMPAPER_A4;
    int dmPaperLength = 0;  // tenths of a millimetre
    int dmPaperWidth = 0;   // tenths of a millimetre
    int dmCopies = 1;
    int dmDefaultSource = 0;
    int dmPrintQuality = 0;
    int dmColor = DMCOLOR_MONOCHROME;
    int dmDuplex = DMDUP_SIMPLEX;
    int dmYResolution = 0;

    friend bool operator==(const TDeviceMode&, const TDeviceMode&) = default;
};
