/* A host written in C11 that asks liborlath.so where the items of a record
   landed: through an SInfoVal array (SetItemMode2) and through the
   item-information file (SetItemMode), on a definition with three named
   items (one of them in a flattened style, one vertical), an "@DUMMY" item
   and an item whose value is empty.

   Compiled as C against include/orlath.h alone, so the header's record
   layout is checked by a C compiler as a host sees it. Runs in a folder of
   its own below the system's temporary folder; exits 0 when every check
   holds. */
#define _POSIX_C_SOURCE 200809L

#include <dirent.h>
#include <locale.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "orlath.h"

static int g_failures = 0;

#define CHECK(cond)                                                            \
    do {                                                                       \
        if (!(cond)) {                                                         \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__,   \
                    #cond);                                                    \
            ++g_failures;                                                      \
        }                                                                      \
    } while (0)

#define CHECK_NEAR(a, b) CHECK(fabs((a) - (b)) < 0.005)

/* A record field name of 27 three-byte characters (81 bytes): the array
   holds its first 26 characters, the file all of it. */
#define LONG_NAME                                                              \
    "\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82" \
    "\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82" \
    "\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82" \
    "\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82" \
    "\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82"

static const char kDefinition[] =
    "<HEADER\nERRMODE=1000\n>\n"
    "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"5)\n"
    "ITEM=NAME,KANA,@DUMMY," LONG_NAME ",MEMO\n>\n"
    "<STYLEDEF\nNAME=S1\nFONT=1\nCSIZE=5\n>\n"
    "<STYLEDEF\nNAME=SH\nFONT=1\nCSIZE=4\nCH=H,0.8\n>\n"
    "<STYLEDEF\nNAME=SV\nFONT=1\nTY=T\nCSIZE=4\n>\n"
    "<ITEMDEF\nNAME=T_NAME\nTYPE=STANDARD\nSTYLEREF=S1\nSIZE=40,8\n"
    "XPOS=5,L,P,L\nYPOS=-5,T,P,T\n>\n"
    "<ITEMDEF\nNAME=T_KANA\nTYPE=STANDARD\nSTYLEREF=SH\nSIZE=40,6\n"
    "XPOS=5,L,P,L\nYPOS=-15,T,P,T\n>\n"
    "<ITEMDEF\nNAME=T_CODE\nTYPE=STANDARD\nSTYLEREF=S1\nSIZE=20,8\n"
    "XPOS=5,L,P,L\nYPOS=-25,T,P,T\n>\n"
    "<ITEMDEF\nNAME=T_NOTE\nTYPE=STANDARD\nSTYLEREF=SV\nSIZE=6,30\n"
    "XPOS=60,L,P,L\nYPOS=-5,T,P,T\nTEXTPOS=TR\n>\n"
    "<ITEMDEF\nNAME=T_MEMO\nTYPE=STANDARD\nSTYLEREF=S1\nSIZE=20,8\n"
    "XPOS=30,L,P,L\nYPOS=-25,T,P,T\n>\n"
    "<BLOCKDEF\nNAME=BODY\nSIZE=90,40\nPATTERNREF=P\n>\n"
    "<PATTERNDEF\nNAME=P\nITEMSET=NAME,T_NAME\nITEMSET=KANA,T_KANA\n"
    "ITEMSET=@DUMMY,T_CODE\nITEMSET=" LONG_NAME ",T_NOTE\nITEMSET=MEMO,T_MEMO\n>\n"
    "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n"
    "<BLOCKREF\nDBLINKREF=LINK\nXPOS=10,L,P,L\nYPOS=-10,T,P,T\n"
    "ARRAY=1,R,0,N,2,D,50,N\nBLOCK=BODY,1\n>\n>\n";

/* Two records on one page: the listing describes the second. */
static const char kData[] =
    "first,FIRST,X,one,\n"
    "\xe5\xb1\xb1\xe7\x94\xb0,ABCD,CODE,"
    "\xe7\xb8\xa6\xe6\x9b\xb8\xe3\x81\x8d,\n";

static int WriteText(const char* name, const char* text)
{
    FILE* f = fopen(name, "wb");
    if (!f) return 0;
    const size_t n = strlen(text);
    const int ok = fwrite(text, 1, n, f) == n;
    return fclose(f) == 0 && ok;
}

/* The whole file, NUL-terminated (null when it cannot be read); *size gets
   its length. */
static char* ReadWhole(const char* name, size_t* size)
{
    FILE* f = fopen(name, "rb");
    if (!f) return NULL;
    size_t cap = 4096, len = 0;
    char* buf = malloc(cap);
    size_t n;
    while (buf && (n = fread(buf + len, 1, cap - len - 1, f)) > 0) {
        len += n;
        if (cap - len < 2) {
            char* more = realloc(buf, cap * 2);
            if (!more) {
                free(buf);
                buf = NULL;
                break;
            }
            buf = more;
            cap *= 2;
        }
    }
    fclose(f);
    if (buf) buf[len] = '\0';
    if (size) *size = len;
    return buf;
}

static int Run(void)
{
    char def[] = "iteminfo.def";
    char data[] = "iteminfo.csv";
    char option[] = "";
    return OrlathMain4(def, data, option, 0, NULL, "", "");
}

static int IsFilled(const unsigned char* bytes, size_t n, unsigned char v)
{
    for (size_t i = 0; i < n; ++i)
        if (bytes[i] != v) return 0;
    return 1;
}

/* The array: the page size in record 0, then the listed items with their
   boxes, character sizes and rates (negative for the flattened style). */
static void CheckArray(void)
{
    SInfoVal vals[8];
    memset(vals, 0xAB, sizeof vals);
    CHECK(SetItemMode2(vals, 6) == 0);
    CHECK(Run() == 0);
    /* Record 0: the page size, the rest as the host left it. */
    CHECK_NEAR(vals[0].dWidth, 210.0);
    CHECK_NEAR(vals[0].dHeight, 297.0);
    CHECK(IsFilled((const unsigned char*)&vals[0], 96, 0xAB));
    CHECK(IsFilled((const unsigned char*)&vals[0] + 112, 16, 0xAB));

    CHECK(strcmp(vals[1].szName, "NAME") == 0);
    CHECK_NEAR(vals[1].dX, 15.0);
    CHECK_NEAR(vals[1].dY, 224.0);
    CHECK_NEAR(vals[1].dWidth, 40.0);
    CHECK_NEAR(vals[1].dHeight, 8.0);
    CHECK_NEAR(vals[1].dCharSize, 5.0);
    CHECK_NEAR(vals[1].dRate, 1.0);

    CHECK(strcmp(vals[2].szName, "KANA") == 0);
    CHECK_NEAR(vals[2].dX, 15.0);
    CHECK_NEAR(vals[2].dY, 216.0);
    CHECK_NEAR(vals[2].dWidth, 40.0);
    CHECK_NEAR(vals[2].dHeight, 6.0);
    CHECK_NEAR(vals[2].dCharSize, 4.0);
    CHECK_NEAR(vals[2].dRate, -0.8);

    /* The long name cut after 26 whole characters, the rest of the field
       cleared. */
    CHECK(strlen(vals[3].szName) == 78);
    CHECK(strncmp(vals[3].szName, LONG_NAME, 78) == 0);
    CHECK(IsFilled((const unsigned char*)vals[3].szName + 78, 2, 0));
    CHECK_NEAR(vals[3].dX, 70.0);
    CHECK_NEAR(vals[3].dY, 202.0);
    CHECK_NEAR(vals[3].dWidth, 6.0);
    CHECK_NEAR(vals[3].dHeight, 30.0);
    CHECK_NEAR(vals[3].dCharSize, 4.0);

    /* Neither the "@DUMMY" item nor the item with an empty value: the
       records after the listing are untouched. */
    CHECK(IsFilled((const unsigned char*)&vals[4], 4 * sizeof(SInfoVal), 0xAB));

    /* An array of three records: the header and two items, nothing past
       the count. */
    memset(vals, 0xAB, sizeof vals);
    CHECK(SetItemMode2(vals, 3) == 0);
    CHECK(Run() == 0);
    CHECK_NEAR(vals[0].dWidth, 210.0);
    CHECK(strcmp(vals[1].szName, "NAME") == 0);
    CHECK(strcmp(vals[2].szName, "KANA") == 0);
    CHECK(IsFilled((const unsigned char*)&vals[3], 5 * sizeof(SInfoVal), 0xAB));

    /* No array, or a count below 1: nothing is written and the run goes
       on. */
    memset(vals, 0xAB, sizeof vals);
    CHECK(SetItemMode2(vals, 0) == 0);
    CHECK(Run() == 0);
    CHECK(IsFilled((const unsigned char*)vals, sizeof vals, 0xAB));
    CHECK(ResetSetItemMode() == 0);
    CHECK(SetItemMode(99, NULL) == 0);
    CHECK(Run() == 0);
    CHECK(ResetSetItemMode() == 0);
}

static const char kExpectedFile[] =
    "<HD PSIZE=210.00,297.00>\r\n"
    "<HD ITEMINF=NAME,15.00,224.00,40.00,8.00,10.00>\r\n"
    "<HD ITEMINF=KANA,15.00,216.00,40.00,6.00,8.00>\r\n"
    "<HD ITEMINF=" LONG_NAME ",70.00,202.00,6.00,30.00,12.00>\r\n";

/* The file: the page size, then one line per listed item with the extent
   of its text along its writing direction (the width of horizontal text,
   the height of vertical text). */
static void CheckFile(void)
{
    CHECK(ResetAllValue() == 0);
    /* No name given: the default file. */
    CHECK(SetItemMode(1, NULL) == 0);
    CHECK(Run() == 0);
    size_t size = 0;
    char* text = ReadWhole("iteminfo.dat", &size);
    CHECK(text != NULL);
    if (text) {
        CHECK(size == strlen(kExpectedFile));
        CHECK(strcmp(text, kExpectedFile) == 0);
        if (strcmp(text, kExpectedFile) != 0) fprintf(stderr, "iteminfo.dat:\n%s", text);
    }
    free(text);

    /* A name of the host's, kept for the next run; SetItemMode with an
       empty name keeps it. */
    CHECK(SetItemMode(3, "info.txt") == 0);
    CHECK(Run() == 0);
    CHECK(SetItemMode(3, "") == 0);
    CHECK(remove("info.txt") == 0);
    CHECK(Run() == 0);
    text = ReadWhole("info.txt", NULL);
    CHECK(text != NULL && strcmp(text, kExpectedFile) == 0);
    free(text);

    /* A file that cannot be created: a warning of level 99 in the log, and
       the run and its page files go on. */
    CHECK(remove("P001.utf") == 0);
    CHECK(SetItemMode(1, "nofolder/info.txt") == 0);
    CHECK(Run() == 0);
    text = ReadWhole("P001.utf", NULL);
    CHECK(text != NULL);
    free(text);
    text = ReadWhole("ERR_u.LOG", NULL);
    CHECK(text != NULL);
    if (text) {
        static const char kLine[] =
            "[Open Error] \x8d\x80\x96\xda\x83\x43\x83\x93\x83\x74\x83\x48\x83\x74"
            "\x83\x40\x83\x43\x83\x8b: / FileName:nofolder/info.txt\r\n";
        CHECK(strstr(text, kLine) != NULL);
    }
    free(text);
    CHECK(ResetAllValue() == 0);
}

int main(void)
{
    char folder[] = "/tmp/orlath-host-c-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) {
        perror("temporary folder");
        return 2;
    }
    /* Numbers in the file do not follow the host's locale. */
    setlocale(LC_ALL, "de_DE.UTF-8");
    if (!WriteText("iteminfo.def", kDefinition) || !WriteText("iteminfo.csv", kData)) {
        perror("fixtures");
        return 2;
    }
    CheckArray();
    CheckFile();
    if (g_failures == 0) {
        /* Leave nothing behind on success: the folder holds files only. */
        DIR* dir = opendir(".");
        struct dirent* e;
        while (dir && (e = readdir(dir)) != NULL) {
            if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) remove(e->d_name);
        }
        if (dir) closedir(dir);
        if (chdir("/") == 0) rmdir(folder);
    } else {
        fprintf(stderr, "%d checks failed; files kept in %s\n", g_failures, folder);
    }
    return g_failures == 0 ? 0 : 1;
}
