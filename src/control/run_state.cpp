/*
 * Defines the run-state globals and tracks the drawn text extent, which only grows: ResetDrawBox
 * sets the minimums very high, so the first WidenDrawBox call takes that line's left and bottom.
 */
#include "control/run_state.h"

CdbPage* g_pRootPage = nullptr;
double g_dDrawBox[4] = {0.0, 0.0, 0.0, 0.0};
double g_dPageSize[2] = {0.0, 0.0};
double g_dResultSize[2] = {0.0, 0.0};
int g_nValListState = 0;
int g_nCharListState = 0;
std::string g_strDictName;
CValList g_ValList;
std::string g_strCharListName;
C1ValList g_CharList;

void WidenDrawBox(double left, double bottom, double right, double top)
{
    // After a reset, a line box of (10, 5, 80, 20) gives maximum (80, 20) and minimum (10, 5).
    if (right > g_dDrawBox[0]) g_dDrawBox[0] = right;
    if (top > g_dDrawBox[1]) g_dDrawBox[1] = top;
    if (left < g_dDrawBox[2]) g_dDrawBox[2] = left;
    if (bottom < g_dDrawBox[3]) g_dDrawBox[3] = bottom;
}

void ResetDrawBox()
{
    g_dDrawBox[0] = 0.0;
    g_dDrawBox[1] = 0.0;
    g_dDrawBox[2] = 9999999999.9;
    g_dDrawBox[3] = 9999999999.9;
}
