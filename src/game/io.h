// BMP export and digit grouping for log lines.
#pragma once

// Writes width x height RGB pixels (rows top to bottom) as a 24-bit BMP.
void savebmp(const char *filename, const unsigned char *data, int width, int height);
// Decimal text of num with an apostrophe between groups of three characters;
// buffer must hold at least 27 bytes.
void format_number(long long num, char *buffer);
