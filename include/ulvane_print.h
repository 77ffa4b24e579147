/* The print dialog of libulvane.so. Linux has no print dialog; a host that
   wants one installs it here. Without one, UlvaneVusk2 with nPri 1 takes
   the dialog's defaults as they are: the settings saved in printInfo.dat,
   else the default destination of CUPS. */
#ifndef ULVANE_PRINT_H
#define ULVANE_PRINT_H

#include "ulvane.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Printer settings: texts in UTF-8. */
typedef struct UlvanePrintSettings {
    const char* destination; /* CUPS queue; null or empty: none */
    int dpiX;                /* resolution; 0: the destination's default */
    int dpiY;
    int copies;              /* 1 or more */
    int collate;             /* 0 or 1 */
    const char* options;     /* CUPS job options as lp -o takes them
                                ("media=A4 sides=one-sided"); null: none */
} UlvanePrintSettings;

/* The dialog: defaults is null when there are none; choice starts as a
   copy of them (all zero without). Fill choice and answer 1 to print, 0 to
   cancel. Texts put into choice must outlive the call (the library copies
   them right after it returns). Must not block a batch run. */
typedef int (*UlvanePrintDialogProc)(void* context, const UlvanePrintSettings* defaults,
                                     UlvanePrintSettings* choice);

/* Installs the dialog (null removes it); returns the one installed before. */
ULVANE_API UlvanePrintDialogProc UlvaneSetPrintDialog(UlvanePrintDialogProc proc, void* context);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ULVANE_PRINT_H */
