#pragma once
// The one gate before Qt's picture readers. libpng allocates the length a
// PNG chunk claims before it reads the chunk, and Qt's PNG reader offers no
// way to set libpng's limits: a 200-byte file whose text chunk claims 2 GB
// would cost 2 GB per decode. libtiff likewise holds a page's strip in the
// file's own samples, which a header can claim by the gigabyte. Every decode of outside picture bytes goes
// through ReadablePictureData first.

#include <QByteArray>

class QBuffer;

// Data with a PNG cut before the first chunk that claims more bytes than the
// data holds (image data excepted: libpng reads it in steps); when image data
// came before the cut, an end chunk closes the picture so its pixels still
// decode. Icon files (ICO, CUR, ICNS) holding such a PNG come back empty:
// their entries cannot be cut. Other pictures, and PNGs whose chunks fit,
// come back as they are. A TIFF comes back with its chain of pages cut before
// the first page too large to read, empty when that is its first page.
QByteArray ReadablePictureData(const QByteArray& Data);
// Buffer opened for reading over ReadablePictureData(Data).
void OpenPictureBuffer(QBuffer& Buffer, const QByteArray& Data);
