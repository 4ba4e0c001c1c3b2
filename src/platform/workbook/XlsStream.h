/* What the .xls helper writes to standard output, read back by ExtractXls.
 * Plain C: the helper is a C program that links libfreexl and nothing else.
 *
 * All numbers are big-endian. A text is a u32 byte count and its UTF-8.
 *   u32 magic, u32 sheets, then for each sheet:
 *     text name, u32 cells, then for each cell:
 *       u32 row (from 1), u32 column (from 1), u8 kind, then by kind
 *       int: i32; number: the IEEE double's 8 bytes; text: text;
 *       formula: nothing (libfreexl gives no value for a formula cell) */
#pragma once

#define XLS_STREAM_MAGIC 0x584C5332u /* "XLS2" */

enum { XLS_STREAM_INT = 1, XLS_STREAM_NUMBER = 2, XLS_STREAM_TEXT = 3, XLS_STREAM_FORMULA = 4 };

/* Beyond this many cells a sheet is refused rather than read into memory.
 * The fuzz build sets a small limit so that each input stays quick. */
#ifndef MARROWBY_XLS_MAX_CELLS
#define MARROWBY_XLS_MAX_CELLS 20000000
#endif
