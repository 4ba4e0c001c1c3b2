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

/* --- formula cells ----------------------------------------------------------
 * libfreexl reads a formula cell as empty. So that the program can tell such
 * a cell from a blank one, the helper finds the FORMULA records itself: the
 * workbook stream out of the compound file, then its records sheet by sheet.
 * Anything it cannot follow leaves the list empty; the cells stay as read. */

typedef struct {
  unsigned int sheet, row, col;
} Formula;

typedef struct {
  Formula* at;
  size_t size, capacity;
} Formulas;

static void AddFormula(Formulas* f, unsigned int sheet, unsigned int row, unsigned int col) {
  if (f->size == f->capacity) {
    const size_t capacity = f->capacity ? f->capacity * 2 : 64;
    Formula* grown = realloc(f->at, capacity * sizeof(Formula));
    if (!grown) return;
    f->at = grown;
    f->capacity = capacity;
  }
  f->at[f->size].sheet = sheet;
  f->at[f->size].row = row;
  f->at[f->size].col = col;
  ++f->size;
}

static uint32_t Le32(const unsigned char* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
static unsigned int Le16(const unsigned char* p) { return (unsigned int)p[0] | (unsigned int)p[1] << 8; }

typedef struct {
  const unsigned char* file;
  size_t size, sectorSize, sectors;
  uint32_t* fat;
  size_t fatEntries;
} Cfb;

/* The bytes of the chain from `start` through `table` (the FAT, or the mini
 * FAT over `base`), at most `limit` bytes; NULL when it leaves the file. */
static unsigned char* Chain(const Cfb* c, uint32_t start, const uint32_t* table, size_t entries,
                            const unsigned char* base, size_t baseSize, size_t unit, size_t limit, size_t* got) {
  size_t n = 0, steps = 0;
  if (limit > c->size) limit = c->size; /* no stream is longer than the file */
  unsigned char* out = malloc(limit ? limit : 1);
  if (!out) return NULL;
  for (uint32_t s = start; s < 0xFFFFFFFAu && n < limit; s = table[s]) {
    const size_t at = base == c->file ? ((size_t)s + 1) * unit : (size_t)s * unit;
    if (s >= entries || ++steps > entries || at + unit > baseSize) {
      free(out);
      return NULL;
    }
    const size_t take = limit - n < unit ? limit - n : unit;
    memcpy(out + n, base + at, take);
    n += take;
  }
  *got = n;
  return out;
}

/* The stream named "Workbook" (or "Book") of the compound file. */
static unsigned char* WorkbookStream(Cfb* c, size_t* got) {
  const unsigned char* h = c->file;
  if (c->size < 512 || memcmp(h, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0) return NULL;
  const unsigned int shift = Le16(h + 0x1E);
  if (shift != 9 && shift != 12) return NULL;
  c->sectorSize = (size_t)1 << shift;
  if (c->size / c->sectorSize < 2) return NULL;
  c->sectors = c->size / c->sectorSize - 1;
  const uint32_t fatCount = Le32(h + 0x2C);
  if (fatCount == 0 || fatCount > c->sectors) return NULL;
  c->fatEntries = (size_t)fatCount * (c->sectorSize / 4);
  c->fat = malloc(c->fatEntries * 4);
  if (!c->fat) return NULL;
  /* The FAT's own sectors: 109 in the header, the rest in the DIFAT chain. */
  uint32_t difat = Le32(h + 0x44);
  size_t listed = 0, guard = 0;
  for (size_t i = 0; i < 109 && listed < fatCount; ++i) {
    const uint32_t s = Le32(h + 0x4C + 4 * i);
    if (s >= c->sectors) return NULL;
    memcpy(c->fat + listed * (c->sectorSize / 4), h + ((size_t)s + 1) * c->sectorSize, c->sectorSize);
    ++listed;
  }
  while (listed < fatCount) {
    if (difat >= c->sectors || ++guard > c->sectors) return NULL;
    const unsigned char* d = h + ((size_t)difat + 1) * c->sectorSize;
    for (size_t i = 0; i + 1 < c->sectorSize / 4 && listed < fatCount; ++i) {
      const uint32_t s = Le32(d + 4 * i);
      if (s >= c->sectors) return NULL;
      memcpy(c->fat + listed * (c->sectorSize / 4), h + ((size_t)s + 1) * c->sectorSize, c->sectorSize);
      ++listed;
    }
    difat = Le32(d + c->sectorSize - 4);
  }
  for (size_t i = 0; i < c->fatEntries; ++i) c->fat[i] = Le32((const unsigned char*)&c->fat[i]);
  size_t dirSize = 0;
  unsigned char* dir = Chain(c, Le32(h + 0x30), c->fat, c->fatEntries, c->file, c->size, c->sectorSize,
                             c->sectors * c->sectorSize, &dirSize);
  if (!dir) return NULL;
  unsigned char* stream = NULL;
  for (size_t e = 0; e + 128 <= dirSize && !stream; e += 128) {
    const unsigned char* d = dir + e;
    const unsigned int nameBytes = Le16(d + 0x40);
    if (d[0x42] != 2 || nameBytes < 2 || nameBytes > 64) continue;
    char name[32];
    unsigned int k = 0;
    for (; k + 1 < nameBytes / 2 && k < sizeof name - 1; ++k) name[k] = d[2 * k + 1] ? '?' : (char)d[2 * k];
    name[k] = 0;
    if (strcmp(name, "Workbook") != 0 && strcmp(name, "Book") != 0) continue;
    const uint32_t start = Le32(d + 0x74), size = Le32(d + 0x78);
    if (size > c->size) break;
    if (size >= Le32(h + 0x38)) {
      stream = Chain(c, start, c->fat, c->fatEntries, c->file, c->size, c->sectorSize, size, got);
    } else {
      /* A small stream lives in the mini stream of the root entry. */
      size_t miniSize = 0, miniFatSize = 0;
      unsigned char* mini = Chain(c, Le32(dir + 0x74), c->fat, c->fatEntries, c->file, c->size, c->sectorSize,
                                  Le32(dir + 0x78), &miniSize);
      unsigned char* miniFat = Chain(c, Le32(h + 0x3C), c->fat, c->fatEntries, c->file, c->size, c->sectorSize,
                                     (size_t)Le32(h + 0x40) * c->sectorSize, &miniFatSize);
      if (mini && miniFat && miniFatSize <= c->size) {
        uint32_t* table = (uint32_t*)miniFat;
        for (size_t i = 0; i < miniFatSize / 4; ++i) table[i] = Le32(miniFat + 4 * i);
        stream = Chain(c, start, table, miniFatSize / 4, mini, miniSize, 64, size, got);
      }
      free(mini);
      free(miniFat);
    }
  }
  free(dir);
  return stream;
}

/* The FORMULA records of each worksheet, the sheets counted in the order
 * of their BOUNDSHEET records as libfreexl counts them. */
static void FindFormulas(const unsigned char* file, size_t size, Formulas* out) {
  Cfb c = {file, size, 0, 0, NULL, 0};
  size_t n = 0;
  unsigned char* w = WorkbookStream(&c, &n);
  free(c.fat);
  if (!w) return;
  uint32_t offsets[1024];
  unsigned int sheets = 0;
  int sheet = -1;
  for (size_t pos = 0; pos + 4 <= n;) {
    const unsigned int type = Le16(w + pos), len = Le16(w + pos + 2);
    const unsigned char* data = w + pos + 4;
    if (pos + 4 + len > n) break;
    if (type == 0x0085 && len >= 6 && data[5] == 0 && sheets < 1024) offsets[sheets++] = Le32(data);
    if (type == 0x0809) {
      sheet = -1;
      for (unsigned int i = 0; i < sheets; ++i)
        if (offsets[i] == pos) sheet = (int)i;
    }
    if (type == 0x0006 && len >= 4 && sheet >= 0) AddFormula(out, (unsigned int)sheet, Le16(data), Le16(data + 2));
    pos += 4 + len;
  }
  free(w);
}

static int Extract(const void* xls, const Formulas* formulas, Out* o, Out* err) {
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
    for (size_t k = 0; k < formulas->size; ++k)
      if (formulas->at[k].sheet == i && formulas->at[k].row < rows && formulas->at[k].col < cols) {
        PutCell(o, formulas->at[k].row, formulas->at[k].col, XLS_STREAM_FORMULA);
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
  Formulas formulas = {NULL, 0, 0};
  FILE* f = fopen(path, "rb");
  if (f) {
    struct stat st;
    unsigned char* bytes = fstat(fileno(f), &st) == 0 && st.st_size > 0 ? malloc((size_t)st.st_size) : NULL;
    if (bytes && fread(bytes, 1, (size_t)st.st_size, f) == (size_t)st.st_size)
      FindFormulas(bytes, (size_t)st.st_size, &formulas);
    free(bytes);
    fclose(f);
  }
  const int failed = Extract(xls, &formulas, out, err);
  free(formulas.at);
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
