/* zone.h - tokens of the zone file compiler. */
#ifndef ZONE_H
#define ZONE_H

enum zone_token { Z_WORD = 1, Z_CONTROL, Z_INHERIT, Z_NEWLINE };

void zone_error(int line, const char *message);

#endif
