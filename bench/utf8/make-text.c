/* Writes the UTF-8 benchmark's mixed text: make-text FILE MB (of 10^6
   bytes). Lines of words in several scripts (ASCII and accented Latin,
   Greek, Cyrillic, Han), numbers, punctuation, emoji, and now and then a
   malformed byte, from a fixed pseudo-random sequence, so every run writes
   the same text. About half of its bytes are not ASCII; the share is
   printed on the error stream. */
#include <stdio.h>
#include <stdlib.h>

static unsigned long state = 12345;

static unsigned next(unsigned n) {
  state = state * 6364136223846793005UL + 1442695040888963407UL;
  return (unsigned) (state >> 33) % n;
}

static int put_utf8(unsigned long c, unsigned char *out) {
  if (c < 0x80) { out[0] = (unsigned char) c; return 1; }
  if (c < 0x800) {
    out[0] = (unsigned char) (0xC0 | c >> 6);
    out[1] = (unsigned char) (0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = (unsigned char) (0xE0 | c >> 12);
    out[1] = (unsigned char) (0x80 | (c >> 6 & 0x3F));
    out[2] = (unsigned char) (0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = (unsigned char) (0xF0 | c >> 18);
  out[1] = (unsigned char) (0x80 | (c >> 12 & 0x3F));
  out[2] = (unsigned char) (0x80 | (c >> 6 & 0x3F));
  out[3] = (unsigned char) (0x80 | (c & 0x3F));
  return 4;
}

static const unsigned long accents[] = {0xE9, 0xE8, 0xFC, 0xF6, 0xE4, 0xF1, 0xE7, 0x159, 0x10D, 0x142};

/* One word or token into out; its length. */
static int word(unsigned char *out) {
  int n = 0, len, i;
  unsigned kind = next(100);
  if (kind < 40) {                       /* ASCII identifier */
    len = 2 + next(9);
    for (i = 0; i < len; ++i) out[n++] = (unsigned char) ('a' + next(26));
    if (next(4) == 0) out[n++] = (unsigned char) ('0' + next(10));
  } else if (kind < 52) {                /* accented Latin */
    len = 3 + next(8);
    for (i = 0; i < len; ++i)
      n += next(3) == 0 ? put_utf8(accents[next(10)], out + n) : put_utf8('a' + next(26), out + n);
  } else if (kind < 64) {                /* Greek */
    len = 3 + next(8);
    for (i = 0; i < len; ++i) n += put_utf8(0x3B1 + next(25), out + n);
  } else if (kind < 76) {                /* Cyrillic */
    len = 3 + next(8);
    for (i = 0; i < len; ++i) n += put_utf8(0x430 + next(32), out + n);
  } else if (kind < 81) {                /* Han */
    len = 1 + next(4);
    for (i = 0; i < len; ++i) n += put_utf8(0x4E00 + next(0x5000), out + n);
  } else if (kind < 91) {                /* number */
    len = 1 + next(6);
    for (i = 0; i < len; ++i) out[n++] = (unsigned char) ('0' + next(10));
  } else if (kind < 97) {                /* punctuation */
    out[n++] = (unsigned char) ".,;:()=+-*"[next(10)];
  } else {                               /* emoji and symbols */
    n += put_utf8(next(2) ? 0x1F600 + next(0x50) : 0x2190 + next(0x70), out + n);
  }
  if (next(2000) == 0) out[n++] = (unsigned char) (next(2) ? 0xFF : 0x80);  /* malformed */
  return n;
}

int main(int argc, char **argv) {
  FILE *f;
  unsigned long long total, written = 0, high = 0;
  unsigned char buf[64];
  int column = 0;
  if (argc != 3) {
    fprintf(stderr, "usage: make-text FILE MB\n");
    return 2;
  }
  total = strtoull(argv[2], NULL, 10) * 1000000ULL;
  f = fopen(argv[1], "wb");
  if (f == NULL) {
    perror(argv[1]);
    return 2;
  }
  while (written < total) {
    int n = word(buf), i;
    column += n + 1;
    buf[n++] = column > 72 ? '\n' : ' ';
    if (column > 72) column = 0;
    if (written + (unsigned long long) n > total) n = (int) (total - written);
    for (i = 0; i < n; ++i) high += buf[i] >= 0x80;
    fwrite(buf, 1, (size_t) n, f);
    written += (unsigned long long) n;
  }
  if (fclose(f) != 0) {
    perror(argv[1]);
    return 2;
  }
  fprintf(stderr, "make-text: %llu bytes, %.1f%% not ASCII\n", written, 100.0 * high / written);
  return 0;
}
