#pragma once
// The C entries of the page renderer as the PDFium binding resolves them;
// handles are opaque pointers.

#include <cstdint>

extern "C" {

using FPDF_DOCUMENT = void*;
using FPDF_PAGE = void*;
using FPDF_TEXTPAGE = void*;
using FPDF_BITMAP = void*;
using FPDF_ANNOTATION = void*;
using FPDF_FORMHANDLE = void*;

// Only the version field is read; the rest is passed zeroed.
struct FPDF_FORMFILLINFO_HEAD
{
    int version;
};

// Render flag: draw the page's annotations.
constexpr int FPDF_ANNOT = 0x01;
// Annotation subtype of form fields.
constexpr int FPDF_ANNOT_WIDGET = 20;

using FPDF_InitLibrary_t = void (*)();
using FPDF_DestroyLibrary_t = void (*)();
using FPDF_LoadMemDocument_t = FPDF_DOCUMENT (*)(const void* Data, int Size, const char* Password);
using FPDF_CloseDocument_t = void (*)(FPDF_DOCUMENT Document);
using FPDF_GetPageCount_t = int (*)(FPDF_DOCUMENT Document);
using FPDF_LoadPage_t = FPDF_PAGE (*)(FPDF_DOCUMENT Document, int Index);
using FPDF_ClosePage_t = void (*)(FPDF_PAGE Page);
using FPDFText_LoadPage_t = FPDF_TEXTPAGE (*)(FPDF_PAGE Page);
using FPDFText_ClosePage_t = void (*)(FPDF_TEXTPAGE Text);
using FPDFText_CountChars_t = int (*)(FPDF_TEXTPAGE Text);
using FPDFText_GetText_t = int (*)(FPDF_TEXTPAGE Text, int Start, int Count, unsigned short* Result);
using FPDF_GetPageWidth_t = double (*)(FPDF_PAGE Page);
using FPDF_GetPageHeight_t = double (*)(FPDF_PAGE Page);
using FPDFBitmap_Create_t = FPDF_BITMAP (*)(int Width, int Height, int Alpha);
using FPDFBitmap_FillRect_t = void (*)(FPDF_BITMAP Bitmap, int Left, int Top, int Width, int Height,
                                       unsigned long Color);
using FPDF_RenderPageBitmap_t = void (*)(FPDF_BITMAP Bitmap, FPDF_PAGE Page, int StartX, int StartY, int SizeX,
                                         int SizeY, int Rotate, int Flags);
using FPDFBitmap_GetBuffer_t = void* (*)(FPDF_BITMAP Bitmap);
using FPDFBitmap_GetStride_t = int (*)(FPDF_BITMAP Bitmap);
using FPDFBitmap_Destroy_t = void (*)(FPDF_BITMAP Bitmap);
using FPDFPage_GetAnnotCount_t = int (*)(FPDF_PAGE Page);
using FPDFPage_GetAnnot_t = FPDF_ANNOTATION (*)(FPDF_PAGE Page, int Index);
using FPDFPage_CloseAnnot_t = void (*)(FPDF_ANNOTATION Annot);
using FPDFAnnot_GetSubtype_t = int (*)(FPDF_ANNOTATION Annot);
using FPDFDOC_InitFormFillEnvironment_t = FPDF_FORMHANDLE (*)(FPDF_DOCUMENT Document, FPDF_FORMFILLINFO_HEAD* Info);
using FPDFDOC_ExitFormFillEnvironment_t = void (*)(FPDF_FORMHANDLE Form);
using FORM_OnAfterLoadPage_t = void (*)(FPDF_PAGE Page, FPDF_FORMHANDLE Form);
using FORM_OnBeforeClosePage_t = void (*)(FPDF_PAGE Page, FPDF_FORMHANDLE Form);
using FPDF_FFLDraw_t = void (*)(FPDF_FORMHANDLE Form, FPDF_BITMAP Bitmap, FPDF_PAGE Page, int StartX, int StartY,
                                int SizeX, int SizeY, int Rotate, int Flags);
using FPDF_GetPageSizeByIndex_t = int (*)(FPDF_DOCUMENT Document, int Index, double* Width, double* Height);
}
