/* Which instructions the processor running the armel build takes: an ARMv5 one (clz) must run, an
 * ARMv6 one (rev) must stop the program with SIGILL, as on the console's ARMv4T/ARMv5 class of
 * processor. Exits 0 when both hold, 1 otherwise, saying what it found.
 *
 * The instructions are written as words, so that the assembler takes them whatever processor this
 * file is built for. */
#include <setjmp.h>
#include <signal.h>
#include <stdio.h>

static sigjmp_buf trapped;

static void onIllegalInstruction(int signal)
{
    (void)signal;
    siglongjmp(trapped, 1);
}

/* Runs the instruction word in a function of its own; returns 1 when it trapped. */
static int traps(void (*instruction)(void))
{
    if (sigsetjmp(trapped, 1) != 0) {
        return 1;
    }
    instruction();
    return 0;
}

static void countLeadingZeros(void)
{
    __asm__ volatile(".inst 0xe16f0f10" ::: "r0"); /* clz r0, r0: ARMv5 */
}

static void reverseBytes(void)
{
    __asm__ volatile(".inst 0xe6bf0f30" ::: "r0"); /* rev r0, r0: ARMv6 */
}

int main(void)
{
    struct sigaction action = {0};
    action.sa_handler = onIllegalInstruction;
    sigemptyset(&action.sa_mask);
    sigaction(SIGILL, &action, NULL);
    const int armv5Traps = traps(countLeadingZeros);
    const int armv6Traps = traps(reverseBytes);
    printf("clz (ARMv5) %s, rev (ARMv6) %s\n", armv5Traps ? "trapped" : "ran", armv6Traps ? "trapped" : "ran");
    return !armv5Traps && armv6Traps ? 0 : 1;
}
