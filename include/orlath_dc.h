/* Device contexts for text measurement. The host creates one and passes it
   to the font loaders and width functions that take a device context; a
   null context makes them use the font tables alone. */
#ifndef ORLATH_DC_H
#define ORLATH_DC_H

#ifdef __cplusplus
extern "C" {
#endif

#ifndef ORLATH_HDC_DEFINED
#define ORLATH_HDC_DEFINED
typedef struct OrlathDeviceContext* HDC;
#endif

/* A device context of dpiX by dpiY dots per inch (96 when 0 or less). */
HDC OrlathCreateDC(int dpiX, int dpiY);
/* Frees a context made by OrlathCreateDC; null is ignored. */
void OrlathDeleteDC(HDC hdc);

#ifdef __cplusplus
}
#endif

#endif
