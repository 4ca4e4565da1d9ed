#pragma once
// A device context on the pages of the process printer (the printing
// stand-in): drawing goes to the painter of the job's current page, in
// device pixels of the printable area; the device figures (resolution,
// sizes, offsets) are the printer's. Drawing while no job runs fails.
// Pixels cannot be read back (a printer DC is no BitBlt source).

#include "platform/gdi/gdi_types.h"

// A DC on Printer(); delete it with DeleteDC.
HDC CreatePrinterDC();
