/* Reads an .xls file with libfreexl and writes its cells to standard output
 * for the program's workbook reader (XlsStream.h); a failure goes to standard
 * error with exit code 1. Kept out of the program's own process on purpose.
 * The program starts it once per file, so it is C and loads nothing but
 * libfreexl; the program turns the values into texts itself.
 *   marrowby_xls_extract PATH
 * Built with MARROWBY_XLS_SERVE (the fuzz build only), it reads file after
 * file in one process instead, so that a fuzzer is not held to the machine's
 * rate of starting processes; see main below. */
#include "platform/workbook/XlsStream.h"

#include <freexl.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>

/* The whole output is kept until the file has been read: a failure half-way
 * writes nothing to standard output. */
typedef struct {
  unsigned char* bytes;
  size_t size, capacity;
} Out;

static void Put(Out* o, const void* data, size_t n) {
  if (o->size + n > o->capacity) {
    size_t capacity = o->capacity ? o->capacity * 2 : 1 << 16;
    while (capacity < o->size + n) capacity *= 2;
    unsigned char* grown = realloc(o->bytes, capacity);
    if (!grown) {
      fputs("메모리가 부족합니다", stderr);
      exit(1);
    }
    o->bytes = grown;
    o->capacity = capacity;
  }
  memcpy(o->bytes + o->size, data, n);
  o->size += n;
}

static void Big(Out* o, uint64_t v, int n) {
  unsigned char b[8];
  for (int i = 0; i < n; ++i) b[i] = (unsigned char)(v >> (8 * (n - 1 - i)));
  Put(o, b, (size_t)n);
}

static void StoreU32(unsigned char* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = (unsigned char)(v >> (8 * (3 - i)));
}

static void PutU8(Out* o, uint8_t v) { Put(o, &v, 1); }
static void PutU32(Out* o, uint32_t v) { Big(o, v, 4); }

static void PutDouble(Out* o, double v) {
  uint64_t bits;
  memcpy(&bits, &v, 8);
  Big(o, bits, 8);
}

static void PutText(Out* o, const char* s) {
  const size_t n = s ? strlen(s) : 0;
  PutU32(o, (uint32_t)n);
  if (n) Put(o, s, n);
}

static void PutCell(Out* o, unsigned int row, unsigned int col, uint8_t kind) {
  PutU32(o, row + 1);
  PutU32(o, col + 1);
  PutU8(o, kind);
}

static int Fail(Out* err, const char* text) {
  Put(err, text, strlen(text));
  return 1;
}

static int Extract(const void* xls, Out* o, Out* err) {
  unsigned int value = 0, count = 0;
  if (freexl_get_info(xls, FREEXL_BIFF_PASSWORD, &value) == FREEXL_OK && value == FREEXL_BIFF_OBFUSCATED)
    return Fail(err, "암호가 걸린 파일");
  if (freexl_get_info(xls, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count > 65535)
    return Fail(err, "시트 목록을 읽을 수 없음");
  PutU32(o, XLS_STREAM_MAGIC);
  PutU32(o, count);
  for (unsigned int i = 0; i < count; ++i) {
    const char* name = NULL;
    if (freexl_get_worksheet_name(xls, (unsigned short)i, &name) != FREEXL_OK || !name)
      return Fail(err, "시트 이름을 읽을 수 없음");
    if (freexl_select_active_worksheet(xls, (unsigned short)i) != FREEXL_OK) return Fail(err, "시트를 선택할 수 없음");
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(xls, &rows, &cols) != FREEXL_OK) return Fail(err, "시트 크기를 읽을 수 없음");
    if ((int64_t)rows * cols > MARROWBY_XLS_MAX_CELLS) return Fail(err, "셀이 너무 많습니다");
    PutText(o, name);
    const size_t countAt = o->size;
    PutU32(o, 0);
    uint32_t cells = 0;
    for (unsigned int r = 0; r < rows; ++r)
      for (unsigned int c = 0; c < cols; ++c) {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(xls, r, (unsigned short)c, &v) != FREEXL_OK) return Fail(err, "셀을 읽을 수 없음");
        switch (v.type) {
          case FREEXL_CELL_INT:
            PutCell(o, r, c, XLS_STREAM_INT);
            PutU32(o, (uint32_t)v.value.int_value);
            break;
          case FREEXL_CELL_DOUBLE:
            PutCell(o, r, c, XLS_STREAM_NUMBER);
            PutDouble(o, v.value.double_value);
            break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME:
            PutCell(o, r, c, XLS_STREAM_TEXT);
            PutText(o, v.value.text_value);
            break;
          default: continue; /* a sheet's declared size is mostly empty cells */
        }
        ++cells;
      }
    StoreU32(o->bytes + countAt, cells);
  }
  return 0;
}

/* A damaged file of a few kilobytes can make libfreexl take gigabytes (and
 * seconds) before it gives up. No file the helper accepts needs more than
 * its cells (libfreexl keeps 16 bytes a cell, the stream up to twice 17),
 * the file itself and room for the libraries; past that a failed allocation
 * ends the reading at once, as an unreadable file. */
static void LimitMemory(const char* path) {
  struct stat st;
  const rlim_t file = stat(path, &st) == 0 && st.st_size > 0 ? (rlim_t)st.st_size : 0;
  struct rlimit r;
  if (getrlimit(RLIMIT_AS, &r) != 0) return;
  r.rlim_cur = (rlim_t)MARROWBY_XLS_MAX_CELLS * 64 + 2 * file + ((rlim_t)64 << 20);
  if (r.rlim_max != RLIM_INFINITY && r.rlim_cur > r.rlim_max) r.rlim_cur = r.rlim_max;
  setrlimit(RLIMIT_AS, &r);
}

/* Reads one file: its stream into out, or why it cannot into err. */
static int ReadFile(const char* path, Out* out, Out* err) {
  const void* xls = NULL;
  LimitMemory(path);
  const int rc = freexl_open(path, &xls);
  if (rc != FREEXL_OK) {
    char text[96];
    snprintf(text, sizeof text, "손상되었거나 지원하지 않는 형식, 오류 %d", rc);
    return Fail(err, text);
  }
  const int failed = Extract(xls, out, err);
  freexl_close(xls);
  return failed;
}

static int WriteAll(const Out* o, FILE* to) { return fwrite(o->bytes, 1, o->size, to) == o->size; }

#ifndef MARROWBY_XLS_SERVE

int main(int argc, char** argv) {
  Out out = {NULL, 0, 0}, err = {NULL, 0, 0};
  if (argc != 2) {
    fputs("usage: marrowby_xls_extract PATH\n", stderr);
    return 1;
  }
  if (ReadFile(argv[1], &out, &err)) {
    WriteAll(&err, stderr);
    return 1;
  }
  return WriteAll(&out, stdout) && fflush(stdout) == 0 ? 0 : 1;
}

#else

/* A path a line on standard input; each is answered on standard output by
 * one byte (0 read, 1 not), a u32 length and the stream or the reason. */
int main(void) {
  char path[4096];
  Out out = {NULL, 0, 0}, err = {NULL, 0, 0};
  while (fgets(path, sizeof path, stdin)) {
    path[strcspn(path, "\n")] = 0;
    out.size = err.size = 0;
    const int failed = ReadFile(path, &out, &err);
    const Out* answer = failed ? &err : &out;
    unsigned char head[5] = {(unsigned char)failed};
    StoreU32(head + 1, (uint32_t)answer->size);
    if (fwrite(head, 1, 5, stdout) != 5 || !WriteAll(answer, stdout) || fflush(stdout) != 0) return 1;
  }
  return 0;
}

#endif
