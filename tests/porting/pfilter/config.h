/* config.h - the capture tool's build configuration. */
#ifndef PFILTER_CONFIG_H
#define PFILTER_CONFIG_H

#if defined(EOF) || defined(BUFSIZ) || defined(EXIT_SUCCESS) || defined(INT32_MAX)
#error "config.h must be included before any system header"
#endif

/* strndup and friends. */
#define _POSIX_C_SOURCE 200809L

#define PACKAGE_STRING "pfilter 2.1"

#endif
