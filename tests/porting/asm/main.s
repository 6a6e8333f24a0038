; main.s - entry point
#include "defs.inc"
start:  mov r0, #LIMIT
loop:   sub r0, r0, #1
        bne loop        ; count down
        .word 0x1F, 42
        .ascii "done"
