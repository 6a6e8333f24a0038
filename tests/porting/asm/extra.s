; extra.s
helper: push {r4, lr}
        pop {r4, pc}
bad:    mov r1, @
