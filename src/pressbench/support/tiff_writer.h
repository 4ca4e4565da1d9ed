#pragma once
// A multi-page TIFF written page by page (colour pages as 8-bit RGB with
// LZW, black and white ones thresholded at 128 to one bit with CCITT
// Group 4) under a temporary name that replaces the target on Commit.

#include <QImage>
#include <QString>

typedef struct tiff TIFF;

class TTiffWriter
{
public:
    explicit TTiffWriter(const QString& TempName);
    // Deletes the temporary file unless it was committed.
    ~TTiffWriter();
    TTiffWriter(const TTiffWriter&) = delete;
    TTiffWriter& operator=(const TTiffWriter&) = delete;

    bool AddPage(const QImage& Page, int DPI, bool BlackAndWhite = false);
    // Closes the file and renames it over Target; false when nothing was
    // written or the rename fails.
    bool Commit(const QString& Target);

private:
    QString FTempName;
    TIFF* FTiff = nullptr;
    int FPages = 0;
    bool FFailed = false;
};
